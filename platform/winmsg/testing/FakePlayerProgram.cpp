// A stand-in for the outside player in tests: registers its window class, writes every message
// it receives to a log and answers from a script. Everything comes from the environment, so
// that it also works when started without arguments:
//   FAKE_PLAYER_LOG       the log file (required); one line per event:
//                           start <show code>            at registration
//                           send|post <message> <wParam> <lParam>
//                           show <show code>
//   FAKE_PLAYER_SCRIPT    answers, one rule a line: <message> <wParam|*> <lParam|*> <answer>...
//                         The answers of a rule are given in turn, the last one repeats;
//                         "none" sends no answer. Unmatched messages are answered 0.
//   FAKE_PLAYER_CLASS     the window class (default "Winamp v1.x")
//   FAKE_PLAYER_IDLE_MS   ends after this long without a message (default 30000)
// WM_CLOSE is answered, then the program ends; so do SIGTERM and SIGINT.
#include "winmsg/MessageWindow.h"
#include "winmsg/WindowMessages.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

struct Rule {
    uint32_t message = 0;
    std::optional<uint32_t> wParam;
    std::optional<int32_t> lParam;
    std::vector<std::optional<int32_t>> answers;
    size_t next = 0;
};

std::vector<Rule> readScript(const char* path) {
    std::vector<Rule> rules;
    if (!path)
        return rules;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string message, wParam, lParam, answer;
        if (!(words >> message >> wParam >> lParam) || message[0] == '#')
            continue;
        Rule rule;
        rule.message = uint32_t(std::stoul(message));
        if (wParam != "*")
            rule.wParam = uint32_t(std::stoll(wParam));
        if (lParam != "*")
            rule.lParam = int32_t(std::stol(lParam));
        while (words >> answer)
            rule.answers.push_back(answer == "none" ? std::nullopt
                                                    : std::optional(int32_t(std::stol(answer))));
        if (!rule.answers.empty())
            rules.push_back(rule);
    }
    return rules;
}

std::optional<int32_t> answerFor(std::vector<Rule>& rules, const winmsg::Message& m) {
    for (auto& rule : rules) {
        if (rule.message != m.message || (rule.wParam && *rule.wParam != m.wParam) ||
            (rule.lParam && *rule.lParam != m.lParam))
            continue;
        const auto answer = rule.answers[rule.next];
        if (rule.next + 1 < rule.answers.size())
            ++rule.next;
        return answer;
    }
    return 0;
}

} // namespace

int main() {
    const char* logPath = std::getenv("FAKE_PLAYER_LOG");
    if (!logPath)
        return 2;
    const char* classEnv = std::getenv("FAKE_PLAYER_CLASS");
    const std::string className = classEnv ? classEnv : "Winamp v1.x";
    const char* idleEnv = std::getenv("FAKE_PLAYER_IDLE_MS");
    const std::chrono::milliseconds idle(idleEnv ? std::atol(idleEnv) : 30000);
    auto rules = readScript(std::getenv("FAKE_PLAYER_SCRIPT"));

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);

    FILE* log = std::fopen(logPath, "a");
    if (!log)
        return 2;
    winmsg::MessageWindow window;
    std::string error;
    if (!window.create(className, &error)) {
        std::fprintf(stderr, "fake player: %s\n", error.c_str());
        return 1;
    }
    bool visible = winmsg::startupShowCode() != winmsg::SW_HIDE;
    std::fprintf(log, "start %d\n", winmsg::startupShowCode());
    std::fflush(log);

    bool closing = false;
    auto lastMessage = std::chrono::steady_clock::now();
    while (!closing && !stopRequested && std::chrono::steady_clock::now() - lastMessage < idle) {
        window.receive(std::chrono::milliseconds(50), [&](const winmsg::Message& m) {
            lastMessage = std::chrono::steady_clock::now();
            // Logged before the answer goes back, so a sender reads it once its call returns.
            if (m.kind == winmsg::Kind::Show) {
                std::fprintf(log, "show %u\n", m.wParam);
                std::fflush(log);
                const bool wasVisible = visible;
                visible = m.wParam != winmsg::SW_HIDE;
                return std::optional<int32_t>(wasVisible ? 1 : 0);
            }
            std::fprintf(log, "%s %u %u %d\n", m.kind == winmsg::Kind::Send ? "send" : "post",
                         m.message, m.wParam, m.lParam);
            std::fflush(log);
            closing = m.message == winmsg::WM_CLOSE;
            return answerFor(rules, m);
        });
    }
    window.destroy();
    std::fclose(log);
    return 0;
}

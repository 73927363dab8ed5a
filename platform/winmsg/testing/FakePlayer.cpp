/*
 * Runs the fake player program as a child process and observes it through its log file and
 * FindWindow. RuntimeFolderScope points XDG_RUNTIME_DIR at a fresh folder and restores the earlier
 * value afterwards. A FakePlayer hands its log, script and class to the child through environment
 * variables set before fork, then waits until the class can be found.
 */
#include "FakePlayer.h"

#include "winmsg/WindowMessages.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fakeplayer {

using namespace winmsg;

namespace {

void setVariable(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

} // namespace

RuntimeFolderScope::RuntimeFolderScope() {
    // mkdtemp makes the folder with mode 0700, which passes the private folder check of
    // runtimeFolder.
    char pattern[] = "/tmp/melvora-winmsg-test-XXXXXX";
    if (const char* made = ::mkdtemp(pattern))
        path_ = made;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        hadPrevious_ = true;
        previous_ = old;
    }
    setVariable("XDG_RUNTIME_DIR", path_);
}

RuntimeFolderScope::~RuntimeFolderScope() {
    if (hadPrevious_)
        setVariable("XDG_RUNTIME_DIR", previous_);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing when removal fails.
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

FakePlayer::FakePlayer(const std::string& folder, const std::string& script,
                       const std::string& className)
    : logPath_(folder + "/fake-player.log"), scriptPath_(folder + "/fake-player.script"),
      className_(className) {
    std::ofstream(scriptPath_) << script;
    clearLog();
}

FakePlayer::~FakePlayer() {
    stop();
}

std::string FakePlayer::programPath() {
    return MELVORA_FAKE_PLAYER_PATH;
}

void FakePlayer::exportEnvironment() const {
    setVariable("FAKE_PLAYER_LOG", logPath_);
    setVariable("FAKE_PLAYER_SCRIPT", scriptPath_);
    setVariable("FAKE_PLAYER_CLASS", className_);
}

bool FakePlayer::start() {
    stop();
    // They are set before fork so the child inherits them; they stay set in this process too.
    exportEnvironment();
    const std::string program = programPath();
    pid_ = ::fork();
    // If exec fails, the child exits with 127, and start returns false once waitForWindow gives
    // up.
    if (pid_ == 0) {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid_ > 0 && waitForWindow(className_, true);
}

void FakePlayer::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::vector<std::string> FakePlayer::log() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FakePlayer::messages() const {
    std::vector<std::string> lines;
    // rfind from position 0 can only match at the start, so only lines beginning with "start " are
    // dropped.
    for (const auto& line : log())
        if (line.rfind("start ", 0) != 0)
            lines.push_back(line);
    return lines;
}

void FakePlayer::clearLog() const {
    std::ofstream(logPath_, std::ios::trunc);
}

bool waitForWindow(const std::string& className, bool present) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Looks every 10 ms for up to 10 s; each look is a FindWindow probe connection that the window
    // accepts and drops.
    while (std::chrono::steady_clock::now() < deadline) {
        if (bool(FindWindow(className)) == present)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace fakeplayer

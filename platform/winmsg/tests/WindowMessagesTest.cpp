/*
 * Exercises a window-message emulation over Unix sockets. It covers the fixed-size little-endian
 * request and answer records, and the per-user folder that holds one socket per window class. It
 * also drives FindWindow, SendMessage, PostMessage and ShowWindow against either a scripted
 * FakePlayer or an in-process ServedWindow. Each test first opens a RuntimeFolderScope, and the
 * runtime folder is then made under that scope's path. rawExchange writes arbitrary bytes past the
 * client functions, and a forked child that switches user shows that foreign connections get no
 * answer.
 */
#include "winmsg/WindowMessages.h"
#include "FakePlayer.h"
#include "winmsg/MessageWindow.h"
#include "winmsg/RuntimeFolder.h"
#include "winmsg/Wire.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace winmsg;
using fakeplayer::FakePlayer;
using fakeplayer::RuntimeFolderScope;

namespace {

// The class name every test registers or looks up; its space is percent-encoded in the socket's
// file name, as the folder test checks.
const std::string kClass = "Winamp v1.x";

// A window served by a thread of this process, recording what it handles.
class ServedWindow {
public:
    // Serving starts only when create succeeds; on failure no thread runs and created stays false,
    // which is why each test asserts created before sending.
    explicit ServedWindow(const std::string& className) {
        created = window.create(className);
        if (created)
            thread = std::thread([this] {
                // receive is given a 20 ms wait, so the loop keeps coming back to test stop even
                // when nothing arrives.
                while (!stop)
                    window.receive(std::chrono::milliseconds(20), [this](const Message& m) {
                        ++handled;
                        // Answers wParam plus one, so a send with wParam 41 gets 42 and one with 5
                        // gets 6.
                        return std::optional<int32_t>(int32_t(m.wParam) + 1);
                    });
            });
    }
    // stop is set before the join so the loop ends after its current receive; window, the first
    // member, is destroyed last, after the thread that uses it has been joined.
    ~ServedWindow() {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
    MessageWindow window;
    bool created = false;
    // Incremented on the serving thread and read on the test thread, hence atomic; tests compare
    // it to show a rejected request never reached the handler.
    std::atomic<int> handled{0};
    // Written by the destructor on the test thread and read by the serving loop.
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Connects to a socket and writes raw bytes; returns what comes back before the peer closes.
std::string rawExchange(const std::string& path, const std::string& bytes) {
    // Sends all bytes, then half-closes the writing side so the server knows no more follow, which
    // matters for the short and empty requests below.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // A failed connect yields a text that is not empty, so a test expecting the empty result of a
    // dropped request cannot pass when nobody listens.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "<no connection>";
    }
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[64];
    // Reads until the server closes (recv gives 0) or an error (negative); an answer split over
    // several reads is joined, and a dropped request gives "".
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, size_t(n));
    ::close(fd);
    return answer;
}

} // namespace

// The request is 20 bytes: four magic bytes, then little-endian 32-bit kind (Post is 2), message
// (WM_USER, 0x400, as 00 04 00 00), wParam 0xC3 and lParam -1 as FF FF FF FF.
TEST(WindowMessagesWire, RecordsAreLittleEndianAndFixedSize) {
    const auto request = wire::encodeRequest({Kind::Post, WM_USER, 0xC3, -1});
    const unsigned char expected[] = {'M', 'W', 'M',  'Q', 2, 0, 0,    0,    0x00, 0x04,
                                      0,   0,   0xC3, 0,   0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(request.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(request.data(), expected, sizeof expected), 0);
    EXPECT_EQ(wire::decodeRequest(request), (Message{Kind::Post, WM_USER, 0xC3, -1}));

    // The answer is its own four magic bytes and the 32-bit result, -2 being FE FF FF FF.
    const auto answer = wire::encodeAnswer(-2);
    const unsigned char expectedAnswer[] = {'M', 'W', 'M', 'A', 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(answer.data(), expectedAnswer, sizeof expectedAnswer), 0);
    EXPECT_EQ(wire::decodeAnswer(answer), -2);

    // Byte 4 is the kind's low byte; 9 names no Kind, so decoding gives nothing.
    auto badKind = request;
    badKind[4] = 9;
    EXPECT_FALSE(wire::decodeRequest(badKind));
    auto badMagic = answer;
    badMagic[0] = 'X';
    EXPECT_FALSE(wire::decodeAnswer(badMagic));
}

// The folder is made only when asked, with mode 0700; socketPath percent-encodes the name, a space
// as %20 and each slash as %2F, so "../a/b" stays one name in the folder, while an empty or
// over-long name gives no path.
TEST(WindowMessagesFolder, PrivateRuntimeFolderOrTheUsersFolderUnderTmp) {
    RuntimeFolderScope scope;
    const std::string mine = scope.path() + "/melvora-winmsg";
    EXPECT_EQ(runtimeFolder(false), std::nullopt) << "not made without create";
    EXPECT_EQ(runtimeFolder(true), mine);
    struct stat st {};
    ASSERT_EQ(::lstat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(socketPath(kClass, false), mine + "/Winamp%20v1.x");
    EXPECT_EQ(socketPath("../a/b", false), mine + "/..%2Fa%2Fb");
    EXPECT_EQ(socketPath("", false), std::nullopt);
    EXPECT_EQ(socketPath(std::string(200, 'x'), false), std::nullopt) << "too long an address";

    // A runtime folder that others can enter is not used; the fallback is the user's own.
    const std::string fallback = "/tmp/melvora-winmsg-" + std::to_string(::geteuid());
    ::chmod(scope.path().c_str(), 0777);
    // With the runtime folder opened to others (0777), the user's own folder under /tmp, named by
    // effective uid, is used instead.
    EXPECT_EQ(runtimeFolder(true), fallback);
    ::chmod(scope.path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    // A relative XDG_RUNTIME_DIR is likewise passed over, though the folder is back at 0700.
    EXPECT_EQ(runtimeFolder(true), fallback);
}

// A symbolic link in the folder's place is refused even when it leads to a private folder, and
// create then fails with an error text; a 0711 folder, which others can pass through, is refused
// too.
TEST(WindowMessagesFolder, FolderThatIsNotPrivateIsRefused) {
    RuntimeFolderScope scope;
    const std::string mine = scope.path() + "/melvora-winmsg";
    // A link, even to a private folder, and a folder that group or others can enter.
    const std::string elsewhere = scope.path() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), mine.c_str()), 0);
    EXPECT_EQ(runtimeFolder(true), std::nullopt);
    MessageWindow window;
    std::string error;
    EXPECT_FALSE(window.create(kClass, &error));
    EXPECT_FALSE(error.empty());
    ::unlink(mine.c_str());
    ASSERT_EQ(::mkdir(mine.c_str(), 0711), 0);
    EXPECT_EQ(runtimeFolder(true), std::nullopt);
    EXPECT_FALSE(FindWindow(kClass));
    // Only root can give the folder to another user id; a 0700 folder owned by someone else is
    // refused as well.
    if (::geteuid() == 0) {
        ::chmod(mine.c_str(), 0700);
        ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
        EXPECT_EQ(runtimeFolder(true), std::nullopt) << "owned by another user";
    }
}

// Script lines are message, wParam, lParam and answers; * matches any wParam and none gives no
// answer. Answers are used in order and the last repeats, so three sends with lParam 105 give
// 5000, 6000, 6000.
TEST(WindowMessages, FakePlayerAnswersFromItsScriptAndRecordsInOrder) {
    RuntimeFolderScope scope;
    FakePlayer player(scope.path(), "1024 0 105 5000 6000\n"
                                    "1024 * 106 -7\n"
                                    "1024 0 999 none\n");
    EXPECT_FALSE(FindWindow(kClass));
    ASSERT_TRUE(player.start());
    const auto window = FindWindow(kClass);
    ASSERT_TRUE(window);

    EXPECT_EQ(SendMessage(window, WM_USER, 0, 105), 5000);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 105), 6000);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 105), 6000) << "the last answer repeats";
    EXPECT_EQ(SendMessage(window, WM_USER, 12345, 106), -7);
    // 273 in the log is WM_COMMAND; a message no script line matches gives 0.
    EXPECT_EQ(SendMessage(window, WM_COMMAND, 40045, 0), 0) << "unscripted";
    // The log shows wParam in decimal: 0x2F as 47, 0xE1 as 225.
    for (uint32_t byte : {0x2Fu, 0xE1u, 0u})
        EXPECT_TRUE(PostMessage(window, WM_USER, byte, 100));
    // ShowWindow reports whether the window was visible before: SW_MINIMIZE (6) on a visible
    // window and SW_HIDE (0) on a minimized one give true, SW_SHOWNORMAL (1) on a hidden one
    // false.
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE)) << "it was visible";
    EXPECT_TRUE(ShowWindow(window, SW_HIDE)) << "a minimized window is visible";
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL)) << "it was hidden";
    // No answer: the wait ends and gives 0; the window goes on serving.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 999, std::chrono::milliseconds(200)), 0);
    // Matched by the * line, as its wParam is 1.
    EXPECT_EQ(SendMessage(window, WM_USER, 1, 106), -7);

    // Every message is logged in arrival order, the timed-out one too; "start 1" is the show code
    // the player started with.
    EXPECT_EQ(player.log(), (std::vector<std::string>{
                                "start 1", "send 1024 0 105", "send 1024 0 105", "send 1024 0 105",
                                "send 1024 12345 106", "send 273 40045 0", "post 1024 47 100",
                                "post 1024 225 100", "post 1024 0 100", "show 6", "show 0",
                                "show 1", "send 1024 0 999", "send 1024 1 106"}));

    // WM_CLOSE is answered, then the window goes away; a handle kept from before reaches
    // nothing.
    EXPECT_EQ(SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(fakeplayer::waitForWindow(kClass, false));
    // Through the old handle a send gives 0, and a post or show false, as with no window at all.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 105), 0);
    EXPECT_FALSE(PostMessage(window, WM_USER, 1, 100));
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
}

TEST(WindowMessages, StartShowCodeComesFromTheEnvironment) {
    RuntimeFolderScope scope;
    FakePlayer player(scope.path());
    ::setenv(kStartShowCodeVariable, "6", 1);
    ASSERT_TRUE(player.start());
    ::unsetenv(kStartShowCodeVariable);
    // The variable is read when the player starts, so unsetting it right after does not change the
    // logged code.
    EXPECT_EQ(player.log().front(), "start 6");
    // Empty, non-numeric, trailing text, negative and out-of-range values all fall back to
    // SW_SHOWNORMAL.
    for (const char* text : {"", "x", "6x", "-1", "99"}) {
        ::setenv(kStartShowCodeVariable, text, 1);
        EXPECT_EQ(startupShowCode(), SW_SHOWNORMAL) << '"' << text << '"';
    }
    ::unsetenv(kStartShowCodeVariable);
}

TEST(WindowMessages, OutgoingHookSeesOnlyMessagesToAWindow) {
    RuntimeFolderScope scope;
    std::vector<Message> seen;
    setOutgoingHook([&](const Message& m) { seen.push_back(m); });
    // With no window of the class, the send gives 0 and the post false without the hook being
    // called.
    EXPECT_EQ(SendMessage(FindWindow(kClass), WM_USER, 0, 105), 0);
    EXPECT_FALSE(PostMessage(FindWindow(kClass), WM_USER, 0, 100));
    EXPECT_TRUE(seen.empty());
    ServedWindow served(kClass);
    ASSERT_TRUE(served.created);
    EXPECT_EQ(SendMessage(FindWindow(kClass), WM_USER, 41, 105), 42);
    // The hook holds seen by reference, so it is cleared before seen goes out of scope; the record
    // holds the request only, not the answer 42.
    setOutgoingHook({});
    EXPECT_EQ(seen, (std::vector<Message>{{Kind::Send, WM_USER, 41, 105}}));
}

// While one window serves, a second create of the class fails with an error text containing
// "registered"; the socket file goes with the first window.
TEST(MessageWindow, OneLiveWindowPerClassAndStaleSocketsAreReplaced) {
    RuntimeFolderScope scope;
    // Passing true makes the folder, which the bind below needs.
    const std::string path = *socketPath(kClass, true);
    {
        ServedWindow first(kClass);
        ASSERT_TRUE(first.created);
        MessageWindow second;
        std::string error;
        EXPECT_FALSE(second.create(kClass, &error));
        EXPECT_NE(error.find("registered"), std::string::npos) << error;
        EXPECT_EQ(SendMessage(FindWindow(kClass), WM_USER, 1, 0), 2) << "the first still serves";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "removed with its window";

    // A program that ended without cleaning up leaves its socket file behind.
    {
        // Binding without listening or unlinking leaves a socket file that refuses connections.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    EXPECT_FALSE(FindWindow(kClass)) << "a socket nobody serves is no window";
    // create replaces the stale file and serves; wParam 5 comes back as 6.
    ServedWindow again(kClass);
    EXPECT_TRUE(again.created);
    EXPECT_EQ(SendMessage(FindWindow(kClass), WM_USER, 5, 0), 6);
}

TEST(MessageWindow, MalformedRequestsAreDroppedUnanswered) {
    RuntimeFolderScope scope;
    ServedWindow served(kClass);
    ASSERT_TRUE(served.created);
    const std::string path = *socketPath(kClass, false);
    auto good = wire::encodeRequest({Kind::Send, WM_USER, 7, 0});
    const std::string goodBytes(good.begin(), good.end());
    EXPECT_EQ(rawExchange(path, ""), "");
    // One byte short of the 20-byte record.
    EXPECT_EQ(rawExchange(path, goodBytes.substr(0, 19)), "") << "short";
    EXPECT_EQ(rawExchange(path, "XWMQ" + goodBytes.substr(4)), "") << "wrong magic";
    EXPECT_EQ(served.handled, 0);
    const auto answer = rawExchange(path, goodBytes);
    // wParam 7 is answered with 8, the result's low byte at offset 4 after the magic.
    ASSERT_EQ(answer.size(), wire::kAnswerSize);
    EXPECT_EQ(answer.substr(0, 4), "MWMA");
    EXPECT_EQ(answer[4], 8);
    EXPECT_EQ(served.handled, 1);
}

// As root, a child switches to another user id and sends a valid request through a socket opened
// to everyone; it must get no answer, and the handler count must stay 0.
TEST(MessageWindow, ConnectionsFromAnotherUserAreClosedUnread) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    RuntimeFolderScope scope;
    ServedWindow served(kClass);
    ASSERT_TRUE(served.created);
    const std::string path = *socketPath(kClass, false);
    // Let the other user reach the socket at all, as a careless folder would.
    ::chmod(scope.path().c_str(), 0711);
    ::chmod((scope.path() + "/melvora-winmsg").c_str(), 0711);
    ::chmod(path.c_str(), 0777);
    const auto request = wire::encodeRequest({Kind::Send, WM_USER, 1, 0});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // Only system calls after the fork: the test process has other threads.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group changes first, since after setuid the process may no longer change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // recv giving 0 (closed) or an error counts as success, any bytes as answered; the exit
        // code tells the parent which.
        char answer[16];
        ::_exit(::recv(fd, answer, sizeof answer, 0) <= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 3: could not change user, 4: no connection";
    EXPECT_EQ(served.handled, 0);
    ::chmod(scope.path().c_str(), 0700);
}

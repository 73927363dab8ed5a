#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Test helpers around the fake player program (FakePlayerProgram.cpp).
namespace fakeplayer {

// Points XDG_RUNTIME_DIR at a fresh private folder for as long as it lives, so that tests
// running side by side never see each other's windows. Also holds a scratch folder.
class RuntimeFolderScope {
public:
    RuntimeFolderScope();
    ~RuntimeFolderScope();
    RuntimeFolderScope(const RuntimeFolderScope&) = delete;
    RuntimeFolderScope& operator=(const RuntimeFolderScope&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// One run of the fake player with its own log file.
class FakePlayer {
public:
    // script: the answer rules, one per line (see FakePlayerProgram.cpp).
    explicit FakePlayer(const std::string& folder, const std::string& script = {},
                        const std::string& className = "Winamp v1.x");
    ~FakePlayer();
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    static std::string programPath();

    // Starts the program and waits until its window can be found.
    bool start();
    // Ends it (SIGTERM) and waits for it.
    void stop();
    // Sets the environment of this process so that a fake player that another piece of code
    // starts (without arguments) uses this log, script and class.
    void exportEnvironment() const;

    // The log lines, "start" line included.
    std::vector<std::string> log() const;
    // The log lines of received messages only.
    std::vector<std::string> messages() const;
    void clearLog() const;

private:
    std::string logPath_;
    std::string scriptPath_;
    std::string className_;
    pid_t pid_ = -1;
};

// Waits up to a few seconds until a window of the class can (or can no longer) be found.
bool waitForWindow(const std::string& className, bool present);

} // namespace fakeplayer

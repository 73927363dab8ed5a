/*
 * Helpers for tests that kill writing children with SIGKILL: killing and reaping a child, a loop
 * that kills each started child after a seeded random wait and then runs a check, and backdating a
 * file's times.
 */
#include "KilledWriters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <random>
#include <thread>

namespace killedwriters {

void kill9(pid_t child) {
    ::kill(child, SIGKILL);
    // waitpid reaps the child, so no zombie is left and the check sees the files as the dead child
    // left them.
    int status = 0;
    ::waitpid(child, &status, 0);
}

void killAtRandom(const std::function<pid_t()>& start, std::chrono::microseconds once, int kills,
                  const std::function<void(int k)>& check) {
    // A fixed seed gives the same sequence of waits on every run.
    std::mt19937 random(42);
    for (int k = 0; k < kills; ++k) {
        const pid_t child = start();
        // A failed ASSERT here returns from killAtRandom, so no further kills run.
        ASSERT_GT(child, 0);
        // The wait lies between 0 and 4 × once inclusive: with once at 250 µs, it falls in 0 to
        // 1000 µs.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (4 * once.count() + 1)));
        kill9(child);
        check(k);
    }
}

void age(const std::string& path, std::chrono::minutes howLong) {
    const auto then =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - howLong);
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace killedwriters

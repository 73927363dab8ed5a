// Linked into every test program: a program that ends while its tests run (a call of exit or
// quick_exit reached from the code under test, with status 0 as much as any other) fails
// instead of passing with the tests that never ran.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The process whose tests run, 0 outside RUN_ALL_TESTS; a forked child's exit is its own
// business.
pid_t runningIn = 0;

void failAnEarlyEnd() {
    if (runningIn == 0 || runningIn != ::getpid())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string where =
        test ? std::string(", in ") + test->test_suite_name() + "." + test->name() : "";
    std::fflush(stdout);
    std::fprintf(stderr, "\nThe test program ended before its tests finished%s: failed.\n",
                 where.c_str());
    std::fflush(stderr);
    ::_exit(1);
}

class ExitGuard : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        static const bool registered = [] {
            std::atexit(failAnEarlyEnd);
            std::at_quick_exit(failAnEarlyEnd);
            return true;
        }();
        (void)registered;
        runningIn = ::getpid();
        // scripts/check_exit_guard.py asks each test program to end here, as a foreign exit
        // would end it, to see that the guard is linked and works.
        if (std::getenv("MELVORA_EXIT_GUARD_PROBE"))
            std::exit(0);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { runningIn = 0; }
};

// Listeners may be added before main, as global test environments are.
[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ExitGuard);
    return true;
}();

} // namespace

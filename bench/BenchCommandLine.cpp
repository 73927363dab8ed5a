/*
 * Reads a benchmark's arguments in order. next() steps to an option, and value() and number()
 * consume the argument after it. fail() and usage() print and end the process.
 */
#include "BenchCommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// 0 for anything but a whole positive number (empty, signs, trailing text).
size_t positiveNumber(const std::string& text) {
    // strtoull would take a sign, and turn "-1" into a huge number.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    // Text after the digits, as in "12k", gives 0, so number() refuses it; "0" itself is refused
    // the same way.
    if (*end != '\0')
        return 0;
    return static_cast<size_t>(n);
}

} // namespace

CommandLine::CommandLine(const char* program, int argc, char** argv)
    : program_(program), argc_(argc), argv_(argv) {}

bool CommandLine::next() {
    // at_ starts at 0, the program's own name, so the first call reads argv[1].
    if (++at_ >= argc_)
        return false;
    option_ = argv_[at_];
    return true;
}

std::string CommandLine::value() {
    if (at_ + 1 >= argc_)
        fail("missing value after " + option_);
    return argv_[++at_];
}

size_t CommandLine::number() {
    const std::string text = value();
    const size_t n = positiveNumber(text);
    if (n == 0)
        fail("not a positive number: " + text);
    return n;
}

void CommandLine::fail(const std::string& what) const {
    std::fprintf(stderr, "%s: %s\n", program_, what.c_str());
    std::exit(1);
}

void CommandLine::usage(const char* text) const {
    std::printf("usage: %s %s\n", program_, text);
    std::exit(option_ == "--help" ? 0 : 2);
}

} // namespace bench

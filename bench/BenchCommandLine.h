#pragma once

#include <cstddef>
#include <string>

namespace bench {

// A benchmark's command line, read one option at a time. A missing value or one that is no
// whole positive number ends the program with a message naming it, as fail does.
class CommandLine {
public:
    CommandLine(const char* program, int argc, char** argv);

    // Moves to the next option; false after the last.
    bool next();
    const std::string& option() const { return option_; }
    // The text after the option.
    std::string value();
    // The whole positive number after the option.
    size_t number();

    // "program: what" on the error output, and the end of the program with status 1.
    [[noreturn]] void fail(const std::string& what) const;
    // The usage line for an option the program does not know: status 0 after --help, else 2.
    [[noreturn]] void usage(const char* text) const;

private:
    const char* program_;
    int argc_;
    char** argv_;
    int at_ = 0;
    std::string option_;
};

} // namespace bench

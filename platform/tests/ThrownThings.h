#pragma once

#include <stdexcept>

// What the tests of the error handling throw: an exception of the program's own, named by its
// type, and an object that is no exception at all.
namespace melvoratest {
struct DiskFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct NotAnException {};
} // namespace melvoratest

#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

// What the tests of writers killed at any moment (kill -9, a crash) share: the tag library's
// saves and the file library's copies.
namespace killedwriters {

// Kills the child at once and waits for it.
void kill9(pid_t child);

// Starts a writing child with start, kills it after a random wait spread over about four of
// its writes (each about once long), and calls check(k) after each of kills kills. The waits
// are the same from run to run.
void killAtRandom(const std::function<pid_t()>& start, std::chrono::microseconds once, int kills,
                  const std::function<void(int k)>& check);

// Leaves the file's times at that long ago, without following a link (a test assertion).
void age(const std::string& path, std::chrono::minutes howLong);

} // namespace killedwriters

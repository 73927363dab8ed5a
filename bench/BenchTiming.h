#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the benchmarks time with: a stopwatch, the median of the rounds, rounds that take turns,
// a scratch folder, a warm page cache and the tag library's bare reading of both tags, so that
// every benchmark measures alike.
// Failures throw std::runtime_error with a message naming the file.
namespace bench {

// The seconds one call of work takes, by the steady clock.
double seconds(const std::function<void()>& work);
// The median of the rounds' times (the mean of the middle two for an even count).
double median(std::vector<double> times);
// Reads every byte of each file once, so that every side starts from the same warm page cache.
void warm(const std::vector<std::string>& paths);
// GetTAG1 then GetTAG2 on each file, nothing else; the sum of a few fields keeps the reads from
// being optimised away.
size_t readBothTags(const std::vector<std::string>& paths);
// The rounds of a comparison: each round runs every side once (run(side) for side 0 to
// sides - 1), the first side of a round one further than the last round's, so that no side
// always runs on another's leftovers.
void inTurns(size_t rounds, size_t sides, const std::function<void(size_t side)>& run);
// A fresh folder prefix-XXXXXX in under, or in $TMPDIR (/tmp when unset) when under is empty;
// its path without a trailing "/".
std::string scratchFolder(const std::string& under, const std::string& prefix);

} // namespace bench

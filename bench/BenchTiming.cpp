/*
 * Stateless timing helpers: a benchmark calls warm before each timed run, wraps each side's work
 * in seconds, and reduces the collected times with median.
 */
#include "BenchTiming.h"

#include "Ormlet.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // {3, 1, 2} sorts to a middle of 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void warm(const std::vector<std::string>& paths) {
    std::vector<char> buffer(1 << 16);
    for (const auto& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY);
        if (fd < 0)
            throw std::runtime_error("cannot open " + p);
        // Reads in 64 KiB chunks until read returns 0 at the end or an error.
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
}

size_t readBothTags(const std::vector<std::string>& paths) {
    size_t sum = 0;
    TTag1Rec r1;
    TTag2Rec r2;
    TTag1Rec* p1 = &r1;
    TTag2Rec* p2 = &r2;
    for (const auto& p : paths) {
        if (GetTAG1(p.c_str(), &p1) != tsOk || GetTAG2(p.c_str(), &p2) != tsOk)
            throw std::runtime_error("Ormlet cannot read " + p);
        // The same two records are refilled for each file, so each addition uses that file's
        // values.
        sum += r1.Title.Len + r1.Genre + r2.Title.Len + r2.Comment.Len;
    }
    return sum;
}

void inTurns(size_t rounds, size_t sides, const std::function<void(size_t side)>& run) {
    // With 3 rounds and 3 sides the order runs 0 1 2, then 1 2 0, then 2 0 1.
    for (size_t round = 0; round < rounds; ++round)
        for (size_t k = 0; k < sides; ++k)
            run((round + k) % sides);
}

std::string scratchFolder(const std::string& under, const std::string& prefix) {
    std::string base = under;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place in the string's buffer, so pattern becomes the created
    // path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder under " + base);
    return pattern;
}

} // namespace bench

// Without libFuzzer: runs the fuzz target once over each file named, and over each file of
// each folder named, as libFuzzer does with -runs=0. Options (words beginning with "-") are
// libFuzzer's and are ignored.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Set when every input has run: a reader that ends the program (exit, status 0 included) must
// not pass for a run over all of them.
bool finished = false;

void runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s\n", path.c_str());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    std::atexit([] {
        if (!finished) {
            std::fprintf(stderr, "ended before its last input: failed\n");
            std::_Exit(1);
        }
    });
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    ++runs;
                }
        } else {
            runFile(path);
            ++runs;
        }
    }
    std::printf("%d inputs\n", runs);
    finished = true;
    return runs > 0 ? 0 : 1;
}

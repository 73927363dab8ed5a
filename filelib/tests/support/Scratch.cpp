/*
 * Creates a unique folder with mkdtemp under base, else TMPDIR, else /tmp, and makes folders and
 * files by name relative to it. The destructor gives the owner full rights on every directory,
 * then removes everything. The free functions read back content, permission bits and existence;
 * the last two use lstat, so a symlink is judged itself, not its target.
 */
#include "Scratch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

Scratch::Scratch(const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset.
        root = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = root + "/brackwel-test-XXXXXX";
    // Mkdtemp rewrites the XXXXXX in pattern's own buffer, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder under " + root);
    dir_ = pattern + "/";
}

Scratch::~Scratch() {
    // Every error here goes to one ignored code, so cleanup never throws.
    std::error_code ignored;
    // Read-only folders made by a test must not keep their files.
    for (auto it = fs::recursive_directory_iterator(dir_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

std::string Scratch::folder(const std::string& name) const {
    // An existing folder is no error; other failures throw.
    fs::create_directories(dir_ + name);
    return dir_ + name + "/";
}

std::string Scratch::file(const std::string& name, const std::string& content, mode_t mode) const {
    const std::string p = dir_ + name;
    // Parent folders come first, so "a/b.txt" also makes "a".
    fs::create_directories(fs::path(p).parent_path());
    {
        // The stream closes at the end of this scope, so chmod, even to a read-only mode, follows
        // the written content.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out)
            throw std::runtime_error("cannot write " + p);
    }
    ::chmod(p.c_str(), mode);
    return p;
}

std::vector<std::string> Scratch::names(const std::string& folder) const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(dir_ + folder))
        result.push_back(entry.path().filename().string());
    // Sorted, since directory order is unspecified.
    std::sort(result.begin(), result.end());
    return result;
}

std::string patterned(size_t size, char seed) {
    std::string text(size, '\0');
    // With seed 'a', byte 1000 is 'a'+12 where a 23-byte cycle alone gives 'a'+11: each 1000-byte
    // block shifts the cycle by one.
    for (size_t i = 0; i < size; ++i)
        text[i] = char(seed + (i / 1000 + i) % 23);
    return text;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Keeps a missing file apart from an empty one.
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int modeOf(const std::string& path) {
    struct stat st {};
    // 07777 keeps setuid, setgid and sticky with the permissions, dropping the file type.
    return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

/*
 * Reads and writes the UTF-16 file lists, whose lines end in CR LF. lines splits a text at any
 * line break; paths and pairs keep only absolute lines; text and texts write only the paths that
 * carried accepts. Line positions matter in parallel lists, so lines keeps empty lines, and pairs
 * and texts drop a pair from both sides at once.
 */
#include "FileListText.h"

namespace filelist {

namespace {

// The break written after every path; readers also accept a lone CR or a lone LF.
constexpr std::u16string_view kLineEnd = u"\r\n";

// A path holding either character would be read back as two or more lines.
bool breaksLine(std::u16string_view path) {
    return path.find_first_of(u"\r\n") != std::u16string_view::npos;
}

} // namespace

std::vector<std::u16string> lines(std::u16string_view text) {
    std::vector<std::u16string> result;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // Emits the line before each break. For "a\r\n\nb" this gives "a", "" and "b": the CR LF
        // is one break, and the next LF closes an empty line.
        result.emplace_back(text.substr(start, i - start));
        // Swallows the LF of a CR LF so that it does not close an empty line of its own.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The text after the last break; a trailing break leaves start at size, so no line is added.
    if (start < text.size())
        result.emplace_back(text.substr(start));
    return result;
}

bool carried(std::u16string_view path) {
    return !path.empty() && !breaksLine(path);
}

bool absolute(std::u16string_view line) {
    return !line.empty() && line.front() == u'/';
}

std::vector<std::u16string> paths(std::u16string_view text) {
    std::vector<std::u16string> result = lines(text);
    std::erase_if(result, [](const std::u16string& line) { return !absolute(line); });
    return result;
}

std::pair<std::vector<std::u16string>, std::vector<std::u16string>>
pairs(std::u16string_view first, std::u16string_view second) {
    const std::vector<std::u16string> a = lines(first);
    const std::vector<std::u16string> b = lines(second);
    std::pair<std::vector<std::u16string>, std::vector<std::u16string>> result;
    // Lines past the end of the shorter text have no partner and are dropped.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!absolute(a[i]) || !absolute(b[i]))
            continue;
        result.first.push_back(a[i]);
        result.second.push_back(b[i]);
    }
    return result;
}

std::u16string text(const std::vector<std::u16string>& paths) {
    std::u16string result;
    for (const std::u16string& path : paths) {
        if (!carried(path))
            continue;
        result += path;
        result += kLineEnd;
    }
    return result;
}

std::pair<std::u16string, std::u16string> texts(const std::vector<std::u16string>& first,
                                                const std::vector<std::u16string>& second) {
    std::pair<std::u16string, std::u16string> result;
    for (size_t i = 0; i < first.size(); ++i) {
        const bool partnered = i < second.size();
        // A partner may be empty or relative; only a line break in it is refused. So an empty
        // partner is written as a bare CR LF and keeps the lines aligned, and past the end of
        // second the paths of first are written alone.
        if (!carried(first[i]) || (partnered && breaksLine(second[i])))
            continue;
        result.first += first[i];
        result.first += kLineEnd;
        if (partnered) {
            result.second += second[i];
            result.second += kLineEnd;
        }
    }
    return result;
}

} // namespace filelist

// A module for the tests of the program's side of modules. Which operations GetProc offers, and
// how the module misbehaves, is chosen when it is built (CMakeLists.txt):
//   TESTMOD_NAME          its name in the log
//   TESTMOD_OPS           the operations GetProc offers, in order ("Alpha,Beta")
//   TESTMOD_FOREVER       GetProc never says no
//   TESTMOD_CRASH         GetProc crashes (a segmentation fault)
//   TESTMOD_HANG          GetProc never returns
//   TESTMOD_BARRIER       GetProc(1) waits until three listings have reached it: it leaves a
//                         file in the folder MELVORA_TESTMOD_BARRIER names and returns once
//                         the folder holds three (listed one after another, the first waits
//                         for ever)
//   TESTMOD_NO_GETPROC    no GetProc at all
//   TESTMOD_NEEDS_MISSING needs a program call-back that does not exist
// Every load, unload, GetProc call and operation call is appended to the file that the
// environment variable MELVORA_TESTMOD_LOG names, one line each: "<name> <event>".
#include "Bstr.h"
#include "HostExports.h"
#include "Records.h"
#include "Stdcall.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

void log(const std::string& event) {
    const char* path = std::getenv("MELVORA_TESTMOD_LOG");
    if (!path || !*path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %s\n", TESTMOD_NAME, event.c_str());
        std::fclose(file);
    }
}

struct Loaded {
    Loaded() { log("load"); }
    ~Loaded() { log("unload"); }
} loaded;

// The UTF-16 units as four hex digits each: line breaks and any other unit survive the log.
std::string hex(std::u16string_view text) {
    std::string out;
    char unit[5];
    for (char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%04x", unsigned(c));
        out += unit;
    }
    return out.empty() ? "-" : out;
}

[[maybe_unused]] std::u16string widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// UTF-16 to the UTF-8 bytes of a file name.
std::string utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Operation {
    const char* name;
    std::u16string_view title;
    std::u16string_view description; // Delta leaves this and the version unset
    std::u16string_view version;
};

using namespace std::string_view_literals;

const Operation kCatalogue[] = {
    {"Alpha", u"A&lfa <b>tučne</b>", u"Prvý nástroj", u"1.0"},
    // A description with the table's cell separator and a NUL in it.
    {"Beta", u"Beta", u"Druhý\x1Enástroj\0s nulou"sv, u"2.0"},
    {"Gamma", u"Gama", u"Tretí nástroj", u"3.0"},
    {"Delta", u"Delta", {}, {}},
    {"Boom", u"Výbuch", u"Vyhodí výnimku", u"1.0"},
    {"Tagger", u"Zapisovač", u"Zapíše názov do ID3v2", u"1.0"},
};

[[maybe_unused]] std::vector<const Operation*> offered() {
    std::vector<const Operation*> operations;
    const std::string_view list = TESTMOD_OPS;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view name = list.substr(start, end - start);
        for (const Operation& operation : kCatalogue)
            if (name == operation.name)
                operations.push_back(&operation);
        start = end + 1;
    }
    return operations;
}

[[maybe_unused]] int entries(const char* folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

[[maybe_unused]] void barrier() {
    const char* folder = std::getenv("MELVORA_TESTMOD_BARRIER");
    if (!folder || !*folder)
        return;
    const std::string mark = std::string(folder) + "/" + std::to_string(::getpid());
    if (FILE* file = std::fopen(mark.c_str(), "w"))
        std::fclose(file);
    while (entries(folder) < 3)
        ::usleep(5000);
}

void record(const char* name, void* parent, const char16_t* files) {
    log(std::string("run ") + name + (parent ? " parent " : " noparent ") +
        hex(bstr::toU16(files)));
}

} // namespace

#ifdef TESTMOD_NEEDS_MISSING
MELVORA_EXPORT void MELVORA_STDCALL MelvoraNoSuchExport();
#endif

#ifndef TESTMOD_NO_GETPROC
MELVORA_EXPORT uint8_t MELVORA_STDCALL GetProc(int32_t index, PrcData* data) {
    log("getproc " + std::to_string(index));
#if defined(TESTMOD_CRASH)
    (void)data;
    std::raise(SIGSEGV);
    return 0;
#elif defined(TESTMOD_HANG)
    (void)data;
    for (;;)
        ::pause();
#elif defined(TESTMOD_FOREVER)
    bstr::assign(&data->ProcName, u"Forever");
    bstr::assign(&data->ProcTitle, u"Navždy " + widen(std::to_string(index)));
    return 1;
#else
#ifdef TESTMOD_BARRIER
    if (index == 1)
        barrier();
#endif
    const std::vector<const Operation*> operations = offered();
    if (index < 1 || size_t(index) > operations.size())
        return 0;
    const Operation& operation = *operations[size_t(index - 1)];
    bstr::assign(&data->ProcName, widen(operation.name));
    bstr::assign(&data->ProcTitle, operation.title);
    if (!operation.description.empty())
        bstr::assign(&data->Description, operation.description);
    if (!operation.version.empty())
        bstr::assign(&data->Version, operation.version);
    return 1;
#endif
}
#endif

MELVORA_EXPORT void MELVORA_STDCALL Alpha(void* parent, char16_t* files) {
#ifdef TESTMOD_NEEDS_MISSING
    MelvoraNoSuchExport();
#endif
    record("Alpha", parent, files);
}

MELVORA_EXPORT void MELVORA_STDCALL Beta(void* parent, char16_t* files) {
    record("Beta", parent, files);
}

MELVORA_EXPORT void MELVORA_STDCALL Gamma(void* parent, char16_t* files) {
    record("Gamma", parent, files);
}

MELVORA_EXPORT void MELVORA_STDCALL Delta(void* parent, char16_t* files) {
    record("Delta", parent, files);
}

MELVORA_EXPORT void MELVORA_STDCALL Boom(void* parent, char16_t* files) {
    record("Boom", parent, files);
    throw std::runtime_error("boom");
}

// Sets the ID3v2 title of every file through the program's call-backs.
MELVORA_EXPORT void MELVORA_STDCALL Tagger(void* parent, char16_t* files) {
    record("Tagger", parent, files);
    const std::u16string list = bstr::toU16(files);
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = list.find(u"\r\n", start);
        if (end == std::u16string::npos)
            break;
        const std::string path = utf8(std::u16string_view(list).substr(start, end - start));
        start = end + 2;
        TTag2Rec tag{};
        TTag2Rec* buffer = &tag;
        const TTagStatus read = GetIdTAG2(path.c_str(), &buffer);
        const char title[] = "Zapisane";
        tag.Title.Len = sizeof title - 1;
        std::copy(title, title + sizeof title - 1, tag.Title.Chars);
        const TTagStatus written = SetIdTAG2(path.c_str(), &buffer);
        log("tagged " + std::to_string(read) + " " + std::to_string(written));
    }
}

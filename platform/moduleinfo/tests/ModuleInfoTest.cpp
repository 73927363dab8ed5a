// The module file reader over real modules (built by melvora_module) and over small ELF images
// damaged one field at a time; the module contract's exports and binding.
#include "ModuleInfo.h"
#include "ModuleSignature.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

using namespace moduleinfo;
using Bytes = std::vector<uint8_t>;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string readText(const std::string& path) {
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh directory under /tmp for one test; the destructor removes it and everything written into
// it.
class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/moduleinfo-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs a program with its arguments (no shell) and gives its exit status and its output, the
// error output included.
std::pair<int, std::string> run(std::vector<std::string> argv) {
    // One pipe carries both the standard output and the standard error of the child, so the
    // returned text interleaves them in the order written.
    int out[2];
    if (::pipe(out) != 0)
        return {-1, {}};
    const pid_t pid = ::fork();
    // In the child the pipe's write end becomes descriptors 1 and 2; the originals are closed so
    // only those two keep it open. execvp searches PATH, and 127 marks an exec that failed.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    // The parent closed its own copy of the write end first, so read returns 0 once the child has
    // exited or closed its copies; with that copy still open the loop would never end.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal reports -1, the same as a failed pipe.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes iconEntry(std::string_view png) {
    // The count is written least significant byte first; for "ab" the entry is 02 00 00 00 'a'
    // 'b'.
    const auto n = uint32_t(png.size());
    Bytes out(4 + png.size());
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(n >> (8 * i));
    std::copy(png.begin(), png.end(), out.begin() + 4);
    return out;
}

// A small ELF image: the header, the sections' bytes, the name table, then the section headers.
// Section 0 is the null section and the name table is the last one.
struct Image {
    Bytes bytes;
    std::vector<uint64_t> headerAt; // file offset of each section header

    Elf64_Ehdr header() const {
        Elf64_Ehdr h;
        std::memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    // setHeader and setSection copy a header out, let the test change it, and copy it back, so a
    // test can damage one field and leave the rest as built.
    void setHeader(const std::function<void(Elf64_Ehdr&)>& change) {
        Elf64_Ehdr h = header();
        change(h);
        std::memcpy(bytes.data(), &h, sizeof h);
    }
    void setSection(size_t index, const std::function<void(Elf64_Shdr&)>& change) {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + headerAt[index], sizeof s);
        change(s);
        std::memcpy(bytes.data() + headerAt[index], &s, sizeof s);
    }
    Elf64_Shdr section(size_t index) const {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + headerAt[index], sizeof s);
        return s;
    }
};

struct NewSection {
    std::string name;
    Bytes contents;
    uint32_t type = SHT_PROGBITS;
};

// Sections are laid out in the order given at indexes 1 onward, each name at the name table's
// length before it is appended. The table begins with a NUL for the null section, so in goodImage
// .text has name offset 1 and .melvora_version offset 7.
Image makeImage(const std::vector<NewSection>& sections) {
    Image image;
    image.bytes.resize(sizeof(Elf64_Ehdr));
    std::vector<Elf64_Shdr> headers(1); // the null section
    std::string names(1, '\0');
    for (const auto& wanted : sections) {
        Elf64_Shdr s{};
        s.sh_name = uint32_t(names.size());
        names += wanted.name + '\0';
        s.sh_type = wanted.type;
        s.sh_flags = SHF_ALLOC;
        s.sh_offset = image.bytes.size();
        s.sh_size = wanted.contents.size();
        image.bytes.insert(image.bytes.end(), wanted.contents.begin(), wanted.contents.end());
        headers.push_back(s);
    }
    // The name table comes last and names itself too, so its index is the number of given sections
    // plus one.
    Elf64_Shdr strtab{};
    strtab.sh_name = uint32_t(names.size());
    names += std::string(".shstrtab") + '\0';
    strtab.sh_type = SHT_STRTAB;
    strtab.sh_offset = image.bytes.size();
    strtab.sh_size = names.size();
    image.bytes.insert(image.bytes.end(), names.begin(), names.end());
    headers.push_back(strtab);

    Elf64_Ehdr h{};
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = ELFCLASS64;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_DYN;
    h.e_machine = EM_X86_64;
    h.e_version = EV_CURRENT;
    h.e_ehsize = sizeof(Elf64_Ehdr);
    h.e_shentsize = sizeof(Elf64_Shdr);
    // For goodImage that is 5 headers with the name table at index 4, which is kNames.
    h.e_shnum = uint16_t(headers.size());
    h.e_shstrndx = uint16_t(headers.size() - 1);
    // The section headers follow everything else, so cutting bytes off the end damages them first.
    h.e_shoff = image.bytes.size();
    std::memcpy(image.bytes.data(), &h, sizeof h);
    for (const auto& s : headers) {
        image.headerAt.push_back(image.bytes.size());
        const auto* p = reinterpret_cast<const uint8_t*>(&s);
        image.bytes.insert(image.bytes.end(), p, p + sizeof s);
    }
    return image;
}

// The explicit length keeps the embedded NULs, including the empty text that ends the list, which
// a C string would stop at.
const Bytes kVersionBytes = bytesOf(std::string_view("InternalName=*ModulMelvora*\0"
                                                     "FileVersion=1.1.0.0\0\0",
                                                     49));
const std::string kPng = "\x89PNG\r\n\x1a\n-not-really-a-picture";

// Sections land at 1 (.text), 2 (version texts), 3 (icons) and 4 (names), the indexes the
// constants below name.
Image goodImage() {
    Bytes icons = iconEntry(kPng);
    const Bytes second = iconEntry("second");
    icons.insert(icons.end(), second.begin(), second.end());
    return makeImage({{".text", bytesOf("code")},
                      {".melvora_version", kVersionBytes},
                      {".melvora_icons", icons}});
}

constexpr size_t kVersion = 2; // section indexes in goodImage()
constexpr size_t kIcons = 3;
constexpr size_t kNames = 4;

// True only when the texts survive whole: the signature is found and a later key still reads
// right.
bool readsAsGood(const Bytes& bytes) {
    const auto texts = readVersionTexts(bytes);
    return texts.isModule() && texts.value("FileVersion") == "1.1.0.0";
}

} // namespace

TEST(ModuleInfoImage, AGoodImageYieldsItsTextsAndIcons) {
    const Image image = goodImage();
    const auto texts = readVersionTexts(image.bytes);
    EXPECT_TRUE(texts.isModule());
    EXPECT_EQ(texts.value("InternalName"), "*ModulMelvora*");
    EXPECT_EQ(texts.value("FileVersion"), "1.1.0.0");
    EXPECT_EQ(texts.value("LegalCopyright"), "");
    EXPECT_EQ(readIcons(image.bytes), (Icons{kPng, "second"}));
}

// Each case damages one thing; what is damaged reads as absent, and nothing is read outside
// the image.
TEST(ModuleInfoImage, DamagedImagesHaveNoTextsOrIcons) {
    // textsRemain and iconsRemain say which of the two sections still reads after the damage; the
    // version section comes before the icons, so damage to one can leave the other readable.
    struct Case {
        const char* name;
        std::function<void(Image&)> damage;
        bool textsRemain;
        bool iconsRemain;
    };
    // Adding a small offset to huge wraps past zero, e.g. huge + 8 is 0, so any unchecked sum of
    // offset and size would look small.
    const uint64_t huge = UINT64_MAX - 7;
    const std::vector<Case> cases{
        {"empty file", [](Image& i) { i.bytes.clear(); }, false, false},
        {"header cut short", [](Image& i) { i.bytes.erase(i.bytes.begin() + 40, i.bytes.end()); },
         false, false},
        {"section headers cut short",
         [](Image& i) { i.bytes.erase(i.bytes.end() - 10, i.bytes.end()); }, false, false},
        {"not ELF", [](Image& i) { i.bytes[1] = 'X'; }, false, false},
        {"32-bit class", [](Image& i) { i.bytes[EI_CLASS] = ELFCLASS32; }, false, false},
        {"big-endian", [](Image& i) { i.bytes[EI_DATA] = ELFDATA2MSB; }, false, false},
        {"other machine", [](Image& i) { i.setHeader([](auto& h) { h.e_machine = EM_386; }); },
         false, false},
        {"relocatable object", [](Image& i) { i.setHeader([](auto& h) { h.e_type = ET_REL; }); },
         false, false},
        {"odd header entry size",
         [](Image& i) { i.setHeader([](auto& h) { h.e_shentsize = 40; }); }, false, false},
        {"section headers past the end",
         [&](Image& i) { i.setHeader([&](auto& h) { h.e_shoff = i.bytes.size(); }); }, false,
         false},
        {"section header offset that overflows",
         [&](Image& i) { i.setHeader([&](auto& h) { h.e_shoff = huge; }); }, false, false},
        {"no section headers", [](Image& i) { i.setHeader([](auto& h) { h.e_shoff = 0; }); }, false,
         false},
        {"more sections than the file holds",
         [](Image& i) { i.setHeader([](auto& h) { h.e_shnum = 0xFF00; }); }, false, false},
        {"name table index out of range",
         [](Image& i) { i.setHeader([](auto& h) { h.e_shstrndx = 9; }); }, false, false},
        {"name table is no string table",
         [](Image& i) { i.setSection(kNames, [](auto& s) { s.sh_type = SHT_PROGBITS; }); }, false,
         false},
        {"name table past the end",
         [&](Image& i) { i.setSection(kNames, [&](auto& s) { s.sh_offset = i.bytes.size(); }); },
         false, false},
        {"name table size that overflows",
         [&](Image& i) { i.setSection(kNames, [&](auto& s) { s.sh_size = huge; }); }, false, false},
        {"name offset past the name table",
         [](Image& i) { i.setSection(kVersion, [](auto& s) { s.sh_name = 0x7FFFFFFF; }); }, false,
         true},
        {"name table ends inside the name",
         [](Image& i) {
             // The version section's name is the second; cut the table in the middle of it.
             i.setSection(kNames, [&](auto& s) { s.sh_size = i.section(kVersion).sh_name + 5; });
         },
         false, false},
        {"section renamed",
         [](Image& i) {
             // Offset 15 is the last letter of the 16-character .melvora_version, so the name no
             // longer matches though the table stays well formed.
             i.bytes[i.section(kNames).sh_offset + i.section(kVersion).sh_name + 15] = 'X';
         },
         false, true},
        {"section past the end",
         [&](Image& i) { i.setSection(kVersion, [&](auto& s) { s.sh_offset = i.bytes.size(); }); },
         false, true},
        {"section size that overflows",
         [&](Image& i) { i.setSection(kVersion, [&](auto& s) { s.sh_size = huge; }); }, false,
         true},
        {"section runs one byte past the end",
         [&](Image& i) {
             // One byte more than remains after sh_offset, so offset plus size ends just past the
             // file.
             i.setSection(kIcons, [&](auto& s) { s.sh_size = i.bytes.size() - s.sh_offset + 1; });
         },
         true, false},
        {"section without bytes in the file",
         [](Image& i) { i.setSection(kIcons, [](auto& s) { s.sh_type = SHT_NOBITS; }); }, true,
         false},
    };
    // Each case starts from a fresh good image so that only its own damage is seen.
    for (const auto& c : cases) {
        Image image = goodImage();
        c.damage(image);
        EXPECT_EQ(readsAsGood(image.bytes), c.textsRemain) << c.name;
        EXPECT_EQ(!readIcons(image.bytes).empty(), c.iconsRemain) << c.name;
    }
}

TEST(ModuleInfoImage, ManySectionsAreCountedInSectionZero) {
    Image image = goodImage();
    const Elf64_Ehdr h = image.header();
    // With e_shnum 0 and e_shstrndx SHN_XINDEX the reader takes the count from section 0's sh_size
    // and the name table index from its sh_link.
    image.setSection(0, [&](auto& s) {
        s.sh_size = h.e_shnum;
        s.sh_link = h.e_shstrndx;
    });
    image.setHeader([](auto& header) {
        header.e_shnum = 0;
        header.e_shstrndx = SHN_XINDEX;
    });
    EXPECT_TRUE(readsAsGood(image.bytes));
    EXPECT_EQ(readIcons(image.bytes).size(), 2u);

    // A count no file can hold fails the fit check, so nothing reads.
    image.setSection(0, [](auto& s) { s.sh_size = UINT64_MAX; });
    EXPECT_FALSE(readsAsGood(image.bytes));
}

TEST(ModuleInfoImage, TheFirstOfTwoSectionsOfOneNameIsRead) {
    const Image image =
        makeImage({{".melvora_version", bytesOf(std::string_view("InternalName=one\0", 17))},
                   {".melvora_version", bytesOf(std::string_view("InternalName=two\0", 17))}});
    // Both sections match the name; the walk stops at the first, index 1.
    EXPECT_EQ(readVersionTexts(image.bytes).value("InternalName"), "one");
}

TEST(ModuleInfoSections, VersionTextsEndAtAnEmptyTextOrTheSectionsEnd) {
    struct Case {
        std::string_view section;
        std::vector<VersionTexts::Entry> expected;
    };
    using namespace std::string_view_literals;
    // Each section is split at NULs and each text at its first '='; the cases cover an empty key,
    // an empty value and UTF-8 bytes kept as they are.
    const std::vector<Case> cases{
        {""sv, {}},
        {"A=1\0B=2\0"sv, {{"A", "1"}, {"B", "2"}}},
        {"A=1\0\0B=2\0"sv, {{"A", "1"}}}, // an empty text ends the list
        {"A=1\0B=2"sv, {{"A", "1"}}},     // cut short by the section's end
        {"A=1\0no equals sign\0B=x=y\0"sv, {{"A", "1"}, {"B", "x=y"}}},
        {"=v\0E=\0"sv, {{"", "v"}, {"E", ""}}},
        {"FileDescription=Základné operácie\0"sv, {{"FileDescription", "Základné operácie"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseVersionTexts(bytesOf(c.section)).entries(), c.expected) << c.section;
}

TEST(ModuleInfoSections, TheSignatureIsTheFirstInternalNameIgnoringCase) {
    using namespace std::string_view_literals;
    // Letter case is ignored in the value only: the key must be InternalName exactly, the value
    // must match in length, and only the first InternalName is looked at.
    EXPECT_TRUE(parseVersionTexts(bytesOf("InternalName=*modulmelvora*\0"sv)).isModule());
    EXPECT_TRUE(parseVersionTexts(bytesOf("X=1\0InternalName=*MODULMELVORA*\0"sv)).isModule());
    EXPECT_FALSE(parseVersionTexts(bytesOf("InternalName=ModulMelvora\0"sv)).isModule());
    EXPECT_FALSE(parseVersionTexts(bytesOf("InternalName=*ModulMelvora* \0"sv)).isModule());
    EXPECT_FALSE(parseVersionTexts(bytesOf("internalname=*ModulMelvora*\0"sv)).isModule());
    EXPECT_FALSE(
        parseVersionTexts(bytesOf("InternalName=x\0InternalName=*ModulMelvora*\0"sv)).isModule());
}

TEST(ModuleInfoSections, IconsByIndexWithACountOfZeroForNone) {
    struct Case {
        const char* name;
        Bytes section;
        Icons expected;
    };
    // Entries are built with iconEntry and joined, so each case's section is a run of
    // count-prefixed icons.
    Bytes two = iconEntry("ab");
    const Bytes none = iconEntry("");
    const Bytes three = iconEntry("xyz");
    Bytes withGap = two;
    withGap.insert(withGap.end(), none.begin(), none.end());
    withGap.insert(withGap.end(), three.begin(), three.end());
    Bytes cutShort = two;
    // A count of 5 with only two bytes after it: that icon is dropped, the ones before it stay.
    cutShort.insert(cutShort.end(), {5, 0, 0, 0, 'a', 'b'});
    Bytes hugeCount = two;
    // The largest count, 0xFFFFFFFF, against one remaining byte must not wrap the comparison.
    hugeCount.insert(hugeCount.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    Bytes trailing = two;
    // Two trailing bytes are too few for a count and are ignored.
    trailing.insert(trailing.end(), {1, 0});
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"one", two, {"ab"}},
        {"a count of 0 in the middle", withGap, {"ab", "", "xyz"}},
        {"only a count of 0", none, {""}},
        {"a count past the end", cutShort, {"ab"}},
        {"the largest count", hugeCount, {"ab"}},
        {"fewer than four bytes left", trailing, {"ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIcons(c.section), c.expected) << c.name;
}

TEST(ModuleInfoFiles, ABuiltModuleCarriesItsTextsAndIcons) {
    // The texts include non-ASCII UTF-8, which must come back byte for byte.
    const auto texts = readVersionTexts(TINY_MODULE);
    EXPECT_TRUE(texts.isModule());
    EXPECT_EQ(texts.value("FileVersion"), "2.5.0.1");
    EXPECT_EQ(texts.value("FileDescription"), "Skúšobný modul");
    EXPECT_EQ(texts.value("LegalCopyright"), "(c) 2026 Melvora");
    EXPECT_EQ(readIcons(TINY_MODULE), (Icons{readText(RED_ICON), readText(BLUE_ICON)}));
}

TEST(ModuleInfoFiles, FilesThatAreNoModulesHaveNothing) {
    Scratch scratch;
    // A file whose bytes are the signature text alone, with no ELF around it.
    writeFile(scratch.file("text.mdm"), bytesOf("InternalName=*ModulMelvora*"));
    char self[PATH_MAX] = {};
    // readlink adds no NUL; the zeroed buffer and the size minus one keep one in place.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The paths fail at different steps: a shared object without the sections, a missing file, a
    // non-ELF file, the scratch directory itself named through an empty file name, this test
    // program, and a device with no size to bound reads.
    for (const std::string& path :
         {std::string(BARE_MODULE), scratch.file("missing.mdm"), scratch.file("text.mdm"),
          scratch.file(""), std::string(self), std::string("/dev/zero")}) {
        EXPECT_TRUE(readVersionTexts(path).empty()) << path;
        EXPECT_TRUE(readIcons(path).empty()) << path;
    }
}

TEST(ModuleInfoFiles, TheSectionsSurviveStrip) {
    Scratch scratch;
    const std::string copy = scratch.file("tiny.mdm");
    writeFile(copy, readFile(TINY_MODULE));
    // --strip-all drops the symbol tables, while the reader finds the sections through the section
    // headers and their name table, so texts and icons must come through unchanged.
    const auto [status, output] = run({STRIP_PROGRAM, "--strip-all", copy});
    ASSERT_EQ(status, 0) << output;
    // nm must no longer find NotAnOperation, showing that strip really removed the symbol table.
    EXPECT_EQ(run({NM_PROGRAM, copy}).second.find("NotAnOperation"), std::string::npos)
        << "strip left the symbol table";
    EXPECT_EQ(readVersionTexts(copy).entries(), readVersionTexts(TINY_MODULE).entries());
    EXPECT_EQ(readIcons(copy), readIcons(TINY_MODULE));
}

TEST(ModuleInfoFiles, AModuleExportsOnlyGetProcAndItsOperations) {
    const auto [status, output] = run({NM_PROGRAM, "-D", "--defined-only", TINY_MODULE});
    ASSERT_EQ(status, 0) << output;
    std::set<std::string> names;
    std::istringstream lines(output);
    // Each line of nm output ends with the symbol name after its last space; lines without a space
    // are skipped.
    for (std::string line; std::getline(lines, line);)
        if (const auto blank = line.rfind(' '); blank != std::string::npos)
            names.insert(line.substr(blank + 1));
    // Only GetProc and the module's one operation may be exported.
    EXPECT_EQ(names, (std::set<std::string>{"GetProc", "Hello"}));
}

// The module binds the program's call-back functions when it is loaded: this test program
// exports none, so loading fails at once, even when lazy binding is asked for.
TEST(ModuleInfoFiles, AModuleNeedingACallBackTheProgramLacksFailsToLoad) {
    for (int mode : {RTLD_NOW | RTLD_LOCAL, RTLD_LAZY | RTLD_LOCAL}) {
        void* handle = ::dlopen(TINY_MODULE, mode);
        EXPECT_EQ(handle, nullptr);
        // dlerror is read only after a failed dlopen, where it holds a message naming the missing
        // call-back.
        if (handle)
            ::dlclose(handle);
        else
            EXPECT_NE(std::string(::dlerror()).find("UpdateFiles"), std::string::npos);
    }
    // A module that needs no call-back loads, so the failure above comes from the missing symbol
    // and not from dlopen itself.
    void* bare = ::dlopen(BARE_MODULE, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(bare, nullptr);
    if (bare)
        ::dlclose(bare);
}

// Random damage to a real module file: whatever the bytes say, the reader stays inside them.
TEST(ModuleInfoFiles, RandomDamageToARealModuleNeverReadsOutside) {
    const Bytes original = readFile(TINY_MODULE);
    ASSERT_GT(original.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr h;
    std::memcpy(&h, original.data(), sizeof h);
    // The end of the section header table, 64 bytes per header, clamped to the file's size.
    const uint64_t tableEnd = std::min<uint64_t>(original.size(), h.e_shoff + h.e_shnum * 64ull);
    const uint64_t interesting[] = {
        0,          1,          original.size() - 1, original.size(), original.size() + 1,
        0x7FFFFFFF, 0xFFFFFFFF, UINT64_MAX,          UINT64_MAX - 7,  0x8000000000000000ull};
    // A fixed seed makes every run damage the file the same way, so a failure repeats.
    std::mt19937_64 random(20260614);
    // below(0) gives 0 instead of dividing by zero.
    const auto below = [&](uint64_t n) { return n ? random() % n : 0; };
    size_t stillGood = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = original;
        const int changes = 1 + int(below(4));
        for (int c = 0; c < changes; ++c) {
            switch (below(4)) {
            case 0: // a byte of the header or the section headers
                // Half the time a byte of the ELF header is changed, otherwise a byte of the
                // section header table, where the reader's checks lie.
                bytes[below(2) ? below(sizeof h) : h.e_shoff + below(tableEnd - h.e_shoff)] =
                    uint8_t(random());
                break;
            case 1: { // a field of the section headers set to a telling value
                // at is a multiple of 8 past e_shoff, so the value covers one 8-byte field of a
                // header, such as sh_offset or sh_size, or two 4-byte ones.
                const uint64_t at = h.e_shoff + below((tableEnd - h.e_shoff) / 8) * 8;
                const uint64_t value = interesting[below(std::size(interesting))];
                // An earlier cut may have left the file shorter than the header table.
                if (at + 8 <= bytes.size())
                    std::memcpy(bytes.data() + at, &value, 8);
                break;
            }
            case 2: // any byte
                bytes[below(bytes.size())] = uint8_t(random());
                break;
            default: // cut short
                bytes.erase(bytes.begin() + std::ptrdiff_t(below(bytes.size())), bytes.end());
                break;
            }
            // Once only a header's worth of bytes or less remains, no further change is made.
            if (bytes.size() <= sizeof h)
                break;
        }
        const auto texts = readVersionTexts(bytes);
        const auto icons = readIcons(bytes);
        // An icon larger than the whole file would mean bytes were read from outside it.
        for (const auto& icon : icons)
            ASSERT_LE(icon.size(), bytes.size());
        stillGood += texts.isModule();
    }
    // Most damage misses the sections; the loop must not have gone wrong everywhere.
    EXPECT_GT(stillGood, 0u);
}

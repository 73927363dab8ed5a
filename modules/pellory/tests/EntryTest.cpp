// The module file and its entry: what the program reads from it without loading it, its
// exports, GetProc's table, and the frame an operation runs in.
#include "support/PelloryFixture.h"

#include "Bstr.h"
#include "ModuleInfo.h"
#include "Records.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>

#include <dlfcn.h>

#include <set>
#include <sstream>

namespace {

// The standard output of a program run with its arguments.
std::string outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return process.readAllStandardOutput().toStdString();
}

// Keeps from each nm line the text after its last space, cut at the first "@" after it, so "0000 T
// GetProc@@V1" gives "GetProc". A name without "@" is kept whole, and a line without a space is
// skipped.
std::set<std::string> symbols(const std::string& nmOutput) {
    std::set<std::string> names;
    std::istringstream lines(nmOutput);
    for (std::string line; std::getline(lines, line);)
        if (const auto blank = line.rfind(' '); blank != std::string::npos)
            names.insert(line.substr(blank + 1, line.find('@', blank) - blank - 1));
    return names;
}

// Turns a BSTR field of PrcData into a QString so it can be compared with the expected text.
QString text(const char16_t* field) {
    return QString::fromStdU16String(bstr::toU16(field));
}

// Owns one dlopen handle of the module. RTLD_NOW binds every symbol at load time, and RTLD_LOCAL
// keeps the symbols out of global lookup. The handle is null when loading fails, so the tests
// check it with dlerror. Copying is deleted so that the handle is closed only once.
class Module {
public:
    Module() : handle_(::dlopen(PELLORY_MODULE, RTLD_NOW | RTLD_LOCAL)) {}
    ~Module() {
        if (handle_)
            ::dlclose(handle_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    void* handle() const { return handle_; }
    void* symbol(const char* name) const { return ::dlsym(handle_, name); }

private:
    void* handle_;
};

} // namespace

TEST(PelloryFile, TheVersionTextsAndTheIconsOfItsTwoOperations) {
    // Icon 0 must equal rename.png byte for byte and icon 1 must equal case.png, and each must
    // decode as a 16 by 16 PNG.
    const auto texts = moduleinfo::readVersionTexts(PELLORY_MODULE);
    EXPECT_TRUE(texts.isModule());
    EXPECT_EQ(texts.value("InternalName"), "*ModulMelvora*");
    EXPECT_EQ(texts.value("FileDescription"), "Základné operácie Melvora");
    EXPECT_EQ(texts.value("FileVersion"), "1.1.0.0");
    EXPECT_EQ(texts.value("ProductName"), "*Pellory*");
    EXPECT_EQ(texts.value("ProductVersion"), "1.0");
    EXPECT_FALSE(texts.value("LegalCopyright").empty());

    const auto icons = moduleinfo::readIcons(PELLORY_MODULE);
    ASSERT_EQ(icons.size(), 2u);
    for (const auto& [index, name] : {std::pair{0, "rename.png"}, std::pair{1, "case.png"}}) {
        QFile png(QStringLiteral(PELLORY_ICONS_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(png.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray::fromStdString(icons[index]), png.readAll()) << name;
        const QImage image = QImage::fromData(QByteArray::fromStdString(icons[index]), "PNG");
        EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    }
}

TEST(PelloryFile, ExportsItsFiveFunctionsOnlyAndReachesTagsThroughTheProgram) {
    // The defined dynamic symbols must be exactly these five. The undefined ones must include
    // every callback of the program and none of the direct tag functions. The dynamic section must
    // hold no "ormlet" entry and must carry a NOW flag.
    EXPECT_EQ(symbols(outputOf(NM_PROGRAM, {"-D", "--defined-only", PELLORY_MODULE})),
              (std::set<std::string>{"BIG", "DBF", "GetProc", "RenameFromID3Tag", "SortToDir"}));
    const auto imports = symbols(outputOf(NM_PROGRAM, {"-D", "--undefined-only", PELLORY_MODULE}));
    for (const char* callBack : {"GetIdTAG1", "SetIdTAG1", "GetIdTAG2", "SetIdTAG2", "GetGenreId",
                                 "UpdateFiles", "MelvoraMessageBox"})
        EXPECT_TRUE(imports.contains(callBack)) << callBack;
    for (const char* direct : {"GetTAG1", "SetTAG2", "GetGenre"})
        EXPECT_FALSE(imports.contains(direct)) << direct;
    const std::string dynamic = outputOf(READELF_PROGRAM, {"-d", PELLORY_MODULE});
    EXPECT_EQ(dynamic.find("ormlet"), std::string::npos) << dynamic;
    EXPECT_NE(dynamic.find("NOW"), std::string::npos) << "bound when loaded";
}

TEST(PelloryEntry, GetProcOffersExactlyTheTwoOperationsWithTheirTexts) {
    Module module;
    ASSERT_NE(module.handle(), nullptr) << ::dlerror();
    auto getProc = reinterpret_cast<TModulGetProc>(module.symbol("GetProc"));
    ASSERT_NE(getProc, nullptr);

    PrcData data{};
    const struct {
        const char16_t* name;
        const char16_t* title;
        const char16_t* description;
    } expected[] = {
        {u"RenameFromID3Tag", u"Pomenovať súbory podľa ID3 Tag",
         u"Pomenuje súbory podľa informácie z ID3Tag"},
        {u"BIG", u"Zmeniť na veľké/malé písmená",
         u"Zmení vybrané položky na veľké alebo malé písmená"},
    };
    // The program's way: 1, 2, ... into one record until the first false. The record's
    // earlier texts are freed by the module (the leak check of the sanitizer build sees it).
    int index = 1;
    for (; getProc(index, &data); ++index) {
        ASSERT_LE(index, 2);
        const auto& e = expected[index - 1];
        EXPECT_EQ(text(data.ProcName), QString::fromUtf16(e.name));
        EXPECT_EQ(text(data.ProcTitle), QString::fromUtf16(e.title));
        EXPECT_EQ(text(data.Description), QString::fromUtf16(e.description));
        EXPECT_EQ(text(data.Version), QStringLiteral("1.1"));
        EXPECT_NE(module.symbol(
                      QString::fromStdU16String(bstr::toU16(data.ProcName)).toLatin1().constData()),
                  nullptr);
    }
    // GetProc returned false first at index 3, after two records.
    EXPECT_EQ(index, 3);

    // Indexes outside 1 and 2 return 0 and leave the record's pointers untouched, and a null
    // record returns 0.
    const BSTR before = data.ProcName;
    for (int outside : {0, -1, 3, 1000})
        EXPECT_EQ(getProc(outside, &data), 0) << outside;
    EXPECT_EQ(data.ProcName, before);
    EXPECT_EQ(getProc(1, nullptr), 0);
    // The texts of the last record are freed here, since no later GetProc call frees them.
    for (BSTR* field : {&data.ProcName, &data.ProcTitle, &data.Description, &data.Version})
        SysFreeString(*field);
}

TEST(PelloryEntry, TheOperationsNotOfferedAreReachedByName) {
    Module module;
    ASSERT_NE(module.handle(), nullptr) << ::dlerror();
    for (const char* name : {"SortToDir", "DBF", "RenameFromID3Tag", "BIG"})
        EXPECT_NE(module.symbol(name), nullptr) << name;
}

TEST(PelloryEntry, UnloadingLeavesNothingOfTheModuleInTheProcess) {
    { Module module; }
    // The inner block loads and closes the module; with RTLD_NOLOAD, dlopen returns null only if
    // the module is no longer mapped.
    EXPECT_EQ(::dlopen(PELLORY_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the module stayed loaded after dlclose";
}

class PelloryFrame : public PelloryFixture {};

// The dialog belongs to the program's active window; each call loads the module afresh.
TEST_F(PelloryFrame, TheDialogBelongsToTheProgramsActiveWindow) {
    QWidget programWindow;
    programWindow.setObjectName("ProgramWindow");
    programWindow.show();
    // The program window is made active again before each call, and the handler records the
    // dialog's parent before BitBtn2 closes it.
    for (int call = 0; call < 2; ++call) {
        QApplication::setActiveWindow(&programWindow);
        QWidget* parent = nullptr;
        script.on("DBF", [&](QWidget* dialog) {
            parent = dialog->parentWidget();
            control<QPushButton>(dialog, "BitBtn2")->click();
        });
        runOperation("DBF", {});
        EXPECT_EQ(parent, &programWindow) << call;
    }
}

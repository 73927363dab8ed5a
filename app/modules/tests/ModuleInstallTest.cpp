// Installing module files into the module table, over real modules loaded with dlopen.
#include "ModuleTestSupport.h"

#include "mainwindow/ModuleTable.h"
#include "modules/ModuleInstaller.h"
#include "modules/ModuleLibrary.h"

#include "dnarray/DnArray.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using moduletest::builtModule;
using moduletest::isLoaded;
using moduletest::place;
using moduletest::row;
using moduletest::rows;

namespace {

// Each test gets a scratch program folder with an empty Moduls subfolder, and a module table
// backed by its own DnArray.
class ModuleInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        // ModulePaths looks for modules here, so the folder exists before any test places a file.
        QDir(dir()).mkdir(QStringLiteral("Moduls"));
    }

    QString dir() const { return programDir.path() + QLatin1Char('/'); }
    QString moduleFile(const QString& name) const {
        return dir() + QStringLiteral("Moduls/") + name;
    }

    // Installs the given paths, or what UpdateAll collects; each module is unloaded after.
    QMap<QString, QString> install(std::optional<QStringList> paths = std::nullopt) {
        // With no list given, it collects what ModulePaths finds in the table and in the program
        // folder, just as a real update does.
        const QStringList list = paths ? *paths : moduleinstaller::ModulePaths(table, dir());
        QMap<QString, QString> refused = moduleinstaller::Install(table, list);
        // Unloading after install is part of the contract, so every path is checked, even the
        // refused ones.
        for (const QString& path : list)
            EXPECT_FALSE(isLoaded(path)) << path.toStdString() << " is still loaded";
        return refused;
    }

    QStringList alphaRow(const QString& path, const QString& index = QStringLiteral("0")) const {
        return row("1", "Alpha", "A&lfa <b>tučne</b>", "Prvý nástroj", "1.0", path, index);
    }
    QStringList betaRow(const QString& path, const QString& index = QStringLiteral("1")) const {
        return row("1", "Beta", "Beta", "Druhý nástroj s nulou", "2.0", path, index);
    }
    QStringList gammaRow(const QString& path, const QString& index) const {
        return row("1", "Gamma", "Gama", "Tretí nástroj", "3.0", path, index);
    }

    QTemporaryDir programDir;
    DnArray dnarray;
    // Members are built in declaration order, so dnarray already exists when table is bound to it.
    ModuleTable table{dnarray};
    moduletest::ModuleLog log;
};

TEST_F(ModuleInstall, NothingToInstallLeavesAnEmptyTable) {
    EXPECT_TRUE(install().isEmpty());
    EXPECT_EQ(table.rowCount(), 0);
    // Without the Moduls folder, collecting still yields nothing, and nothing fails.
    QDir(dir() + QStringLiteral("Moduls")).removeRecursively();
    EXPECT_TRUE(install().isEmpty());
    EXPECT_EQ(table.rowCount(), 0);
}

// Texts that hold the table's cell separator or a NUL are stored with blanks, so the table
// file reads back with every row whole.
TEST_F(ModuleInstall, NewModuleAddsItsOperationsEnabledInOrderAndTheTableReadsBack) {
    const QString path = moduleFile(QStringLiteral("tools.mdm"));
    place(builtModule(QStringLiteral("ab")), path);
    EXPECT_TRUE(install().isEmpty());
    const QList<QStringList> expected{alphaRow(path), betaRow(path)};
    EXPECT_EQ(rows(dnarray), expected);
    EXPECT_EQ(log.lines(), (QStringList{"ab load", "ab getproc 1", "ab getproc 2", "ab getproc 3",
                                        "ab unload"}));

    // The same user code and file name are given to a second DnArray, so the saved file is read
    // back exactly as it was written.
    dnarray.setUserCode(QStringLiteral("k3y!x0"));
    dnarray.setFileName(dir() + QStringLiteral("Moduls.dat"));
    dnarray.SaveTable();
    DnArray reread;
    reread.setUserCode(dnarray.UserCode());
    reread.setFileName(dnarray.FileName());
    reread.LoadTable();
    EXPECT_EQ(rows(reread), expected);
}

// The module file at one path, changed by its author (or gone, or no longer loadable), and
// installed again over the rows of its first version, whose first operation the user turned
// off and whose texts were changed meanwhile.
TEST_F(ModuleInstall, ReinstallationBringsTheRowsInLineWithTheModule) {
    const QString path = moduleFile(QStringLiteral("tools.mdm"));
    // Each case starts over from the same three seeded rows, then installs a different build at
    // the same path.
    struct Case {
        const char* variant; // "" : the file is gone
        QList<QStringList> expected;
    };
    QStringList alphaOff = alphaRow(path);
    alphaOff[0] = "0";
    const QStringList stale = row("0", "Alpha", "old", "old", "0.1", path, "7");
    const QStringList staleBeta = row("1", "Beta", "old", "old", "0.1", path, "8");
    const QStringList other = row("1", "Alpha", "x", "y", "z", "/elsewhere/other.mdm", "0");
    const QList<QStringList> untouched{stale, staleBeta, other};
    QStringList alphaSecond = alphaOff;
    alphaSecond[6] = "1";
    // With ab, Alpha keeps the user's "0" but gets fresh texts, and the stale indexes 7 and 8
    // become 0 and 1. With bc, Alpha's row goes, Beta is renumbered 0, and Gamma is appended after
    // the foreign row with index 1. With none, or a gone file, only the other path's row is left.
    // Every build that cannot be installed leaves all three rows untouched.
    const Case cases[] = {
        {"ab", {alphaOff, betaRow(path), other}},
        {"bc", {betaRow(path, "0"), other, gammaRow(path, "1")}},
        // Only the indexes change: the rows keep their order, so the icons follow.
        {"ba", {alphaSecond, betaRow(path, "0"), other}},
        {"none", {other}},
        {"", {other}},
        {"unsigned", untouched},
        {"foreign", untouched},
        {"missing", untouched},
        {"nogetproc", untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        dnarray.ClearTable();
        // The row number is the current row count, so each seeded row is written below the one
        // before.
        for (const QStringList& cells : untouched) {
            const int line = table.rowCount();
            for (int column = 0; column < cells.size(); ++column)
                dnarray.SetCell(column, line, cells[column]);
        }
        // Removed first so the empty variant really leaves no file; the rest place a fresh copy.
        QFile::remove(path);
        if (*c.variant)
            place(builtModule(QString::fromLatin1(c.variant)), path);
        // The path is passed in explicitly, so even a missing file is handed to Install.
        install(QStringList{path});
        EXPECT_EQ(rows(dnarray), c.expected);
    }
}

// The second pass finds the path both in the table and in the folder; it must be loaded once and
// must not add rows twice.
TEST_F(ModuleInstall, ModuleInTheTableAndInTheFolderIsLoadedOnce) {
    const QString path = moduleFile(QStringLiteral("tools.mdm"));
    place(builtModule(QStringLiteral("ab")), path);
    install();
    log.clear();
    const QStringList paths = moduleinstaller::ModulePaths(table, dir());
    EXPECT_EQ(paths, QStringList{path});
    install();
    EXPECT_EQ(log.count(QStringLiteral("ab load")), 1);
    EXPECT_EQ(table.rowCount(), 2);
}

// On this system letter case makes other names: two files, two modules; "*.MDM" and a
// "moduls" folder are not found; hidden files are.
TEST_F(ModuleInstall, NamesAreComparedWithTheirLetterCase) {
    place(builtModule(QStringLiteral("ab")), moduleFile(QStringLiteral("tools.mdm")));
    place(builtModule(QStringLiteral("bc")), moduleFile(QStringLiteral("Tools.mdm")));
    place(builtModule(QStringLiteral("noicon")), moduleFile(QStringLiteral(".hidden.mdm")));
    place(builtModule(QStringLiteral("ba")), moduleFile(QStringLiteral("upper.MDM")));
    place(builtModule(QStringLiteral("ba")), dir() + QStringLiteral("moduls/lower.mdm"));
    // The result is sorted by code point, '.' < 'T' < 't', so the hidden file comes first;
    // upper.MDM and the moduls folder are not found.
    EXPECT_EQ(moduleinstaller::ModulePaths(table, dir()),
              (QStringList{moduleFile(QStringLiteral(".hidden.mdm")),
                           moduleFile(QStringLiteral("Tools.mdm")),
                           moduleFile(QStringLiteral("tools.mdm"))}));
    install();
    QStringList names;
    for (int r = 0; r < table.rowCount(); ++r)
        names << QFileInfo(table.path(r)).fileName() + QLatin1Char(':') +
                     table.cell(r, ModuleTable::ProcName);
    // Rows follow the file order above, and each file's operations keep the module's own order
    // (noicon gives Gamma before Alpha).
    EXPECT_EQ(names, (QStringList{".hidden.mdm:Gamma", ".hidden.mdm:Alpha", "Tools.mdm:Beta",
                                  "Tools.mdm:Gamma", "tools.mdm:Alpha", "tools.mdm:Beta"}));
    EXPECT_EQ(log.count(QStringLiteral("ba load")), 0);
}

// Four broken builds: two are skipped silently, two are reported.
TEST_F(ModuleInstall, ModulesThatCannotBeInstalledAreSkippedAndSaySo) {
    QStringList paths;
    for (const char* variant : {"unsigned", "foreign", "missing", "nogetproc"}) {
        const QString path = moduleFile(QString::fromLatin1(variant) + QStringLiteral(".mdm"));
        place(builtModule(QString::fromLatin1(variant)), path);
        paths << path;
    }
    const QMap<QString, QString> refused = install();
    EXPECT_EQ(table.rowCount(), 0);
    // Files without the signature are never loaded, and nothing is said about them.
    EXPECT_EQ(log.lines(), (QStringList{"nogetproc load", "nogetproc unload"}));
    // QMap keys come sorted, and "missing.mdm" sorts before "nogetproc.mdm", which matches
    // paths[2] and paths[3].
    EXPECT_EQ(refused.keys(), (QStringList{paths[2], paths[3]}));
    EXPECT_TRUE(refused.value(paths[2]).contains(QStringLiteral("MelvoraNoSuchExport")))
        << refused.value(paths[2]).toStdString();
    EXPECT_TRUE(refused.value(paths[3]).contains(QStringLiteral("GetProc")));
}

// This module answers every GetProc call; installation stops after the 1000th.
TEST_F(ModuleInstall, GetProcThatNeverSaysNoIsStoppedAtTheBound) {
    place(builtModule(QStringLiteral("forever")), moduleFile(QStringLiteral("forever.mdm")));
    install();
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.count(QStringLiteral("forever getproc 1000")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("forever getproc 1001")), 0);
    // 1 load + 1000 getproc calls + 1 unload = 1002 log lines.
    EXPECT_EQ(lines.size(), 1002);
    // Only the last operation, index 999, is in the table.
    EXPECT_EQ(rows(dnarray), (QList<QStringList>{row("1", "Forever", "Navždy 1000", "", "",
                                                     moduleFile("forever.mdm"), "999")}));
}

// The ad build leaves Delta's description and version unset.
TEST_F(ModuleInstall, FieldsAModuleLeavesUnsetAreEmpty) {
    const QString path = moduleFile(QStringLiteral("ad.mdm"));
    place(builtModule(QStringLiteral("ad")), path);
    install();
    EXPECT_EQ(rows(dnarray),
              (QList<QStringList>{alphaRow(path), row("1", "Delta", "Delta", "", "", path, "1")}));
}

// Rows whose path names no file the program may load: a relative path (a bare name dlopen would
// search for on the library path) stays as it is and is never loaded; a path whose file is gone
// loses its rows.
TEST_F(ModuleInstall, RelativeAndVanishedPaths) {
    // Seeded directly into the table; no module file exists for either row.
    const QList<QStringList> seeded{row("1", "Alpha", "t", "d", "v", "tools.mdm", "0"),
                                    row("1", "Alpha", "t", "d", "v", "/nonexistent/x.mdm", "0")};
    for (int line = 0; line < seeded.size(); ++line)
        for (int column = 0; column < 7; ++column)
            dnarray.SetCell(column, line, seeded[line][column]);
    install();
    // The relative row is kept and the vanished one is dropped, and the empty log shows neither
    // was loaded.
    EXPECT_EQ(rows(dnarray), seeded.mid(0, 1));
    EXPECT_TRUE(log.lines().isEmpty());
}

// A module file or folder that another user can change is not loaded, and the manager is told
// why; its rows stay.
TEST_F(ModuleInstall, FilesOthersCanChangeAreNotLoaded) {
    // Only root can hand a file to another owner, so the chown cases run only then.
    const bool root = ::geteuid() == 0;
    const QString modules = dir() + QStringLiteral("Moduls");
    const QString unsafeDir = dir() + QStringLiteral("open");
    QDir().mkpath(unsafeDir);
    struct Case {
        const char* name;
        std::function<void(const QString& path)> spoil;
        const char* reason;
        bool needsRoot;
    };
    // Each case spoils a module that was first installed cleanly, and names part of the reason
    // expected.
    const Case cases[] = {
        {"group-writable file", [](const QString& p) { ::chmod(QFile::encodeName(p), 0775); },
         "do súboru môžu zapisovať aj iní používatelia", false},
        {"world-writable file", [](const QString& p) { ::chmod(QFile::encodeName(p), 0757); },
         "do súboru môžu zapisovať aj iní používatelia", false},
        {"group-writable folder",
         [&](const QString&) { ::chmod(QFile::encodeName(modules), 0775); }, "do priečinka", false},
        {"world-writable sticky folder",
         [&](const QString&) { ::chmod(QFile::encodeName(modules), 01777); }, "do priečinka",
         false},
        {"file of another user",
         [](const QString& p) { EXPECT_EQ(::chown(QFile::encodeName(p), 65534, 65534), 0); },
         "súbor patrí inému používateľovi", true},
        {"folder of another user",
         [&](const QString&) { EXPECT_EQ(::chown(QFile::encodeName(modules), 65534, 0), 0); },
         "patrí inému používateľovi", true},
        {"link to a file in a folder others can write",
         [&](const QString& p) {
             // The target lies in a folder anyone can write, while the link itself stays in the
             // tidy Moduls folder.
             const QString target = unsafeDir + QStringLiteral("/real.mdm");
             place(builtModule(QStringLiteral("ab")), target);
             ::chmod(QFile::encodeName(unsafeDir), 0777);
             QFile::remove(p);
             QFile::link(target, p);
         },
         "do priečinka", false},
    };
    const QString path = moduleFile(QStringLiteral("tools.mdm"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped cases leave no trace, so a non-root run checks only the permission cases.
        if (c.needsRoot && !root)
            continue;
        dnarray.ClearTable();
        ::chmod(QFile::encodeName(modules), 0755);
        EXPECT_EQ(::chown(QFile::encodeName(modules), ::geteuid(), ::getegid()), 0);
        place(builtModule(QStringLiteral("ab")), path);
        install();
        // ASSERT, because row 0 is used next.
        ASSERT_EQ(table.rowCount(), 2);
        // A marked cell shows whether the refused reinstall rewrote the rows.
        table.setCell(0, ModuleTable::ProcTitle, QStringLiteral("kept"));
        log.clear();

        c.spoil(path);
        const QMap<QString, QString> refused = install();
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(refused.value(path).contains(QString::fromUtf8(c.reason)))
            << refused.value(path).toStdString();
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.cell(0, ModuleTable::ProcTitle), QStringLiteral("kept"));
        // Opening directly through ModuleLibrary is refused too, without loading anything.
        EXPECT_FALSE(ModuleLibrary::Open(path));
        EXPECT_TRUE(log.lines().isEmpty());
    }
    ::chmod(QFile::encodeName(modules), 0755);
}

TEST_F(ModuleInstall, PathTheTableCannotHoldIsNotInstalled) {
    // A file name containing the byte \x1E.
    const QString path = moduleFile(QStringLiteral("a\x1E") + QStringLiteral("b.mdm"));
    place(builtModule(QStringLiteral("ab")), path);
    // The same refusal on the second round: the path was never stored, so it is not collected from
    // the table either.
    for (int round = 0; round < 2; ++round) {
        const QMap<QString, QString> refused = install();
        EXPECT_EQ(refused.keys(), QStringList{path});
        EXPECT_EQ(table.rowCount(), 0);
    }
}

} // namespace

// The module host without a window: installing module files into the module table, over real
// modules, the trust rule, and running an operation.
#include "ModuleTestSupport.h"

#include "modulehost/ModuleHost.h"
#include "modulehost/ModuleInstaller.h"
#include "modulehost/ModuleLibrary.h"
#include "modulehost/ModuleTable.h"
#include "modulehost/ModuleTrust.h"

#include "dnarray/DnArray.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <thread>

#include <link.h>

#include <sys/stat.h>
#include <unistd.h>

using moduletest::builtModule;
using moduletest::isLoaded;
using moduletest::place;
using moduletest::row;
using moduletest::rows;

namespace {

class ModuleInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        QDir(dir()).mkdir(QStringLiteral("Moduls"));
    }

    QString dir() const { return programDir.path() + QLatin1Char('/'); }
    QString moduleFile(const QString& name) const {
        return dir() + QStringLiteral("Moduls/") + name;
    }

    // Installs the given paths, or what UpdateAll collects; each module is unloaded after.
    QMap<QString, QString> install(std::optional<QStringList> paths = std::nullopt) {
        const QStringList list = paths ? *paths : moduleinstaller::ModulePaths(table, dir());
        QMap<QString, QString> refused = moduleinstaller::Install(table, list);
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
    ModuleTable table{dnarray};
    moduletest::ModuleLog log;
};

TEST_F(ModuleInstall, NothingToInstallLeavesAnEmptyTable) {
    EXPECT_TRUE(install().isEmpty());
    EXPECT_EQ(table.rowCount(), 0);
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
        for (const QStringList& cells : untouched) {
            const int line = table.rowCount();
            for (int column = 0; column < cells.size(); ++column)
                dnarray.SetCell(column, line, cells[column]);
        }
        QFile::remove(path);
        if (*c.variant)
            place(builtModule(QString::fromLatin1(c.variant)), path);
        install(QStringList{path});
        EXPECT_EQ(rows(dnarray), c.expected);
    }
}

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
    EXPECT_EQ(moduleinstaller::ModulePaths(table, dir()),
              (QStringList{moduleFile(QStringLiteral(".hidden.mdm")),
                           moduleFile(QStringLiteral("Tools.mdm")),
                           moduleFile(QStringLiteral("tools.mdm"))}));
    install();
    QStringList names;
    for (int r = 0; r < table.rowCount(); ++r)
        names << QFileInfo(table.path(r)).fileName() + QLatin1Char(':') +
                     table.cell(r, ModuleTable::ProcName);
    EXPECT_EQ(names, (QStringList{".hidden.mdm:Gamma", ".hidden.mdm:Alpha", "Tools.mdm:Beta",
                                  "Tools.mdm:Gamma", "tools.mdm:Alpha", "tools.mdm:Beta"}));
    EXPECT_EQ(log.count(QStringLiteral("ba load")), 0);
}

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
    EXPECT_EQ(refused.keys(), (QStringList{paths[2], paths[3]}));
    EXPECT_TRUE(refused.value(paths[2]).contains(QStringLiteral("MelvoraNoSuchExport")))
        << refused.value(paths[2]).toStdString();
    EXPECT_TRUE(refused.value(paths[3]).contains(QStringLiteral("GetProc")));
}

TEST_F(ModuleInstall, GetProcThatNeverSaysNoIsStoppedAtTheBound) {
    place(builtModule(QStringLiteral("forever")), moduleFile(QStringLiteral("forever.mdm")));
    install();
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.count(QStringLiteral("forever getproc 1000")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("forever getproc 1001")), 0);
    EXPECT_EQ(lines.size(), 1002);
    EXPECT_EQ(rows(dnarray), (QList<QStringList>{row("1", "Forever", "Navždy 1000", "", "",
                                                     moduleFile("forever.mdm"), "999")}));
}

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
    const QList<QStringList> seeded{row("1", "Alpha", "t", "d", "v", "tools.mdm", "0"),
                                    row("1", "Alpha", "t", "d", "v", "/nonexistent/x.mdm", "0")};
    for (int line = 0; line < seeded.size(); ++line)
        for (int column = 0; column < 7; ++column)
            dnarray.SetCell(column, line, seeded[line][column]);
    install();
    EXPECT_EQ(rows(dnarray), seeded.mid(0, 1));
    EXPECT_TRUE(log.lines().isEmpty());
}

// A module file or folder that another user can change is not loaded, and the manager is told
// why; its rows stay.
TEST_F(ModuleInstall, FilesOthersCanChangeAreNotLoaded) {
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
    const Case cases[] = {
        // A group other than the owner's private group.
        {"group-writable file",
         [](const QString& p) {
             EXPECT_EQ(::chown(QFile::encodeName(p), ::geteuid(), 65534), 0);
             ::chmod(QFile::encodeName(p), 0775);
         },
         "do súboru môžu zapisovať aj iní používatelia", true},
        {"world-writable file", [](const QString& p) { ::chmod(QFile::encodeName(p), 0757); },
         "do súboru môžu zapisovať aj iní používatelia", false},
        {"group-writable folder",
         [&](const QString&) {
             EXPECT_EQ(::chown(QFile::encodeName(modules), ::geteuid(), 65534), 0);
             ::chmod(QFile::encodeName(modules), 0775);
         },
         "do priečinka", true},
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
        if (c.needsRoot && !root)
            continue;
        dnarray.ClearTable();
        ::chmod(QFile::encodeName(modules), 0755);
        EXPECT_EQ(::chown(QFile::encodeName(modules), ::geteuid(), ::getegid()), 0);
        place(builtModule(QStringLiteral("ab")), path);
        install();
        ASSERT_EQ(table.rowCount(), 2);
        table.setCell(0, ModuleTable::ProcTitle, QStringLiteral("kept"));
        log.clear();

        c.spoil(path);
        const QMap<QString, QString> refused = install();
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(refused.value(path).contains(QString::fromUtf8(c.reason)))
            << refused.value(path).toStdString();
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.cell(0, ModuleTable::ProcTitle), QStringLiteral("kept"));
        EXPECT_FALSE(ModuleLibrary::Open(path));
        EXPECT_TRUE(log.lines().isEmpty());
    }
    ::chmod(QFile::encodeName(modules), 0755);
}

TEST_F(ModuleInstall, PathTheTableCannotHoldIsNotInstalled) {
    const QString path = moduleFile(QStringLiteral("a\x1E") + QStringLiteral("b.mdm"));
    place(builtModule(QStringLiteral("ab")), path);
    for (int round = 0; round < 2; ++round) {
        const QMap<QString, QString> refused = install();
        EXPECT_EQ(refused.keys(), QStringList{path});
        EXPECT_EQ(table.rowCount(), 0);
    }
}

// The rule over a user and group database of its own: group write is accepted only for the
// owner's private group (its primary group, named as the owner, with no other member and no
// other user whose primary group it is).
class FakeAccounts : public moduletrust::Accounts {
public:
    std::map<uid_t, User> users;
    std::map<gid_t, Group> groups;

    std::optional<User> user(uid_t uid) const override {
        const auto found = users.find(uid);
        return found == users.end() ? std::nullopt : std::optional<User>(found->second);
    }
    std::optional<Group> group(gid_t gid) const override {
        const auto found = groups.find(gid);
        return found == groups.end() ? std::nullopt : std::optional<Group>(found->second);
    }
    QList<uid_t> primaryMembers(gid_t gid) const override {
        QList<uid_t> members;
        for (const auto& [uid, entry] : users)
            if (entry.group == gid)
                members.append(uid);
        return members;
    }
};

TEST(ModuleTrustRule, GroupWriteIsAcceptedOnlyForTheOwnersPrivateGroup) {
    FakeAccounts accounts;
    accounts.users = {{0, {"root", 0}},        {1000, {"ana", 1000}},  {1001, {"boris", 1001}},
                      {1002, {"cyril", 100}},  {1003, {"dana", 1003}}, {1004, {"emil", 1003}},
                      {1005, {"filip", 1005}}, {1006, {"gita", 1007}}};
    accounts.groups = {{0, {"root", {}}},        {100, {"users", {}}},
                       {1000, {"ana", {"ana"}}}, {1001, {"boris", {"ana"}}}, // another member
                       {1003, {"dana", {}}},  // another user's primary group too
                       {1005, {"staff", {}}}, // not named as its owner
                       {1007, {"gita", {}}}}; // gita's, but not the group of the file below
    using moduletrust::Problem;
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        Problem expected;
        uid_t runner;
    };
    const Case cases[] = {
        {"owner only", 1000, 100, 0755, Problem::None, 1000},
        {"private group", 1000, 1000, 0775, Problem::None, 1000},
        {"private group, folder with sticky bit", 1000, 1000, 01775, Problem::None, 1000},
        {"root's private group", 0, 0, 0775, Problem::None, 0},
        {"root's file, another runner", 0, 0, 0775, Problem::None, 1000},
        {"shared group", 1000, 100, 0775, Problem::OthersWrite, 1000},
        {"private group with another member", 1001, 1001, 0775, Problem::OthersWrite, 1001},
        {"group that is another user's primary group", 1003, 1003, 0775, Problem::OthersWrite,
         1003},
        {"primary group not named as the owner", 1005, 1005, 0775, Problem::OthersWrite, 1005},
        {"another user's private group", 1000, 1007, 0775, Problem::OthersWrite, 1000},
        {"group the database does not know", 1000, 4242, 0775, Problem::OthersWrite, 1000},
        {"world-writable in a private group", 1000, 1000, 0757, Problem::OthersWrite, 1000},
        {"another owner", 1001, 1001, 0755, Problem::OtherOwner, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(int(moduletrust::problemOf({c.owner, c.group, c.mode}, c.runner, accounts)),
                  int(c.expected));
    }
    // The owner unknown to the database: nothing to call its private group.
    accounts.users.erase(0);
    EXPECT_EQ(int(moduletrust::problemOf({0, 0, 0775}, 0, accounts)), int(Problem::OthersWrite));
}

// A file and folder group-writable for the private group of the user running the program load,
// as under a umask of 002.
TEST_F(ModuleInstall, GroupWriteOfTheOwnersPrivateGroupIsAccepted) {
    if (!moduletrust::isPrivateGroupOf(::geteuid(), ::getegid(), moduletrust::systemAccounts()))
        GTEST_SKIP() << "the user running the tests has no private group";
    const QString modules = dir() + QStringLiteral("Moduls");
    const QString path = moduleFile(QStringLiteral("tools.mdm"));
    place(builtModule(QStringLiteral("ab")), path);
    ASSERT_EQ(::chown(QFile::encodeName(path), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chown(QFile::encodeName(modules), ::geteuid(), ::getegid()), 0);
    ::chmod(QFile::encodeName(path), 0775);
    ::chmod(QFile::encodeName(modules), 0775);
    EXPECT_TRUE(install().isEmpty());
    EXPECT_EQ(table.rowCount(), 2);
    ::chmod(QFile::encodeName(modules), 0755);
}

// The build gives the module folder and Pellory 0755 whatever the builder's umask.
TEST(BuiltProgramFolder, ModuleFolderAndPelloryAreWritableByTheirOwnerOnly) {
    const QByteArray module = PELLORY_MODULE;
    for (const QByteArray& path : {module, QFileInfo(QString::fromUtf8(module)).path().toUtf8()}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0) << path.constData();
        EXPECT_EQ(st.st_mode & 07777, 0755u) << path.constData();
    }
}

// A module whose GetProc crashes or never returns costs only the child that lists it: it is
// refused with its reason, and every other module is installed.
TEST_F(ModuleInstall, AModuleThatCrashesOrHangsInGetProcIsRefusedAndTheOthersInstall) {
    place(builtModule(QStringLiteral("crash")), moduleFile(QStringLiteral("crash.mdm")));
    place(builtModule(QStringLiteral("hang")), moduleFile(QStringLiteral("hang.mdm")));
    place(builtModule(QStringLiteral("ab")), moduleFile(QStringLiteral("tools.mdm")));
    // The crashing module's rows from an earlier installation stay, as for any refusal.
    const QStringList earlier = alphaRow(moduleFile(QStringLiteral("crash.mdm")));
    for (int column = 0; column < earlier.size(); ++column)
        dnarray.SetCell(column, 0, earlier[column]);

    const auto started = std::chrono::steady_clock::now();
    const QStringList paths = moduleinstaller::ModulePaths(table, dir());
    QMap<QString, QString> refused =
        moduleinstaller::Install(table, paths, std::chrono::milliseconds(3000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
    for (const QString& path : paths)
        EXPECT_FALSE(isLoaded(path));

    EXPECT_EQ(refused.keys(), (QStringList{moduleFile(QStringLiteral("crash.mdm")),
                                           moduleFile(QStringLiteral("hang.mdm"))}));
    const QString crashed = refused.value(moduleFile(QStringLiteral("crash.mdm")));
    // The fault ends the child at once, whatever crash handler the program has.
    EXPECT_EQ(crashed,
              QStringLiteral("Modul spadol pri zisťovaní svojich nástrojov (signál SIGSEGV)."));
    EXPECT_TRUE(refused.value(moduleFile(QStringLiteral("hang.mdm")))
                    .contains(QStringLiteral("neodpovedal do 3 s")))
        << refused.value(moduleFile(QStringLiteral("hang.mdm"))).toStdString();
    const QString tools = moduleFile(QStringLiteral("tools.mdm"));
    EXPECT_EQ(rows(dnarray), (QList<QStringList>{earlier, alphaRow(tools), betaRow(tools)}));
    EXPECT_EQ(log.count(QStringLiteral("crash getproc 1")), 1);
    EXPECT_EQ(log.count(QStringLiteral("hang getproc 1")), 1);
}

// Another thread of the program may hold the loader's lock at any instant (an exception's
// unwinding walks the loaded libraries under it); the listing child must not inherit it.
TEST_F(ModuleInstall, AModuleIsListedWhileAnotherThreadHoldsTheLoadersLock) {
    place(builtModule(QStringLiteral("ab")), moduleFile(QStringLiteral("tools.mdm")));
    // Once before, so that whatever the checks load here (user and group lookups) is loaded.
    ASSERT_TRUE(install().isEmpty());
    std::promise<void> walking;
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();
    struct Walk {
        std::promise<void>* walking;
        std::shared_future<void> finished;
    } walk{&walking, finished};
    std::thread walker([&walk] {
        ::dl_iterate_phdr(
            [](dl_phdr_info*, size_t, void* data) {
                auto* held = static_cast<Walk*>(data);
                held->walking->set_value();
                held->finished.wait();
                return 1;
            },
            &walk);
    });
    walking.get_future().wait();

    const QMap<QString, QString> refused = moduleinstaller::Install(
        table, moduleinstaller::ModulePaths(table, dir()), std::chrono::milliseconds(3000));
    done.set_value();
    walker.join();
    EXPECT_TRUE(refused.isEmpty()) << refused.first().toStdString();
    const QString tools = moduleFile(QStringLiteral("tools.mdm"));
    EXPECT_EQ(rows(dnarray), (QList<QStringList>{alphaRow(tools), betaRow(tools)}));
}

// Three modules whose listing answers only once all three have started: listed one after
// another, the first would wait for ever and be refused at its limit.
TEST_F(ModuleInstall, ModulesAreListedSideBySideAndTheTableKeepsThePathOrder) {
    const moduletest::Barrier barrier;
    const QStringList names{QStringLiteral("b1.mdm"), QStringLiteral("b2.mdm"),
                            QStringLiteral("b3.mdm")};
    for (const QString& name : names)
        place(builtModule(QStringLiteral("barrier")), moduleFile(name));
    const QMap<QString, QString> refused = moduleinstaller::Install(
        table, moduleinstaller::ModulePaths(table, dir()), std::chrono::milliseconds(5000));
    EXPECT_TRUE(refused.isEmpty()) << refused.first().toStdString();
    QList<QStringList> expected;
    for (const QString& name : names)
        expected.append(alphaRow(moduleFile(name)));
    EXPECT_EQ(rows(dnarray), expected);
}

class ModuleRun : public ModuleInstall {
protected:
    // The host hands the listings' ends to its own thread's event loop.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "app_ModuleInstallTest";
        static char* argv[] = {name, nullptr};
        // It lives as long as the program.
        new QCoreApplication(argc, argv);
    }

    // A row of the table with that operation name, of the installed module "ab".
    int rowNamed(const QString& procName) {
        const int row = table.rowCount();
        const QStringList cells = alphaRow(path);
        for (int column = 0; column < cells.size(); ++column)
            dnarray.SetCell(column, row, cells[column]);
        table.setCell(row, ModuleTable::ProcName, procName);
        return row;
    }

    // Has the host install every module and waits until it has.
    void installAll() {
        host.InstallAll(dir());
        finish(host);
    }
    static void finish(const ModuleHost& host) {
        while (host.Installing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Lets the events come until what holds.
    static void waitUntil(const std::function<bool()>& what) {
        while (!what()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QString path = moduleFile(QStringLiteral("tools.mdm"));
    ModuleHost host{dnarray};
};

// dlsym also finds what the libraries a module depends on define: a row naming a function of
// the C library is a missing export, and the run goes on to fail without calling it.
TEST_F(ModuleRun, OnlyTheModulesOwnExportsRun) {
    place(builtModule(QStringLiteral("ab")), path);
    installAll();
    ASSERT_EQ(table.rowCount(), 2);
    log.clear();
    for (const char* name : {"exit", "abort", "remove", "dlopen", "GetIdTAG2"}) {
        SCOPED_TRACE(name);
        const ModuleHost::Outcome outcome =
            host.Run(rowNamed(QString::fromLatin1(name)), QStringLiteral("/x.mp3\r\n"), nullptr);
        EXPECT_EQ(outcome.kind, ModuleHost::Outcome::Failed);
        EXPECT_TRUE(outcome.reason.isEmpty());
        EXPECT_FALSE(isLoaded(path));
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(host.Run(0, QStringLiteral("/x.mp3\r\n"), nullptr).kind, ModuleHost::Outcome::Ran);
    EXPECT_EQ(log.runs(), QStringList{QStringLiteral("ab run Alpha noparent /x.mp3\r\n")});
}

// A refused module keeps its rows; running one of them fails with the reason the manager shows,
// and nothing of it is loaded. A file that is gone or no module runs nothing and says nothing.
TEST_F(ModuleRun, ARefusedModuleSaysWhyWhenItsOperationIsChosen) {
    place(builtModule(QStringLiteral("ab")), path);
    installAll();
    ASSERT_EQ(table.rowCount(), 2);
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* reason; // "" : nothing is said
    };
    const Case cases[] = {
        {"world-writable", [&] { ::chmod(QFile::encodeName(path), 0757); },
         "do súboru môžu zapisovať aj iní používatelia"},
        {"needs a missing call-back", [&] { place(builtModule(QStringLiteral("missing")), path); },
         "MelvoraNoSuchExport"},
        {"crashes in GetProc", [&] { place(builtModule(QStringLiteral("crash")), path); },
         "pri zisťovaní svojich nástrojov"},
        {"no signature", [&] { place(builtModule(QStringLiteral("unsigned")), path); }, ""},
        {"gone", [&] { QFile::remove(path); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(builtModule(QStringLiteral("ab")), path);
        installAll();
        c.spoil();
        // The installation keeps the rows of the file it refuses (a gone file loses them, so
        // its row is run before).
        if (QFileInfo::exists(path))
            installAll();
        ASSERT_EQ(table.rowCount(), 2);
        log.clear();
        const ModuleHost::Outcome outcome = host.Run(0, QString(), nullptr);
        EXPECT_EQ(outcome.kind,
                  *c.reason ? ModuleHost::Outcome::Failed : ModuleHost::Outcome::NotRun);
        EXPECT_TRUE(outcome.reason.contains(QString::fromUtf8(c.reason)))
            << outcome.reason.toStdString();
        if (*c.reason) {
            EXPECT_EQ(outcome.reason, host.Refused().value(path));
        }
        EXPECT_TRUE(log.runs().isEmpty());
        EXPECT_FALSE(isLoaded(path));
    }
}

// The host's installation returns at once and lists off this thread; each module's rows come
// when its own listing ends, and the table comes out as installed one after another: the rows
// of a module listed later but found earlier still go first.
TEST_F(ModuleRun, TheHostInstallsAsEachListingEndsInThePathOrder) {
    moduletest::Barrier barrier;
    const QString slow = moduleFile(QStringLiteral("a-slow.mdm"));
    place(builtModule(QStringLiteral("barrier")), slow);
    place(builtModule(QStringLiteral("ab")), path);
    QList<QList<QStringList>> seen;
    QObject::connect(&host, &ModuleHost::changed, [&] { seen.append(rows(dnarray)); });

    host.InstallAll(dir());
    EXPECT_TRUE(host.Installing());
    EXPECT_EQ(host.Pending(), (QStringList{slow, path}));
    // tools.mdm is installed while a-slow.mdm still waits.
    waitUntil([&] { return !seen.isEmpty(); });
    EXPECT_EQ(seen.last(), (QList<QStringList>{alphaRow(path), betaRow(path)}));
    EXPECT_EQ(host.Pending(), QStringList{slow});
    // Its barrier lets it answer now.
    for (const char* other : {"x", "y"}) {
        QFile mark(QString::fromLocal8Bit(qgetenv("MELVORA_TESTMOD_BARRIER")) + u'/' +
                   QLatin1String(other));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    }
    finish(host);
    EXPECT_TRUE(host.Refused().isEmpty());
    EXPECT_EQ(rows(dnarray), (QList<QStringList>{alphaRow(slow), alphaRow(path), betaRow(path)}));
    EXPECT_TRUE(host.Pending().isEmpty());
}

// An installation asked for while one is pending runs once after it (asked twice, still once);
// a module of a pending listing does not run meanwhile.
TEST_F(ModuleRun, AnInstallationAskedForWhileOneIsPendingRunsAfterIt) {
    place(builtModule(QStringLiteral("ab")), path);
    installAll();
    const QString hang = moduleFile(QStringLiteral("hang.mdm"));
    place(builtModule(QStringLiteral("hang")), hang);
    log.clear();
    host.InstallAll(dir());
    EXPECT_EQ(host.Run(0, QStringLiteral("/x.mp3\r\n"), nullptr).kind, ModuleHost::Outcome::NotRun);
    host.InstallAll(dir());
    host.InstallAll(dir());
    finish(host);
    EXPECT_EQ(log.count(QStringLiteral("hang getproc 1")), 2);
    EXPECT_EQ(log.count(QStringLiteral("ab getproc 1")), 2);
    EXPECT_TRUE(log.runs().isEmpty());
    EXPECT_TRUE(host.Refused().value(hang).contains(QStringLiteral("neodpovedal do 5 s")));
    EXPECT_EQ(host.Run(0, QStringLiteral("/x.mp3\r\n"), nullptr).kind, ModuleHost::Outcome::Ran);
}

// When the program ends (the host stops, or goes) while modules hang in their listing, their
// children are killed and waited for, and the table stays as it was.
TEST_F(ModuleRun, NoListingOutlivesTheHost) {
    for (const char* name : {"h1.mdm", "h2.mdm", "h3.mdm"})
        place(builtModule(QStringLiteral("hang")), moduleFile(QString::fromLatin1(name)));
    const struct {
        const char* how;
        std::function<void(std::unique_ptr<ModuleHost>&)> end;
    } ends[] = {
        {"stopped", [](std::unique_ptr<ModuleHost>& ending) { ending->Stop(); }},
        {"destroyed", [](std::unique_ptr<ModuleHost>& ending) { ending.reset(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        log.clear();
        auto ending = std::make_unique<ModuleHost>(dnarray);
        ending->InstallAll(dir());
        waitUntil([&] { return log.count(QStringLiteral("hang getproc 1")) == 3; });
        EXPECT_EQ(moduletest::listingChildren(), 3);
        end.end(ending);
        EXPECT_EQ(moduletest::listingChildren(), 0);
        if (ending) {
            EXPECT_FALSE(ending->Installing());
            EXPECT_TRUE(ending->Pending().isEmpty());
        }
        // Nothing the stopped installation left behind reaches the table later.
        QCoreApplication::processEvents();
        EXPECT_EQ(table.rowCount(), 0);
    }
}

} // namespace

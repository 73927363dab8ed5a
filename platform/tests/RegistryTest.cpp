/*
 * Tests Registry, a store of named string values under backslash-separated keys in separate roots,
 * kept in a file. Each fixture test points the static file path into a fresh temporary folder and
 * resets it afterwards. The write and read helpers open a new Registry for every call, so each
 * check sees what reached the file rather than what one object holds. Further cases cover
 * case-insensitive names, relative key paths, refused writes, escaping, concurrent writers,
 * unwritable places and the default file location.
 */
#include "Registry.h"

#include "PathBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The file path is static and shared by every Registry. Without this, tests would use the
        // default location that RegistryLocation checks.
        Registry::setFilePath(file());
    }
    void TearDown() override { Registry::setFilePath(QString()); }
    // The file lies in a subfolder that does not exist yet, so the first write must create it.
    QString file() const { return dir.filePath(u"melvora/registry.ini"_s); }

    static void write(Registry::Root root, const QString& key, const QString& name,
                      const QString& value) {
        Registry reg(root);
        // true creates the key if missing. On failure errorString tells why.
        ASSERT_TRUE(reg.openKey(key, true)) << reg.errorString().toStdString();
        reg.writeString(name, value);
        reg.closeKey();
    }
    static QString read(Registry::Root root, const QString& key, const QString& name) {
        Registry reg(root);
        // "<missing>" keeps an absent key apart from an empty value.
        return reg.openKeyReadOnly(key) ? reg.readString(name) : u"<missing>"_s;
    }

    QTemporaryDir dir;
};

TEST_F(RegistryTest, DefaultValuesOfTheModuleFileTypeSurviveInTheFile) {
    Registry reg(Registry::Root::ClassesRoot);
    for (const auto& [key, value] : {std::pair{u".mdm"_s, u"Melvora.modul"_s},
                                     {u"Melvora.modul"_s, u"Modul pre Melvora"_s},
                                     {u"Melvora.modul\\DefaultIcon"_s, u"/opt/m/melvora,1"_s}}) {
        ASSERT_TRUE(reg.openKey(key, true));
        // An empty name is the key's default value, which the file stores as "@=".
        reg.writeString(QString(), value);
        reg.closeKey();
    }
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(read(Registry::Root::ClassesRoot, u".mdm"_s, QString()), u"Melvora.modul");
    // On a fresh Registry, a leading backslash and none name the same key from the root.
    EXPECT_EQ(read(Registry::Root::ClassesRoot, u"\\Melvora.modul"_s, QString()),
              u"Modul pre Melvora");
    EXPECT_EQ(read(Registry::Root::ClassesRoot, u"Melvora.modul\\DefaultIcon"_s, QString()),
              u"/opt/m/melvora,1");
    // Running again overwrites, it does not add.
    write(Registry::Root::ClassesRoot, u".mdm"_s, QString(), u"Melvora.modul"_s);
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The key's header appears once, so writing again replaced the value.
    EXPECT_EQ(f.readAll().count("[HKEY_CLASSES_ROOT\\.mdm]"), 1);
}

TEST_F(RegistryTest, AFolderThatIsNotUtf8KeepsItsBytes) {
    const QString folder = platform::decodePath(QByteArray("/hudba/\xE8ierne"));
    write(Registry::Root::CurrentUser, u"\\Software\\Default\\Last folder"_s, QString(), folder);
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\Default\\Last folder"_s, QString()),
              folder);
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("@=/hudba/\xE8ierne\n"));
}

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreCaseAndRootsAreApart) {
    write(Registry::Root::CurrentUser, u"\\Software\\Default\\Last folder"_s, QString(),
          u"/home/ja/Hudba"_s);
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\SOFTWARE\\default\\LAST FOLDER"_s, QString()),
              u"/home/ja/Hudba");
    // Writing under another spelling of the same path overwrites the one value instead of adding a
    // second key.
    write(Registry::Root::CurrentUser, u"\\software\\DEFAULT\\last folder"_s, QString(),
          u"/srv/Iné"_s);
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\Default\\Last folder"_s, QString()),
              u"/srv/Iné");
    write(Registry::Root::CurrentUser, u"\\Software\\Default"_s, u"Name"_s, u"a"_s);
    write(Registry::Root::CurrentUser, u"\\Software\\Default"_s, u"NAME"_s, u"b"_s);
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\Default"_s, u"name"_s), u"b");
    // The parents of a created key exist; other roots know nothing of it.
    Registry user(Registry::Root::CurrentUser);
    EXPECT_TRUE(user.keyExists(u"\\Software"_s));
    // "Def" is only a prefix of "Default", so key names match whole parts, not beginnings.
    EXPECT_FALSE(user.keyExists(u"\\Software\\Def"_s));
    Registry classes(Registry::Root::ClassesRoot);
    EXPECT_FALSE(classes.keyExists(u"\\Software\\Default\\Last folder"_s));
    EXPECT_FALSE(classes.openKeyReadOnly(u"\\Software"_s));
}

TEST_F(RegistryTest, PathsWithoutBackslashFollowTheOpenKey) {
    Registry reg(Registry::Root::ClassesRoot);
    ASSERT_TRUE(reg.openKey(u"Melvora.modul"_s, true));
    // Without a leading backslash the path continues from the open key. With one it starts again
    // at the root.
    ASSERT_TRUE(reg.openKey(u"DefaultIcon"_s, true));
    EXPECT_EQ(reg.currentPath(), u"HKEY_CLASSES_ROOT\\Melvora.modul\\DefaultIcon");
    ASSERT_TRUE(reg.openKey(u"\\.mdm"_s, true));
    EXPECT_EQ(reg.currentPath(), u"HKEY_CLASSES_ROOT\\.mdm");
}

TEST_F(RegistryTest, MissingKeysAndReadOnlyKeysRefuseWrites) {
    Registry reg(Registry::Root::CurrentUser);
    // With false a missing key is not created, the open fails and no key is current, so the write
    // below throws.
    EXPECT_FALSE(reg.openKey(u"\\Software\\Nothing"_s, false));
    EXPECT_FALSE(reg.hasCurrentKey());
    EXPECT_FALSE(reg.openKeyReadOnly(u"\\Software\\Nothing"_s));
    EXPECT_THROW(reg.writeString(QString(), u"x"_s), RegistryError);
    write(Registry::Root::CurrentUser, u"\\Software\\Default"_s, QString(), u"x"_s);
    // A key opened read-only reads an absent value as an empty string, refuses the write, and
    // keeps its value.
    ASSERT_TRUE(reg.openKeyReadOnly(u"\\Software\\Default"_s));
    EXPECT_FALSE(reg.valueExists(u"other"_s));
    EXPECT_EQ(reg.readString(u"other"_s), QString());
    EXPECT_THROW(reg.writeString(QString(), u"y"_s), RegistryError);
    EXPECT_EQ(reg.readString(QString()), u"x");
}

TEST_F(RegistryTest, AnyTextSurvivesTheFile) {
    // Texts with line breaks, quotes, brackets, '=', '@=' and percent signs, under names and keys
    // holding the same. Everything must be escaped in the file so each text reads back unchanged.
    const QStringList texts = {u""_s,
                               u"  blanks around  "_s,
                               u"line 1\nline 2\r\n"_s,
                               u"100% = \"quoted\" [x] @=y"_s,
                               u"%41 is not A"_s,
                               u"Žáner ľščťž \t tab"_s};
    for (int i = 0; i < texts.size(); ++i)
        write(Registry::Root::CurrentUser, u"\\Software\\Key [%1]"_s.arg(i),
              u"name \"%1\"=\n"_s.arg(i), texts[i]);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\Key [%1]"_s.arg(i),
                       u"name \"%1\"=\n"_s.arg(i)),
                  texts[i])
            << i;
}

TEST_F(RegistryTest, AWriteKeepsWhatOthersWroteMeanwhile) {
    Registry first(Registry::Root::CurrentUser);
    ASSERT_TRUE(first.openKey(u"\\Software\\A"_s, true));
    write(Registry::Root::CurrentUser, u"\\Software\\B"_s, QString(), u"b"_s);
    // B was written after first opened its key. A write based on what the file held at open time
    // would drop B.
    first.writeString(QString(), u"a"_s);
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\A"_s, QString()), u"a");
    EXPECT_EQ(read(Registry::Root::CurrentUser, u"\\Software\\B"_s, QString()), u"b");
}

// Tests run as root, so the file is made unwritable by what lies at its place.
TEST_F(RegistryTest, AnUnwritableFileFailsTheOpenAndTheWrite) {
    write(Registry::Root::CurrentUser, u"\\Software\\Kept"_s, QString(), u"kept"_s);
    const QString blocker = dir.filePath(u"blocker"_s);
    // A plain file named blocker means no folder can be made under it. The second path is a
    // folder, so it cannot be opened as a file.
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"folder/registry.ini"_s));
    for (const QString& path :
         {blocker + u"/registry.ini"_s, dir.filePath(u"folder/registry.ini"_s)}) {
        SCOPED_TRACE(path.toStdString());
        Registry::setFilePath(path);
        Registry reg(Registry::Root::ClassesRoot);
        EXPECT_FALSE(reg.openKey(u".mdm"_s, true));
        EXPECT_FALSE(reg.errorString().isEmpty());
        EXPECT_FALSE(reg.hasCurrentKey());
        // After the failed open no key is current, so the write throws rather than writing
        // nothing.
        EXPECT_THROW(reg.writeString(QString(), u"Melvora.modul"_s), RegistryError);
    }
    // A key opened while the file was writable fails at the write.
    Registry::setFilePath(file());
    Registry reg(Registry::Root::CurrentUser);
    ASSERT_TRUE(reg.openKey(u"\\Software\\Kept"_s, false));
    ASSERT_TRUE(QFile::remove(file()));
    // A folder now stands where the file was, so saving the write must fail.
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_THROW(reg.writeString(QString(), u"new"_s), RegistryError);
    // Removed so the temporary folder can be cleaned up.
    ASSERT_TRUE(QDir().rmdir(file()));
}

TEST(RegistryLocation, FollowsXdgConfigHome) {
    // An empty path means the default location. It is XDG_CONFIG_HOME/melvora/registry.ini, or
    // HOME/.config/melvora/registry.ini when that variable is unset, and an explicit path
    // overrides both.
    Registry::setFilePath(QString());
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    EXPECT_EQ(Registry::filePath(), home.path() + u"/melvora/registry.ini"_s);
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    EXPECT_EQ(Registry::filePath(), home.path() + u"/.config/melvora/registry.ini"_s);
    Registry::setFilePath(home.filePath(u"other.ini"_s));
    EXPECT_EQ(Registry::filePath(), home.filePath(u"other.ini"_s));
    Registry::setFilePath(QString());
}

} // namespace

/*
 * Gives each test a fresh scratch folder and no settings file, and loads the module to call one of
 * its exports as the program would. A watchdog closes any modal window left open, and afterwards
 * it checks that the module has unloaded and that the modal script ran every step. The settings
 * helpers read and write the INI file next to the test executable.
 */
#include "support/PelloryFixture.h"

#include "Bstr.h"
#include "Records.h"
#include "iniout/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

#include <dlfcn.h>

#include <filesystem>

void PelloryFixture::SetUp() {
    // Clears the hooks, reports and tag writes the host records, so that nothing from an earlier
    // test carries over.
    testhost::reset();
    std::filesystem::remove_all(QFile::encodeName(settingsPath()).toStdString());
    // A scratch folder that could not be created would make every path from file() point nowhere.
    ASSERT_TRUE(scratch.isValid());
}

void PelloryFixture::TearDown() {
    testhost::reset();
    std::filesystem::remove_all(QFile::encodeName(settingsPath()).toStdString());
}

QStringList PelloryFixture::files(const QStringList& names) const {
    QStringList paths;
    for (const QString& name : names)
        paths << file(name);
    return paths;
}

QStringList PelloryFixture::listing(const QString& folder) const {
    QStringList names;
    // The trailing slash is included, so that mid(root.size()) leaves paths relative to the
    // scratch folder: for example, scratch/a/b.mp3 becomes "a/b.mp3".
    const QString root = scratch.path() + u'/';
    QDirIterator it(root + folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        names << info.filePath().mid(root.size()) +
                     (info.isDir() ? QStringLiteral("/") : QString());
    }
    names.sort();
    return names;
}

QString PelloryFixture::settingsPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/PELLORY.INI");
}

QString PelloryFixture::setting(const QString& section, const QString& key) {
    IniFile ini;
    ini.load(settingsPath());
    // The load result is ignored here, so an absent file or key reads as "<missing>".
    return ini.value(section, key).value_or(QStringLiteral("<missing>"));
}

void PelloryFixture::setSetting(const QString& section, const QString& key, const QString& value) {
    IniFile ini;
    // The file must already exist, because a failed load stops the test before anything is
    // written.
    ASSERT_TRUE(ini.load(settingsPath()));
    ini.setValue(section, key, value);
    ASSERT_TRUE(ini.save());
}

void PelloryFixture::runOperation(const char* exportName, const QStringList& paths) {
    void* module = ::dlopen(PELLORY_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto operation = reinterpret_cast<TModulOperation>(::dlsym(module, exportName));
    ASSERT_NE(operation, nullptr) << exportName;

    // A window the script leaves open would wait for ever: close it and fail.
    bool leftOpen = false;
    QTimer watchdog;
    // The watchdog waits 20 s, measured from the start of the call, before it closes the active
    // modal window.
    watchdog.setInterval(20000);
    QObject::connect(&watchdog, &QTimer::timeout, [&leftOpen] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            leftOpen = true;
            window->close();
        }
    });
    watchdog.start();

    QString list;
    // Every path ends with CRLF, the last one included: {"a","b"} becomes "a\r\nb\r\n".
    for (const QString& path : paths)
        list += path + QStringLiteral("\r\n");
    BSTR text = bstr::fromU16(list.toStdU16String());
    operation(nullptr, text);
    SysFreeString(text);
    ::dlclose(module);
    // Nothing may keep the module in the process: the next call must find it fresh.
    EXPECT_EQ(::dlopen(PELLORY_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";

    EXPECT_FALSE(leftOpen) << "a window was left open";
    EXPECT_TRUE(script.finished())
        << "steps that never ran: " << script.pending().join(u',').toStdString();
}

/*
 * Builds, from the program file's path, the objects the windows share, and holds the start-up
 * steps the main window runs. The constructor wires the list to the two tag records and the module
 * host to the module table, then reads the settings. The other steps write the registry entries,
 * make the module folder and read both tables.
 */
#include "program/Program.h"

#include "modulehost/ModuleHost.h"

#include "CaughtException.h"
#include "Registry.h"
#include "dnarray/DnArray.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kModuleTableKey = QStringLiteral("mD7s#q");

// QFileInfo::path drops the file name and the last slash, so "/opt/m/melvora" gives "/opt/m/"; a
// root folder "/" already ends in one and gets no second.
QString folderOf(const QString& file) {
    QString folder = QFileInfo(file).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// Members are built in declaration order, so the tag records exist before list_ takes references
// to them, and moduleTable_ before modules_; reordering the fields in the header would hand a null
// pointer on.
Program::Program(const QString& programFile)
    : programFile_(programFile), programDir_(folderOf(programFile)),
      list_(std::make_unique<ListSession>(*tag1_, *tag2_)),
      moduleTable_(std::make_unique<DnArray>()),
      modules_(std::make_unique<ModuleHost>(*moduleTable_)) {
    moduleTable_->setObjectName(QStringLiteral("Moduls"));
    moduleTable_->setErrorMessages(false);
    moduleTable_->setUserCode(kModuleTableKey);
    // The list asks the settings each time, so a DoubleTag change made in the dialog shows without
    // rebuilding the list.
    list_->setSecondTagShown([this] { return settings_.secondTagFirst(); });
    settings_.load(settingsFile());
}

Program::~Program() = default;

void Program::registerModuleFileType() const {
    Registry registry(Registry::Root::ClassesRoot);
    const std::pair<QString, QString> entries[] = {
        {QStringLiteral("\\.mdm"), QStringLiteral("Melvora.modul")},
        {QStringLiteral("\\Melvora.modul"), QStringLiteral("Modul pre Melvora")},
        {QStringLiteral("\\Melvora.modul\\DefaultIcon"), programFile_ + QStringLiteral(",1")},
    };
    // The entries are written in turn; the first key that cannot be opened throws, and those
    // already written stay in the registry.
    for (const auto& [key, value] : entries) {
        if (!registry.openKey(key, true)) {
            throw RegistryError(
                QStringLiteral("Kľúč registra %1\\%2 sa nedá otvoriť na zápis.")
                    .arg(Registry::rootName(Registry::Root::ClassesRoot), key.mid(1))
                    .toStdString());
        }
        // An empty value name writes the key's default value.
        registry.writeString(QString(), value);
        registry.closeKey();
    }
}

void Program::makeModuleFolder() const {
    // Only its owner may write there whatever the umask: modules in a folder others can write
    // into are not loaded.
    if (!QFileInfo(programDir_ + QStringLiteral("Moduls")).isDir())
        QDir(programDir_)
            .mkdir(QStringLiteral("Moduls"),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

void Program::loadTables() {
    columns_.load(programDir_ + QStringLiteral("Config.cfg"));
    moduleTable_->setFileName(programDir_ + QStringLiteral("Moduls.dat"));
    // A failed read is only warned about; start-up goes on with the table empty.
    try {
        moduleTable_->LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }
}

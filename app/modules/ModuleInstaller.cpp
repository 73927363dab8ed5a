#include "modules/ModuleInstaller.h"

#include "modules/ModuleLibrary.h"

#include "Bstr.h"
#include "Records.h"

#include <QDir>
#include <QFileInfo>

namespace moduleinstaller {
namespace {

// The program's one record for the module's answers. Every field is emptied before each call,
// so that a field the module leaves alone never keeps the text of an earlier operation.
class ProcRecord {
public:
    ProcRecord() = default;
    ~ProcRecord() { clear(); }
    ProcRecord(const ProcRecord&) = delete;
    ProcRecord& operator=(const ProcRecord&) = delete;

    PrcData* data() { return &data_; }
    void clear() {
        for (BSTR* field :
             {&data_.ProcName, &data_.ProcTitle, &data_.Description, &data_.Version}) {
            SysFreeString(*field);
            *field = nullptr;
        }
    }
    ModuleTable::Operation operation() const {
        const auto text = [](const char16_t* field) {
            return QString::fromStdU16String(bstr::toU16(field));
        };
        return {text(data_.ProcName), text(data_.ProcTitle), text(data_.Description),
                text(data_.Version)};
    }

private:
    PrcData data_{};
};

} // namespace

QStringList ModulePaths(const ModuleTable& table, const QString& programDir) {
    QStringList paths;
    const auto add = [&paths](const QString& path) {
        if (!paths.contains(path, Qt::CaseSensitive))
            paths.append(path);
    };
    for (int row = 0; row < table.rowCount(); ++row)
        add(table.path(row));
    // The folder's name as it is spelled beside the program; "*.mdm" with exactly that case.
    const QString folder = programDir + QStringLiteral("Moduls/");
    QDir dir(folder, QStringLiteral("*.mdm"), QDir::Name,
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot |
                 QDir::CaseSensitive);
    for (const QString& name : dir.entryList())
        add(folder + name);
    return paths;
}

std::optional<QList<ModuleTable::Operation>> Operations(const ModuleLibrary& module) {
    const auto getProc = reinterpret_cast<TModulGetProc>(module.Symbol("GetProc"));
    if (!getProc)
        return std::nullopt;
    QList<ModuleTable::Operation> operations;
    ProcRecord record;
    try {
        for (int32_t index = 1; index <= kMaxOperations; ++index) {
            record.clear();
            if (!getProc(index, record.data()))
                break;
            operations.append(record.operation());
        }
    } catch (...) {
        // A failure that escaped the module: it is treated as a module without operations to
        // offer, and its rows stay.
        return std::nullopt;
    }
    return operations;
}

QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths) {
    QMap<QString, QString> refused;
    for (const QString& path : paths) {
        // A relative path names no file the program may load; its rows stay.
        if (!path.startsWith(QLatin1Char('/')))
            continue;
        if (!QFileInfo(path).isFile()) {
            table.removeRowsOf(path);
            continue;
        }
        // A cell cannot hold the table's separator: the path would never match its rows again.
        if (ModuleTable::cellText(path) != path) {
            refused.insert(path, QStringLiteral("Cestu k modulu nemožno zapísať do tabuľky "
                                                "modulov."));
            continue;
        }
        QString why;
        const std::unique_ptr<ModuleLibrary> module = ModuleLibrary::Open(path, &why);
        if (!module) {
            if (!why.isEmpty())
                refused.insert(path, why);
            continue;
        }
        const std::optional<QList<ModuleTable::Operation>> operations = Operations(*module);
        if (!operations) {
            refused.insert(path, QStringLiteral("Modul neponúka nástroje: nemá funkciu GetProc "
                                                "alebo zlyhala."));
            continue;
        }
        table.install(path, *operations);
    }
    return refused;
}

} // namespace moduleinstaller

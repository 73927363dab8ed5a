#include "modulehost/ModuleHost.h"

#include "modulehost/ModuleLibrary.h"
#include "modulehost/ModuleTable.h"

#include "Bstr.h"
#include "CaughtException.h"
#include "Records.h"

#include <QScopedValueRollback>

void ModuleHost::InstallAll(const QString& programDir) {
    refused_.clear();
    Install(moduleinstaller::ModulePaths(ModuleTable(table_), programDir));
}

void ModuleHost::Install(const QStringList& paths) {
    ModuleTable table(table_);
    for (const QString& path : paths)
        refused_.remove(path);
    refused_.insert(moduleinstaller::Install(table, paths, listingTime));
}

ModuleHost::Outcome ModuleHost::Run(int row, const QString& files, void* parentWindow) {
    if (running_)
        return {Outcome::NotRun, {}};
    const ModuleTable table(table_);
    if (row < 0 || row >= table.rowCount())
        return {Outcome::NotRun, {}};
    const QScopedValueRollback<bool> running(running_, true);
    const QString path = table.path(row);
    QString why;
    // What is wrong with the file now, else what the installation found: a module that
    // crashed or hung while listing its operations is not run in this process either.
    const QByteArray file = ModuleLibrary::Check(path, &why);
    if (!file.isEmpty() && refused_.contains(path))
        return {Outcome::Failed, refused_.value(path)};
    const std::unique_ptr<ModuleLibrary> module =
        file.isEmpty() ? nullptr : ModuleLibrary::Load(file, &why);
    if (!module)
        return {why.isEmpty() ? Outcome::NotRun : Outcome::Failed, why};
    try {
        const auto operation = reinterpret_cast<TModulOperation>(
            module->Symbol(table.cell(row, ModuleTable::ProcName).toUtf8()));
        if (!operation)
            return {Outcome::Failed, {}};
        bstr::Owned list(files.toStdU16String());
        operation(parentWindow, list.get());
    } catch (...) {
        // The user is told the operation failed; what the module threw shows as a warning.
        warnCaught(Q_FUNC_INFO);
        return {Outcome::Failed, {}};
    }
    return {Outcome::Ran, {}};
}

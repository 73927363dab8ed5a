/*
 * Keeps a queue of module-table installations and carries them out one at a time: a full refresh
 * of a program folder, or named paths. Each request is planned into one plan per path. Plans that
 * need a listing get it from a worker thread, which posts every listing back to this object's
 * thread; the others are applied at once. When every plan is done, the worker is joined, changed
 * is emitted and the next request starts. A generation counter discards listings from a stopped or
 * earlier run. Run loads one table row's module and calls its operation, but not while that
 * module's path is still pending.
 */
#include "modulehost/ModuleHost.h"

#include "modulehost/ModuleLibrary.h"
#include "modulehost/ModuleTable.h"

#include "Bstr.h"
#include "CaughtException.h"
#include "Records.h"

#include <QScopedValueRollback>

#include <algorithm>

#include <sys/eventfd.h>
#include <unistd.h>

ModuleHost::~ModuleHost() {
    Stop();
}

// Only waiting requests are checked; a refresh of the same folder that is already running does not
// stop a new one from being queued.
void ModuleHost::InstallAll(const QString& programDir) {
    // One refresh of everything waiting is enough.
    for (const Request& waiting : queue_)
        if (waiting.programDir == programDir)
            return;
    ask({programDir, {}});
}

void ModuleHost::Install(const QStringList& paths) {
    ask({std::nullopt, paths});
}

void ModuleHost::ask(Request request) {
    queue_.append(std::move(request));
    // While an installation runs, the request waits; announce starts it once the current one is
    // done.
    if (!current_)
        startNext();
}

// Paths of the current installation's plans not applied yet; the list is empty when the host is
// idle.
QStringList ModuleHost::Pending() const {
    QStringList paths;
    if (current_) {
        for (qsizetype n = 0; n < current_->plans.size(); ++n)
            if (!current_->done[n])
                paths.append(current_->plans[n].path);
    }
    return paths;
}

void ModuleHost::startNext() {
    const Request request = queue_.takeFirst();
    QStringList paths = request.paths;
    if (request.programDir) {
        // A full refresh forgets every refusal, while named paths forget only their own.
        refused_.clear();
        paths = moduleinstaller::ModulePaths(ModuleTable(table_), *request.programDir);
    }
    for (const QString& path : paths)
        refused_.remove(path);
    const moduleinstaller::Plans planned = moduleinstaller::PlanPaths(paths);
    Installation installation;
    installation.plans = planned.plans;
    // One flag per plan, all false until apply marks it.
    installation.done.resize(installation.plans.size());
    current_ = std::move(installation);
    // Stop and every new start bump the generation, so a listing posted for an earlier run is
    // dropped in listed.
    const unsigned generation = ++generation_;
    if (!planned.files.isEmpty()) {
        // The worker gets this descriptor as its stop signal; Stop writes to it and joinWorker
        // closes it.
        stopFd_ = ::eventfd(0, EFD_CLOEXEC);
        worker_ = std::thread([this, files = planned.files, planOf = planned.planOf, generation,
                               time = listingTime, stop = stopFd_] {
            moduleinstaller::ListSideBySide(
                files, time,
                [&](qsizetype n, moduleinstaller::Listing listing) {
                    // The callback runs on the worker thread; the queued call moves the table
                    // change to this object's thread. planOf maps the file index n to its plan
                    // index.
                    QMetaObject::invokeMethod(
                        this,
                        [this, generation, plan = planOf[n], listing = std::move(listing)] {
                            this->listed(generation, plan, listing);
                        },
                        Qt::QueuedConnection);
                },
                stop);
        });
    }
    // What needs no listing is carried out now.
    bool applied = false;
    // Plans that need no listing are applied with an empty listing.
    for (qsizetype n = 0; n < current_->plans.size(); ++n) {
        if (current_->plans[n].action != moduleinstaller::Plan::List) {
            apply(n, {});
            applied = true;
        }
    }
    // When no plan needs a listing, every flag is already set, so this call finishes the run and
    // may start the next request; an empty plan list also counts as done.
    announce(applied);
}

void ModuleHost::apply(qsizetype plan, const moduleinstaller::Listing& listing) {
    ModuleTable table(table_);
    Installation& installation = *current_;
    // The rows a later path added stay after this module's new ones.
    const auto addedLater = [&](int row) {
        const QString path = table.path(row);
        const QString name = table.cell(row, ModuleTable::ProcName);
        return std::any_of(
            installation.added.cbegin(), installation.added.cend(), [&](const Added& added) {
                return added.plan > plan && added.path == path && added.procName == name;
            });
    };
    const QStringList added =
        moduleinstaller::Apply(table, installation.plans[plan], listing, refused_, addedLater);
    for (const QString& name : added)
        installation.added.append({installation.plans[plan].path, name, plan});
    installation.done[plan] = true;
}

void ModuleHost::listed(unsigned generation, qsizetype plan,
                        const moduleinstaller::Listing& listing) {
    // A listing from a stopped or replaced run, or one that arrives when nothing is current, is
    // ignored.
    if (generation != generation_ || !current_)
        return;
    apply(plan, listing);
    announce(true);
}

void ModuleHost::announce(bool applied) {
    const bool done = !current_->done.contains(false);
    if (done) {
        // The worker is joined before the installation is dropped, and the eventfd is closed with
        // it.
        joinWorker();
        current_.reset();
    }
    if (done || applied)
        emit changed();
    if (done && !current_ && !queue_.isEmpty())
        startNext();
}

void ModuleHost::joinWorker() {
    if (worker_.joinable())
        worker_.join();
    if (stopFd_ >= 0)
        ::close(stopFd_);
    stopFd_ = -1;
}

void ModuleHost::Stop() {
    // The signal lets the listing end early, so the join does not wait for every remaining file.
    if (stopFd_ >= 0)
        ::eventfd_write(stopFd_, 1);
    joinWorker();
    current_.reset();
    queue_.clear();
    ++generation_;
}

ModuleHost::Outcome ModuleHost::Run(int row, const QString& files, void* parentWindow) {
    // A Run while another is in progress returns NotRun; the rollback below clears the flag on
    // every return and if an exception is thrown.
    if (running_)
        return {Outcome::NotRun, {}};
    const ModuleTable table(table_);
    if (row < 0 || row >= table.rowCount())
        return {Outcome::NotRun, {}};
    const QString path = table.path(row);
    // Its module is being listed again: its file may be another by now.
    if (Pending().contains(path))
        return {Outcome::NotRun, {}};
    const QScopedValueRollback<bool> running(running_, true);
    QString why;
    // What is wrong with the file now, else what the installation found: a module that
    // crashed or hung while listing its operations is not run in this process either.
    const QByteArray file = ModuleLibrary::Check(path, &why);
    // A file that passes the check but was refused during installation fails with the reason
    // stored then.
    if (!file.isEmpty() && refused_.contains(path))
        return {Outcome::Failed, refused_.value(path)};
    const std::unique_ptr<ModuleLibrary> module =
        file.isEmpty() ? nullptr : ModuleLibrary::Load(file, &why);
    // With no reason given the module is reported as not run; with a reason, as failed with that
    // reason.
    if (!module)
        return {why.isEmpty() ? Outcome::NotRun : Outcome::Failed, why};
    try {
        // The exported symbol is looked up by the row's procedure name encoded as UTF-8.
        const auto operation = reinterpret_cast<TModulOperation>(
            module->Symbol(table.cell(row, ModuleTable::ProcName).toUtf8()));
        if (!operation)
            return {Outcome::Failed, {}};
        // The owned wide string is freed when this scope ends, after the operation returns.
        bstr::Owned list(files.toStdU16String());
        operation(parentWindow, list.get());
    } catch (...) {
        // The user is told the operation failed; what the module threw shows as a warning.
        warnCaught(Q_FUNC_INFO);
        return {Outcome::Failed, {}};
    }
    return {Outcome::Ran, {}};
}

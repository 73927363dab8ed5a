#include "modulehost/ModuleInstaller.h"

#include "modulehost/ModuleLibrary.h"

#include "Bstr.h"
#include "Records.h"
#include "WriteAll.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace moduleinstaller {
namespace {

// What the child hands back through the pipe: one byte of this kind, then for LoadFailed the
// error text, for Listed the count and four texts per operation (each its UTF-16 unit count
// and units), every number 32 bits in this machine's order.
enum Kind : char { Listed = 0, LoadFailed = 1, NoGetProc = 2, GetProcFailed = 3 };

// More than any table of 1000 operations needs; a child that sends more is refused.
constexpr qsizetype kMaxAnswer = 16 << 20;

void putNumber(std::string& out, uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::string& out, const char16_t* text) {
    const uint32_t units = SysStringLen(text);
    putNumber(out, units);
    if (units)
        out.append(reinterpret_cast<const char*>(text), size_t(units) * 2);
}

void emptyFields(PrcData& data) {
    for (BSTR* field : {&data.ProcName, &data.ProcTitle, &data.Description, &data.Version}) {
        SysFreeString(*field);
        *field = nullptr;
    }
}

// The child is a fresh start of the program's own file with these arguments and the pipe's
// writing end as this descriptor. A fork alone would copy the locks other threads hold at that
// instant (the loader's, the allocator's): its dlopen could then wait forever.
constexpr char kListingArgument[] = "--melvora-module-listing";
constexpr int kAnswerFd = 3;

// The child: loads the module, asks GetProc, unloads it (a module whose unloading crashes
// would crash every run of its operations), hands the answer over and ends without running
// anything of the program's (no Qt, no exit handlers).
[[noreturn]] void listInChild(const char* file, int fd) {
    // A module's fault ends the child at once: no crash handler of the program (or of a
    // sanitizer) may hold it past the time limit, and no core of the program is left behind.
    for (const int fatal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS})
        ::signal(fatal, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0);
    // A hanging module does not outlive a program that died waiting for it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string out;
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        out += char(LoadFailed);
        out += error ? error : "";
        ::_exit(sys::writeAll(fd, out.data(), out.size()) == 0 ? 0 : 1);
    }
    const auto getProc =
        reinterpret_cast<TModulGetProc>(ModuleLibrary::OwnSymbol(handle, "GetProc"));
    if (!getProc) {
        out += char(NoGetProc);
    } else {
        std::string operations;
        uint32_t count = 0;
        bool failed = false;
        PrcData data{};
        try {
            for (int32_t index = 1; index <= kMaxOperations; ++index) {
                // A field the module leaves alone reads as the empty text.
                emptyFields(data);
                if (!getProc(index, &data))
                    break;
                for (const char16_t* field :
                     {data.ProcName, data.ProcTitle, data.Description, data.Version})
                    putText(operations, field);
                ++count;
            }
        } catch (...) {
            failed = true;
        }
        emptyFields(data);
        if (failed) {
            out += char(GetProcFailed);
        } else {
            out += char(Listed);
            putNumber(out, count);
            out += operations;
        }
    }
    ::dlclose(handle);
    ::_exit(sys::writeAll(fd, out.data(), out.size()) == 0 ? 0 : 1);
}

// Runs before main in every program that holds the installer: when this start is a listing
// child, it answers and ends there, before the program sets anything up. glibc hands the
// functions of .init_array the program's arguments.
void serveListing(int argc, char** argv, char**) {
    if (argc != 3 || std::strcmp(argv[1], kListingArgument) != 0)
        return;
    struct stat pipe {};
    if (::fstat(kAnswerFd, &pipe) != 0 || !S_ISFIFO(pipe.st_mode))
        ::_exit(127);
    listInChild(argv[2], kAnswerFd);
}

[[gnu::used, gnu::section(".init_array")]] void (*const serveListingAtStart)(int, char**,
                                                                             char**) = serveListing;

// Starts the listing child of file with writeEnd as its answer's descriptor. 0 or an errno
// value.
int spawnChild(const QByteArray& file, int writeEnd, pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int error = ::posix_spawn_file_actions_init(&actions))
        return error;
    if (int error = ::posix_spawnattr_init(&attributes)) {
        ::posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    sigset_t none;
    sigemptyset(&none);
    int error = ::posix_spawn_file_actions_adddup2(&actions, writeEnd, kAnswerFd);
    if (!error)
        error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    if (!error) {
        // The running program's own file, even when it was replaced on the disk meanwhile.
        char program[] = "/proc/self/exe";
        char argument[sizeof kListingArgument];
        std::memcpy(argument, kListingArgument, sizeof argument);
        std::string name = file.toStdString();
        char* arguments[] = {program, argument, name.data(), nullptr};
        error = ::posix_spawn(&child, program, &actions, &attributes, arguments, environ);
    }
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Reads the answer of a child that ended normally.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray& answer) : answer_(answer) {}

    bool number(uint32_t& value) {
        if (answer_.size() - at_ < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, answer_.constData() + at_, sizeof value);
        at_ += qsizetype(sizeof value);
        return true;
    }
    bool text(QString& value) {
        uint32_t units = 0;
        if (!number(units) || qsizetype(units) > (answer_.size() - at_) / 2)
            return false;
        value.resize(qsizetype(units));
        std::memcpy(value.data(), answer_.constData() + at_, size_t(units) * 2);
        at_ += qsizetype(units) * 2;
        return true;
    }
    QByteArray rest() const { return answer_.mid(at_); }
    bool done() const { return at_ == answer_.size(); }

private:
    const QByteArray& answer_;
    qsizetype at_ = 1;
};

Listing refusal(const QString& why) {
    return {std::nullopt, why};
}

Listing parseAnswer(const QByteArray& answer) {
    const QString broken = QStringLiteral("Modul nevrátil zoznam svojich nástrojov.");
    if (answer.isEmpty())
        return refusal(broken);
    AnswerReader reader(answer);
    switch (answer[0]) {
    case LoadFailed:
        return refusal(ModuleLibrary::LoadFailure(reader.rest().constData()));
    case NoGetProc:
    case GetProcFailed:
        return refusal(
            QStringLiteral("Modul neponúka nástroje: nemá funkciu GetProc alebo zlyhala."));
    case Listed:
        break;
    default:
        return refusal(broken);
    }
    uint32_t count = 0;
    if (!reader.number(count) || count > uint32_t(kMaxOperations))
        return refusal(broken);
    QList<ModuleTable::Operation> operations;
    for (uint32_t n = 0; n < count; ++n) {
        ModuleTable::Operation operation;
        if (!reader.text(operation.procName) || !reader.text(operation.procTitle) ||
            !reader.text(operation.description) || !reader.text(operation.version))
            return refusal(broken);
        operations.append(operation);
    }
    if (!reader.done())
        return refusal(broken);
    return {operations, QString()};
}

// One listing child: its process, the reading end of its pipe until the answer is complete, and
// the answer so far.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    QByteArray answer;
    bool done = false;
};

// Starts the listing child of file. 0 or an errno value.
int startChild(const QByteArray& file, Child& child) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    // The child's end goes to its own number there, so it must not already have it here.
    int error = 0;
    if (ends[1] == kAnswerFd) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kAnswerFd + 1);
        if (moved < 0)
            error = errno;
        ::close(ends[1]);
        ends[1] = moved;
    }
    if (error == 0)
        error = spawnChild(file, ends[1], child.pid);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        return error;
    }
    child.fd = ends[0];
    return 0;
}

// Reads what the child has sent; at the end of its answer the pipe is closed. False when the
// pipe failed or the answer grew too large.
bool readSome(Child& child) {
    char buffer[65536];
    ssize_t got = 0;
    do {
        got = ::read(child.fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        child.answer.append(buffer, got);
        return child.answer.size() <= kMaxAnswer;
    }
    ::close(child.fd);
    child.fd = -1;
    return got == 0;
}

// Ends a child that is still there and waits for it.
void killChild(Child& child) {
    if (child.fd >= 0) {
        ::close(child.fd);
        child.fd = -1;
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.done = true;
}

void stopAll(std::vector<Child>& children) {
    for (Child& child : children)
        if (!child.done)
            killChild(child);
}

// What a child's end says: its exit status, or nothing when it had to be killed.
Listing verdict(std::optional<int> status, const QByteArray& answer,
                std::chrono::milliseconds timeLimit) {
    const qint64 seconds = (timeLimit.count() + 999) / 1000;
    if (!status) {
        return refusal(answer.size() > kMaxAnswer
                           ? QStringLiteral("Modul poslal pri zisťovaní svojich nástrojov "
                                            "priveľa údajov.")
                           : QStringLiteral("Modul pri zisťovaní svojich nástrojov "
                                            "neodpovedal do %1 s.")
                                 .arg(seconds));
    }
    if (WIFSIGNALED(*status)) {
        const char* name = ::sigabbrev_np(WTERMSIG(*status));
        return refusal(QStringLiteral("Modul spadol pri zisťovaní svojich nástrojov (signál %1).")
                           .arg(name ? QStringLiteral("SIG") + QString::fromLatin1(name)
                                     : QString::number(WTERMSIG(*status))));
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        return refusal(QStringLiteral("Modul ukončil proces pri zisťovaní svojich nástrojov "
                                      "(kód %1).")
                           .arg(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1));
    }
    return parseAnswer(answer);
}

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

void ListSideBySide(const QList<QByteArray>& files, std::chrono::milliseconds timeLimit,
                    const std::function<void(qsizetype, Listing)>& found, int stopFd) {
    std::vector<Child> children(size_t(files.size()));
    for (qsizetype n = 0; n < files.size(); ++n) {
        Child& child = children[size_t(n)];
        const int error = startChild(files[n], child);
        if (error != 0) {
            child.done = true;
            found(n, refusal(QStringLiteral("Modul sa nedá preskúmať: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error)))));
        }
    }
    // Every child starts now: one deadline for all of them.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    const auto report = [&](qsizetype n, std::optional<int> status) {
        Child& child = children[size_t(n)];
        child.done = true;
        found(n, verdict(status, child.answer, timeLimit));
    };
    std::vector<pollfd> polled;
    std::vector<qsizetype> owners;
    for (;;) {
        polled.clear();
        owners.clear();
        bool exiting = false;
        for (qsizetype n = 0; n < files.size(); ++n) {
            Child& child = children[size_t(n)];
            if (child.done)
                continue;
            if (child.fd >= 0) {
                polled.push_back({child.fd, POLLIN, 0});
                owners.push_back(n);
                continue;
            }
            // Its answer is complete: it ends now, unless a module keeps its process alive.
            int status = 0;
            const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
            if (done == child.pid)
                report(n, status);
            else if (done < 0 && errno != EINTR)
                report(n, std::nullopt);
            else
                exiting = true;
        }
        if (polled.empty() && !exiting)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            for (qsizetype n = 0; n < files.size(); ++n) {
                if (!children[size_t(n)].done) {
                    killChild(children[size_t(n)]);
                    report(n, std::nullopt);
                }
            }
            return;
        }
        if (stopFd >= 0)
            polled.push_back({stopFd, POLLIN, 0});
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                    std::chrono::milliseconds(1);
        if (exiting)
            wait = std::min(wait, std::chrono::milliseconds(2));
        const int ready = ::poll(polled.data(), polled.size(), int(wait.count()));
        if (ready < 0 && errno != EINTR)
            return stopAll(children);
        if (ready <= 0)
            continue;
        if (stopFd >= 0 && polled.back().revents != 0)
            return stopAll(children);
        for (size_t i = 0; i < owners.size(); ++i) {
            if (polled[i].revents == 0)
                continue;
            Child& child = children[size_t(owners[i])];
            if (!readSome(child)) {
                // Too much, or the pipe failed: the child is given up at once.
                killChild(child);
                report(owners[i], std::nullopt);
            }
        }
    }
}

Plan PlanPath(const QString& path) {
    // A relative path names no file the program may load; its rows stay.
    if (!path.startsWith(QLatin1Char('/')))
        return {path, Plan::Keep, {}, {}};
    if (!QFileInfo(path).isFile())
        return {path, Plan::Remove, {}, {}};
    // A cell cannot hold the table's separator: the path would never match its rows again.
    if (ModuleTable::cellText(path) != path)
        return {path,
                Plan::Refuse,
                QStringLiteral("Cestu k modulu nemožno zapísať do tabuľky modulov."),
                {}};
    QString why;
    const QByteArray file = ModuleLibrary::Check(path, &why);
    if (file.isEmpty())
        return {path, why.isEmpty() ? Plan::Keep : Plan::Refuse, why, {}};
    return {path, Plan::List, {}, file};
}

Plans PlanPaths(const QStringList& paths) {
    Plans planned;
    for (const QString& path : paths) {
        planned.plans.append(PlanPath(path));
        if (planned.plans.last().action == Plan::List) {
            planned.files.append(planned.plans.last().file);
            planned.planOf.append(planned.plans.size() - 1);
        }
    }
    return planned;
}

QStringList Apply(ModuleTable& table, const Plan& plan, const Listing& listing,
                  QMap<QString, QString>& refused, const std::function<bool(int row)>& staysLast) {
    switch (plan.action) {
    case Plan::Keep:
        break;
    case Plan::Remove:
        table.removeRowsOf(plan.path);
        break;
    case Plan::Refuse:
        refused.insert(plan.path, plan.why);
        break;
    case Plan::List:
        if (listing.operations)
            return table.install(plan.path, *listing.operations, staysLast);
        refused.insert(plan.path, listing.why);
        break;
    }
    return {};
}

QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths,
                               std::chrono::milliseconds timeLimit) {
    const Plans planned = PlanPaths(paths);
    QList<Listing> listings(planned.plans.size());
    ListSideBySide(planned.files, timeLimit, [&](qsizetype n, Listing listing) {
        listings[planned.planOf[n]] = std::move(listing);
    });
    QMap<QString, QString> refused;
    for (qsizetype n = 0; n < planned.plans.size(); ++n)
        Apply(table, planned.plans[n], listings[n], refused);
    return refused;
}

} // namespace moduleinstaller

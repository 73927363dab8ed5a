#include "modulehost/ModuleInstaller.h"

#include "modulehost/ModuleLibrary.h"

#include "Bstr.h"
#include "Records.h"
#include "WriteAll.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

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

// Reads the child's answer until it closes the pipe or the deadline passes.
bool readAnswer(int fd, std::chrono::steady_clock::time_point deadline, QByteArray& answer) {
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        answer.append(buffer, got);
        if (answer.size() > kMaxAnswer)
            return false;
    }
}

// Waits for the child until the deadline; kills it when it is still there then. The exit
// status, or nothing when it had to be killed.
std::optional<int> reap(pid_t child, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
        ::usleep(2000);
    }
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

Listing ListOperations(const QByteArray& file, std::chrono::milliseconds timeLimit) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return refusal(QStringLiteral("Modul sa nedá preskúmať: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // The child's end goes to its own number there, so it must not already have it here.
    int error = 0;
    if (ends[1] == kAnswerFd) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kAnswerFd + 1);
        if (moved < 0)
            error = errno;
        ::close(ends[1]);
        ends[1] = moved;
    }
    pid_t child = -1;
    if (error == 0)
        error = spawnChild(file, ends[1], child);
    if (error != 0) {
        ::close(ends[0]);
        if (ends[1] >= 0)
            ::close(ends[1]);
        return refusal(QStringLiteral("Modul sa nedá preskúmať: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    QByteArray answer;
    const bool read = readAnswer(ends[0], deadline, answer);
    ::close(ends[0]);
    const std::optional<int> status =
        reap(child, read ? deadline : std::chrono::steady_clock::now());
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

QMap<QString, QString> Install(ModuleTable& table, const QStringList& paths,
                               std::chrono::milliseconds timeLimit) {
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
        const QByteArray file = ModuleLibrary::Check(path, &why);
        if (file.isEmpty()) {
            if (!why.isEmpty())
                refused.insert(path, why);
            continue;
        }
        const Listing listing = ListOperations(file, timeLimit);
        if (!listing.operations) {
            refused.insert(path, listing.why);
            continue;
        }
        table.install(path, *listing.operations);
    }
    return refused;
}

} // namespace moduleinstaller

#include "atwinamp/TATWinAmpDriver.h"

#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <vector>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Starts program with its arguments, without a shell, in a session of its own (as a detached
// start does: the terminal's and the program's signals do not reach it). 0 or an errno value.
int spawn(const QByteArray& program, const QList<QByteArray>& arguments, pid_t& child) {
    std::vector<QByteArray> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (int error = ::posix_spawnattr_init(&attributes))
        return error;
    // Signals blocked or handled here are the player's own business.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    int error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = ::posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error)
        error = ::posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!error)
        error =
            ::posix_spawn(&child, program.constData(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    return error;
}

// A whole number of any D-Bus integer type; nothing for another type or a value beyond qint64.
std::optional<qint64> integerOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        if (value.toULongLong() > qulonglong(LLONG_MAX))
            return std::nullopt;
        return qint64(value.toULongLong());
    default:
        return std::nullopt;
    }
}

// A time in microseconds as a non-negative int of the unit given (in microseconds).
std::optional<int> timeIn(const std::optional<qint64>& micro, qint64 unit) {
    if (!micro || *micro < 0)
        return std::nullopt;
    return int(std::min<qint64>(*micro / unit, INT_MAX));
}

// The Metadata map; nothing unless the answer is a{sv}.
std::optional<QVariantMap> metadataOf(const std::optional<QVariant>& value) {
    if (!value || value->metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = value->value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}"))
        return std::nullopt;
    QVariantMap map;
    argument >> map;
    return map;
}

// A file's path as the native bytes of an absolute path.
QByteArray absolutePath(const QString& fileName) {
    QByteArray path = platform::encodePath(fileName);
    if (!path.startsWith('/'))
        path = platform::encodePath(QDir::currentPath()) + '/' + path;
    return path;
}

} // namespace

TATWinAmpDriver::TATWinAmpDriver(QObject* owner) : QObject(owner) {}

TATWinAmpDriver::~TATWinAmpDriver() {
    stopWatching();
}

QDBusMessage TATWinAmpDriver::call(const QString& service, const QString& path,
                                   const QString& interface, const QString& member,
                                   const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, member);
    message.setArguments(arguments);
    // Block without running the event loop: nothing of the program runs inside a call.
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kAnswerTimeout);
}

std::optional<uint> TATWinAmpDriver::ownerPid(const QString& busName) {
    const QDBusMessage reply =
        call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
             {busName});
    const QVariantList answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.size() != 1 ||
        answer[0].metaType() != QMetaType::fromType<uint>() || answer[0].toUInt() == 0)
        return std::nullopt;
    return answer[0].toUInt();
}

bool TATWinAmpDriver::startedRuns() {
    if (startedPid_ <= 0)
        return false;
    int status = 0;
    pid_t done = 0;
    do
        done = ::waitpid(pid_t(startedPid_), &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == 0)
        return true;
    if (done == pid_t(startedPid_))
        startedEnding_ = WIFSIGNALED(status) ? Ending{true, WTERMSIG(status)}
                                             : Ending{false, WEXITSTATUS(status)};
    startedPid_ = 0;
    stopWatching();
    return false;
}

void TATWinAmpDriver::watchStarted() {
    stopWatching();
    // Without a pidfd (an old kernel) it is reaped when next looked at. (The system call
    // itself: this glibc's header declares pidfd_open without C linkage.)
    startedFd_ = int(::syscall(SYS_pidfd_open, pid_t(startedPid_), 0));
    if (startedFd_ < 0)
        return;
    startedWatch_ = new QSocketNotifier(startedFd_, QSocketNotifier::Read, this);
    connect(startedWatch_, &QSocketNotifier::activated, this, [this] { startedRuns(); });
}

void TATWinAmpDriver::stopWatching() {
    if (startedWatch_) {
        // It may be the notifier whose signal runs now.
        startedWatch_->setEnabled(false);
        startedWatch_->deleteLater();
        startedWatch_ = nullptr;
    }
    if (startedFd_ >= 0)
        ::close(startedFd_);
    startedFd_ = -1;
}

bool TATWinAmpDriver::isOurs(uint pid) {
    if (qint64(pid) == startedPid_ && startedRuns())
        return true;
    const QString program = QFileInfo(winAmpPath_).canonicalFilePath();
    return !winAmpPath_.isEmpty() && !program.isEmpty() &&
           QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == program;
}

QString TATWinAmpDriver::playerName() {
    // The name found last, while the same process still owns it.
    if (!busName_.isEmpty() && ownerPid(busName_) == busPid_ && isOurs(busPid_))
        return busName_;
    busName_.clear();
    busPid_ = 0;
    handedOver_ = false;

    const QDBusMessage reply =
        call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments()[0].metaType() != QMetaType::fromType<QStringList>())
        return {};
    for (const QString& name : reply.arguments()[0].toStringList()) {
        if (!name.startsWith(QLatin1String(kBusNamePrefix)))
            continue;
        const auto pid = ownerPid(name);
        if (pid && isOurs(*pid)) {
            busName_ = name;
            busPid_ = *pid;
            break;
        }
    }
    return busName_;
}

bool TATWinAmpDriver::command(const QString& member, const QVariantList& arguments, bool root) {
    const QString name = playerName();
    if (name.isEmpty())
        return false;
    const QDBusMessage reply =
        call(name, kObjectPath, root ? kRootInterface : kPlayerInterface, member, arguments);
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::optional<QVariant> TATWinAmpDriver::property(const QString& name, bool root) {
    const QString service = playerName();
    if (service.isEmpty())
        return std::nullopt;
    const QDBusMessage reply =
        call(service, kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {root ? kRootInterface : kPlayerInterface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments()[0].metaType() != QMetaType::fromType<QDBusVariant>())
        return std::nullopt;
    return reply.arguments()[0].value<QDBusVariant>().variant();
}

bool TATWinAmpDriver::rootFlag(const QString& name) {
    const auto value = property(name, true);
    return value && value->metaType() == QMetaType::fromType<bool>() && value->toBool();
}

void TATWinAmpDriver::setWinAmpMode(TATWAShowMode mode) {
    if (mode == winAmpMode_)
        return;
    winAmpMode_ = mode;
    if (mode != wamNormal && mode != wamMaximize)
        return;
    if (rootFlag(QStringLiteral("CanRaise")))
        command(QStringLiteral("Raise"), {}, true);
}

void TATWinAmpDriver::Play() {
    command(QStringLiteral("Play"));
}

void TATWinAmpDriver::Pause() {
    const auto status = property(QStringLiteral("PlaybackStatus"));
    if (!status)
        return;
    command(status->toString() == QLatin1String("Paused") ? QStringLiteral("Play")
                                                          : QStringLiteral("Pause"));
}

void TATWinAmpDriver::Stop() {
    command(QStringLiteral("Stop"));
}

int TATWinAmpDriver::GetPlaylistLength() {
    // Looked up first: a player found anew has been handed nothing.
    if (playerName().isEmpty() || !handedOver_)
        return 0;
    return GetPosition() == -1 ? 0 : 1;
}

int TATWinAmpDriver::JumpToTime(int milliseconds) {
    if (milliseconds < 0)
        return -1;
    const auto metadata = metadataOf(property(QStringLiteral("Metadata")));
    if (!metadata)
        return -1;
    const QVariant track = metadata->value(QStringLiteral("mpris:trackid"));
    QDBusObjectPath trackId;
    if (track.metaType() == QMetaType::fromType<QDBusObjectPath>())
        trackId = track.value<QDBusObjectPath>();
    else if (track.metaType() == QMetaType::fromType<QString>())
        trackId = QDBusObjectPath(track.toString()); // an invalid path stays empty
    if (trackId.path().isEmpty())
        return -1;
    const bool taken = command(QStringLiteral("SetPosition"),
                               {QVariant::fromValue(trackId), qlonglong(milliseconds) * 1000});
    return taken ? 0 : -1;
}

int TATWinAmpDriver::GetPosition() {
    const auto status = property(QStringLiteral("PlaybackStatus"));
    if (!status || status->metaType() != QMetaType::fromType<QString>())
        return -1;
    const auto position = property(QStringLiteral("Position"));
    const int ms = timeIn(position ? integerOf(*position) : std::nullopt, 1000).value_or(-1);
    // A stopped player is at the start. One still said to be stopped while its position moves
    // plays: mpv's plug-in keeps "Stopped" after a file is opened in an idle player.
    return status->toString() == QLatin1String("Stopped") && ms <= 0 ? -1 : ms;
}

int TATWinAmpDriver::GetTrackLength() {
    const auto metadata = metadataOf(property(QStringLiteral("Metadata")));
    if (!metadata)
        return -1;
    return timeIn(integerOf(metadata->value(QStringLiteral("mpris:length"))), 1000000).value_or(-1);
}

void TATWinAmpDriver::ClearPlaylist() {
    handedOver_ = false;
}

void TATWinAmpDriver::AddToPlaylist(const QString& fileName) {
    // A file URI carries the name's bytes, percent-encoded, so a name that is not UTF-8 reaches
    // the player as the same file.
    const QString uri = QStringLiteral("file://") +
                        QString::fromLatin1(absolutePath(fileName).toPercentEncoding("/"));
    // A player that keeps no pause state without a file pauses nothing and opens the file
    // playing; the play that follows then changes nothing.
    command(QStringLiteral("Pause"));
    if (command(QStringLiteral("OpenUri"), {uri}))
        handedOver_ = true;
}

int TATWinAmpDriver::CloseWinAmp() {
    const bool runs = !playerName().isEmpty();
    if (runs && rootFlag(QStringLiteral("CanQuit")))
        command(QStringLiteral("Quit"), {}, true);
    // Nobody could reach or close it otherwise: it would outlive the program.
    if (startedRuns() && !(runs && qint64(busPid_) == startedPid_))
        endStarted();
    return runs ? 0 : 1;
}

void TATWinAmpDriver::endStarted() {
    ::kill(pid_t(startedPid_), SIGTERM);
}

bool TATWinAmpDriver::IsRunning() {
    return !playerName().isEmpty();
}

bool TATWinAmpDriver::HasSessionBus() const {
    return QDBusConnection::sessionBus().isConnected();
}

void TATWinAmpDriver::SetVolume(double level) {
    const QString service = playerName();
    if (service.isEmpty())
        return;
    const double volume = std::clamp(level, 0.0, 1.0);
    call(service, kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
         QStringLiteral("Set"),
         {kPlayerInterface, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(volume))});
}

void TATWinAmpDriver::waitForPlayer() {
    const QDeadlineTimer deadline(kStartWait);
    while (playerName().isEmpty() && startedRuns() && !deadline.hasExpired()) {
        platform::processMessagesWithoutInput();
        QThread::msleep(20);
    }
}

bool TATWinAmpDriver::RunWinAmp(const QString& fileName) {
    endedBeforeBus_.reset();
    // Without a bus the player could be neither driven nor closed.
    if (winAmpPath_.isEmpty() || !HasSessionBus())
        return true;
    // The program started before may be on its way up, or out after a quit.
    waitForPlayer();
    if (!playerName().isEmpty() || startedRuns())
        return false;
    // Absolute, so that a bare name is never looked up on the program path.
    const QFileInfo program(QFileInfo(winAmpPath_).absoluteFilePath());
    QList<QByteArray> arguments;
    // Absolute, so that the player never takes the name for one of its options.
    if (!fileName.isEmpty())
        arguments.append(absolutePath(fileName));
    pid_t pid = 0;
    if (!program.isFile() || !program.isExecutable() ||
        spawn(platform::encodePath(program.filePath()), arguments, pid) != 0 || pid <= 0)
        return true;
    startedPid_ = pid;
    startedEnding_.reset();
    watchStarted();
    waitForPlayer();
    if (!playerName().isEmpty()) {
        // A player found anew has been handed nothing but what it was started with.
        handedOver_ = !fileName.isEmpty() && qint64(busPid_) == startedPid_;
        return false;
    }
    if (startedRuns())
        return false;
    endedBeforeBus_ = startedEnding_;
    return true;
}

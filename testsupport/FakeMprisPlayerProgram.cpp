// A fake outside player: serves MPRIS2 on the session bus as a real player would, logs every
// method call and property change it receives, and gives scripted answers.
//
// Environment (see FakeMprisPlayer.h): MELVORA_FAKE_MPRIS_LOG, the log file; it gets
// "start <pid>" before the bus name is taken, so a test that has seen the name finds the line.
// MELVORA_FAKE_MPRIS_SCRIPT, the script file: one line per property, its name and the answers
// in turn (the last one repeats):
//     Position 1000000 1100000      (integers are sent as x)
//     PlaybackStatus Playing Paused
//     Length 245000000              (mpris:length in Metadata; "none" leaves it out)
//     CanQuit false
// An answer "text:ABC" is sent as the string ABC, "wrongtype" as a double, "noanswer" is never
// answered, "error" is an error. Without a script the player follows its commands: stopped
// until a file is opened, 245 s long, position 0. Started with arguments, it logs each one
// ("argument <text>") and plays the file it was given.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <unistd.h>

namespace {

class FakeMprisPlayer : public QDBusVirtualObject {
public:
    FakeMprisPlayer(const QString& logPath, const QString& scriptPath) : logPath_(logPath) {
        QFile script(scriptPath);
        if (script.open(QIODevice::ReadOnly))
            for (const QByteArray& line : script.readAll().split('\n')) {
                QStringList words = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
                if (words.size() >= 2)
                    script_.insert(words.takeFirst(), words);
            }
    }

    void log(const QString& line) const {
        QFile file(logPath_);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    // Started with a file, as players take one to play.
    void openArgument(const QString& argument) {
        log(QStringLiteral("argument ") + argument);
        opened_ = true;
        status_ = QStringLiteral("Playing");
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QString name = arguments.value(1).toString();
            if (member == QLatin1String("Set")) {
                const QVariant value = arguments.value(2).value<QDBusVariant>().variant();
                log(QStringLiteral("Set %1 %2").arg(name, value.toString()));
                if (name == QLatin1String("Volume"))
                    volume_ = value.toDouble();
                connection.send(message.createReply());
                return true;
            }
            if (member != QLatin1String("Get"))
                return false;
            const QString answer = scripted(name);
            if (answer == QLatin1String("noanswer"))
                return true;
            if (answer == QLatin1String("error")) {
                connection.send(message.createErrorReply(QStringLiteral("org.example.Failed"),
                                                         QStringLiteral("scripted")));
                return true;
            }
            const QVariant value = name == QLatin1String("Metadata") ? metadata()
                                   : answer.isEmpty()                ? stateOf(name)
                                                                     : typed(answer);
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        QStringList words{member};
        for (const QVariant& argument : arguments)
            words << (argument.metaType() == QMetaType::fromType<QDBusObjectPath>()
                          ? argument.value<QDBusObjectPath>().path()
                          : argument.toString());
        log(words.join(u' '));
        if (member == QLatin1String("OpenUri")) {
            opened_ = true;
            status_ = QStringLiteral("Playing");
        } else if (member == QLatin1String("Play") && opened_) {
            status_ = QStringLiteral("Playing");
        } else if (member == QLatin1String("Pause") && status_ == QLatin1String("Playing")) {
            status_ = QStringLiteral("Paused");
        } else if (member == QLatin1String("Stop")) {
            status_ = QStringLiteral("Stopped");
        } else if (member == QLatin1String("Quit")) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        connection.send(message.createReply());
        return true;
    }

private:
    // The next scripted answer of a property; empty when it has none.
    QString scripted(const QString& name) {
        auto found = script_.find(name);
        if (found == script_.end())
            return {};
        return found->size() > 1 ? found->takeFirst() : found->first();
    }

    static QVariant typed(const QString& answer) {
        if (answer.startsWith(QLatin1String("text:")))
            return answer.mid(5);
        if (answer == QLatin1String("wrongtype"))
            return 1.5;
        if (answer == QLatin1String("true") || answer == QLatin1String("false"))
            return answer == QLatin1String("true");
        bool number = false;
        const qlonglong value = answer.toLongLong(&number);
        return number ? QVariant(value) : QVariant(answer);
    }

    QVariant stateOf(const QString& name) const {
        if (name == QLatin1String("PlaybackStatus"))
            return status_;
        if (name == QLatin1String("Position"))
            return qlonglong(0);
        if (name == QLatin1String("Volume"))
            return volume_;
        if (name.startsWith(QLatin1String("Can")))
            return true;
        return QString();
    }

    QVariant metadata() {
        const QString answer = scripted(QStringLiteral("Metadata"));
        if (!answer.isEmpty())
            return typed(answer);
        QVariantMap map;
        if (!opened_)
            return map;
        map.insert(QStringLiteral("mpris:trackid"),
                   QVariant::fromValue(QDBusObjectPath("/org/example/track/1")));
        const QString length = scripted(QStringLiteral("Length"));
        if (length != QLatin1String("none"))
            map.insert(QStringLiteral("mpris:length"),
                       length.isEmpty() ? QVariant(qlonglong(245000000)) : typed(length));
        return map;
    }

    QString logPath_;
    QHash<QString, QStringList> script_;
    QString status_ = QStringLiteral("Stopped");
    bool opened_ = false;
    double volume_ = 1.0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeMprisPlayer player(qEnvironmentVariable("MELVORA_FAKE_MPRIS_LOG"),
                           qEnvironmentVariable("MELVORA_FAKE_MPRIS_SCRIPT"));
    // Written before the name is taken: whoever sees the name finds the line.
    player.log(QStringLiteral("start %1").arg(::getpid()));
    for (const QString& argument : app.arguments().mid(1))
        player.openArgument(argument);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player) ||
        !bus.registerService(
            QStringLiteral("org.mpris.MediaPlayer2.melvorafake.instance%1").arg(::getpid())))
        return 1;
    return app.exec();
}

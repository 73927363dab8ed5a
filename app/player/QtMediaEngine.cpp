#include "player/QtMediaEngine.h"

#include "PathBytes.h"

#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

QtMediaEngine::QtMediaEngine(QObject* parent) : MediaEngine(parent) {
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit endOfMedia();
            });
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                // The back end may report one failure several times, in other words.
                if (error != QMediaPlayer::NoError && !errorReported_) {
                    errorReported_ = true;
                    emit errorOccurred(text);
                }
            });
}

QtMediaEngine::~QtMediaEngine() {
    closeNameless();
}

void QtMediaEngine::closeNameless() {
    if (nameless_ >= 0)
        ::close(nameless_);
    nameless_ = -1;
}

void QtMediaEngine::open(const QString& fileName) {
    // A URL of the path itself: "#" and "?" are part of a file name, not a fragment or query.
    errorReported_ = false;
    closeNameless();
    QString local = fileName;
    const QByteArray bytes = platform::encodePath(fileName);
    if (bytes != fileName.toUtf8()) {
        // The back end opens a local file by its name read as UTF-8, which a name that is not
        // UTF-8 does not survive: it gets the file through a descriptor opened by the bytes.
        nameless_ = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
        if (nameless_ >= 0)
            local = QStringLiteral("/proc/self/fd/") + QString::number(nameless_);
    }
    player_.setSource(QUrl::fromLocalFile(local));
}

void QtMediaEngine::close() {
    player_.stop();
    player_.setSource(QUrl());
    closeNameless();
    errorReported_ = false;
}

bool QtMediaEngine::isOpen() const {
    return !player_.source().isEmpty();
}

void QtMediaEngine::play() {
    player_.play();
}

void QtMediaEngine::pause() {
    if (player_.playbackState() == QMediaPlayer::PlayingState)
        player_.pause();
    else if (player_.playbackState() == QMediaPlayer::PausedState)
        player_.play();
}

void QtMediaEngine::stop() {
    player_.stop();
    player_.setPosition(0);
}

void QtMediaEngine::seek(qint64 milliseconds) {
    player_.setPosition(milliseconds);
}

qint64 QtMediaEngine::position() const {
    return player_.position();
}

qint64 QtMediaEngine::length() const {
    return player_.duration();
}

void QtMediaEngine::setVolume(quint32 volumeWord) {
    output_.setVolume(float(volumeWord & 0xFFFF) / 65535.0f);
}

bool QtMediaEngine::playing() const {
    // A failed file can leave the player in its playing state.
    return player_.playbackState() == QMediaPlayer::PlayingState && !failed();
}

bool QtMediaEngine::failed() const {
    return player_.error() != QMediaPlayer::NoError ||
           player_.mediaStatus() == QMediaPlayer::InvalidMedia;
}

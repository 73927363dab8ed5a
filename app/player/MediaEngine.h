#pragma once

#include <QObject>
#include <QString>

// The player's internal engine, as the player window drives it: one file at a time, positions
// and lengths in milliseconds. QtMediaEngine is the real one; tests use a fake.
class MediaEngine : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Loads a file (a path, not a URL). Loading may finish later, and fail later through
    // errorOccurred.
    virtual void open(const QString& fileName) = 0;
    virtual void close() = 0;
    // A file is loaded or loading.
    virtual bool isOpen() const = 0;
    // Plays from the current position.
    virtual void play() = 0;
    // Pauses while playing, plays on while paused; does nothing while stopped.
    virtual void pause() = 0;
    // Stops and goes back to the start of the track.
    virtual void stop() = 0;
    virtual void seek(qint64 milliseconds) = 0;
    virtual qint64 position() const = 0;
    // 0 while the length is not known yet (it arrives some time after the file is opened).
    virtual qint64 length() const = 0;
    // The volume word of both channels (left in the low 16 bits); the engine plays both at
    // the low word's volume, 0 to 65535.
    virtual void setVolume(quint32 volumeWord) = 0;
    // From a play until a pause, a stop, the end or a failure.
    virtual bool playing() const = 0;
    // The file cannot be played: it cannot be opened, is no media, or playing it failed.
    virtual bool failed() const = 0;

signals:
    // The track has played to its end; the position need not equal the length then.
    void endOfMedia();
    // The open file cannot be played; once per opened file.
    void errorOccurred(const QString& text);
};

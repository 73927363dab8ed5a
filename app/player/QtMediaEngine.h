#pragma once

#include "player/MediaEngine.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// The internal engine on Qt Multimedia: a QMediaPlayer playing through a QAudioOutput.
class QtMediaEngine : public MediaEngine {
    Q_OBJECT

public:
    explicit QtMediaEngine(QObject* parent = nullptr);

    void open(const QString& fileName) override;
    void close() override;
    bool isOpen() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 milliseconds) override;
    qint64 position() const override;
    qint64 length() const override;
    void setVolume(quint32 volumeWord) override;
    bool playing() const override;
    bool failed() const override;

    // The linear volume the output plays at, 0 to 1.
    float volume() const { return output_.volume(); }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
    // The open file's failure has been reported.
    bool errorReported_ = false;
};

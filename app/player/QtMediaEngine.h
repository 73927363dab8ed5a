#pragma once

#include "player/MediaEngine.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// The internal engine on Qt Multimedia: a QMediaPlayer playing through a QAudioOutput.
class QtMediaEngine : public MediaEngine {
    Q_OBJECT

public:
    explicit QtMediaEngine(QObject* parent = nullptr);
    ~QtMediaEngine() override;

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
    // A file whose name is not UTF-8, opened by its bytes; -1 when none.
    int nameless_ = -1;

    void closeNameless();
};

/*
 * A scripted MediaEngine for the tests. Each command method appends a text line to commands, so a
 * test can compare the list with the lines it expects. advance, reachEnd and fail play the
 * engine's own side: they move the position, end the media or fail, emitting endOfMedia or
 * errorOccurred. open, play, pause and stop keep the private flags consistent, and the length and
 * volume come from public fields the test sets.
 */
#pragma once

#include "player/MediaEngine.h"

#include <string>
#include <vector>

// An internal engine whose time the test moves; it records every command it gets.
class FakeMediaEngine : public MediaEngine {
public:
    // One line per command, in call order, such as "open /x.mp3", "seek 2000" or "volume 0". The
    // getters, advance, reachEnd and fail add nothing.
    std::vector<std::string> commands;
    qint64 lengthMs = 0;
    quint32 volumeWord = 0;

    void open(const QString& fileName) override {
        commands.push_back("open " + fileName.toStdString());
        open_ = true;
        failed_ = playing_ = paused_ = false;
        position_ = 0;
    }
    void close() override {
        commands.push_back("close");
        open_ = playing_ = paused_ = false;
        position_ = 0;
    }
    bool isOpen() const override { return open_; }
    void play() override {
        commands.push_back("play");
        if (open_ && !failed_) {
            playing_ = true;
            paused_ = false;
        }
    }
    void pause() override {
        commands.push_back("pause");
        // Toggles only while playing or paused, so a pause after stop or before play is logged and
        // changes nothing.
        if (playing_ || paused_) {
            playing_ = !playing_;
            paused_ = !paused_;
        }
    }
    void stop() override {
        commands.push_back("stop");
        playing_ = paused_ = false;
        position_ = 0;
    }
    void seek(qint64 milliseconds) override {
        commands.push_back("seek " + std::to_string(milliseconds));
        position_ = milliseconds;
    }
    qint64 position() const override { return position_; }
    qint64 length() const override { return lengthMs; }
    void setVolume(quint32 word) override {
        commands.push_back("volume " + std::to_string(word));
        volumeWord = word;
    }
    bool playing() const override { return playing_; }
    bool failed() const override { return failed_; }

    // What happens inside the engine.
    void advance(qint64 ms) {
        // A paused or stopped engine keeps its position however far the test advances it.
        if (playing_)
            position_ += ms;
    }
    // The flags are set before the signal is emitted, so a receiver already sees the engine
    // stopped at the given position.
    void reachEnd(qint64 at) {
        position_ = at;
        playing_ = false;
        emit endOfMedia();
    }
    void fail() {
        failed_ = true;
        playing_ = paused_ = false;
        emit errorOccurred(QStringLiteral("cannot decode"));
    }

private:
    bool open_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool failed_ = false;
    qint64 position_ = 0;
};

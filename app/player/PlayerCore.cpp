#include "player/PlayerCore.h"

#include "player/MediaEngine.h"
#include "player/PlayerFigures.h"

#include "PathBytes.h"
#include "ProcessMessages.h"
#include "atwinamp/TATWinAmpDriver.h"

#include <QDeadlineTimer>
#include <QThread>

PlayerCore::PlayerCore(MediaEngine& internal, TATWinAmpDriver& outside, QObject* parent)
    : QObject(parent), internal_(internal), outside_(outside) {
    // The end of a track rewinds; the next poll shows the stopped state.
    connect(&internal_, &MediaEngine::endOfMedia, this, [this] { internal_.stop(); });
    connect(&internal_, &MediaEngine::errorOccurred, this, &PlayerCore::engineError);
}

bool PlayerCore::outsideRuns() const {
    return outside_.IsRunning();
}

void PlayerCore::chooseEngine(Engine chosen, bool windowShowing) {
    if (windowShowing) {
        if (chosen == Engine::Internal && engine_ == Engine::Outside) {
            outside_.setWinAmpMode(TATWinAmpDriver::wamNormal);
            platform::processMessages();
            outside_.CloseWinAmp();
        } else if (chosen == Engine::Outside && engine_ == Engine::Internal) {
            internal_.close();
            internalOpened_ = false;
        }
    }
    if (chosen != Engine::None)
        engine_ = chosen;
}

void PlayerCore::prepareEngine(const QString& program, const QString& fileName) {
    if (engine_ == Engine::Internal) {
        internalOpened_ = false;
    } else if (engine_ == Engine::Outside) {
        // A player already running from the chosen program is the one to use. It is not
        // stopped: the file opened next takes the place of what it plays, and a stop would end
        // a player that ends once it has nothing to play (mpv as it comes).
        outside_.setWinAmpPath(program);
        if (outsideRuns())
            outside_.ClearPlaylist();
        else
            startOutside(fileName);
    }
}

void PlayerCore::startOutside(const QString& fileName) {
    if (!platform::isFile(outside_.WinAmpPath()))
        return;
    // Started with the file, which it then plays: a player that ends when it has nothing to
    // play is never without one.
    if (outside_.RunWinAmp(platform::pathExists(fileName) ? fileName : QString())) {
        const auto ending = outside_.EndedBeforeBus();
        // Every play would fail alike: one box says why.
        if ((ending || !outside_.HasSessionBus()) && !startFailureReported_) {
            startFailureReported_ = true;
            if (ending)
                emit outsidePlayerEnded(outside_.WinAmpPath(), ending->signalled, ending->code);
            else
                emit sessionBusMissing();
        }
        return;
    }
    startFailureReported_ = false;
    outside_.setWinAmpMode(TATWinAmpDriver::wamMinimize);
}

void PlayerCore::start(const QString& fileName) {
    playFile_ = fileName;
    if (platform::pathExists(fileName))
        playNow();
    else
        stop();
}

void PlayerCore::setState(PlayerState state) {
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state);
}

void PlayerCore::play() {
    // The player program may have ended since it was started (killed, quit from its window).
    if (engine_ == Engine::Outside && !outsideRuns())
        startOutside(playFile_);
    playNow();
}

void PlayerCore::playNow() {
    if (MP3Play())
        setState(PlayerState::Playing);
}

void PlayerCore::pause() {
    const bool wasPaused = state_ == PlayerState::Paused;
    MP3pause();
    setState(wasPaused ? PlayerState::Playing : PlayerState::Paused);
}

void PlayerCore::stop() {
    MP3Stop();
    setState(PlayerState::Stopped);
}

bool PlayerCore::MP3Play() {
    bool played = true;
    if (engine_ == Engine::Internal) {
        if (!internalOpened_) {
            internal_.open(playFile_);
            internalOpened_ = true;
        }
        internal_.play();
    } else if (engine_ == Engine::Outside && outsideRuns()) {
        if (platform::pathExists(playFile_)) {
            if (outside_.GetPlaylistLength() == 0) {
                outside_.AddToPlaylist(playFile_);
                // Time for the player to take in the posted name before it is told to play.
                QThread::msleep(100);
            }
            platform::processMessages();
            outside_.Play();
        } else {
            // The stop shows the stopped state, which the play must not turn over.
            stop();
            played = false;
        }
    }
    applyVolume();
    ShowDisplay();
    return played;
}

void PlayerCore::MP3pause() {
    if (engine_ == Engine::Internal) {
        internal_.pause();
    } else if (engine_ == Engine::Outside && outsideRuns()) {
        outside_.Pause();
        QThread::msleep(200);
    }
}

void PlayerCore::MP3Stop() {
    if (engine_ == Engine::Internal) {
        internal_.stop();
    } else if (engine_ == Engine::Outside && outsideRuns()) {
        outside_.ClearPlaylist();
        outside_.Stop();
    }
}

int PlayerCore::lengthSeconds() {
    if (engine_ == Engine::Outside)
        return outside_.GetTrackLength();
    return int(internal_.length() / 1000);
}

void PlayerCore::ShowDisplay() {
    if (engine_ == Engine::Internal || (engine_ == Engine::Outside && outsideRuns())) {
        shownLength_ = lengthSeconds();
        emit lengthShown(*shownLength_);
    }
}

void PlayerCore::poll() {
    // Without an engine (neither is chosen in the settings) nothing plays.
    if (engine_ == Engine::None) {
        setState(PlayerState::Stopped);
        return;
    }
    const bool outside = engine_ == Engine::Outside;
    const bool runs = outside && outsideRuns();
    // A failed or empty internal engine has no position: it counts as stopped.
    const bool usable = !outside && internal_.isOpen() && !internal_.failed();
    const int64_t pos = outside ? outside_.GetPosition() : usable ? internal_.position() : 0;

    const bool atStop = outside ? pos == -1 : pos == 0 && !(usable && internal_.playing());
    const bool standing = pos == lastPosition_ && (outside ? pos >= 0 : pos > 0);
    // Back at the start (the outside player: at -1) is stopped, never a move to play on.
    if (atStop)
        setState(PlayerState::Stopped);
    else if (standing && state_ != PlayerState::Paused)
        setState(PlayerState::Paused);
    else if (pos != lastPosition_ && state_ != PlayerState::Playing)
        setState(PlayerState::Playing);

    if (!outside || runs)
        emit positionShown(int(pos / 1000));
    lastPosition_ = pos;

    // The length arrives some time after a play; the length digits follow it.
    if (outside && !runs) {
        emit progressShown(0);
        return;
    }
    const int length = lengthSeconds();
    if (shownLength_ != length) {
        shownLength_ = length;
        emit lengthShown(length);
    }
    emit progressShown(outside ? playerfigures::outsideProgress(int(pos), length)
                               : playerfigures::internalProgress(pos, internal_.length()));
}

void PlayerCore::seekToPercent(int percent) {
    if (engine_ == Engine::Outside) {
        if (const auto ms = playerfigures::outsideSeekPosition(outside_.GetTrackLength(), percent))
            outside_.JumpToTime(*ms);
    } else if (engine_ == Engine::Internal && internal_.isOpen()) {
        internal_.seek(playerfigures::internalSeekPosition(internal_.length(), percent));
        // A move while stopped starts playing.
        internal_.play();
    }
}

void PlayerCore::setVolumePosition(int position) {
    volumePosition_ = position;
    applyVolume();
}

void PlayerCore::applyVolume() {
    const uint32_t word = playerfigures::volumeWord(volumePosition_);
    internal_.setVolume(word);
    if (engine_ == Engine::Outside && outsideRuns())
        outside_.SetVolume((word & 0xFFFF) / 65535.0);
}

void PlayerCore::closeEngine() {
    if (engine_ == Engine::Outside) {
        if (outsideRuns()) {
            outside_.setWinAmpMode(TATWinAmpDriver::wamNormal);
            platform::processMessages();
        }
        // Also ends a program started here that never reached the bus.
        outside_.CloseWinAmp();
        // The next showing of the window says it again.
        startFailureReported_ = false;
    } else if (engine_ == Engine::Internal) {
        internal_.close();
        internalOpened_ = false;
    }
}

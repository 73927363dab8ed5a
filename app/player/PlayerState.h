#pragma once

// What the player shows it is doing, and the pictures of the image list that show it: one for
// each of the play, pause and stop buttons and one for the state picture.
enum class PlayerState { Stopped, Playing, Paused };

struct StatePictures {
    int play;
    int pause;
    int stop;
    int state;

    friend bool operator==(const StatePictures&, const StatePictures&) = default;
};

constexpr StatePictures picturesOf(PlayerState state) {
    switch (state) {
    case PlayerState::Playing:
        return {1, 2, 4, 1};
    case PlayerState::Paused:
        return {1, 3, 4, 3};
    case PlayerState::Stopped:
        break;
    }
    return {0, 2, 5, 5};
}

#include "player/ProgressBinding.h"

#include "player/PlayerCore.h"

#include <QAbstractSlider>

ProgressBinding::ProgressBinding(QAbstractSlider& bar, PlayerCore& core, QObject* parent)
    : QObject(parent) {
    connect(&core, &PlayerCore::progressShown, this, [&bar](int percent) {
        if (!bar.isSliderDown())
            bar.setValue(percent);
    });
    // actionTriggered comes from the user only (mouse, keys, wheel), never from setValue; the
    // slider position already holds the place the action leads to.
    connect(&bar, &QAbstractSlider::actionTriggered, this,
            [&bar, &core] { core.seekToPercent(bar.sliderPosition()); });
}

#pragma once

#include <QObject>

class QAbstractSlider;
class PlayerCore;

// Joins the progress bar to the player: the poll's percentage moves the bar without seeking
// (and leaves it alone while the user holds it); only the user's own moves of the bar seek,
// at every step of a drag, click or key.
class ProgressBinding : public QObject {
    Q_OBJECT

public:
    ProgressBinding(QAbstractSlider& bar, PlayerCore& core, QObject* parent = nullptr);
};

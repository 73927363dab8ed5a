#pragma once

#include <QLabel>

namespace pellory {

// A one-line label of plain text that never widens its window: a text too long for the room
// the layout gives shows its beginning and end with "…" in the middle (file names differ at
// both ends), and the whole text in its tool tip. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
    // For the tests, which cannot cast to the module's own class.
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit ElidedLabel(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is drawn at the label's present width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pellory

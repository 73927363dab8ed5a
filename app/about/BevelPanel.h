#pragma once

#include <QColor>
#include <QWidget>

// A flat panel in one colour with a raised outer and a lowered inner bevel, one pixel each:
// the classic framed panel that a dialog's contents sit on.
class BevelPanel : public QWidget {
    Q_OBJECT

public:
    explicit BevelPanel(const QColor& colour, QWidget* parent = nullptr);

    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

#pragma once

#include <QLabel>

namespace pellory {

// A label with a hand cursor that a click acts on (the pattern codes and presets).
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    ClickLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace pellory

#pragma once

#include <QLabel>

// A label that acts as a link: bold and underlined, with the hand cursor, and a click signal.
// Its text is plain text.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

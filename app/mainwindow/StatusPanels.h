#pragma once

#include <QIcon>
#include <QStatusBar>
#include <QStringList>

#include <array>

// The main window's status bar of six panels (200, 20, 120, 170, 170 and 50 pixels, the last
// taking what room is left): panel 0 the hint of what is under the mouse, panel 1 the ready or
// busy picture, panels 2 to 5 texts.
class StatusPanels : public QStatusBar {
    Q_OBJECT

public:
    static constexpr std::array<int, 6> kWidths = {200, 20, 120, 170, 170, 50};

    explicit StatusPanels(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // A panel is at least as wide as this text needs (a count's caption with its most digits),
    // in the bar's font.
    void reserveRoom(int panel, const QString& widestText);
    // The panel's text as it is drawn: cut with "…" where it does not fit.
    QString shownText(int panel) const;

    // The picture of panel 1 follows the state on every repaint.
    bool ready() const { return ready_; }
    void setReady(bool ready);
    void setPictures(const QIcon& readyPicture, const QIcon& busyPicture);

    // The panel's rectangle in the bar. The widths grow with the font, and to the room each
    // panel reserved.
    QRect panelRect(int panel) const;
    int panelWidth(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateScale();
    QRect textRect(int panel) const;

    std::array<QString, 6> texts_;
    std::array<QString, 6> widest_;

    bool ready_ = true;
    double scale_ = 1.0;
    QIcon readyPicture_;
    QIcon busyPicture_;
};

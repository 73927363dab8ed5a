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

    // The picture of panel 1 follows the state on every repaint.
    bool ready() const { return ready_; }
    void setReady(bool ready);
    void setPictures(const QIcon& readyPicture, const QIcon& busyPicture);

    // The panel's rectangle in the bar. The widths grow with the font, so that the counts fit
    // as they do in the 8-point font they were chosen for.
    QRect panelRect(int panel) const;
    int panelWidth(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::array<QString, 6> texts_;
    void updateScale();

    bool ready_ = true;
    double scale_ = 1.0;
    QIcon readyPicture_;
    QIcon busyPicture_;
};

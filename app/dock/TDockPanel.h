#pragma once

#include <QDockWidget>

class QMainWindow;

// A panel window that docks at one of the main window's four sides or floats. Its place is a
// dock number, as the panels keep it in their settings: 0 floating, 1 left, 2 right, 3 bottom,
// 4 top. The folder panel and the tag panel are both such panels.
//
// The main window's dock areas are the dock sites; Qt lays each out with its splitter only
// while a panel sits in it, so an empty site takes no room.
class TDockPanel : public QDockWidget {
    Q_OBJECT

public:
    TDockPanel(const QString& caption, QMainWindow* mainWindow);

    // Qt::NoDockWidgetArea for 0 and every number outside 1 to 4.
    static Qt::DockWidgetArea AreaOfDock(int dockNo);
    // 0 for no area.
    static int DockOfArea(Qt::DockWidgetArea area);

    // The place the panel is in now (or would return to when shown again): 0 when it floats.
    int DockNumber() const;
    // Docks the panel at the site of dockNo, or floats it for any other number.
    void DockInto(int dockNo);
    // Gives a docked panel its width (left, right) or height (top, bottom) across its site.
    void ResizeDocked(int width, int height);
    // Brings a floating panel back into a room (a screen's size or free area): 150 wide when
    // wider than the room less 20, 300 high when higher than the room less 50.
    void FitFloatingInto(const QSize& room);

protected:
    // A floating panel shown more than 500 wide or high comes back to 150 wide or 300 high.
    void showEvent(QShowEvent* event) override;

    QMainWindow* mainWindow_;
};

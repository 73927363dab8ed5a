#include "dock/TDockPanel.h"

#include <QMainWindow>

TDockPanel::TDockPanel(const QString& caption, QMainWindow* mainWindow)
    : QDockWidget(caption, mainWindow), mainWindow_(mainWindow) {
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setMinimumSize(30, 30);
}

Qt::DockWidgetArea TDockPanel::AreaOfDock(int dockNo) {
    switch (dockNo) {
    case 1:
        return Qt::LeftDockWidgetArea;
    case 2:
        return Qt::RightDockWidgetArea;
    case 3:
        return Qt::BottomDockWidgetArea;
    case 4:
        return Qt::TopDockWidgetArea;
    default:
        return Qt::NoDockWidgetArea;
    }
}

int TDockPanel::DockOfArea(Qt::DockWidgetArea area) {
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return 1;
    case Qt::RightDockWidgetArea:
        return 2;
    case Qt::BottomDockWidgetArea:
        return 3;
    case Qt::TopDockWidgetArea:
        return 4;
    default:
        return 0;
    }
}

int TDockPanel::DockNumber() const {
    if (isFloating() || !mainWindow_)
        return 0;
    return DockOfArea(mainWindow_->dockWidgetArea(const_cast<TDockPanel*>(this)));
}

void TDockPanel::DockInto(int dockNo) {
    const Qt::DockWidgetArea area = AreaOfDock(dockNo);
    if (!mainWindow_)
        return;
    if (area == Qt::NoDockWidgetArea) {
        // A panel the main window has not laid out yet is given a site first, so that it
        // can return to one when the user docks it.
        if (mainWindow_->dockWidgetArea(this) == Qt::NoDockWidgetArea)
            mainWindow_->addDockWidget(Qt::LeftDockWidgetArea, this);
        setFloating(true);
        return;
    }
    setFloating(false);
    mainWindow_->addDockWidget(area, this);
}

void TDockPanel::ResizeDocked(int width, int height) {
    const int dock = DockNumber();
    if (dock == 1 || dock == 2)
        mainWindow_->resizeDocks({this}, {width}, Qt::Horizontal);
    else if (dock == 3 || dock == 4)
        mainWindow_->resizeDocks({this}, {height}, Qt::Vertical);
}

void TDockPanel::FitFloatingInto(const QSize& room) {
    if (width() > room.width() - 20)
        resize(150, height());
    if (height() > room.height() - 50)
        resize(width(), 300);
}

void TDockPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (isFloating()) {
        if (width() > 500)
            resize(150, height());
        if (height() > 500)
            resize(width(), 300);
    }
}

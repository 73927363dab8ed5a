#include "dock/TDockPanel.h"

#include "CaughtException.h"
#include "iniout/TIniOut.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

const QString kDockKey = QStringLiteral("Dock");
// The key under which both panels' settings stores keep their width.
const QString kWidthKey = QStringLiteral("Width");

} // namespace

TDockPanel::TDockPanel(const QString& caption, QMainWindow* mainWindow, const QString& section,
                       int defaultDock)
    : QDockWidget(caption, mainWindow), mainWindow_(mainWindow), section_(section),
      defaultDock_(defaultDock) {
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setMinimumSize(30, 30);
    init = new TIniOut(this);
    init->setObjectName(QStringLiteral("init"));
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

void TDockPanel::RestorePlace() {
    redockWhenShown_ = true;
    savedHeight_ = height();
    savedWidth_ = width();
    const int stored = init->ReadInteger(section_, kDockKey, defaultDock_);
    returnDock_ = AreaOfDock(stored) != Qt::NoDockWidgetArea ? stored : 0;
    DockInto(returnDock_);
    // Shown by the main window's switch when the main window is first shown.
    hide();
}

int TDockPanel::CaptionWidth() const {
    QStyleOptionDockWidget option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width(), fontMetrics().height());
    const QRect text = style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, this);
    // The buttons and margins keep their room whatever the width; the text has the rest.
    return width() - text.width() + fontMetrics().horizontalAdvance(option.title);
}

void TDockPanel::Execute() {
    show();
    // Measured once shown, in the font it shows in.
    const int width = std::max(savedWidth_, LeastWidth());
    grownWidth_ = width > savedWidth_ ? width : 0;
    try {
        if (redockWhenShown_) {
            DockInto(returnDock_);
            show();
            redockWhenShown_ = false;
        }
        ResizeDocked(width, savedHeight_);
    } catch (...) {
        // The panel stays where and how it is.
        warnCaught(Q_FUNC_INFO);
    }
    if (isFloating()) {
        resize(width, savedHeight_);
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen)
            FitFloatingInto(screen->availableGeometry().size());
    }
    raise();
}

void TDockPanel::ClosePanel() {
    if (!closing_ && isVisible())
        close();
}

void TDockPanel::closeEvent(QCloseEvent* event) {
    closing_ = true;
    if (width() != grownWidth_)
        savedWidth_ = width();
    savedHeight_ = height();
    returnDock_ = DockNumber();
    redockWhenShown_ = true;
    emit panelClosed();
    closing_ = false;
    QDockWidget::closeEvent(event);
}

void TDockPanel::Savedata() {
    // An open panel keeps the place it is in now; a closed one the place it was closed in.
    if (!redockWhenShown_ && isVisible())
        returnDock_ = DockNumber();
    redockWhenShown_ = true;
    const int stored = AreaOfDock(returnDock_) != Qt::NoDockWidgetArea ? returnDock_ : 0;
    init->WriteInteger(section_, kDockKey, stored);
    init->Save();
    if (grownWidth_ > 0 && width() == grownWidth_)
        init->WriteInteger(section_, kWidthKey, savedWidth_);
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

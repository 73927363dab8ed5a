#pragma once

#include <QDockWidget>

class QMainWindow;
class TIniOut;

// A panel window that docks at one of the main window's four sides or floats, with its whole
// life cycle: the place and size it keeps while closed, showing it there again, closing it, and
// keeping its place in its section of "Melvora.ini". The folder panel and the tag panel are
// both such panels.
//
// Its place is a dock number, as the panels keep it in their settings: 0 floating, 1 left,
// 2 right, 3 bottom, 4 top. The main window's dock areas are the dock sites; Qt lays each out
// with its splitter only while a panel sits in it, so an empty site takes no room.
class TDockPanel : public QDockWidget {
    Q_OBJECT

public:
    // section: the panel's section of "Melvora.ini", where it keeps "Dock" (defaultDock when the
    // key is missing) beside the items of its settings store.
    TDockPanel(const QString& caption, QMainWindow* mainWindow, const QString& section,
               int defaultDock);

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
    // Brings a floating panel back into a room (a screen's free area): 150 wide when wider than
    // the room less 20, 300 high when higher than the room less 50.
    void FitFloatingInto(const QSize& room);

    // Shows the panel and docks it where it was, at the size it had; a floating panel is
    // brought back onto the screen. The main window runs it when the panel's switch is ticked.
    void Execute();
    // Closes the panel as its close box does (the main window's switch was cleared); nothing
    // while it is closing already.
    void ClosePanel();
    // Writes the panel's settings (its place as "Dock", then its settings store's items); the
    // main window runs it when it closes. A width the panel grew to for its content, and the
    // user left so, is stored as the width it had before.
    virtual void Savedata();

signals:
    // The panel was closed, by its close box or by the program: the main window clears its
    // switch.
    void panelClosed();

protected:
    // The least width at which the panel shows its content whole in the present font; a narrower
    // stored width grows to it when the panel is shown. None unless a panel says so.
    virtual int LeastWidth() const { return 0; }
    // The width at which the caption of the panel's title bar shows whole beside its buttons.
    int CaptionWidth() const;
    // Reads the stored dock place and puts the panel there, hidden, remembering its size; the
    // panel's FormCreate runs it once its settings store has loaded.
    void RestorePlace();
    // A floating panel shown more than 500 wide or high comes back to 150 wide or 300 high.
    void showEvent(QShowEvent* event) override;
    // The close query: the size and place are remembered for the next Execute.
    void closeEvent(QCloseEvent* event) override;

    // The panel's settings store; its items are the panel's own.
    TIniOut* init = nullptr;
    QMainWindow* mainWindow_;

private:
    QString section_;
    int defaultDock_;
    bool closing_ = false;
    // The dock number the panel sat in when it was created or last closed.
    int returnDock_ = 0;
    // Closed (or never shown): docked into returnDock_ when next shown.
    bool redockWhenShown_ = true;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
    // The width the panel was last shown at when it grew beyond savedWidth_ to its LeastWidth;
    // 0 when it did not.
    int grownWidth_ = 0;
};

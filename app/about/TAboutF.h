#pragma once

#include <QDialog>

#include <functional>

class QUrl;

// The about box: a borderless box centred on the screen with the program's name, version and
// rights, and four links (the web page and three mail addresses) that open in the desktop's
// browser or mail program. Esc, Enter and its OK button close it. It is created for each
// showing and freed after it (ShowAboutBox).
class TAboutF : public QDialog {
    Q_OBJECT

public:
    // Opens a link target; the desktop's handler unless a test puts its own in.
    using UrlOpener = std::function<void(const QUrl&)>;
    // An empty opener puts the desktop's handler back.
    static void setUrlOpener(UrlOpener opener);

    explicit TAboutF(QWidget* parent = nullptr);
    ~TAboutF() override;

protected:
    // Esc and Enter close the box.
    void keyPressEvent(QKeyEvent* event) override;
};

// The box while it is shown; null otherwise.
extern TAboutF* AboutF;

// Creates the about box without an owner, shows it modally and frees it once it is closed.
void ShowAboutBox();

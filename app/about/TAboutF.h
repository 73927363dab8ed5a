#pragma once

#include <QDialog>

// The about box: a borderless box centred on the screen with the program's name, version and
// rights, and four links (the web page and three mail addresses) that open in the desktop's
// browser or mail program. Esc, Enter and its OK button close it. It is created for each
// showing and freed after it (ShowAboutBox).
class TAboutF : public QDialog {
    Q_OBJECT

public:
    explicit TAboutF(QWidget* parent = nullptr);

protected:
    // Esc and Enter close the box.
    void keyPressEvent(QKeyEvent* event) override;
};

// Creates the about box without an owner, shows it modally and frees it once it is closed.
void ShowAboutBox();

/*
 * Turns Windows-style flag words into a Qt message box, and the button pressed back into a Windows
 * answer code, unless a handler set through setMessageBoxHandler takes the call instead. The low
 * nibble of the flags picks the buttons and the escape answer, the next nibble the icon, and bits
 * 0x100 and 0x200 the default button; showRealBox puts these together and answerOf maps the result
 * back.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler current;
    return current;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

// Each set escapes with Cancel when it has one, else with its last button (Ignore, No) or OK, and
// an unknown button nibble falls back to OK alone; for example MB_YESNO (0x4) gives Yes and No,
// escaping with No.
ButtonSet buttonsFor(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case MB_ABORTRETRYIGNORE:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case MB_YESNO:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case MB_RETRYCANCEL:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

// The icons are whole nibble values, not bits: 0x30 is Warning, not Error and Question together,
// so the nibble is compared as one value.
QMessageBox::Icon iconFor(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int showRealBox(const QString& text, const QString& caption, unsigned flags, QWidget* parent) {
    const ButtonSet set = buttonsFor(flags);
    QMessageBox box(iconFor(flags), caption, QString(text).replace(QChar(u'\r'), QChar(u'\n')),
                    set.buttons, parent ? parent : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // MB_DEFBUTTON3 wins over MB_DEFBUTTON2. For flags 0x124 the index is 1, and with the order
    // Yes, No below, No becomes the default; an index past the buttons present leaves Qt's own
    // default.
    const int defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    // Buttons are listed in the order Qt lays them out; pick the default by role order.
    QList<QMessageBox::StandardButton> order;
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort,
                   QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Cancel})
        if (set.buttons.testFlag(b))
            order.append(b);
    if (defaultIndex < order.size())
        box.setDefaultButton(order[defaultIndex]);
    box.setEscapeButton(set.escape);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    // Closing the box clicks no standard button, so the set's escape button is answered instead.
    return answerOf(clicked == QMessageBox::NoButton ? set.escape : clicked);
}

} // namespace

int messageBox(const QString& text, const QString& caption, unsigned flags, QWidget* parent) {
    if (handler())
        return handler()(text, caption, flags);
    return showRealBox(text, caption, flags, parent);
}

void setMessageBoxHandler(MessageBoxHandler h) {
    handler() = std::move(h);
}

void messageBeep() {
    QApplication::beep();
}

} // namespace platform

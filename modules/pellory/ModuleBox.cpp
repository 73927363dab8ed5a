/*
 * Sends the module's boxes to the program's box function when the program exports one, and turns
 * the exception being handled into an error box.
 */
#include "ModuleBox.h"

#include "HostMessageBox.h"

#include <stdexcept>

// The program may or may not export its box function; the module loads either way.
#pragma weak MelvoraMessageBox

namespace pellory {

void routeBoxesToProgram() {
    // A weak symbol the program does not export has a null address; the default handler then
    // stays.
    if (!MelvoraMessageBox)
        return;
    platform::setMessageBoxHandler([](const QString& text, const QString& caption, unsigned flags) {
        return int(MelvoraMessageBox(reinterpret_cast<const char16_t*>(text.utf16()),
                                     reinterpret_cast<const char16_t*>(caption.utf16()), flags));
    });
}

void showCurrentFailure() {
    QString message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Neznáma chyba");
    }
    // A last character above '.' gets a full stop, so "Disk full" becomes "Disk full."; a closing
    // '.', '!' or space is kept.
    if (!message.isEmpty() && message.back() > u'.')
        message += u'.';
    platform::messageBox(message, QString::fromUtf16(kBoxCaption),
                         platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace pellory

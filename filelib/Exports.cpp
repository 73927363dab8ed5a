/*
 * Binds the library's two exports to brackwel::TF1: SetFiles runs a copy, move or delete job only
 * for those three modes and only under a QApplication, and shows any exception instead of letting
 * it escape; FileProces reports whether a job window exists.
 */
#include "Brackwel.h"

#include "TF1.h"

#include "CaughtException.h"
#include "MessageBox.h"

#include <QApplication>

#include <exception>

void MELVORA_STDCALL SetFiles(BSTR Sources, BSTR Destinations, TFileOpKind Mode) {
    if (Mode != foCopy && Mode != foMove && Mode != foDelete)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Nothing may unwind into the caller, another deliverable's C code.
    try {
        brackwel::TF1::Run(bstr::toU16(Sources), bstr::toU16(Destinations), Mode);
    } catch (const std::exception& error) {
        platform::messageBox(QString::fromLocal8Bit(error.what()), QStringLiteral("Melvora"),
                             platform::MB_OK | platform::MB_ICONERROR);
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

uint8_t MELVORA_STDCALL FileProces() {
    return brackwel::TF1::JobWindowCount > 0 ? 1 : 0;
}

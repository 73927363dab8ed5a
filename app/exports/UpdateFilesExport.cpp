#include "exports/UpdateFilesExport.h"

#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "Application.h"

void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames) {
    if (!F1)
        return;
    // Copies of the texts for the duration of the call.
    const QString files = QString::fromStdU16String(bstr::toU16(Files));
    const QString newNames = QString::fromStdU16String(bstr::toU16(NewNames));
    try {
        F1->UpdateFiles(files, newNames);
    } catch (...) {
        // Nothing may unwind into the caller, which is C code of another deliverable.
        Application::reportCurrentException();
    }
}

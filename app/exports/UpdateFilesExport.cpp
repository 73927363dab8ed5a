#include "exports/UpdateFilesExport.h"

#include "list/ChangeNotice.h"
#include "program/Program.h"

#include "Application.h"

namespace {

// The program while an ExportedProgram holds it (see the header).
Program* exported = nullptr;

} // namespace

ExportedProgram::ExportedProgram(Program& program) {
    exported = &program;
}

ExportedProgram::~ExportedProgram() {
    exported = nullptr;
}

void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames) {
    if (!exported)
        return;
    // Copies of the texts for the duration of the call.
    const QString files = QString::fromStdU16String(bstr::toU16(Files));
    const QString newNames = QString::fromStdU16String(bstr::toU16(NewNames));
    try {
        // The main window follows the notice: the busy picture, the sort after an edit.
        exported->list().applyNotice(ChangeNotice::Parse(files, newNames));
    } catch (...) {
        // Nothing may unwind into the caller, which is C code of another deliverable.
        Application::reportCurrentException();
    }
}

#pragma once

#include "Bstr.h"
#include "Stdcall.h"

class Program;

// The notice of changed files that the modules and the file library send: two parallel lists
// of paths, each path followed by a line break. The program brings its list up to date and
// returns. Only from the user-interface thread while the program exists; the caller keeps and
// frees its two texts.
MELVORA_EXPORT void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames);

// The program the exported call-backs serve. C code of another deliverable calls them by name
// and hands them no object, so this is the one handle of the process that reaches the program:
// set by the program entry (and by a test that plays it) for as long as the program exists;
// without one, UpdateFiles does nothing.
class ExportedProgram {
public:
    explicit ExportedProgram(Program& program);
    ~ExportedProgram();
    ExportedProgram(const ExportedProgram&) = delete;
    ExportedProgram& operator=(const ExportedProgram&) = delete;
};

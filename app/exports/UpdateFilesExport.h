#pragma once

#include "Bstr.h"
#include "Stdcall.h"

// The notice of changed files that the modules and the file library send: two parallel lists
// of paths, each path followed by a line break. The program's main window brings its list up
// to date and returns. Only from the user-interface thread while the main window exists; the
// caller keeps and frees its two texts.
MELVORA_EXPORT void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames);

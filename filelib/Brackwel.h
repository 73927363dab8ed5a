#pragma once

// The exports of the file library libbrackwel.so, which the program binds by name.

#include "Bstr.h"
#include "Records.h"
#include "Stdcall.h"

// Runs one job in a progress window of its own and returns when it has ended: Mode foCopy or
// foMove takes each path of Sources to the path on the same line of Destinations, foDelete
// deletes each path of Sources (Destinations unused). Both lists are UTF-16 texts, each path
// followed by CR LF; the caller keeps and frees them. Moved and deleted files are reported
// through the program's UpdateFiles before it returns. Another Mode does nothing. Only from the
// user-interface thread of a process that has a QApplication.
MELVORA_EXPORT void MELVORA_STDCALL SetFiles(BSTR Sources, BSTR Destinations, TFileOpKind Mode);

// Nonzero while a job window exists.
MELVORA_EXPORT uint8_t MELVORA_STDCALL FileProces();

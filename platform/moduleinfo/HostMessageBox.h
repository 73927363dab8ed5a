#pragma once

// An optional call-back of the program, besides the nine of HostExports.h: shows a message box
// through the program's one message box function (platform/MessageBox.h) and returns the
// button pressed (IDOK, IDYES, ...). Text and caption are NUL-terminated UTF-16 texts owned by
// the caller; flags are the MB_ values of MessageBox.h.
//
// A module binds it weakly: when the program exports it, every box of the module goes through
// the program's function, so the program's own rules for boxes, and the scripted answerer of
// its tests, reach the module's boxes too; when the program does not, the module shows its own
// box. Either way the module loads.

#include "Stdcall.h"

#include <cstdint>

MELVORA_EXPORT int32_t MELVORA_STDCALL MelvoraMessageBox(const char16_t* text,
                                                         const char16_t* caption, uint32_t flags);

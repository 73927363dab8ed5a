#pragma once

// The call-back functions the program exports by name for the libraries it loads: the modules
// and the file library bind them when they are loaded, so they work only inside the program's
// process. The tag functions forward to the program's own tag library; UpdateFiles brings the
// program's file list up to date with two parallel lists of changed paths.

#include "Bstr.h"
#include "Records.h"
#include "Stdcall.h"

MELVORA_EXPORT TTagStatus MELVORA_STDCALL GetIdTAG1(const char* fileName, TTag1Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL SetIdTAG1(const char* fileName, TTag1Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL DelIdTAG1(const char* fileName);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL GetIdTAG2(const char* fileName, TTag2Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL SetIdTAG2(const char* fileName, TTag2Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL DelIdTAG2(const char* fileName);
MELVORA_EXPORT void MELVORA_STDCALL GetGenreId(BSTR* name, uint8_t number);
MELVORA_EXPORT uint8_t MELVORA_STDCALL FindGenreId(BSTR name);
MELVORA_EXPORT void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames);

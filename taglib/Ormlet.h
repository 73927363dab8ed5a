#pragma once

// The tag library's exported interface. Every export takes a file name as a NUL-terminated
// native path and the address of the caller's pointer to a record the caller allocated.

#include "Bstr.h"
#include "Records.h"
#include "Stdcall.h"

MELVORA_EXPORT TTagStatus MELVORA_STDCALL GetTAG1(const char* fileName, TTag1Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL SetTAG1(const char* fileName, TTag1Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL DelTAG1(const char* fileName);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL GetTAG2(const char* fileName, TTag2Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL SetTAG2(const char* fileName, TTag2Rec** tag);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL DelTAG2(const char* fileName);
MELVORA_EXPORT TTagStatus MELVORA_STDCALL GetExtInf(const char* fileName, TExtInfRec** info);
MELVORA_EXPORT void MELVORA_STDCALL GetGenre(BSTR* name, uint8_t number);
MELVORA_EXPORT uint8_t MELVORA_STDCALL FindGenre(const char16_t* name);
MELVORA_EXPORT void MELVORA_STDCALL SetCallback(TTagCallback callback);
// Gives a static NUL-terminated version text; the caller neither frees nor changes it.
MELVORA_EXPORT void MELVORA_STDCALL OrmletVer(const char** version);

// The tag and genre call-backs of the modules: each hands its arguments to the tag library
// function of the same name without "Id" and returns its result as it is, so that every tag
// operation of the process goes through the program's one tag library (and its progress
// call-back).
#include "HostExports.h"
#include "Ormlet.h"

TTagStatus MELVORA_STDCALL GetIdTAG1(const char* fileName, TTag1Rec** tag) {
    return GetTAG1(fileName, tag);
}

TTagStatus MELVORA_STDCALL SetIdTAG1(const char* fileName, TTag1Rec** tag) {
    return SetTAG1(fileName, tag);
}

TTagStatus MELVORA_STDCALL DelIdTAG1(const char* fileName) {
    return DelTAG1(fileName);
}

TTagStatus MELVORA_STDCALL GetIdTAG2(const char* fileName, TTag2Rec** tag) {
    return GetTAG2(fileName, tag);
}

TTagStatus MELVORA_STDCALL SetIdTAG2(const char* fileName, TTag2Rec** tag) {
    return SetTAG2(fileName, tag);
}

TTagStatus MELVORA_STDCALL DelIdTAG2(const char* fileName) {
    return DelTAG2(fileName);
}

void MELVORA_STDCALL GetGenreId(BSTR* name, uint8_t number) {
    GetGenre(name, number);
}

uint8_t MELVORA_STDCALL FindGenreId(BSTR name) {
    // The tag library gets a copy of its own; the caller's string is not touched.
    const bstr::Owned copy(bstr::toU16(name));
    return FindGenre(copy.get());
}

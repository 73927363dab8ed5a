// The library's exports: each checks the caller's pointers, calls its unit and lets nothing
// escape across the interface.
#include "Ormlet.h"

#include "Cp1250.h"
#include "Genres.h"
#include "LibraryState.h"
#include "MpegInfo.h"
#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

namespace {

// Static storage, so the pointer OrmletVer hands out stays valid for the program's life.
constexpr char kVersionText[] = "Ormlet 1.0 - ID3v1 and ID3v2.3 tag library. "
                                "Copyright (c) 2026 the Melvora developers. All rights reserved.";

// A null file name, record pointer or record gives tsOpenFailed before the operation runs; an
// exception becomes onFailure, which the callers pass as tsOpenFailed for reads and tsWriteFailed
// for writes.
template <typename Record, typename Operation>
TTagStatus guarded(const char* fileName, Record** record, TTagStatus onFailure,
                   Operation operation) {
    if (!fileName || !record || !*record)
        return tsOpenFailed;
    try {
        return operation(fileName, **record);
    } catch (...) {
        return onFailure;
    }
}

// For deletions only the name is checked, and an exception becomes tsWriteFailed.
template <typename Operation> TTagStatus guarded(const char* fileName, Operation operation) {
    if (!fileName)
        return tsOpenFailed;
    try {
        return operation(fileName);
    } catch (...) {
        return tsWriteFailed;
    }
}

} // namespace

TTagStatus GetTAG1(const char* fileName, TTag1Rec** tag) {
    return guarded(fileName, tag, tsOpenFailed, ormlet::getTag1);
}

TTagStatus SetTAG1(const char* fileName, TTag1Rec** tag) {
    return guarded(fileName, tag, tsWriteFailed, ormlet::setTag1);
}

TTagStatus DelTAG1(const char* fileName) {
    return guarded(fileName, ormlet::delTag1);
}

TTagStatus GetTAG2(const char* fileName, TTag2Rec** tag) {
    return guarded(fileName, tag, tsOpenFailed, ormlet::getTag2);
}

TTagStatus SetTAG2(const char* fileName, TTag2Rec** tag) {
    return guarded(fileName, tag, tsWriteFailed, ormlet::setTag2);
}

TTagStatus DelTAG2(const char* fileName) {
    return guarded(fileName, ormlet::delTag2);
}

TTagStatus GetExtInf(const char* fileName, TExtInfRec** info) {
    return guarded(fileName, info, tsOpenFailed, ormlet::getExtInf);
}

void GetGenre(BSTR* name, uint8_t number) {
    if (!name)
        return;
    try {
        // A number outside the table yields the default genre's name; the CP1250 text is decoded
        // before it goes into the BSTR, and exceptions are swallowed, as there is no status to
        // return.
        bstr::assign(name, cp1250::decode(ormlet::genreName(number)));
    } catch (...) {
    }
}

uint8_t FindGenre(const char16_t* name) {
    try {
        // The UTF-16 name is encoded to CP1250 to compare with the table; a failure gives the
        // default genre, as a name not found does.
        return ormlet::findGenre(cp1250::encode(bstr::toU16(name)));
    } catch (...) {
        return ormlet::kDefaultGenre;
    }
}

void SetCallback(TTagCallback callback) {
    ormlet::setCallback(callback);
}

void OrmletVer(const char** version) {
    // A null out pointer is ignored.
    if (version)
        *version = kVersionText;
}

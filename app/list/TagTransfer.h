#pragma once

#include "list/TagerFields.h"

#include "Records.h"

#include <QString>

// The tag copy, move and delete on one file, without windows. Every call starts from zeroed
// work records, so nothing of the previous file can reach this one.

// The tag library's calls a transfer makes: the library's own, or a test's that fail.
struct TagLibraryCalls {
    TTagStatus (*getTag1)(const char*, TTag1Rec**);
    TTagStatus (*setTag1)(const char*, TTag1Rec**);
    TTagStatus (*delTag1)(const char*);
    TTagStatus (*getTag2)(const char*, TTag2Rec**);
    TTagStatus (*setTag2)(const char*, TTag2Rec**);
    TTagStatus (*delTag2)(const char*);

    // The tag library's own.
    static TagLibraryCalls library();
};

enum class TransferResult {
    Done,       // written (and, for a move, the source tag removed)
    Skipped,    // no file, or no source tag: left alone without a word
    WriteFailed // the target tag could not be written, or must not be: report it
};

// What came of one file: the result and, when the write failed, the status the tag library gave
// for it (WriteFailureReason finds the cause from it).
struct Transfer {
    TransferResult result = TransferResult::Done;
    TTagStatus status = tsOk;
};

// The records one job works in, zeroed before each file.
struct TagWorkRecords {
    TTag1Rec tag1{};
    TTag2Rec tag2{};
    void zero();
};

// ID3v1 into ID3v2; with move, the ID3v1 tag goes only after a good write. A file whose ID3v2
// tag reads as damaged is not written: the write would lose what could not be read.
Transfer Copy1To2(const QString& path, const TagerItems& items, bool move, TagWorkRecords& work,
                  const TagLibraryCalls& calls);
// ID3v2 into ID3v1 (appended when the file has none); with move, the ID3v2 tag goes only after
// a good write.
Transfer Copy2To1(const QString& path, const TagerItems& items, bool move, TagWorkRecords& work,
                  const TagLibraryCalls& calls);
// Deletes the ID3v1 (version 1) or the ID3v2 (version 2) tag; a missing file or tag is no error.
void DelTag(const QString& path, int version, const TagLibraryCalls& calls);

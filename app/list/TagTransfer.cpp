#include "list/TagTransfer.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <cstring>

namespace {

bool isFile(const QString& path) {
    return platform::pathExists(path) && !platform::isDir(path);
}

} // namespace

TagLibraryCalls TagLibraryCalls::library() {
    return {GetTAG1, SetTAG1, DelTAG1, GetTAG2, SetTAG2, DelTAG2};
}

void TagWorkRecords::zero() {
    std::memset(&tag1, 0, sizeof tag1);
    std::memset(&tag2, 0, sizeof tag2);
}

namespace {

// The steps every transfer shares: fresh records, a real file, then the direction's reads, copy
// and write; the source tag goes only after a good write of a move (removeSource null: a copy).
template <typename ReadCopyWrite>
Transfer transfer(const QString& path, TagWorkRecords& work, ReadCopyWrite readCopyWrite,
                  TTagStatus (*removeSource)(const char*)) {
    work.zero();
    if (!isFile(path))
        return {TransferResult::Skipped};
    const QByteArray name = platform::encodePath(path);
    TTag1Rec* tag1 = &work.tag1;
    TTag2Rec* tag2 = &work.tag2;
    const Transfer result = readCopyWrite(name.constData(), &tag1, &tag2);
    if (result.result == TransferResult::Done && removeSource)
        removeSource(name.constData());
    return result;
}

Transfer writeOutcome(TTagStatus status) {
    return status == tsOk ? Transfer{} : Transfer{TransferResult::WriteFailed, status};
}

} // namespace

Transfer Copy1To2(const QString& path, const TagerItems& items, bool move, TagWorkRecords& work,
                  const TagLibraryCalls& calls) {
    return transfer(
        path, work,
        [&](const char* name, TTag1Rec** tag1, TTag2Rec** tag2) {
            if (calls.getTag1(name, tag1) != tsOk)
                return Transfer{TransferResult::Skipped};
            // Without a tag the zeroed record stays empty, so the new tag holds the copied fields
            // only.
            if (calls.getTag2(name, tag2) == tsBadTag)
                return writeOutcome(tsBadTag);
            CopyFields1To2(work.tag1, work.tag2, items);
            return writeOutcome(calls.setTag2(name, tag2));
        },
        move ? calls.delTag1 : nullptr);
}

Transfer Copy2To1(const QString& path, const TagerItems& items, bool move, TagWorkRecords& work,
                  const TagLibraryCalls& calls) {
    return transfer(
        path, work,
        [&](const char* name, TTag1Rec** tag1, TTag2Rec** tag2) {
            // Not tested: without an ID3v1 tag the record comes back empty, and the write appends
            // one.
            calls.getTag1(name, tag1);
            if (calls.getTag2(name, tag2) != tsOk)
                return Transfer{TransferResult::Skipped};
            CopyFields2To1(work.tag2, work.tag1, items);
            return writeOutcome(calls.setTag1(name, tag1));
        },
        move ? calls.delTag2 : nullptr);
}

void DelTag(const QString& path, int version, const TagLibraryCalls& calls) {
    if (!isFile(path))
        return;
    const QByteArray name = platform::encodePath(path);
    if (version == 1)
        calls.delTag1(name.constData());
    else
        calls.delTag2(name.constData());
}

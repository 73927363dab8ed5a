#include "list/TagSave.h"

#include "list/ListSession.h"
#include "list/SelectedLinesWalk.h"
#include "list/WriteFailureReason.h"

#include "Ormlet.h"
#include "PathBytes.h"

bool TagSave::run(const QList<int>& lines, bool alone, bool newTags, const Dialog& dialog) {
    dialog_ = &dialog;
    newTags_ = newTags;
    written_ = false;
    const bool first = changes_.page == 0;
    SelectedLinesWalk::Steps steps;
    steps.show = dialog.show;
    steps.cancelled = dialog.cancelled;
    steps.progress = dialog.progress;
    steps.work = [this, first, alone](int line, const QString& path) {
        bool writtenWell = false;
        try {
            writtenWell = updateFile(path);
        } catch (...) {
            dialog_->failed(path, {});
        }
        // Which writes re-read their line differs between the two versions and the two kinds
        // of job.
        if (alone ? first || writtenWell : !first || writtenWell)
            list_.rereadLine(line);
    };
    SelectedLinesWalk::Run(list_.model(), lines, steps);
    dialog_ = nullptr;
    return written_;
}

bool TagSave::updateFile(const QString& path) {
    if (changes_.page == 0)
        return updateTag(path, tag1_, GetTAG1, SetTAG1, clearTag1, setTag1Text);
    return updateTag(path, tag2_, GetTAG2, SetTAG2, clearTag2, setTag2Text);
}

template <class Record>
bool TagSave::updateTag(const QString& path, Record& record, TagReader<Record> read,
                        TagReader<Record> write, void (*clear)(Record&),
                        void (*put)(Record&, TagField, const QString&)) {
    const QByteArray name = platform::encodePath(path);
    Record* tag = &record;
    const int version = changes_.page == 0 ? 1 : 2;
    const TTagStatus status = read(name.constData(), &tag);
    if (status == tsBadTag || status == tsOpenFailed) {
        // A damaged tag, or one of another version, which the library does not write over,
        // counts as a tried write; a file gone since it was listed, or out of the user's reach,
        // is not tried, so the panel keeps what was typed for another try. Both say why.
        if (status == tsBadTag)
            written_ = true;
        dialog_->failed(path, WriteFailureReason(path, version, status));
        return false;
    }
    if (status == tsNoTag && newTags_)
        clear(record);
    else if (status != tsOk)
        return false;
    for (const auto& [field, value] : changes_.fields)
        put(record, field, value);
    written_ = true;
    const TTagStatus written = write(name.constData(), &tag);
    if (written == tsOk)
        return true;
    dialog_->failed(path, WriteFailureReason(path, version, written));
    return false;
}

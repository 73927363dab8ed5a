#include "list/LineReader.h"

#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "list/FileListModel.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <sys/stat.h>

#include <cstring>

namespace {

const QString kNoDescription = QStringLiteral("?!---Bez popisu---");

} // namespace

void LineReader::setColumns(const FileListModel& list) {
    kinds_.clear();
    firstColumnKinded_ = false;
    for (int column = 0; column < list.columnTotal() - 1; ++column) {
        const int kind = TagFieldIndex(list.column(column).caption);
        if (kind >= 0)
            kinds_.append(kind);
        if (column == 0)
            firstColumnKinded_ = kind >= 0;
    }
}

std::optional<LineReader::Line> LineReader::read(const QString& path, const Known& known,
                                                 bool secondTagShown) {
    // One stat, or none when the caller knows the size: a file the tag reads cannot open, or
    // that is no regular file, gives tsOpenFailed below, so opening it here as well would only
    // cost a third open per file of a bulk load.
    qint64 size = known.size;
    sys::FileId file = known.file;
    if (size < 0) {
        struct stat st;
        if (::stat(platform::encodePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        size = st.st_size;
        file = sys::idOf(st);
    }
    const QByteArray name = platform::encodePath(path);
    std::memset(&tag1_, 0, sizeof(TTag1Rec));
    std::memset(&tag2_, 0, sizeof(TTag2Rec));
    TTag1Rec* tag1 = &tag1_;
    TTag2Rec* tag2 = &tag2_;
    const TTagStatus status1 = GetTAG1(name.constData(), &tag1);
    const TTagStatus status2 = GetTAG2(name.constData(), &tag2);
    if (status1 == tsOpenFailed || status2 == tsOpenFailed)
        return std::nullopt;

    Line line;
    line.file = file;
    line.tagState = (status1 == tsOk ? 1 : 0) + (status2 == tsOk ? 2 : 0);
    const int shown = line.tagState == 3 ? (secondTagShown ? 2 : 1) : line.tagState;
    builder_.clear();
    bool first = true;
    for (const int kind : kinds_) {
        const TagField field = fieldOfKind(kind);
        // Tag texts go into the line as the records hold them, in CP1250.
        if (field == TagField::Size)
            builder_.addText(FormatFileSize(size));
        else if (field == TagField::FileName)
            builder_.addText(platform::shownPath(path));
        else if (shown == 1 && specOf(field).tag1 == Tag1Place::Text)
            builder_.addBytes(tag1Bytes(tag1_, field));
        else if (shown == 1)
            builder_.addText(tag1Text(tag1_, field));
        else if (shown == 2)
            builder_.addBytes(tag2Bytes(tag2_, field));
        else // only the first column of the list says that there is no tag
            builder_.addText(first && firstColumnKinded_ ? kNoDescription : QString());
        first = false;
    }
    line.cells = builder_.take();
    return line;
}

/*
 * Adapts the program's exported tag, genre and file-list functions to Qt strings. Paths go out as
 * local 8-bit file names, and each system string the module creates or receives is freed once its
 * text is copied or the call returns.
 */
#include "Host.h"

#include "Bstr.h"
#include "FileListText.h"
#include "HostExports.h"

#include <QFile>

namespace pellory::host {

namespace {

// A system wide string for the length of one call.
class WideText {
public:
    // Owns one system string for its scope and frees it on destruction; copying is deleted so it
    // is freed exactly once.
    explicit WideText(const QString& text) : text_(bstr::fromU16(text.toStdU16String())) {}
    ~WideText() { SysFreeString(text_); }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

template <typename Record, typename Call>
TTagStatus callWithRecord(Call call, const QString& path, Record& tag) {
    const QByteArray name = QFile::encodeName(path);
    // The exports take the address of a record pointer, so a local pointer to the caller's record
    // is passed and the results land in tag.
    Record* buffer = &tag;
    return call(name.constData(), &buffer);
}

} // namespace

TTagStatus readTag1(const QString& path, TTag1Rec& tag) {
    return callWithRecord(GetIdTAG1, path, tag);
}

TTagStatus writeTag1(const QString& path, TTag1Rec& tag) {
    return callWithRecord(SetIdTAG1, path, tag);
}

TTagStatus readTag2(const QString& path, TTag2Rec& tag) {
    return callWithRecord(GetIdTAG2, path, tag);
}

TTagStatus writeTag2(const QString& path, TTag2Rec& tag) {
    return callWithRecord(SetIdTAG2, path, tag);
}

QString genreName(uint8_t number) {
    BSTR name = nullptr;
    GetGenreId(&name, number);
    const QString text = QString::fromStdU16String(bstr::toU16(name));
    // The text is copied into the QString before the system string is freed.
    SysFreeString(name);
    return text;
}

void reportFiles(const QStringList& files, const QStringList& newNames) {
    const auto wide = [](const QStringList& paths) {
        std::vector<std::u16string> result;
        for (const QString& path : paths)
            result.push_back(path.toStdU16String());
        return result;
    };
    const auto [filesList, newNamesList] = filelist::texts(wide(files), wide(newNames));
    const WideText filesText(QString::fromStdU16String(filesList));
    const WideText newNamesText(QString::fromStdU16String(newNamesList));
    UpdateFiles(filesText.get(), newNamesText.get());
}

} // namespace pellory::host

/*
 * Implements the host callbacks the module calls. Tag reads and writes forward to the tag library
 * core, but tests can hook reads, filter ID3v1 records, make writes to one path fail and observe
 * reports. Reports and tag writes accumulate in function-local statics that reset() empties; the
 * fixture calls it before and after each test.
 */
#include "support/TestHost.h"

#include "Genres.h"
#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

#include "Bstr.h"
#include "Cp1250.h"
#include "HostExports.h"
#include "HostMessageBox.h"
#include "MessageBox.h"

#include <QFile>

namespace testhost {

namespace {

std::vector<Report>& reportList() {
    static std::vector<Report> list;
    return list;
}

std::vector<TagWrite>& writeList() {
    static std::vector<TagWrite> list;
    return list;
}

std::function<void(const QString&)>& readHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// Skipping empty parts means a trailing CRLF adds no empty entry: "a\r\nb\r\n" gives [a, b].
QStringList lines(BSTR text) {
    return QString::fromStdU16String(bstr::toU16(text))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

std::function<void(TTag1Rec&)>& tag1Filter() {
    static std::function<void(TTag1Rec&)> filter;
    return filter;
}

QString& failingPath() {
    static QString path;
    return path;
}

bool writeFails(const char* fileName) {
    // With a null name or an empty failing path, no write fails.
    return fileName && !failingPath().isEmpty() && QFile::decodeName(fileName) == failingPath();
}

std::function<void()>& reportHook() {
    static std::function<void()> hook;
    return hook;
}

void beforeRead(const char* fileName) {
    // The hook is copied before it is called, so a hook that replaces or clears itself does not
    // destroy the function that is running.
    if (auto hook = readHook())
        hook(QFile::decodeName(fileName));
}

} // namespace

const std::vector<Report>& reports() {
    return reportList();
}

const std::vector<TagWrite>& tagWrites() {
    return writeList();
}

void reset() {
    reportList().clear();
    writeList().clear();
    readHook() = {};
    reportHook() = {};
    tag1Filter() = {};
    failingPath().clear();
}

void setTagReadHook(std::function<void(const QString&)> hook) {
    readHook() = std::move(hook);
}

void setTag1Filter(std::function<void(TTag1Rec&)> filter) {
    tag1Filter() = std::move(filter);
}

void failWritesTo(const QString& path) {
    failingPath() = path;
}

void setReportHook(std::function<void()> hook) {
    reportHook() = std::move(hook);
}

} // namespace testhost

using namespace testhost;

TTagStatus GetIdTAG1(const char* fileName, TTag1Rec** tag) {
    // The hook runs before the arguments are checked, so it also sees calls that end in
    // tsOpenFailed.
    beforeRead(fileName);
    if (!fileName || !tag || !*tag)
        return tsOpenFailed;
    const TTagStatus status = ormlet::getTag1(fileName, **tag);
    // The filter sees only records that the library read successfully.
    if (status == tsOk && tag1Filter())
        tag1Filter()(**tag);
    return status;
}

TTagStatus SetIdTAG1(const char* fileName, TTag1Rec** tag) {
    // The write is recorded before the forced failure and the null checks, so tagWrites() also
    // lists writes that failed.
    writeList().push_back({1, QFile::decodeName(fileName)});
    if (writeFails(fileName))
        return tsWriteFailed;
    return fileName && tag && *tag ? ormlet::setTag1(fileName, **tag) : tsWriteFailed;
}

TTagStatus DelIdTAG1(const char* fileName) {
    return ormlet::delTag1(fileName);
}

TTagStatus GetIdTAG2(const char* fileName, TTag2Rec** tag) {
    beforeRead(fileName);
    return fileName && tag && *tag ? ormlet::getTag2(fileName, **tag) : tsOpenFailed;
}

TTagStatus SetIdTAG2(const char* fileName, TTag2Rec** tag) {
    writeList().push_back({2, QFile::decodeName(fileName)});
    if (writeFails(fileName))
        return tsWriteFailed;
    return fileName && tag && *tag ? ormlet::setTag2(fileName, **tag) : tsWriteFailed;
}

TTagStatus DelIdTAG2(const char* fileName) {
    return ormlet::delTag2(fileName);
}

void GetGenreId(BSTR* name, uint8_t number) {
    // assign frees the string *name held before and stores a newly allocated copy of the decoded
    // genre name.
    if (name)
        bstr::assign(name, cp1250::decode(ormlet::genreName(number)));
}

uint8_t FindGenreId(BSTR name) {
    return ormlet::findGenre(cp1250::encode(bstr::toU16(name)));
}

void UpdateFiles(BSTR Files, BSTR NewNames) {
    // The hook runs before the report is recorded, so inside the hook reports() does not yet
    // include this call.
    if (auto hook = reportHook())
        hook();
    reportList().push_back({lines(Files), lines(NewNames)});
}

int32_t MelvoraMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
    return platform::messageBox(QString::fromUtf16(text), QString::fromUtf16(caption), flags);
}

/*
 * Reads test files back: readAll returns empty data if the file won't open, readTag1/readTag2 give
 * nullopt on any status but tsOk, and tag2Status returns GetTAG2's raw status.
 */
#include "support/TagerTestFiles.h"

#include "Ormlet.h"

#include <QFile>

namespace tagertest {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<TTag1Rec> readTag1(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    TTag1Rec tag{};
    TTag1Rec* record = &tag;
    if (GetTAG1(name.constData(), &record) != tsOk)
        return std::nullopt;
    return tag;
}

std::optional<TTag2Rec> readTag2(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    TTag2Rec tag{};
    TTag2Rec* record = &tag;
    if (GetTAG2(name.constData(), &record) != tsOk)
        return std::nullopt;
    return tag;
}

TTagStatus tag2Status(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    TTag2Rec tag{};
    TTag2Rec* record = &tag;
    return GetTAG2(name.constData(), &record);
}

} // namespace tagertest

/*
 * Converts between the program's QString paths and their bytes on disk through filename::decode
 * and filename::encode, and answers whether a path exists and of what kind by stat(2) on those
 * encoded bytes rather than through Qt's file classes.
 */
#include "PathBytes.h"

#include "FileName.h"

#include <sys/stat.h>

namespace platform {

namespace {

bool statOf(const QString& path, struct stat& st) {
    // An empty path is reported missing without calling stat.
    return !path.isEmpty() && ::stat(encodePath(path).constData(), &st) == 0;
}

} // namespace

QString decodePath(const QByteArray& bytes) {
    return QString::fromStdU16String(
        filename::decode(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QString decodePath(const std::string& bytes) {
    return QString::fromStdU16String(filename::decode(bytes));
}

QByteArray encodePath(const QString& path) {
    // The QString's UTF-16 units are handed over as a view of its own buffer.
    return QByteArray::fromStdString(filename::encode(
        std::u16string_view(reinterpret_cast<const char16_t*>(path.utf16()), size_t(path.size()))));
}

QString shownPath(const QString& path) {
    return QString::fromStdU16String(filename::shown(
        std::u16string_view(reinterpret_cast<const char16_t*>(path.utf16()), size_t(path.size()))));
}

bool pathExists(const QString& path) {
    struct stat st;
    return statOf(path, st);
}

bool isFile(const QString& path) {
    struct stat st;
    return statOf(path, st) && S_ISREG(st.st_mode);
}

bool isDir(const QString& path) {
    struct stat st;
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

} // namespace platform

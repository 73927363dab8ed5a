#include "FileListText.h"

#include "PathBytes.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace brackwel {

std::vector<std::string> fileListLines(std::u16string_view text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromUtf16(text.data(), qsizetype(text.size())).split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    std::vector<std::string> result;
    result.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        result.push_back(platform::encodePath(line).toStdString());
    return result;
}

std::u16string fileListText(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines)
        text += platform::decodePath(line) + QStringLiteral("\r\n");
    return text.toStdU16String();
}

} // namespace brackwel

#include "FileListText.h"

#include "FileName.h"
#include "PathBytes.h"

#include <QString>
#include <QStringList>

namespace brackwel {

std::vector<std::string> fileListLines(std::u16string_view text) {
    // Split by hand: a regular expression matches nothing in a text that holds the lone
    // surrogates of a name that is not UTF-8.
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        result.push_back(filename::encode(text.substr(start, end - start)));
        start = end + (text.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    return result;
}

std::u16string fileListText(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines)
        text += platform::decodePath(line) + QStringLiteral("\r\n");
    return text.toStdU16String();
}

} // namespace brackwel

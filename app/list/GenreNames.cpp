#include "list/GenreNames.h"

#include "Bstr.h"
#include "Ormlet.h"

#include <array>

const QString& GenreName(uint8_t number) {
    // A bulk load shows a genre for every file; asking the library each time costs two
    // conversions and an allocation.
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> table;
        for (size_t n = 0; n < table.size(); ++n) {
            bstr::Owned name;
            GetGenre(name.out(), uint8_t(n));
            table[n] = QString::fromStdU16String(name.toU16());
        }
        return table;
    }();
    return names[number];
}

uint8_t GenreNumber(const QString& name) {
    const bstr::Owned text(name.toStdU16String());
    return FindGenre(text.get());
}

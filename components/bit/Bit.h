#pragma once

#include <QObject>
#include <QString>

// Bit: converts a whole number between its decimal text and its text in another radix, in
// signed 64-bit arithmetic. Every failure gives the empty text; nothing is raised.
class Bit : public QObject {
    Q_OBJECT

public:
    explicit Bit(QObject* owner = nullptr);

    // Text is a decimal number (leading blanks and a sign allowed); the result is written in
    // Radix (2 to 36, digits '0'-'9' then 'A'-'Z'), without leading zeros. A negative number
    // is written as "-" and the digits of its magnitude.
    static QString DecToBase(const QString& text, int radix);
    // Text is written in Radix (at least 2) with the digits '0'-'9', 'A'-'F' and 'a'-'f'; the
    // result is its decimal text, or empty when a digit is not one of Radix or the value does
    // not fit in a signed 64-bit integer.
    static QString BaseToDec(const QString& text, int radix);
};

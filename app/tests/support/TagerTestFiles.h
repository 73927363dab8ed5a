#pragma once

#include "Records.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Reading back what the tag copy wrote, through the tag library (files are made with
// support/TagFiles.h).
namespace tagertest {

QByteArray readAll(const QString& path);

template <size_t N> std::string text(const ShortText<N>& field) {
    return std::string(reinterpret_cast<const char*>(field.Chars), field.Len < N ? field.Len : N);
}

// The tag as the tag library reads it, or nothing when the read gave another status.
std::optional<TTag1Rec> readTag1(const QString& path);
std::optional<TTag2Rec> readTag2(const QString& path);
TTagStatus tag2Status(const QString& path);

} // namespace tagertest

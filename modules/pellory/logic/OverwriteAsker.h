#pragma once

#include <QString>

#include <cstdint>

namespace pellory {

// Asks whether an existing file may be replaced. The answers are those of the overwrite
// question: 1 overwrite, 2 overwrite all, -1 skip, -2 skip all, 0 cancel the run.
class OverwriteAsker {
public:
    virtual ~OverwriteAsker() = default;
    virtual int32_t ask(const QString& target) = 0;
};

} // namespace pellory

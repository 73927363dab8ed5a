#pragma once

#include "Records.h"

namespace ormlet {

// The one call-back of the process (nil by default): called after every copied block.
void setCallback(TTagCallback callback);
TTagCallback callback();

// Held by a writer while it runs. A writer started from inside the call-back of another
// finds it taken and gives up before it touches anything.
class WriterGuard {
public:
    WriterGuard();
    ~WriterGuard();
    WriterGuard(const WriterGuard&) = delete;
    WriterGuard& operator=(const WriterGuard&) = delete;

    bool acquired() const { return acquired_; }

private:
    bool acquired_;
};

} // namespace ormlet

#pragma once

#include "logic/OverwriteAsker.h"

namespace pellory {

// The overwrite question as the module asks it: the shared window TRewrF, its module variant,
// one window per question without an owner.
class RewriteQuestion : public OverwriteAsker {
public:
    int32_t ask(const QString& target) override;
};

} // namespace pellory

/*
 * Asks the overwrite question in TRewrF's module variant, showing the target path as displayed.
 */
#include "RewriteQuestion.h"

#include "rewrite/TRewrF.h"

#include "PathBytes.h"

namespace pellory {

int32_t RewriteQuestion::ask(const QString& target) {
    TRewrF question(TRewrF::Variant::Module);
    return question.execute(platform::shownPath(target));
}

} // namespace pellory

#include "RewriteQuestion.h"

#include "rewrite/TRewrF.h"

namespace pellory {

int32_t RewriteQuestion::ask(const QString& target) {
    TRewrF question(TRewrF::Variant::Module);
    return question.execute(target);
}

} // namespace pellory

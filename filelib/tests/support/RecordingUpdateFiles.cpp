/*
 * Records each UpdateFiles call's two texts as UTF-16 in a function-local static list, then runs
 * the optional hook.
 */
#include "RecordingUpdateFiles.h"

#include "HostExports.h"

std::vector<RecordedNotice>& recordedNotices() {
    static std::vector<RecordedNotice> notices;
    return notices;
}

namespace {

std::function<void()>& hook() {
    static std::function<void()> current;
    return current;
}

} // namespace

void setUpdateFilesHook(std::function<void()> h) {
    hook() = std::move(h);
}

void MELVORA_STDCALL UpdateFiles(BSTR Files, BSTR NewNames) {
    recordedNotices().push_back({bstr::toU16(Files), bstr::toU16(NewNames)});
    if (hook()) {
        // Calls a copy, so the hook may replace or clear itself while running.
        auto h = hook();
        h();
    }
}

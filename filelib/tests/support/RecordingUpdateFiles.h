#pragma once

#include <functional>
#include <string>
#include <vector>

// The test program's own UpdateFiles (the export the file library binds): it records every
// notice as the two texts arrived, and runs a hook inside the call.
struct RecordedNotice {
    std::u16string files;
    std::u16string newNames;
};

std::vector<RecordedNotice>& recordedNotices();
// Runs inside UpdateFiles, after the notice was recorded; empty to remove.
void setUpdateFilesHook(std::function<void()> hook);

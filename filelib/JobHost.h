#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brackwel {

// What a file job asks of the window it runs in: showing where it is, the two questions, the
// failure message and the notice of moved and deleted files. The progress window answers for
// the user; tests answer with a fake.
class JobHost {
public:
    virtual ~JobHost() = default;

    // The name (without folder) of the file being examined, copied or deleted.
    virtual void showFile(const std::string& name) = 0;
    // The percentage of the current phase; the host also processes pending messages here.
    virtual void showProgress(int percent) = 0;
    // Whether the existing target may be replaced: 1, 2, -1, -2 or 0 (see TRewrF).
    virtual int32_t askOverwrite(const std::string& target) = 0;
    // The target's folder lacks the room for the file: true tries again, false ends the job.
    virtual bool askRetryFreeSpace() = 0;
    // The bytes free for a new file in the folder; -1 when unknown (no question then).
    virtual int64_t freeSpace(const std::string& folder);
    // A failure that ends the job; the text names the file and the reason.
    virtual void showFailure(const std::string& text) = 0;
    // A file the job leaves where it is while it goes on with the others.
    virtual void showWarning(const std::string& text) = 0;
    // The files moved (newNames: their new paths) or deleted (newNames: "delete" each).
    virtual void updateFiles(const std::vector<std::string>& files,
                             const std::vector<std::string>& newNames) = 0;
};

} // namespace brackwel

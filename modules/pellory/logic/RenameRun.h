#pragma once

#include "OverwriteAsker.h"
#include "SafeRename.h"

#include <QString>

#include <set>

namespace pellory {

// The renames of one run, and what the run remembers between its files: an answer "all" to
// the overwrite question (overwrite all, skip all), and the files the run has produced.
//
// A rename never deletes anything first. When the target is free the file moves without
// replacing (a file that appears meanwhile is a clash, not a loss). When it is taken the
// question decides; an overwrite then replaces the target in one step, and only when the
// target is another file than the one renamed (not a second link or path to it) and not one
// this run produced (a pattern without codes would otherwise leave a folder with its last
// file only).
class RenameRun {
public:
    enum class Outcome {
        Renamed,   // the file has its new name
        SameFile,  // the target names the file itself: nothing done, nothing asked
        Skipped,   // the answer was to skip it
        Cancelled, // the answer was to end the run
        Failed,    // see error()
    };

    explicit RenameRun(OverwriteAsker& asker) : asker_(asker) {}

    Outcome rename(const QString& from, const QString& to);

    // errno of the last failure: EEXIST when the target is a file this run produced, EINVAL
    // when its name would begin with "." (a hidden file, or ".mp3" from empty fields).
    int error() const { return error_; }

private:
    Outcome failed(int error) {
        error_ = error;
        return Outcome::Failed;
    }

    OverwriteAsker& asker_;
    int32_t remembered_ = 0;
    std::set<files::FileId> produced_;
    int error_ = 0;
};

} // namespace pellory

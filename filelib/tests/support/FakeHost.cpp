/*
 * Serves the JobHost callbacks from a script. Each show call appends to a public record, each
 * question takes the next queued answer, and freeSpace uses freeSpaceOf when set, else the base
 * class.
 */
#include "FakeHost.h"

#include <gtest/gtest.h>

void FakeHost::showFile(const std::string& name) {
    shownFiles.push_back(name);
}

void FakeHost::showProgress(int percent) {
    percents.push_back(percent);
    // Pairs each percent with the job's Done counter, only when the test set job.
    if (job)
        doneAtProgress.push_back(job->Done);
    if (onProgress)
        onProgress();
}

int32_t FakeHost::askOverwrite(const std::string& target) {
    asked.push_back(target);
    // An unscripted question marks the test failed but lets it continue with answer 0.
    if (overwriteAnswers.empty()) {
        ADD_FAILURE() << "unexpected overwrite question about " << target;
        return 0;
    }
    const int32_t answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
}

bool FakeHost::askRetryFreeSpace() {
    ++freeSpaceQuestions;
    // Missing answers count as No.
    if (freeSpaceAnswers.empty())
        return false;
    const bool answer = freeSpaceAnswers.front();
    freeSpaceAnswers.pop_front();
    return answer;
}

int64_t FakeHost::freeSpace(const std::string& folder) {
    return freeSpaceOf ? freeSpaceOf(folder) : JobHost::freeSpace(folder);
}

void FakeHost::showFailure(const std::string& text) {
    failures.push_back(text);
}

void FakeHost::showWarning(const std::string& text) {
    warnings.push_back(text);
}

void FakeHost::updateFiles(const std::vector<std::string>& files,
                           const std::vector<std::string>& newNames) {
    notices.push_back({files, newNames});
}

#pragma once

#include "FileJob.h"
#include "JobHost.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers a job's questions from a script and records everything the job shows.
class FakeHost : public brackwel::JobHost {
public:
    struct Notice {
        std::vector<std::string> files;
        std::vector<std::string> newNames;
    };

    // Answers to the overwrite questions, in order; a question beyond them fails the test.
    std::deque<int32_t> overwriteAnswers;
    // Answers to the free-space question; beyond them: No.
    std::deque<bool> freeSpaceAnswers;
    // The free space of a folder; unset: the real figure.
    std::function<int64_t(const std::string& folder)> freeSpaceOf;
    // Runs at every progress step (after the job's state was updated).
    std::function<void()> onProgress;
    // The job, so that progress steps can record its state.
    const brackwel::FileJob* job = nullptr;

    std::vector<std::string> asked;
    int freeSpaceQuestions = 0;
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    std::vector<Notice> notices;
    std::vector<int> percents;
    std::vector<int64_t> doneAtProgress;
    std::vector<std::string> shownFiles;

    void showFile(const std::string& name) override;
    void showProgress(int percent) override;
    int32_t askOverwrite(const std::string& target) override;
    bool askRetryFreeSpace() override;
    int64_t freeSpace(const std::string& folder) override;
    void showFailure(const std::string& text) override;
    void showWarning(const std::string& text) override;
    void updateFiles(const std::vector<std::string>& files,
                     const std::vector<std::string>& newNames) override;
};

#pragma once

#include "FileJob.h"
#include "JobHost.h"
#include "Records.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class Pozadie;
class QLabel;
class QProgressBar;
class QTimer;

namespace brackwel {

// The progress window of one file job (object name "F1"): the name of the current file, the
// progress of the current phase, and the percentage with the file name in its caption, written
// every 10 ms. It runs its job on the caller's thread, processing pending messages as it goes,
// so the program stays usable and may start a further job, whose window opens 30 pixels lower
// and to the right. Closing it while the job runs asks the job to stop.
class TF1 : public QWidget, public JobHost {
    Q_OBJECT

public:
    // Counts itself among the job windows and takes its place by their number.
    explicit TF1(QWidget* parent = nullptr);
    ~TF1() override;

    // The job windows that exist, in this library.
    static int32_t JobWindowCount;
    // How the jobs of new windows copy; tests have them report after every block.
    static FileJob::Pace JobPace;

    // One whole job in a window of its own, as SetFiles runs it; returns when it ended.
    static FileJob::End Run(std::u16string_view Sources, std::u16string_view Destinations,
                            TFileOpKind Mode);

    // Sets up and runs the job over the two lists (UTF-16, a path a line), then closes the
    // window.
    FileJob::End Execute(std::u16string_view Sources, std::u16string_view Destinations,
                         TFileOpKind Mode);
    void SetProces();
    FileJob::End copy();
    FileJob::End Delete();
    // Writes the caption: the percentage, "%  " and the current file's name.
    void Timer1Timer();
    // The handler of Proces, which nothing starts.
    void ProcesBezat(QObject* Sender);

    // The job of this window; null before Execute.
    FileJob* job() const { return job_.get(); }
    // The job has ended; the window may close.
    bool Finished = false;

    QLabel* Label1 = nullptr;
    QProgressBar* Progress = nullptr;
    QTimer* Timer1 = nullptr;
    Pozadie* Proces = nullptr;

    // JobHost: what the job shows and asks.
    void showFile(const std::string& name) override;
    void showProgress(int percent) override;
    int32_t askOverwrite(const std::string& target) override;
    bool askRetryFreeSpace() override;
    void showFailure(const std::string& text) override;
    void showWarning(const std::string& text) override;
    void updateFiles(const std::vector<std::string>& files,
                     const std::vector<std::string>& newNames) override;

protected:
    // FormClose: while the job runs, only asks it to stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();
    void uncount();
    void showBox(const std::string& text, unsigned icon);
    // Puts the latest file name and progress on the screen, at most once every
    // kPaintInterval ms unless now: a job reports after every block and file, and painting
    // each report costs more than copying a small file, while no eye follows faster.
    void paintReports(bool now = false);

    static constexpr int kPaintInterval = 25;

    std::unique_ptr<FileJob> job_;
    bool counted_ = false;
    QString reportedName_;
    int reportedPercent_ = 0;
    QElapsedTimer painted_;
};

} // namespace brackwel

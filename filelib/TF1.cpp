/*
 * Shows one file job and drives it. Execute turns the two UTF-16 lists into native path pairs,
 * builds a FileJob with this window as its JobHost, shows the window and runs the job on the
 * calling thread. The job calls back through the JobHost methods: reports are stored and painted
 * at most every kPaintInterval ms, and showProgress processes pending messages so the timer,
 * paints and a close still get through. finish paints the last state, marks the window Finished
 * and closes it. A static count of open job windows decides where each new one appears.
 */
#include "TF1.h"

#include "Pozadie.h"
#include "rewrite/TRewrF.h"

#include "FileListText.h"
#include "FileName.h"
#include "HostExports.h"
#include "MessageBox.h"
#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace brackwel {

namespace {

constexpr int kNestedOffset = 30;

QString shown(const std::string& bytes) {
    return platform::shownPath(platform::decodePath(bytes));
}

// The paths of a list as native bytes, and back.
std::vector<std::string> native(const std::vector<std::u16string>& paths) {
    std::vector<std::string> result;
    result.reserve(paths.size());
    for (const std::u16string& path : paths)
        result.push_back(filename::encode(path));
    return result;
}

std::vector<std::u16string> wide(const std::vector<std::string>& paths) {
    std::vector<std::u16string> result;
    result.reserve(paths.size());
    for (const std::string& path : paths)
        result.push_back(filename::decode(path));
    return result;
}

} // namespace

int32_t TF1::JobWindowCount = 0;
FileJob::Pace TF1::JobPace = FileJob::kPace;

TF1::TF1(QWidget* parent) : QWidget(parent) {
    setObjectName("F1");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(262, 48);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setRange(0, 100);
    Progress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    layout->addWidget(Progress);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TF1::Timer1Timer);
    Timer1->start();

    Proces = new Pozadie(this);
    Proces->setObjectName("Proces");
    Proces->setPriorita(Pozadie::tpIdle);
    Proces->Bezat = [this](QObject* sender) { ProcesBezat(sender); };

    ++JobWindowCount;
    counted_ = true;
    // With two other job windows open this one is the third: (3 − 1) × 30 = 60, so it opens at
    // (60, 60) from the primary screen's top-left corner; without a screen the origin stays (0,
    // 0).
    const int offset = (JobWindowCount - 1) * kNestedOffset;
    QPoint origin;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    move(origin + QPoint(offset, offset));
}

TF1::~TF1() {
    uncount();
}

FileJob::End TF1::Run(std::u16string_view Sources, std::u16string_view Destinations,
                      TFileOpKind Mode) {
    // The window lives on the stack for the whole job; finish has closed it by the time Execute
    // returns, and the destructor uncounts it should that close not have.
    TF1 window;
    return window.Execute(Sources, Destinations, Mode);
}

FileJob::End TF1::Execute(std::u16string_view Sources, std::u16string_view Destinations,
                          TFileOpKind Mode) {
    // A delete reads its sources alone; a copy or move drops a pair with a line on either side
    // that names no file, so that the others stay paired.
    auto [sources, targets] =
        Mode == foDelete ? std::pair(filelist::paths(Sources), std::vector<std::u16string>())
                         : filelist::pairs(Sources, Destinations);
    // The paths go to the job as native bytes; for a delete the target list is empty.
    job_ = std::make_unique<FileJob>(*this, Mode, native(sources), native(targets));
    job_->setPace(JobPace);
    Finished = false;
    // Shown and painted before the job starts, since the job then holds this thread until it ends
    // and the window paints only when it reports.
    show();
    repaint();
    FileJob::End end = FileJob::End::Failed;
    // finish also runs on a throw, so the window is marked Finished, closes and gives back its
    // count before the exception goes on.
    try {
        SetProces();
        end = Mode == foDelete ? Delete() : copy();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return end;
}

void TF1::SetProces() {
    job_->SetProces();
}

FileJob::End TF1::copy() {
    return job_->copy();
}

FileJob::End TF1::Delete() {
    return job_->Delete();
}

void TF1::Timer1Timer() {
    // The timer starts in the constructor, before Execute makes the job, so early ticks find none.
    if (!job_)
        return;
    setWindowTitle(QString::number(job_->percent()) + QStringLiteral("%  ") +
                   shown(job_->CurrentName));
}

void TF1::ProcesBezat(QObject*) {
    if (!job_)
        return;
    if (job_->Mode == foDelete)
        Delete();
    else
        copy();
}

void TF1::showFile(const std::string& name) {
    reportedName_ = shown(name);
    paintReports();
}

void TF1::showProgress(int percent) {
    reportedPercent_ = percent;
    paintReports();
    // The job runs on this thread; without this no timer tick, paint or close request would be
    // handled until it ended.
    platform::processMessages();
}

void TF1::paintReports(bool now) {
    // Example: with kPaintInterval 25, a report 10 ms after the last paint only updates the stored
    // values, while one 30 ms after it paints; the first report always paints, as painted_ has not
    // been started yet.
    if (!now && painted_.isValid() && !painted_.hasExpired(kPaintInterval))
        return;
    Label1->setText(reportedName_);
    Label1->repaint();
    // The bar repaints at once when its value changes.
    Progress->setValue(reportedPercent_);
    painted_.start();
}

int32_t TF1::askOverwrite(const std::string& target) {
    // Paints now so the question appears over the latest name and percentage.
    paintReports(true);
    TRewrF question(TRewrF::Variant::Job);
    return question.execute(shown(target));
}

bool TF1::askRetryFreeSpace() {
    paintReports(true);
    // Yes gives true; any other button gives false.
    return platform::messageBox(QStringLiteral("Na disku je nedostatok miesta.\rSkusiť znovu?"),
                                QStringLiteral("Melvora"),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

void TF1::showFailure(const std::string& text) {
    showBox(text, platform::MB_ICONERROR);
}

void TF1::showWarning(const std::string& text) {
    showBox(text, platform::MB_ICONWARNING);
}

void TF1::showBox(const std::string& text, unsigned icon) {
    paintReports(true);
    platform::messageBox(QString::fromUtf8(text.data(), qsizetype(text.size())),
                         QStringLiteral("Melvora"), platform::MB_OK | icon);
}

void TF1::updateFiles(const std::vector<std::string>& files,
                      const std::vector<std::string>& newNames) {
    // The host program takes each list as one UTF-16 text, so the native paths are decoded and
    // turned into two texts first.
    const auto [filesText16, newNamesText16] = filelist::texts(wide(files), wide(newNames));
    // Freed however the program's call returns.
    const bstr::Owned filesText(filesText16);
    const bstr::Owned newNamesText(newNamesText16);
    ::UpdateFiles(filesText.get(), newNamesText.get());
}

void TF1::closeEvent(QCloseEvent* event) {
    // Before finish a close is refused; the job, once there is one, gets a cancel request and ends
    // on its own.
    if (!Finished) {
        if (job_)
            job_->requestCancel();
        event->ignore();
        return;
    }
    // The count drops when the window closes, so a job window opened later is not pushed further
    // down.
    uncount();
    event->accept();
}

void TF1::finish() {
    // Messages go by time, so the last state may not have been shown yet.
    if (job_) {
        // A copy's bar is its percentage; a delete reports every file.
        if (job_->Mode != foDelete)
            reportedPercent_ = job_->percent();
        if (!job_->CurrentName.empty())
            reportedName_ = shown(job_->CurrentName);
        // Writes the caption once more from the final state.
        Timer1Timer();
    }
    paintReports(true);
    // Nothing in this window activates Proces, and SetActive(false) on an inactive Pozadie does
    // nothing.
    Proces->SetActive(false);
    Finished = true;
    // With Finished set, closeEvent accepts this close.
    close();
}

void TF1::uncount() {
    // counted_ lets the count drop at most once per window, whether from closeEvent or from the
    // destructor.
    if (counted_)
        --JobWindowCount;
    counted_ = false;
}

} // namespace brackwel

#include "finder/TFinderF.h"

#include "list/DisplayText.h"
#include "list/SizeLookahead.h"
#include "mainwindow/LiveSettings.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "PathBytes.h"
#include "ProcessMessages.h"
#include "treescanner/TTreeScanner.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

TFinderF* FinderF = nullptr;

namespace {

const QString kFindCaption = QStringLiteral("Hľadať súbory");
const QString kLoadCaption = QStringLiteral("Informácie o súboroch");
// What the window manager puts beside a caption: the window's icon, its close box, margins.
constexpr int kCaptionFrame = 100;
// The longest path the labels show.
constexpr int kPathLength = 30;

QLabel* label(const char* name, const QString& text, QWidget* page) {
    auto* l = new QLabel(text, page);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    // A long path does not widen the window: its size is fixed.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QProgressBar* bar(const char* name, QWidget* page) {
    auto* b = new QProgressBar(page);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setMaximumHeight(16);
    return b;
}

// A progress page (load, update): a caption, the file being read and a bar.
QWidget* progressPage(const char* name, QStackedWidget* book, const char* captionName,
                      const char* fileName, const char* barName, QLabel*& caption, QLabel*& file,
                      QProgressBar*& progress) {
    auto* page = new QWidget(book);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    caption = label(captionName, QStringLiteral("Čítam informácie ID3 tag:"), page);
    file = label(fileName, QStringLiteral("Filelabel"), page);
    progress = bar(barName, page);
    layout->addWidget(caption);
    layout->addWidget(file);
    layout->addWidget(progress);
    return page;
}

} // namespace

TFinderF::TFinderF(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    FinderF = this;
    setObjectName(QStringLiteral("FinderF"));
    setWindowTitle(kFindCaption);

    nbook = new QStackedWidget(this);
    nbook->setObjectName(QStringLiteral("nbook"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(nbook);

    auto* find = new QWidget(nbook);
    find->setObjectName(QStringLiteral("Find"));
    auto* findLayout = new QGridLayout(find);
    findLayout->setContentsMargins(0, 0, 0, 0);
    Label1 = label("Label1", QStringLiteral("Prehľadávam..."), find);
    Label2 = label("Label2", QStringLiteral("Directory:"), find);
    Label4 = label("Label4", QStringLiteral("Počet súborov:"), find);
    Label3 = label("Label3", QStringLiteral("FNDRes"), find);
    findLayout->addWidget(Label1, 0, 0, 1, 2);
    findLayout->addWidget(Label2, 1, 0, 1, 2);
    findLayout->addWidget(Label4, 2, 0);
    findLayout->addWidget(Label3, 2, 1);
    findLayout->setColumnStretch(1, 1);

    QWidget* load =
        progressPage("Load", nbook, "Label5", "FileLabel", "pBar", Label5, FileLabel, pBar);
    QWidget* update = progressPage("Update", nbook, "Label6", "UpdateLabel", "UpdateBar", Label6,
                                   UpdateLabel, UpdateBar);

    nbook->addWidget(find);
    nbook->addWidget(load);
    nbook->addWidget(update);
    // Fixed at the design's 226 x 60, or at what the pages, a path of the longest length the
    // labels show and the longer caption need in this font.
    QFont bold = font();
    bold.setBold(true);
    const QMargins margins = layout->contentsMargins();
    const int widths[] = {
        226, sizeHint().width(), QFontMetrics(bold).horizontalAdvance(kLoadCaption) + kCaptionFrame,
        fontMetrics().averageCharWidth() * kPathLength + margins.left() + margins.right()};
    setFixedSize(*std::max_element(std::begin(widths), std::end(widths)),
                 std::max(60, sizeHint().height()));

    scan = new TTreeScanner(this);
    scan->setObjectName(QStringLiteral("scan"));
    scan->setFileMask(QStringLiteral("*.mp3"));
    connect(scan, &TTreeScanner::OnDirectoryFound, this, &TFinderF::scanDirectoryFound);
    connect(scan, &TTreeScanner::OnFileFound, this, &TFinderF::scanFileFound);
    connect(scan, &TTreeScanner::OnSearchDone, this, &TFinderF::scanSearchDone);
    if (F1) {
        F1->SetSearchWindow(this);
        connect(this, &TFinderF::busyChanged, F1, &TF1::listBusyChanged);
    }
}

TFinderF::~TFinderF() {
    if (F1)
        F1->Detach(this);
    if (FinderF == this)
        FinderF = nullptr;
}

bool TFinderF::Busy() const {
    return SearchRunning || LoadRunning || UpdateMode || scan->SearchInProgress();
}

void TFinderF::reportBusy() {
    const bool busy = Busy();
    if (busy == busyReported_)
        return;
    busyReported_ = busy;
    if (!busy)
        stopRequested_ = false;
    emit busyChanged(busy);
}

void TFinderF::StopAll() {
    if (!Busy())
        return;
    // The scan stops at its next folder, the load loop before its next file.
    stopRequested_ = true;
    scan->Proceed = false;
}

void TFinderF::showWindow(const QString& caption, int page) {
    setWindowTitle(caption);
    nbook->setCurrentIndex(page);
    if (!isVisible())
        show();
    // It takes the keyboard while a search or load runs, so that Esc stops them; an update
    // display cannot be stopped and leaves the keyboard where it is.
    if (page != 2) {
        raise();
        activateWindow();
    }
    repaint();
}

void TFinderF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFinderF::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The keyboard goes back to the main window.
    if (!event->spontaneous() && F1 && F1->isVisible() && QApplication::activeWindow() == this)
        F1->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// The search

bool TFinderF::Execute(bool hiddenFiles, bool hiddenFolders, bool recursive,
                       const QString& folder) {
    if (!F1 || Busy())
        return false;
    F1->SetReady(false);
    SearchRunning = true;
    reportBusy();
    pBar->setValue(0);
    pBar->repaint();
    showWindow(kFindCaption, 0);

    FoundCount = 0;
    if (setting(LiveOption::DeletePrevious)) {
        F1->listView()->beginUpdate();
        F1->listView()->model()->clearList();
        F1->listView()->endUpdate();
    }
    ListInUpdate = false;
    FirstFound = F1->listView()->model()->entryCount();
    Label3->setText(QStringLiteral("0"));
    progressClock_.invalidate();

    scan->setFindHiddenFiles(hiddenFiles);
    scan->setFindHiddenFolders(hiddenFolders);
    scan->setRecursive(recursive);
    scan->setInitialDirectory(folder);
    scan->Proceed = true;
    try {
        scan->Search();
    } catch (...) {
        // A failure inside the walk still ends the search through its usual end.
        if (SearchRunning)
            scanSearchDone();
        throw;
    }
    return true;
}

void TFinderF::scanDirectoryFound() {
    scanFolder_ = scan->FileFound();
    if (progressDue())
        showScanProgress();
}

void TFinderF::scanFileFound() {
    F1->listView()->model()->appendEntries({scan->FileFound()});
    ++FoundCount;
    if (progressDue())
        showScanProgress();
}

void TFinderF::showScanProgress() {
    // The folder with the count, both at most every kProgressInterval: in a tree of small
    // folders a repaint per folder costs more than the folder's scan.
    Label2->setText(ShortenPath(kPathLength, platform::shownPath(scanFolder_)));
    Label2->repaint();
    Label3->setText(QString::number(FoundCount));
    Label3->repaint();
}

bool TFinderF::progressDue() {
    if (progressClock_.isValid() && !progressClock_.hasExpired(kProgressInterval))
        return false;
    progressClock_.start();
    return true;
}

void TFinderF::scanSearchDone() {
    Label3->setText(QString::number(FoundCount));
    LoadDataMP3(FirstFound, F1->listView()->model()->entryCount() - 1);
    if (setting(LiveOption::AutoShow) && (F1->windowState() & Qt::WindowMinimized))
        F1->setWindowState(F1->windowState() & ~Qt::WindowMinimized);
    closeWindow();
    F1->raise();
    F1->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// The load

void TFinderF::LoadDataMP3(int first, int last) {
    // The guard comes first: an empty request must not end a load or a scan that runs.
    if (!F1 || LoadRunning || UpdateMode || scan->SearchInProgress())
        return;
    nbook->setCurrentIndex(1);
    if (last < first) {
        closeWindow();
        return;
    }
    F1->SetReady(false);
    LoadRunning = true;
    reportBusy();
    showWindow(kLoadCaption, 1);
    platform::processMessages();

    F1->listView()->beginUpdate();
    if (!SearchRunning && !DropAppend)
        F1->listView()->model()->clearLines();
    ListInUpdate = true;
    const qint64 span = qint64(last) - first + 1;
    progressClock_.invalidate();
    FileListModel* model = F1->listView()->model();
    model->reserveLines(int(model->lineCount() + std::min<qint64>(span, model->entryCount())));
    // The views learn of new lines in batches that grow with the list.
    struct Hold {
        FileListModel* model;
        explicit Hold(FileListModel* m) : model(m) { model->holdLines(true); }
        ~Hold() { model->holdLines(false); }
    } hold(model);
    const SizeLookahead sizes(*model, first, last);
    for (int i = first; i <= last; ++i) {
        // Cancelled (the close handler has ended the load), or the list became shorter.
        if (!LoadRunning || stopRequested_ || i >= model->entryCount())
            break;
        const bool show = progressDue();
        if (show) {
            FileLabel->setText(ShortenPath(kPathLength, platform::shownPath(model->entry(i))));
            FileLabel->repaint();
            pBar->setValue(span > 0 ? int((qint64(i) - first) * 100 / span) : 0);
        }
        F1->LoadTag(i, sizes.size(i, model->entry(i)));
        if (show) {
            model->publishSome();
            platform::processMessages();
        }
    }
    model->publishLines();
    if (ListInUpdate) {
        F1->listView()->endUpdate();
        ListInUpdate = false;
    }
    pBar->setValue(0);
    pBar->repaint();
    if (!SearchRunning)
        closeWindow();
}

// ---------------------------------------------------------------------------------------------
// The update display

void TFinderF::StartUpdate() {
    UpdateMode = true;
    reportBusy();
    UpdateBar->setValue(0);
    showWindow(kLoadCaption, 2);
    platform::processMessages();
}

void TFinderF::UpdateProgress(const QString& fileName, int percent) {
    UpdateBar->setValue(std::clamp(percent, 0, 100));
    UpdateLabel->setText(ShortenPath(kPathLength, platform::shownPath(fileName)));
    UpdateLabel->repaint();
    UpdateBar->repaint();
    nbook->repaint();
    repaint();
    platform::processMessages();
}

void TFinderF::StopUpdate() {
    UpdateMode = false;
    if (scan->SearchInProgress() || LoadRunning) {
        // A scan or load shown before the update goes on showing its own page.
        nbook->setCurrentIndex(scan->SearchInProgress() ? 0 : 1);
        reportBusy();
        return;
    }
    // Not through the end of a load: a notice neither sorts by the automatic sort's column
    // nor turns the main window ready; it does both itself, as its settings say.
    hide();
    reportBusy();
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFinderF::FormCloseQuery() {
    if (scan->SearchInProgress()) {
        // The scan stops at the next folder; its end loads what was found and closes.
        scan->Proceed = false;
        return false;
    }
    if (UpdateMode)
        return false;
    // A load, its end, or an empty load request.
    LoadRunning = false;
    SearchRunning = false;
    if (ListInUpdate && F1)
        F1->listView()->endUpdate();
    ListInUpdate = false;
    if (F1)
        F1->SetReady(true);
    DropAppend = false;
    reportBusy();
    autoSort();
    return true;
}

void TFinderF::autoSort() {
    if (!F1 || !setting(LiveOption::AutoSort))
        return;
    const int column = F1->listView()->model()->columnOf(autoSortColumn());
    if (column >= 0)
        F1->lviewColumnClick(column);
}

void TFinderF::closeWindow() {
    if (FormCloseQuery())
        hide();
}

void TFinderF::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFinderF::FormKeyPress(int key) {
    if (key == Qt::Key_Escape)
        closeWindow();
}

void TFinderF::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        FormKeyPress(Qt::Key_Escape);
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "finder/TFinderF.h"

#include "list/DisplayText.h"
#include "list/ListSession.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "PathBytes.h"
#include "treescanner/TTreeScanner.h"

#include <QApplication>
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
                      const char* fileName, const char* barName, QLabel*& file,
                      QProgressBar*& progress) {
    auto* page = new QWidget(book);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    file = label(fileName, QStringLiteral("Filelabel"), page);
    progress = bar(barName, page);
    layout->addWidget(label(captionName, QStringLiteral("Čítam informácie ID3 tag:"), page));
    layout->addWidget(file);
    layout->addWidget(progress);
    return page;
}

} // namespace

// The window never takes the keyboard: the main window keeps it, and its Esc stops a search or
// load. Shown at every folder chosen and often hidden again within milliseconds, a window that
// asks for the keyboard can be activated by the window manager after it has gone, leaving the
// keyboard with no window the user sees.
TFinderF::TFinderF(Program& program, TF1& main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      program_(program), main_(main) {
    setObjectName(QStringLiteral("FinderF"));
    setWindowTitle(kFindCaption);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("nbook"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(pages_);

    auto* find = new QWidget(pages_);
    find->setObjectName(QStringLiteral("Find"));
    auto* findLayout = new QGridLayout(find);
    findLayout->setContentsMargins(0, 0, 0, 0);
    folderLabel_ = label("Label2", QStringLiteral("Directory:"), find);
    foundLabel_ = label("Label3", QStringLiteral("FNDRes"), find);
    findLayout->addWidget(label("Label1", QStringLiteral("Prehľadávam..."), find), 0, 0, 1, 2);
    findLayout->addWidget(folderLabel_, 1, 0, 1, 2);
    findLayout->addWidget(label("Label4", QStringLiteral("Počet súborov:"), find), 2, 0);
    findLayout->addWidget(foundLabel_, 2, 1);
    findLayout->setColumnStretch(1, 1);

    QWidget* load =
        progressPage("Load", pages_, "Label5", "FileLabel", "pBar", loadFileLabel_, loadBar_);
    QWidget* update = progressPage("Update", pages_, "Label6", "UpdateLabel", "UpdateBar",
                                   noticeFileLabel_, noticeBar_);

    pages_->addWidget(find);
    pages_->addWidget(load);
    pages_->addWidget(update);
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

    scanner_ = new TTreeScanner(this);
    scanner_->setObjectName(QStringLiteral("scan"));
    scanner_->setFileMask(QStringLiteral("*.mp3"));
    connect(scanner_, &TTreeScanner::OnDirectoryFound, this, &TFinderF::folderEntered);
    connect(scanner_, &TTreeScanner::OnFileFound, this, &TFinderF::fileFound);
    connect(scanner_, &TTreeScanner::OnSearchDone, this, &TFinderF::scanEnded);
    main_.SetSearchWindow(this);
    list().setProgress(this);
}

TFinderF::~TFinderF() {
    main_.Detach(this);
    list().detach(this);
}

ListSession& TFinderF::list() const {
    return program_.list();
}

void TFinderF::StopAll() {
    // The scan stops at its next folder; the list session stops the load that would follow.
    if (scanner_->SearchInProgress())
        scanner_->Proceed = false;
}

void TFinderF::showWindow(const QString& caption, int page) {
    setWindowTitle(caption);
    pages_->setCurrentIndex(page);
    if (!isVisible())
        show();
    raise();
    repaint();
}

void TFinderF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFinderF::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Where the window system activated the window all the same, the keyboard goes back.
    if (!event->spontaneous() && main_.isVisible() && QApplication::activeWindow() == this)
        main_.activateWindow();
}

// ---------------------------------------------------------------------------------------------
// The search

bool TFinderF::Execute(bool hiddenFiles, bool hiddenFolders, bool recursive,
                       const QString& folder) {
    if (list().busy())
        return false;
    main_.SetReady(false);
    list().beginSearch(program_.settings().option(Setting::DeletePrevious));
    loadBar_->setValue(0);
    loadBar_->repaint();
    showWindow(kFindCaption, 0);

    foundCount_ = 0;
    foundLabel_->setText(QStringLiteral("0"));
    scanPace_.restart();

    scanner_->setFindHiddenFiles(hiddenFiles);
    scanner_->setFindHiddenFolders(hiddenFolders);
    scanner_->setRecursive(recursive);
    scanner_->setInitialDirectory(folder);
    scanner_->Proceed = true;
    try {
        scanner_->Search();
    } catch (...) {
        // A failure inside the walk still ends the search through its usual end.
        if (list().searchRunning())
            scanEnded();
        throw;
    }
    return true;
}

void TFinderF::folderEntered() {
    scanFolder_ = scanner_->FileFound();
    if (scanPace_.due())
        showScanProgress();
}

void TFinderF::fileFound() {
    list().addFound(scanner_->FileFound());
    ++foundCount_;
    if (scanPace_.due())
        showScanProgress();
}

void TFinderF::showScanProgress() {
    // The folder with the count, both at the pace of a load: in a tree of small folders a
    // repaint per folder costs more than the folder's scan.
    folderLabel_->setText(ShortenPath(kPathLength, platform::shownPath(scanFolder_)));
    folderLabel_->repaint();
    foundLabel_->setText(QString::number(foundCount_));
    foundLabel_->repaint();
}

void TFinderF::scanEnded() {
    foundLabel_->setText(QString::number(foundCount_));
    list().loadFound();
    if (program_.settings().option(Setting::AutoShow) &&
        (main_.windowState() & Qt::WindowMinimized))
        main_.setWindowState(main_.windowState() & ~Qt::WindowMinimized);
    closeWindow();
    main_.raise();
    main_.activateWindow();
}

// ---------------------------------------------------------------------------------------------
// The load and the notice, as the list session runs them

void TFinderF::LoadDataMP3(int first, int last) {
    list().load(first, last, ListSession::LoadMode::Replace);
}

void TFinderF::loadShown() {
    main_.SetReady(false);
    showWindow(kLoadCaption, 1);
}

void TFinderF::loadAt(const QString& path, int percent) {
    loadFileLabel_->setText(ShortenPath(kPathLength, platform::shownPath(path)));
    loadFileLabel_->repaint();
    loadBar_->setValue(percent);
}

void TFinderF::loadDone() {
    loadBar_->setValue(0);
    loadBar_->repaint();
}

void TFinderF::loadFinished() {
    closeWindow();
}

void TFinderF::noticeShown() {
    noticeBar_->setValue(0);
    showWindow(kLoadCaption, 2);
}

void TFinderF::noticeAt(const QString& path, int percent) {
    noticeBar_->setValue(std::clamp(percent, 0, 100));
    noticeFileLabel_->setText(ShortenPath(kPathLength, platform::shownPath(path)));
    noticeFileLabel_->repaint();
    noticeBar_->repaint();
    pages_->repaint();
    repaint();
}

void TFinderF::noticeDone() {
    if (list().scanning() || list().loadRunning()) {
        // A scan or load shown before the notice goes on showing its own page.
        pages_->setCurrentIndex(list().scanning() ? 0 : 1);
        return;
    }
    // Not through the end of a load: a notice neither sorts by the automatic sort's column
    // nor turns the main window ready; it does both itself, as its settings say.
    hide();
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFinderF::FormCloseQuery() {
    if (scanner_->SearchInProgress()) {
        // The scan stops at the next folder; its end loads what was found and closes.
        scanner_->Proceed = false;
        return false;
    }
    if (list().noticeRunning())
        return false;
    if (list().loadRunning()) {
        // The load stops before its next file and then ends through this handler again.
        list().cancelLoad();
        return true;
    }
    // A load or search that is over, or a load of nothing.
    main_.SetReady(true);
    autoSort();
    return true;
}

void TFinderF::autoSort() {
    const Settings& settings = program_.settings();
    if (!settings.option(Setting::AutoSort))
        return;
    const int column = main_.listView()->model()->columnOf(settings.autoSortColumn());
    if (column >= 0)
        main_.lviewColumnClick(column);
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

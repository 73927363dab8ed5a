/*
 * Runs the tag panel's copy, move and delete commands in a modal dialog with two pages. Execute
 * resets the options page for one operation and opens the dialog. The Save button claims the
 * program-wide tag write guard, switches to the progress page and hands the list job (TagCopy)
 * four callbacks: show the file, ask whether cancelled, report a failed write and set the
 * progress. Cancel only raises cancelled_ while a job runs, and the dialog closes itself once the
 * job returns. operation_ is set in Execute and read in runJob, and running_ marks the span of a
 * job.
 */
#include "tagcopy/TTagerF.h"

#include "list/SelectedLinesWalk.h"
#include "list/TagCopy.h"
#include "list/TagWriteGuard.h"
#include "list/WriteFailureReason.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"

#include "MessageBox.h"
#include "PathBytes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The check list's items, captioned as their list columns.
const TagField kItems[] = {TagField::Title, TagField::Artist, TagField::Album,  TagField::Year,
                           TagField::Genre, TagField::Track,  TagField::Comment};

// The window title and progress label texts for one operation and page pair.
struct Captions {
    const char* window;
    const char* progress;
};

// By operation (1 to 3) and the tag panel's page (0, 1).
const Captions kCaptions[3][2] = {
    {{"Kopírovať ID3: Tag1 -> Tag2", "Kopírujem ID3: Tag1 -> Tag2, prosím čakajte..."},
     {"Kopírovať ID3: Tag2 -> Tag1", "Kopírujem ID3: Tag2 -> Tag1, prosím čakajte..."}},
    {{"Presunúť ID3: Tag1 -> Tag2", "Presúvam ID3: Tag1 -> Tag2, prosím čakajte..."},
     {"Presunúť ID3: Tag2 -> Tag1", "Presúvam ID3: Tag2 -> Tag1, prosím čakajte..."}},
    {{"Odstraniť ID3: Tag1", "Odstraňujem ID3: Tag1, prosím čakajte..."},
     {"Odstraniť ID3: Tag2", "Odstraňujem ID3: Tag2, prosím čakajte..."}},
};

// The captions are UTF-8 literals holding Slovak letters, so they go through fromUtf8 rather than
// Latin-1.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TTagerF::TTagerF(Program& program, TF1& main, TTagF& panel)
    : QDialog(&main), program_(program), main_(main), panel_(&panel) {
    setObjectName(QStringLiteral("TagerF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("nbook"));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("0"));
    allSelected_ = new QCheckBox(u("Použiť zmeny v ID3 Tag  pre všetky označené súbory"), options);
    allSelected_->setObjectName(QStringLiteral("AllFiles"));
    // Ticked by default: the job covers every selected line unless the user clears this box.
    allSelected_->setChecked(true);
    itemsGroup_ = new QGroupBox(options);
    itemsGroup_->setObjectName(QStringLiteral("Gbox1"));
    items_ = new QListWidget(itemsGroup_);
    items_->setObjectName(QStringLiteral("Chlist1"));
    for (const TagField field : kItems) {
        auto* item = new QListWidgetItem(captionOf(field), items_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    auto* tickAll = new QPushButton(u("Označiť všetko"), itemsGroup_);
    tickAll->setObjectName(QStringLiteral("Sel"));
    auto* clearAll = new QPushButton(u("Odznačiť všetko"), itemsGroup_);
    clearAll->setObjectName(QStringLiteral("UnSel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(tickAll);
    buttons->addWidget(clearAll);
    buttons->addStretch();
    auto* groupLayout = new QHBoxLayout(itemsGroup_);
    groupLayout->addWidget(items_, 1);
    groupLayout->addLayout(buttons);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(allSelected_);
    optionsLayout->addWidget(itemsGroup_, 1);
    pages_->addWidget(options);

    auto* progress = new QWidget;
    progress->setObjectName(QStringLiteral("1"));
    progressText_ = new QLabel(u("Zapisujem ID3 Tag, prosím čakajte..."), progress);
    progressText_->setObjectName(QStringLiteral("Label2"));
    fileName_ = new QLabel(progress);
    fileName_->setObjectName(QStringLiteral("FileN"));
    // A file name may hold "<": never rich text.
    fileName_->setTextFormat(Qt::PlainText);
    progressText_->setTextFormat(Qt::PlainText);
    progressBar_ = new QProgressBar(progress);
    progressBar_->setObjectName(QStringLiteral("pbar"));
    // The range matches the percent that the job's progress callback passes in.
    progressBar_->setRange(0, 100);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addStretch();
    progressLayout->addWidget(progressText_);
    progressLayout->addWidget(fileName_);
    progressLayout->addWidget(progressBar_);
    progressLayout->addStretch();
    pages_->addWidget(progress);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("Panel1"));
    saveButton_ = new QPushButton(u("Uložiť"), buttonPanel);
    saveButton_->setObjectName(QStringLiteral("SaveBtn"));
    saveButton_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // With auto-default off, neither button becomes the default just by taking focus, so Enter
    // does not press Save by accident.
    saveButton_->setAutoDefault(false);
    cancelButton_ = new QPushButton(u("Zrušiť"), buttonPanel);
    cancelButton_->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancelButton_->setAutoDefault(false);
    auto* panelLayout = new QHBoxLayout(buttonPanel);
    panelLayout->addStretch();
    panelLayout->addWidget(saveButton_);
    panelLayout->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(buttonPanel);

    connect(tickAll, &QPushButton::clicked, this, [this] { tickAllItems(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { tickAllItems(false); });
    connect(saveButton_, &QPushButton::clicked, this, &TTagerF::start);
    connect(cancelButton_, &QPushButton::clicked, this, &TTagerF::cancel);

    const QSize hint = sizeHint();
    // The layout may ask for more than the minimum but never gets less; a hint of 280×240 gives
    // 305×240.
    setFixedSize(std::max(305, hint.width()), std::max(211, hint.height()));

    // The tag panel, created before this dialog, opens it from its copy, move and delete.
    panel.setTagCopyDialog([this](int operation) { Execute(operation); });
}

// panel_ is a QPointer, so it is null if the panel went first; otherwise the panel's callback is
// cleared so it never calls into a destroyed dialog.
TTagerF::~TTagerF() {
    if (panel_)
        panel_->setTagCopyDialog(nullptr);
}

int TTagerF::panelPage() const {
    // With the panel gone, page 0 (the ID3v1 direction) is assumed.
    return panel_ ? panel_->page() : 0;
}

void TTagerF::Execute(int operation) {
    // An already visible dialog is refused as well, so commands issued from a running job's
    // callbacks never open a nested exec.
    if (operation < 1 || operation > 3 || program_.tagWrites().running() || isVisible())
        return;
    setWindowState(Qt::WindowNoState);
    cancelled_ = false;
    operation_ = operation;
    saveButton_->setEnabled(main_.listView()->selectedCount() > 0);
    // Operation 2 on page 1 picks kCaptions[1][1], "Presunúť ID3: Tag2 -> Tag1"; any page other
    // than 1 counts as 0.
    const Captions& captions = kCaptions[operation - 1][panelPage() == 1 ? 1 : 0];
    setWindowTitle(u(captions.window));
    progressText_->setText(u(captions.progress));
    // A delete removes the whole tag, so it has no fields to choose.
    itemsGroup_->setVisible(operation != 3);
    itemsGroup_->setTitle(operation == 1 ? u("Kopírovať položky") : u("Presúvať položky"));
    // Each opening starts with every item ticked; rows cleared last time are not kept.
    tickAllItems(true);
    fileName_->clear();
    progressBar_->setValue(0);
    pages_->setCurrentIndex(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TTagerF::tickAllItems(bool ticked) {
    for (int i = 0; i < items_->count(); ++i)
        items_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TTagerF::start() {
    // Clicking Save again while the job processes events must not start a second job.
    if (running_)
        return;
    // One tag write at a time in the whole program.
    TagWriteGuard guard(program_.tagWrites());
    // The guard is released when start returns, after runJob has finished and closed the dialog.
    if (!guard.acquired())
        return;
    pages_->setCurrentIndex(1);
    saveButton_->setEnabled(false);
    running_ = true;
    runJob();
    // runJob has already closed the dialog by now; the flag is reset so a later Cancel closes it
    // directly.
    running_ = false;
}

void TTagerF::cancel() {
    // The job polls this flag through its cancelled callback between files.
    cancelled_ = true;
    setWindowTitle(u("Zrušiť"));
    // Paints the new title at once, since control may not return to the event loop until the
    // current file is done.
    repaint();
    // A running job stops between two files and closes the dialog itself.
    if (!running_)
        done(QDialog::Rejected);
}

void TTagerF::reject() {
    // Routing Esc and the close box here means that, during a job, they only ask it to stop and do
    // not close the dialog underneath it.
    cancel();
}

TagerItems TTagerF::checkedItems() const {
    TagerItems checked;
    // Rows map to kItems by index, so unticking row 1 leaves Artist out while the other fields
    // keep their order.
    for (int i = 0; i < int(std::size(kItems)) && i < items_->count(); ++i) {
        if (items_->item(i)->checkState() == Qt::Checked)
            checked.append(kItems[i]);
    }
    return checked;
}

void TTagerF::showFile(const QString& path) {
    // Only the last part of the path is shown, without its folder.
    fileName_->setText(platform::shownPath(QFileInfo(path).fileName()));
}

void TTagerF::runJob() {
    // The main window is set not ready for the job and set ready again after it ends.
    main_.SetReady(false);
    progressBar_->setValue(0);
    // The page and the items as the job starts: the panel may show another page before it ends.
    TagCopy job(program_.list(), TagCopy::Operation(operation_), panelPage(), checkedItems());
    TagCopy::Dialog dialog;
    dialog.show = [this](const QString& path) {
        // Repeated for each file, in case a callback in between set the window ready again.
        main_.SetReady(false);
        showFile(path);
        repaint();
    };
    dialog.cancelled = [this] { return cancelled_; };
    dialog.failed = [this](const QString& path, const QString& reason) {
        platform::messageBox(WriteFailureMessage(path, reason), QStringLiteral("Melvora"),
                             platform::MB_OK | platform::MB_ICONERROR, this);
    };
    dialog.progress = [this](int percent) { progressBar_->setValue(percent); };
    const FileListView* list = main_.listView();
    // The AllFiles box chooses between the main list's selected lines and the tag panel's single
    // line.
    job.run(SelectedLinesWalk::LinesOf(allSelected_->isChecked(), list->selectedLines(),
                                       program_.list().panelLine()),
            dialog);
    // Closes as accepted even after a cancel; the "Zrušiť" title set by cancel stays.
    done(QDialog::Accepted);
    main_.SetReady(true);
}

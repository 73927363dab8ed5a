/*
 * Builds and runs the save-tag dialog: an info page with two options and a summary of the changes,
 * and a progress page, switched by a stacked widget. Execute fills the summary, then either
 * triggers the save action at once (one selected line) or runs the dialog modally. The action's
 * handler switches to the progress page and hands the walk over the lines to a TagSave job. The
 * job calls back through the Dialog functions to show each file and the progress, to ask after a
 * failure, and to poll cancelled_. Both reject and a No answer set cancelled_. written_ carries
 * the job's result back to Execute.
 */
#include "tagsave/TSaveTagF.h"

#include "list/FieldTable.h"
#include "list/ListSession.h"
#include "list/SelectedLinesWalk.h"
#include "list/WriteFailureReason.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"

#include "MessageBox.h"
#include "PathBytes.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Uložiť ID3 Tag");

} // namespace

TSaveTagF::TSaveTagF(const TagChanges& changes, ListSession& list, TF1& main)
    : list_(list), main_(main), changes_(changes) {
    setObjectName(QStringLiteral("SaveTagF"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("nbook"));
    auto* info = new QWidget(pages_);
    info->setObjectName(QStringLiteral("Info"));
    auto* infoLayout = new QVBoxLayout(info);
    allFilesBox_ =
        new QCheckBox(QStringLiteral("Použiť zmeny v ID3 Tag  pre všetky označené súbory"), info);
    allFilesBox_->setObjectName(QStringLiteral("AllFiles"));
    // Both options start ticked, and that is also what a save over one selected line uses, since
    // it runs without the dialog being shown.
    allFilesBox_->setChecked(true);
    newTagBox_ = new QCheckBox(QStringLiteral("Vytvoriť ID3 Tag  ak neexistuje"), info);
    newTagBox_->setObjectName(QStringLiteral("AutoTag"));
    newTagBox_->setChecked(true);
    auto* summaryCaption = new QLabel(QStringLiteral("Zmeny v ID3 Tag:"), info);
    summaryCaption->setObjectName(QStringLiteral("Label1"));
    summary_ = new QPlainTextEdit(info);
    summary_->setObjectName(QStringLiteral("Memo1"));
    summary_->setReadOnly(true);
    summary_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    infoLayout->addWidget(allFilesBox_);
    infoLayout->addWidget(newTagBox_);
    infoLayout->addWidget(summaryCaption);
    infoLayout->addWidget(summary_, 1);

    auto* progress = new QWidget(pages_);
    progress->setObjectName(QStringLiteral("SaveProgress"));
    auto* progressLayout = new QVBoxLayout(progress);
    auto* progressCaption =
        new QLabel(QStringLiteral("Zapisujem ID3 Tag, prosím čakajte..."), progress);
    progressCaption->setObjectName(QStringLiteral("Label2"));
    fileLabel_ = new QLabel(QStringLiteral("FileName"), progress);
    fileLabel_->setObjectName(QStringLiteral("FileN"));
    // Plain text, so a file name containing markup characters shows exactly as named.
    fileLabel_->setTextFormat(Qt::PlainText);
    progressBar_ = new QProgressBar(progress);
    progressBar_->setObjectName(QStringLiteral("pbar"));
    progressBar_->setRange(0, 100);
    progressLayout->addWidget(progressCaption);
    progressLayout->addWidget(fileLabel_);
    progressLayout->addWidget(progressBar_);
    progressLayout->addStretch(1);
    pages_->addWidget(info);
    pages_->addWidget(progress);

    saveAction_ = new QAction(QStringLiteral("Uložiť"), this);
    saveAction_->setObjectName(QStringLiteral("SaveX"));
    saveAction_->setToolTip(QStringLiteral("Uložiť ID3 Tag"));
    saveAction_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The Save button and the one-line path of Execute both reach the save through this action, so
    // disabling it stops both.
    connect(saveAction_, &QAction::triggered, this, &TSaveTagF::runSave);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    panelLayout->addWidget(bevel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch(1);
    saveButton_ = new QPushButton(panel);
    saveButton_->setObjectName(QStringLiteral("BitBtn1"));
    saveButton_->setDefault(true);
    // The button follows its action's caption, picture and enabled state.
    auto follow = [this] {
        saveButton_->setText(saveAction_->text());
        saveButton_->setIcon(saveAction_->icon());
        saveButton_->setEnabled(saveAction_->isEnabled());
    };
    connect(saveAction_, &QAction::changed, saveButton_, follow);
    // Called once so the button has its caption and icon before the action ever changes.
    follow();
    connect(saveButton_, &QPushButton::clicked, saveAction_, &QAction::trigger);
    auto* cancelButton = new QPushButton(QStringLiteral("Zrušiť"), panel);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Cancel goes through reject, which also sets cancelled_ for a job that is running.
    connect(cancelButton, &QPushButton::clicked, this, &TSaveTagF::reject);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton);
    panelLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addWidget(panel);
    // A fixed border: the design's client area, or what the contents need in this font.
    const QSize hint = sizeHint();
    // Example: a size hint of 280 by 210 gives a fixed size of 305 by 210.
    setFixedSize(std::max(305, hint.width()), std::max(196, hint.height()));
}

bool TSaveTagF::Execute() {
    // Every opening starts from the info page, an empty bar and cleared flags, whatever an earlier
    // opening left.
    setWindowState(Qt::WindowNoState);
    setWindowTitle(kCaption);
    cancelled_ = false;
    progressBar_->setValue(0);
    written_ = false;
    pages_->setCurrentIndex(0);
    summary_->clear();

    // What the summary shows is what gets written.
    QStringList summary{changes_.page == 0 ? QStringLiteral("ID3V1:") : QStringLiteral("ID3V2:")};
    for (const auto& [field, value] : changes_.fields)
        summary.append(QLatin1Char(' ') + captionOf(field) + QStringLiteral(":  ") + value);
    summary_->setPlainText(summary.join(QLatin1Char('\n')));
    // The summary's first line is the heading, so two or more lines mean at least one ticked
    // field. With none, the action is disabled.
    saveAction_->setEnabled(summary.size() >= 2);

    // With exactly one selected line there is no modal run; the save's show callback makes the
    // dialog visible instead.
    if (main_.listView()->selectedCount() == 1) {
        // A disabled action does nothing: no ticked box, nothing happens at all.
        if (saveAction_->isEnabled())
            saveAction_->trigger();
    } else {
        exec();
    }
    return written_;
}

void TSaveTagF::runSave() {
    pages_->setCurrentIndex(1);
    // Disabling the action makes any further trigger while the job runs do nothing. Repainting
    // draws the progress page before the job starts its work.
    saveAction_->setEnabled(false);
    repaint();
    save();
}

void TSaveTagF::showFile(const QString& fileName) {
    fileLabel_->setText(platform::shownPath(QFileInfo(fileName).fileName()));
    pages_->setCurrentIndex(1);
}

void TSaveTagF::save() {
    const FileListView* view = main_.listView();
    // The main window is shown busy from here until the job has returned.
    main_.SetReady(false);
    // alone is true when the all-files box is off or only one line is selected. The job receives
    // it, and it decides whether the show callback has to show the dialog.
    const bool alone = !allFilesBox_->isChecked() || view->selectedCount() == 1;
    TagSave::Dialog dialog;
    dialog.show = [this, alone](const QString& path) {
        showFile(path);
        // The job over the panel's line alone runs without the dialog having been shown.
        if (alone && !isVisible())
            show();
        repaint();
    };
    // The job polls this to learn of a cancel; reject and a No answer in askToGoOn set it.
    dialog.cancelled = [this] { return cancelled_; };
    dialog.failed = [this](const QString& path, const QString& reason) { askToGoOn(path, reason); };
    dialog.progress = [this](int percent) { progressBar_->setValue(percent); };
    TagSave job(list_, changes_);
    // written_ takes the job's result, which Execute returns once the dialog has closed.
    written_ = job.run(SelectedLinesWalk::LinesOf(allFilesBox_->isChecked(), view->selectedLines(),
                                                  list_.panelLine()),
                       alone, newTagBox_->isChecked(), dialog);
    // accept ends a modal run. SetReady(true) comes only after this, so the window stays busy for
    // the whole job.
    accept();
    main_.SetReady(true);
}

void TSaveTagF::askToGoOn(const QString& fileName, const QString& reason) {
    const int answer = platform::messageBox(
        WriteFailureMessage(fileName, reason) + QStringLiteral("\r\rChcete pokračovať?"),
        QStringLiteral("Melvora"), platform::MB_ICONQUESTION | platform::MB_YESNO, this);
    // Only No stops the job. Yes leaves cancelled_ as it was, so the job goes on with its next
    // file.
    if (answer == platform::IDNO)
        cancelled_ = true;
}

void TSaveTagF::reject() {
    // The flag is set before the dialog closes so that a running job sees it at its next poll. The
    // caption changes and is repainted at once so the cancel shows even while the job is still
    // working.
    cancelled_ = true;
    setWindowTitle(QStringLiteral("Zrušiť"));
    repaint();
    QDialog::reject();
}

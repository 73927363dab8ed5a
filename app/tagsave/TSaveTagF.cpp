#include "tagsave/TSaveTagF.h"

#include "list/FieldTable.h"
#include "list/SelectedLinesWalk.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "MessageBox.h"
#include "Ormlet.h"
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

TSaveTagF* SaveTagF = nullptr;

namespace {

const QString kCaption = QStringLiteral("Uložiť ID3 Tag");

} // namespace

TSaveTagF::TSaveTagF(const TagChanges& changes, QWidget* parent)
    : QDialog(parent), changes_(changes) {
    setObjectName(QStringLiteral("SaveTagF"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    nbook = new QStackedWidget(this);
    nbook->setObjectName(QStringLiteral("nbook"));
    auto* info = new QWidget(nbook);
    info->setObjectName(QStringLiteral("Info"));
    auto* infoLayout = new QVBoxLayout(info);
    AllFiles =
        new QCheckBox(QStringLiteral("Použiť zmeny v ID3 Tag  pre všetky označené súbory"), info);
    AllFiles->setObjectName(QStringLiteral("AllFiles"));
    AllFiles->setChecked(true);
    AutoTag = new QCheckBox(QStringLiteral("Vytvoriť ID3 Tag  ak neexistuje"), info);
    AutoTag->setObjectName(QStringLiteral("AutoTag"));
    AutoTag->setChecked(true);
    Label1 = new QLabel(QStringLiteral("Zmeny v ID3 Tag:"), info);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(info);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    infoLayout->addWidget(AllFiles);
    infoLayout->addWidget(AutoTag);
    infoLayout->addWidget(Label1);
    infoLayout->addWidget(Memo1, 1);

    auto* progress = new QWidget(nbook);
    progress->setObjectName(QStringLiteral("SaveProgress"));
    auto* progressLayout = new QVBoxLayout(progress);
    Label2 = new QLabel(QStringLiteral("Zapisujem ID3 Tag, prosím čakajte..."), progress);
    Label2->setObjectName(QStringLiteral("Label2"));
    FileN = new QLabel(QStringLiteral("FileName"), progress);
    FileN->setObjectName(QStringLiteral("FileN"));
    FileN->setTextFormat(Qt::PlainText);
    pbar = new QProgressBar(progress);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setRange(0, 100);
    progressLayout->addWidget(Label2);
    progressLayout->addWidget(FileN);
    progressLayout->addWidget(pbar);
    progressLayout->addStretch(1);
    nbook->addWidget(info);
    nbook->addWidget(progress);

    SaveX = new QAction(QStringLiteral("Uložiť"), this);
    SaveX->setObjectName(QStringLiteral("SaveX"));
    SaveX->setToolTip(QStringLiteral("Uložiť ID3 Tag"));
    SaveX->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(SaveX, &QAction::triggered, this, &TSaveTagF::SaveXExecute);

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
    BitBtn1 = new QPushButton(panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // The button follows its action's caption, picture and enabled state.
    auto follow = [this] {
        BitBtn1->setText(SaveX->text());
        BitBtn1->setIcon(SaveX->icon());
        BitBtn1->setEnabled(SaveX->isEnabled());
    };
    connect(SaveX, &QAction::changed, BitBtn1, follow);
    follow();
    connect(BitBtn1, &QPushButton::clicked, SaveX, &QAction::trigger);
    BitBtn2 = new QPushButton(QStringLiteral("Zrušiť"), panel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BitBtn2, &QPushButton::clicked, this, &TSaveTagF::BitBtn2Click);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    panelLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(nbook, 1);
    layout->addWidget(panel);
    // A fixed border: the design's client area, or what the contents need in this font.
    const QSize hint = sizeHint();
    setFixedSize(std::max(305, hint.width()), std::max(196, hint.height()));

    Tag1Buf = std::make_unique<TTag1Rec>();
    Tag2Buf = std::make_unique<TTag2Rec>();
}

TSaveTagF::~TSaveTagF() {
    if (SaveTagF == this)
        SaveTagF = nullptr;
}

bool TSaveTagF::Execute() {
    setWindowState(Qt::WindowNoState);
    setWindowTitle(kCaption);
    SaveTagCancel = false;
    pbar->setValue(0);
    SaveTagWritten = false;
    nbook->setCurrentIndex(0);
    Memo1->clear();

    // What the summary shows is what gets written.
    QStringList summary{changes_.page == 0 ? QStringLiteral("ID3V1:") : QStringLiteral("ID3V2:")};
    for (const auto& [field, value] : changes_.fields)
        summary.append(QLatin1Char(' ') + captionOf(field) + QStringLiteral(":  ") + value);
    Memo1->setPlainText(summary.join(QLatin1Char('\n')));
    SaveX->setEnabled(summary.size() >= 2);

    if (F1->listView()->selectedCount() == 1) {
        // A disabled action does nothing: no ticked box, nothing happens at all.
        if (SaveX->isEnabled())
            SaveX->trigger();
    } else {
        exec();
    }
    return SaveTagWritten;
}

void TSaveTagF::SaveXExecute() {
    nbook->setCurrentIndex(1);
    SaveX->setEnabled(false);
    repaint();
    SaveID3(changes_.page);
}

void TSaveTagF::showFile(const QString& fileName) {
    FileN->setText(platform::shownPath(QFileInfo(fileName).fileName()));
    nbook->setCurrentIndex(1);
}

void TSaveTagF::SaveID3(int page) {
    const bool first = page == 0;
    FileListView* list = F1->listView();
    F1->SetReady(false);
    const bool alone = !AllFiles->isChecked() || list->selectedCount() == 1;
    SelectedLinesWalk::Steps steps;
    steps.show = [this, alone](const QString& path) {
        showFile(path);
        // The job over the panel's line alone runs without the dialog having been shown.
        if (alone && !isVisible())
            show();
        repaint();
    };
    steps.cancelled = [this] { return SaveTagCancel; };
    steps.work = [this, first, alone](int line, const QString& path) {
        bool written = false;
        try {
            written = first ? UpdateTag1(path) : UpdateTag2(path);
        } catch (...) {
            askToGoOn(path);
        }
        // Which writes re-read their line differs between the two versions and the two kinds
        // of job.
        const bool reread = alone ? first || written : !first || written;
        if (reread)
            F1->UpdateLine(line);
    };
    steps.progress = [this](int percent) { pbar->setValue(percent); };
    SelectedLinesWalk::Run(
        *list->model(),
        SelectedLinesWalk::LinesOf(AllFiles->isChecked(), list->selectedLines(), SelectedLine),
        steps);
    accept();
    F1->SetReady(true);
}

template <class Record>
bool TSaveTagF::updateTag(const QString& fileName, Record& record, TagReader<Record> read,
                          TagReader<Record> write, void (*clear)(Record&),
                          void (*put)(Record&, TagField, const QString&)) {
    const QByteArray path = platform::encodePath(fileName);
    Record* tag = &record;
    const TTagStatus status = read(path.constData(), &tag);
    if (status == tsBadTag) {
        // A damaged tag, or one of another version, which the library does not write over:
        // the save failed, and says so.
        SaveTagWritten = true;
        askToGoOn(fileName);
        return false;
    }
    if (status == tsNoTag && AutoTag->isChecked())
        clear(record);
    else if (status != tsOk)
        return false;
    for (const auto& [field, value] : changes_.fields)
        put(record, field, value);
    SaveTagWritten = true;
    if (write(path.constData(), &tag) == tsOk)
        return true;
    askToGoOn(fileName);
    return false;
}

bool TSaveTagF::UpdateTag1(const QString& fileName) {
    return updateTag(fileName, *Tag1Buf, GetTAG1, SetTAG1, clearTag1, setTag1Text);
}

bool TSaveTagF::UpdateTag2(const QString& fileName) {
    return updateTag(fileName, *Tag2Buf, GetTAG2, SetTAG2, clearTag2, setTag2Text);
}

void TSaveTagF::askToGoOn(const QString& fileName) {
    const int answer = platform::messageBox(
        QStringLiteral("Súbor ") + platform::shownPath(fileName) +
            QStringLiteral(" sa nedá uložiť.") + QStringLiteral("\r\r") +
            QStringLiteral("Chcete pokračovať?"),
        QStringLiteral("Melvora"), platform::MB_ICONQUESTION | platform::MB_YESNO, this);
    if (answer == platform::IDNO)
        SaveTagCancel = true;
}

void TSaveTagF::BitBtn2Click() {
    reject();
}

void TSaveTagF::reject() {
    // Cancel, Esc and the close box: a job over several lines stops before its next file.
    SaveTagCancel = true;
    setWindowTitle(QStringLiteral("Zrušiť"));
    repaint();
    QDialog::reject();
}

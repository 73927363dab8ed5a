#include "tagcopy/TTagerF.h"

#include "list/SelectedLinesWalk.h"
#include "list/TagWriteGuard.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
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

TTagerF* TagerF = nullptr;

namespace {

// The check list's items, captioned as their list columns.
const TagField kItems[] = {TagField::Title, TagField::Artist, TagField::Album,  TagField::Year,
                           TagField::Genre, TagField::Track,  TagField::Comment};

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

QString u(const char* text) {
    return QString::fromUtf8(text);
}

void reportWriteFailure(const QString& path, QWidget* parent) {
    platform::messageBox(
        QStringLiteral("Súbor ") + platform::shownPath(path) + QStringLiteral(" sa nedá uložiť."),
        QStringLiteral("Melvora"), platform::MB_OK | platform::MB_ICONERROR, parent);
}

} // namespace

TTagerF::TTagerF(QWidget* parent) : QDialog(parent) {
    TagerF = this;
    setObjectName(QStringLiteral("TagerF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    nbook = new QStackedWidget(this);
    nbook->setObjectName(QStringLiteral("nbook"));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("0"));
    AllFiles = new QCheckBox(u("Použiť zmeny v ID3 Tag  pre všetky označené súbory"), options);
    AllFiles->setObjectName(QStringLiteral("AllFiles"));
    AllFiles->setChecked(true);
    Gbox1 = new QGroupBox(options);
    Gbox1->setObjectName(QStringLiteral("Gbox1"));
    Chlist1 = new QListWidget(Gbox1);
    Chlist1->setObjectName(QStringLiteral("Chlist1"));
    for (const TagField field : kItems) {
        auto* item = new QListWidgetItem(captionOf(field), Chlist1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    Sel = new QPushButton(u("Označiť všetko"), Gbox1);
    Sel->setObjectName(QStringLiteral("Sel"));
    UnSel = new QPushButton(u("Odznačiť všetko"), Gbox1);
    UnSel->setObjectName(QStringLiteral("UnSel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Sel);
    buttons->addWidget(UnSel);
    buttons->addStretch();
    auto* groupLayout = new QHBoxLayout(Gbox1);
    groupLayout->addWidget(Chlist1, 1);
    groupLayout->addLayout(buttons);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(AllFiles);
    optionsLayout->addWidget(Gbox1, 1);
    nbook->addWidget(options);

    auto* progress = new QWidget;
    progress->setObjectName(QStringLiteral("1"));
    Label2 = new QLabel(u("Zapisujem ID3 Tag, prosím čakajte..."), progress);
    Label2->setObjectName(QStringLiteral("Label2"));
    FileN = new QLabel(progress);
    FileN->setObjectName(QStringLiteral("FileN"));
    // A file name may hold "<": never rich text.
    FileN->setTextFormat(Qt::PlainText);
    Label2->setTextFormat(Qt::PlainText);
    pbar = new QProgressBar(progress);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setRange(0, 100);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addStretch();
    progressLayout->addWidget(Label2);
    progressLayout->addWidget(FileN);
    progressLayout->addWidget(pbar);
    progressLayout->addStretch();
    nbook->addWidget(progress);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SaveBtn = new QPushButton(u("Uložiť"), Panel1);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SaveBtn->setAutoDefault(false);
    BitBtn2 = new QPushButton(u("Zrušiť"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn2->setAutoDefault(false);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addStretch();
    panelLayout->addWidget(SaveBtn);
    panelLayout->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nbook, 1);
    layout->addWidget(Panel1);

    connect(Sel, &QPushButton::clicked, this, &TTagerF::SelClick);
    connect(UnSel, &QPushButton::clicked, this, &TTagerF::UnSelClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TTagerF::SaveBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TTagerF::BitBtn2Click);

    const QSize hint = sizeHint();
    setFixedSize(std::max(305, hint.width()), std::max(211, hint.height()));

    // The tag panel, created before this dialog, opens it from its copy, move and delete.
    if (TagF)
        TagF->RunTager = [this](int operation) { Execute(operation); };
}

TTagerF::~TTagerF() {
    if (TagF)
        TagF->RunTager = nullptr;
    if (TagerF == this)
        TagerF = nullptr;
}

int TTagerF::TagPage() {
    return TagF ? TagF->page() : 0;
}

void TTagerF::Execute(int operation) {
    if (operation < 1 || operation > 3 || TagWriteGuard::running() || isVisible())
        return;
    setWindowState(Qt::WindowNoState);
    TagerCancel = false;
    TagerOperation = operation;
    SaveBtn->setEnabled(F1 && F1->listView()->selectedCount() > 0);
    const Captions& captions = kCaptions[operation - 1][TagPage() == 1 ? 1 : 0];
    setWindowTitle(u(captions.window));
    Label2->setText(u(captions.progress));
    Gbox1->setVisible(operation != 3);
    Gbox1->setTitle(operation == 1 ? u("Kopírovať položky") : u("Presúvať položky"));
    SelClick();
    FileN->clear();
    pbar->setValue(0);
    nbook->setCurrentIndex(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TTagerF::SelClick() {
    for (int i = 0; i < Chlist1->count(); ++i)
        Chlist1->item(i)->setCheckState(Qt::Checked);
}

void TTagerF::UnSelClick() {
    for (int i = 0; i < Chlist1->count(); ++i)
        Chlist1->item(i)->setCheckState(Qt::Unchecked);
}

void TTagerF::SaveBtnClick() {
    if (running_)
        return;
    // One tag write at a time in the whole program.
    TagWriteGuard guard;
    if (!guard.acquired())
        return;
    nbook->setCurrentIndex(1);
    SaveBtn->setEnabled(false);
    running_ = true;
    Run();
    running_ = false;
}

void TTagerF::BitBtn2Click() {
    TagerCancel = true;
    setWindowTitle(u("Zrušiť"));
    repaint();
    // A running job stops between two files and closes the dialog itself.
    if (!running_)
        done(QDialog::Rejected);
}

void TTagerF::reject() {
    BitBtn2Click();
}

TagerItems TTagerF::checkedItems() const {
    TagerItems items;
    for (int i = 0; i < int(std::size(kItems)) && i < Chlist1->count(); ++i) {
        if (Chlist1->item(i)->checkState() == Qt::Checked)
            items.append(kItems[i]);
    }
    return items;
}

void TTagerF::showFile(const QString& path) {
    FileN->setText(platform::shownPath(QFileInfo(path).fileName()));
}

void TTagerF::runOn(const QString& path) {
    const int page = TagPage() == 1 ? 1 : 0;
    try {
        TransferResult result = TransferResult::Done;
        if (TagerOperation == 3)
            DelTag(path, page + 1);
        else if (page == 0)
            result = Copy1To2(path, checkedItems(), TagerOperation == 2, work_);
        else
            result = Copy2To1(path, checkedItems(), TagerOperation == 2, work_);
        if (result == TransferResult::WriteFailed)
            reportWriteFailure(path, this);
    } catch (...) {
        reportWriteFailure(path, this);
    }
}

void TTagerF::Run() {
    if (!F1) {
        done(QDialog::Rejected);
        return;
    }
    F1->SetReady(false);
    pbar->setValue(0);
    FileListView* list = F1->listView();
    SelectedLinesWalk::Steps steps;
    steps.show = [this](const QString& path) {
        F1->SetReady(false);
        showFile(path);
        repaint();
    };
    steps.cancelled = [this] { return TagerCancel; };
    steps.work = [this](int line, const QString& path) {
        runOn(path);
        F1->UpdateLine(line);
    };
    steps.progress = [this](int percent) { pbar->setValue(percent); };
    SelectedLinesWalk::Run(
        *list->model(),
        SelectedLinesWalk::LinesOf(AllFiles->isChecked(), list->selectedLines(), SelectedLine),
        steps);
    done(QDialog::Accepted);
    F1->SetReady(true);
}

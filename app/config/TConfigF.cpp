#include "config/TConfigF.h"

#include "config/ColumnEditorList.h"
#include "config/RadioGroup.h"
#include "list/ColumnTable.h"
#include "list/FieldTable.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
#include "state/Pictures.h"

#include "dnarray/DnArray.h"
#include "iniout/TIniOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

// The Winamp program has no Windows default here: the user chooses it (empty until then).
const QStringList TConfigF::ItemLines = {
    u"DTag;ItemIndex;0;Searcher;DoubleTag;1;0"_s,
    u"SubDirCH;Checked;True;Searcher;FindSubDir;1;0"_s,
    u"FHideDirCH;Checked;True;Searcher;FindHideDir;1;0"_s,
    u"FHideFileCH;Checked;True;Searcher;FindHideFile;1;0"_s,
    u"DelPrevCH;Checked;True;Searcher;DelPrev;1;0"_s,
    u"WinAmpPath;Text;;Players;WinAmpPath;1;0"_s,
    u"AutoFindCH;Checked;True;Searcher;AutoFind;1;0"_s,
    u"ChSort;Checked;True;Window;ChAutoSort;1;0"_s,
    u"AutoShow;Checked;True;Searcher;AutoShow;1;0"_s,
    u"ChEditID3;Checked;False;Window;SortID3Edit;1;0"_s,
    u"DelPrevCH2;Checked;False;Searcher;DelPrevIfDragDrop;1;0"_s,
};

namespace {

constexpr int kLevelOptions = 1;
constexpr int kLevelColumns = 2;

template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QCheckBox* checkBox(const QString& name, const QString& caption, bool checked) {
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

QToolButton* flatButton(const QString& name, const QString& caption) {
    auto* button = named(new QToolButton, name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A page of its groups from the top, with the room left below them.
QWidget* pageOf(const QString& name, std::initializer_list<QWidget*> groups) {
    auto* page = named(new QWidget, name);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* group : groups)
        layout->addWidget(group);
    layout->addStretch();
    return page;
}

} // namespace

TConfigF* ConfigF = nullptr;

TConfigF::TConfigF(QWidget* parent) : QDialog(parent) {
    setObjectName(u"ConfigF"_s);
    setWindowTitle(u"Nastavenia"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildPages();
    ConfigF = this;
    setLiveSettings(this);
    if (F1)
        F1->SetSettingsDialog(this);
    FormCreate();
}

TConfigF::~TConfigF() {
    if (liveSettings() == this)
        setLiveSettings(nullptr);
    if (F1)
        F1->Detach(this);
    if (ConfigF == this)
        ConfigF = nullptr;
}

void TConfigF::buildPages() {
    PControl = named(new QTabWidget, u"PControl"_s);
    const ImageList* images = F1 ? &F1->images() : nullptr;
    auto icon = [&](int index) { return images ? images->icon(index) : QIcon(); };
    Tab1 = buildSearchPage();
    Tab2 = buildListPage();
    Tab3 = buildPlayerPage();
    TabSheet1 = buildMiscPage();
    PControl->addTab(Tab1, icon(pictures::SearchPage), u"Prehľadávač"_s);
    PControl->addTab(Tab2, icon(pictures::ListPage), u"List MP3"_s);
    PControl->addTab(Tab3, icon(pictures::PlayerPage), u"MP3 Prehrávač"_s);
    PControl->addTab(TabSheet1, icon(pictures::MiscPage), u"Rôzne"_s);

    OKBtn = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"&OK"_s),
                  u"OKBtn"_s);
    OKBtn->setDefault(true);
    CancelBtn =
        named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"&Zrušiť"_s),
              u"CancelBtn"_s);
    connect(OKBtn, &QPushButton::clicked, this, &TConfigF::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TConfigF::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PControl);
    layout->addLayout(buttons);
    // A dialog frame that sizes itself to its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FontDlg = named(new QFontDialog(this), u"FontDlg"_s);
    FontDlg->setOption(QFontDialog::DontUseNativeDialog);
    OD1 = named(new QFileDialog(this), u"OD1"_s);
    OD1->setOption(QFileDialog::DontUseNativeDialog);
    OD1->setFileMode(QFileDialog::ExistingFile);
    OD1->setAcceptMode(QFileDialog::AcceptOpen);
    Init = named(new TIniOut(this), u"Init"_s);
    Init->setItems(ItemLines);
}

QWidget* TConfigF::buildSearchPage() {
    auto* group = new QGroupBox(u"Prehľadávanie"_s);
    AutoFindCH = checkBox(u"AutoFindCH"_s, u"Automaticky prehľadávať označený priečinok"_s, true);
    SubDirCH = checkBox(u"SubDirCH"_s, u"Prehľadávať podpriečinky"_s, true);
    FHideDirCH = checkBox(u"FHideDirCH"_s, u"Prehľadávať skryté priečinky"_s, true);
    FHideFileCH = checkBox(u"FHideFileCH"_s, u"Vyhľadávať skryté súbory"_s, true);
    DelPrevCH = checkBox(u"DelPrevCH"_s, u"Zmazať predchádzajúci výsledok hľadania"_s, true);
    AutoShow = checkBox(u"AutoShow"_s, u"Po skončení hľadania prepnúť okno do popredia"_s, true);
    auto* options = new QVBoxLayout(group);
    for (QCheckBox* box : {AutoFindCH, SubDirCH, FHideDirCH, FHideFileCH, DelPrevCH, AutoShow})
        options->addWidget(box);
    for (QCheckBox* box : {AutoFindCH, SubDirCH, FHideDirCH, FHideFileCH, DelPrevCH})
        connect(box, &QCheckBox::clicked, this, &TConfigF::AutoFindCHClick);
    DTag = named(new RadioGroup(u"Dvojitý TAG"_s, {u"Načítať TAG1"_s, u"Načítať TAG2"_s}, 2),
                 u"DTag"_s);
    DTag->setItemIndex(0);
    return pageOf(u"Tab1"_s, {group, DTag});
}

QWidget* TConfigF::buildListPage() {
    auto* page = named(new QWidget, u"Tab2"_s);

    auto* fontGroup = new QGroupBox(u"Písmo"_s);
    FontP = named(new QLabel(u"AaBbCc äľščťžýáíéň"_s), u"FontP"_s);
    FontP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FontP->setAlignment(Qt::AlignCenter);
    FontP->setMinimumHeight(40);
    SpeedButton5 = flatButton(u"SpeedButton5"_s, u"&Zmeniť"_s);
    connect(SpeedButton5, &QToolButton::clicked, this, &TConfigF::SpeedButton5Click);
    auto* fontRow = new QHBoxLayout(fontGroup);
    fontRow->addWidget(FontP, 1);
    fontRow->addWidget(SpeedButton5);

    auto* tagGroup = new QGroupBox(u"Zobrazovanie ID3 tag"_s);
    TagCfg = named(new ColumnEditorList, u"TagCfg"_s);
    connect(TagCfg, &QListWidget::currentRowChanged, this, [this] { TagCfgClick(); });
    connect(TagCfg, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { TagCfgClickCheck(TagCfg->row(item)); });
    connect(TagCfg, &ColumnEditorList::dragMovedOver, this, &TConfigF::TagCfgDragOver);
    SpeedButton1 = named(new QToolButton, u"SpeedButton1"_s);
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton1->setAutoRaise(true);
    SpeedButton2 = named(new QToolButton, u"SpeedButton2"_s);
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton2->setAutoRaise(true);
    connect(SpeedButton1, &QToolButton::clicked, this, &TConfigF::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TConfigF::SpeedButton2Click);
    Label3 = named(new QLabel(u"TAG"_s), u"Label3"_s);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label1 = named(new QLabel(u"Zarovnať:"_s), u"Label1"_s);
    AlignBox = named(new QComboBox, u"AlignBox"_s);
    AlignBox->addItems({u"Doľava"_s, u"Centrovať"_s, u"Doprava"_s});
    Label1->setBuddy(AlignBox);
    connect(AlignBox, &QComboBox::currentIndexChanged, this, [this] { AlignBoxChange(); });
    Label2 = named(new QLabel(u"Šírka stĺpca:"_s), u"Label2"_s);
    SizeBox = named(new QSpinBox, u"SizeBox"_s);
    // No limits here: the check at the next start repairs widths out of range.
    SizeBox->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Label2->setBuddy(SizeBox);
    connect(SizeBox, &QSpinBox::valueChanged, this, [this] { SizeBoxChange(); });

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(SpeedButton1);
    arrows->addWidget(SpeedButton2);
    arrows->addStretch();
    auto* details = new QVBoxLayout;
    details->addWidget(Label3);
    details->addWidget(Label1);
    details->addWidget(AlignBox);
    details->addWidget(Label2);
    details->addWidget(SizeBox);
    details->addStretch();
    auto* tagRow = new QHBoxLayout(tagGroup);
    tagRow->addWidget(TagCfg, 1);
    tagRow->addLayout(arrows);
    tagRow->addLayout(details);

    // The switch sits on the group's frame, over the blanks that open its title.
    SortGroup = named(new QGroupBox(u"     Automaticky triediť"_s), u"SortGroup"_s);
    ChSort = checkBox(u"ChSort"_s, QString(), true);
    ChSort->setParent(SortGroup);
    ChSort->setAccessibleName(u"Automaticky triediť"_s);
    SortGroup->installEventFilter(this);
    Label6 = named(new QLabel(u"&Automaticky triediť podľa:"_s), u"Label6"_s);
    Sort = named(new QComboBox, u"Sort"_s);
    Label6->setBuddy(Sort);
    connect(Sort, &QComboBox::currentIndexChanged, this, [this] { SortChange(); });
    ChEditID3 = checkBox(u"ChEditID3"_s, u"&Triediť po zmene ID3 Tag"_s, false);
    auto* sortLayout = new QGridLayout(SortGroup);
    sortLayout->addWidget(Label6, 0, 0);
    sortLayout->addWidget(Sort, 0, 1);
    sortLayout->addWidget(ChEditID3, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fontGroup);
    layout->addWidget(tagGroup, 1);
    layout->addWidget(SortGroup);
    return page;
}

QWidget* TConfigF::buildPlayerPage() {
    auto* group = new QGroupBox(u"Prehrávače"_s);
    Player1 = named(new QRadioButton(u"&Interný prehrávač"_s), u"Player1"_s);
    Player2 = named(new QRadioButton(u"&WINAMP"_s), u"Player2"_s);
    Label4 = named(new QLabel(u"&Názov súboru:"_s), u"Label4"_s);
    WinAmpPath = named(new QLineEdit, u"WinAmpPath"_s);
    Label4->setBuddy(WinAmpPath);
    SpeedButton3 = flatButton(u"SpeedButton3"_s, u"&Prechádzať..."_s);
    connect(SpeedButton3, &QToolButton::clicked, this, &TConfigF::SpeedButton3Click);
    auto* grid = new QGridLayout(group);
    grid->addWidget(Player1, 0, 0, 1, 2);
    grid->addWidget(Player2, 1, 0, 1, 2);
    grid->addWidget(Label4, 2, 0, 1, 2);
    grid->addWidget(WinAmpPath, 3, 0);
    grid->addWidget(SpeedButton3, 3, 1);
    return pageOf(u"Tab3"_s, {group});
}

QWidget* TConfigF::buildMiscPage() {
    auto* group = new QGroupBox(u"Drag&&Drop"_s);
    DelPrevCH2 = checkBox(u"DelPrevCH2"_s, u"Zmazať predchádzajúci výsledok hľadania"_s, false);
    connect(DelPrevCH2, &QCheckBox::clicked, this, &TConfigF::AutoFindCHClick);
    auto* options = new QVBoxLayout(group);
    options->addWidget(DelPrevCH2);
    return pageOf(u"TabSheet1"_s, {group});
}

void TConfigF::FormCreate() {
    Init->setFileName(ProgramDir + u"Melvora.ini"_s);
    Init->Load();
    const int player = Init->ReadInteger(u"Players"_s, u"Player"_s, 1);
    Player1->setChecked(player == 1);
    Player2->setChecked(player == 2);
    AutoSortColumn = Init->ReadString(u"Window"_s, u"AutoSort"_s, TagFieldCaptions[1]);
    LoadConfig();
    ShowSort();
}

int TConfigF::RunOnPage(int page) {
    if (page == 1)
        PControl->setCurrentWidget(Tab1);
    else if (page == 2)
        PControl->setCurrentWidget(Tab2);
    return Execute();
}

bool TConfigF::option(LiveOption option) const {
    const QCheckBox* box = nullptr;
    switch (option) {
    case LiveOption::AutoFind:
        box = AutoFindCH;
        break;
    case LiveOption::SubFolders:
        box = SubDirCH;
        break;
    case LiveOption::HiddenFolders:
        box = FHideDirCH;
        break;
    case LiveOption::HiddenFiles:
        box = FHideFileCH;
        break;
    case LiveOption::DeletePrevious:
        box = DelPrevCH;
        break;
    case LiveOption::AutoShow:
        box = AutoShow;
        break;
    case LiveOption::AutoSort:
        box = ChSort;
        break;
    case LiveOption::SortAfterEdit:
        box = ChEditID3;
        break;
    case LiveOption::SecondTag:
        return DTag->ItemIndex() == 1;
    case LiveOption::DropDeletesPrevious:
        box = DelPrevCH2;
        break;
    }
    return box && box->isChecked();
}

LivePlayer TConfigF::player() const {
    if (Player1->isChecked())
        return LivePlayer::Internal;
    return Player2->isChecked() ? LivePlayer::Outside : LivePlayer::None;
}

QString TConfigF::outsidePlayer() const {
    return WinAmpPath->text();
}

int TConfigF::Execute() {
    ChangeLevel = 0;
    FontP->setFont(F1->listView()->font());
    ChosenFont = FontP->font();
    snapshot_ = F1->ColumnTable();
    exec();
    return ChangeLevel;
}

void TConfigF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the screen, as the main window may be anywhere.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TConfigF::FormShow() {
    LoadConfig();
    // The sort box lists what the editor shows checked, also after a Cancel.
    ShowSort();
    {
        const QSignalBlocker blocker(TagCfg);
        TagCfg->setCurrentRow(TagCfg->count() > 0 ? 0 : -1);
    }
    TagCfgClick();
}

void TConfigF::LoadConfig() {
    const QSignalBlocker blocker(TagCfg);
    TagCfg->clear();
    DnArray* pole = F1->columnStore();
    for (quint32 line = 0; line < pole->Lines(); ++line) {
        const int kind = pole->GetCell(ccKind, line).toInt();
        auto* item = new QListWidgetItem(kind >= 1 && kind <= int(TagFieldCaptions.size())
                                             ? TagFieldCaptions[kind - 1]
                                             : QString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemIsDragEnabled);
        item->setCheckState(pole->GetCell(ccVisible, line) == u"1" ? Qt::Checked : Qt::Unchecked);
        TagCfg->addItem(item);
    }
    // Every row in view at once, as the rows are few.
    if (TagCfg->count() > 0)
        TagCfg->setMinimumHeight(TagCfg->sizeHintForRow(0) * TagCfg->count() +
                                 2 * TagCfg->frameWidth());
}

void TConfigF::ShowSort() {
    const QSignalBlocker blocker(Sort);
    Sort->clear();
    int chosen = -1;
    for (int row = 0; row < TagCfg->count(); ++row) {
        const QListWidgetItem* item = TagCfg->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        if (chosen < 0 && item->text() == AutoSortColumn)
            chosen = Sort->count();
        Sort->addItem(item->text());
    }
    Sort->setCurrentIndex(chosen);
}

void TConfigF::TagCfgClick() {
    const int row = TagCfg->currentRow();
    if (row < 0)
        return;
    const QSignalBlocker alignBlocker(AlignBox);
    const QSignalBlocker sizeBlocker(SizeBox);
    Label3->setText(TagCfg->item(row)->text());
    AlignBox->setCurrentIndex(F1->columnStore()->GetCell(ccAlign, row).toInt());
    SizeBox->setValue(F1->columnStore()->GetCell(ccWidth, row).toInt());
}

void TConfigF::raiseLevel(int level) {
    ChangeLevel = std::max(ChangeLevel, level);
}

void TConfigF::AlignBoxChange() {
    const int row = TagCfg->currentRow();
    if (row < 0 || AlignBox->currentIndex() < 0)
        return;
    F1->columnStore()->SetCell(ccAlign, row, QString::number(AlignBox->currentIndex()));
    raiseLevel(kLevelOptions);
}

void TConfigF::SizeBoxChange() {
    const int row = TagCfg->currentRow();
    if (row < 0)
        return;
    F1->columnStore()->SetCell(ccWidth, row, QString::number(SizeBox->value()));
    raiseLevel(kLevelOptions);
}

void TConfigF::TagCfgClickCheck(int row) {
    if (row < 0)
        return;
    const bool checked = TagCfg->item(row)->checkState() == Qt::Checked;
    F1->columnStore()->SetCell(ccVisible, row, checked ? u"1"_s : u"0"_s);
    ChangeLevel = kLevelColumns;
    ShowSort();
}

void TConfigF::moveSelectedRow(int row) {
    const int from = TagCfg->currentRow();
    {
        const QSignalBlocker blocker(TagCfg);
        QListWidgetItem* item = TagCfg->takeItem(from);
        TagCfg->insertItem(row, item);
        TagCfg->setCurrentRow(row);
    }
    F1->columnStore()->MoveLine(from, row);
    TagCfgClick();
}

void TConfigF::SpeedButton1Click() {
    const int row = TagCfg->currentRow();
    if (row <= 0)
        return;
    moveSelectedRow(row - 1);
    ChangeLevel = kLevelColumns;
}

void TConfigF::SpeedButton2Click() {
    const int row = TagCfg->currentRow();
    if (row < 0 || row >= TagCfg->count() - 1)
        return;
    moveSelectedRow(row + 1);
    ChangeLevel = kLevelColumns;
}

void TConfigF::TagCfgDragOver(int row) {
    if (row >= 0 && TagCfg->currentRow() >= 0 && row != TagCfg->currentRow())
        moveSelectedRow(row);
    ChangeLevel = kLevelColumns;
}

void TConfigF::AutoFindCHClick() {
    raiseLevel(kLevelOptions);
}

void TConfigF::SortChange() {
    if (Sort->currentIndex() >= 0)
        AutoSortColumn = Sort->currentText();
}

void TConfigF::SpeedButton5Click() {
    FontDlg->setCurrentFont(FontP->font());
    if (FontDlg->exec() != QDialog::Accepted)
        return;
    ChosenFont = FontDlg->selectedFont();
    FontP->setFont(ChosenFont);
}

void TConfigF::SpeedButton3Click() {
    // Any file may be the player: on this system it need not be named like the Windows one.
    OD1->setNameFilters({u"Winamp (Winamp.exe winamp.exe winamp)"_s, u"Všetky súbory EXE (*.exe)"_s,
                         u"Všetky súbory (*)"_s});
    OD1->selectNameFilter(u"Všetky súbory (*)"_s);
    OD1->setWindowTitle(u"WINAMP"_s);
    const QString current = WinAmpPath->text();
    if (current.isEmpty()) {
        OD1->setDirectory(QDir::homePath());
    } else {
        OD1->setDirectory(QFileInfo(current).absolutePath());
        OD1->selectFile(current);
    }
    if (OD1->exec() != QDialog::Accepted || OD1->selectedFiles().isEmpty())
        return;
    WinAmpPath->setText(OD1->selectedFiles().constFirst());
}

void TConfigF::OKBtnClick() {
    // Neither button checked (the file held another value, and no player was chosen): the
    // file keeps what it holds.
    if (Player1->isChecked() || Player2->isChecked())
        Init->WriteInteger(u"Players"_s, u"Player"_s, Player1->isChecked() ? 1 : 2);
    Init->WriteString(u"Window"_s, u"AutoSort"_s, AutoSortColumn);
    Init->Save();
    F1->listView()->setFont(ChosenFont);
    accept();
}

void TConfigF::CancelBtnClick() {
    Init->Load();
    // The table as this opening found it: the file may lag behind columns applied by an
    // earlier OK, which the list still shows.
    F1->SetColumnTable(snapshot_);
    F1->LoadConfig();
    ChangeLevel = 0;
    reject();
}

void TConfigF::keyPressEvent(QKeyEvent* event) {
    // Esc cancels; the close box (reject) only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TConfigF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SortGroup && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                 event->type() == QEvent::LayoutRequest))
        placeSortSwitch();
    return QDialog::eventFilter(watched, event);
}

void TConfigF::placeSortSwitch() {
    QStyleOptionGroupBox option;
    option.initFrom(SortGroup);
    option.text = SortGroup->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = SortGroup->alignment();
    const QRect label = SortGroup->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, SortGroup);
    const QSize size = ChSort->sizeHint();
    ChSort->setGeometry(label.left(), label.center().y() - size.height() / 2 + 1, size.width(),
                        size.height());
    ChSort->raise();
}

/*
 * Runs a tabbed settings dialog over the program's settings and its column table. The nine check
 * boxes, the double-tag choice, the player buttons and the player path write into the settings as
 * soon as they change, and the column editor with its alignment and width boxes edits the column
 * table in place. Execute copies the table, runs the dialog modally and returns how deep the
 * changes went: 0 none, 1 options, 2 columns. OK writes the settings file and gives the list the
 * chosen font. Cancel or Esc reloads the settings from the file, except the player choice and the
 * sort column, and puts the copied table back.
 */
#include "config/TConfigF.h"

#include "config/ColumnEditorList.h"
#include "config/RadioGroup.h"
#include "list/ColumnTable.h"
#include "list/FieldTable.h"
#include "look/Pictures.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "dnarray/DnArray.h"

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
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The levels Execute returns; raiseLevel only ever raises, so the deepest change made while the
// dialog is open is the one returned.
constexpr int kLevelOptions = 1;
constexpr int kLevelColumns = 2;

// Gives a widget its object name and returns it, so that it can be made and named in one
// expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QCheckBox* checkBox(const QString& name, const QString& caption, bool checked) {
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

// A flat button with text only, raised only while the mouse is over it.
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

// Order matters: the widgets must exist before showSettings fills them, and the editor must be
// filled before the sort box, which lists the editor's checked rows.
TConfigF::TConfigF(Program& program, TF1& main)
    : QDialog(&main), program_(program), settings_(program.settings()), main_(main) {
    setObjectName(u"ConfigF"_s);
    setWindowTitle(u"Nastavenia"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildPages();
    // Registers with the main window; the destructor undoes this with Detach.
    main_.SetSettingsDialog(this);
    // This runs after connectSettings, so each value set here also passes through the change
    // handlers and writes back what was just read.
    showSettings();
    fillColumnEditor();
    fillSortBox();
}

TConfigF::~TConfigF() {
    main_.Detach(this);
}

void TConfigF::buildPages() {
    pages_ = named(new QTabWidget, u"PControl"_s);
    // The tabs stand whole in one row and the dialog grows to them in a larger font; scroll
    // buttons would let its size hint leave the last tab out of sight.
    pages_->setUsesScrollButtons(false);
    // Icons come from the main window's pictures, by index.
    auto icon = [this](int index) { return main_.images().icon(index); };
    searchPage_ = buildSearchPage();
    listPage_ = buildListPage();
    playerPage_ = buildPlayerPage();
    miscPage_ = buildMiscPage();
    pages_->addTab(searchPage_, icon(pictures::SearchPage), u"Prehľadávač"_s);
    pages_->addTab(listPage_, icon(pictures::ListPage), u"List MP3"_s);
    pages_->addTab(playerPage_, icon(pictures::PlayerPage), u"MP3 Prehrávač"_s);
    pages_->addTab(miscPage_, icon(pictures::MiscPage), u"Rôzne"_s);

    okButton_ = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"&OK"_s),
                      u"OKBtn"_s);
    // Enter presses OK.
    okButton_->setDefault(true);
    cancelButton_ =
        named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"&Zrušiť"_s),
              u"CancelBtn"_s);
    connect(okButton_, &QPushButton::clicked, this, &TConfigF::saveAndClose);
    connect(cancelButton_, &QPushButton::clicked, this, &TConfigF::restoreAndClose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // A dialog frame that sizes itself to its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fontDialog_ = named(new QFontDialog(this), u"FontDlg"_s);
    // Qt's own dialogs are used rather than the platform's.
    fontDialog_->setOption(QFontDialog::DontUseNativeDialog);
    playerFileDialog_ = named(new QFileDialog(this), u"OD1"_s);
    playerFileDialog_->setOption(QFileDialog::DontUseNativeDialog);
    playerFileDialog_->setFileMode(QFileDialog::ExistingFile);
    playerFileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    connectSettings();
}

void TConfigF::connectSettings() {
    // An edit is in force at once: the other windows read the settings whenever they act.
    for (const auto& [box, setting] : ticks()) {
        connect(box, &QCheckBox::toggled, this,
                [this, setting = setting](bool on) { settings_.setOption(setting, on); });
    }
    for (int item = 0; item < 2; ++item) {
        // toggled fires for the button being turned off as well, so only the one being turned on
        // stores its index.
        connect(doubleTag_->button(item), &QRadioButton::toggled, this, [this, item](bool on) {
            if (on)
                settings_.setDoubleTag(item);
        });
    }
    // Player number 1 is the internal player, 2 the outside one.
    connect(internalPlayerButton_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            settings_.setPlayerNumber(1);
    });
    connect(outsidePlayerButton_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            settings_.setPlayerNumber(2);
    });
    // Every change of the path, keystroke by keystroke, is stored.
    connect(outsidePlayerPath_, &QLineEdit::textChanged, this,
            [this](const QString& path) { settings_.setOutsidePlayer(path); });
}

// One list of box–setting pairs serves both connectSettings and showSettings, so a box added here
// is both shown and stored.
QList<std::pair<QCheckBox*, Setting>> TConfigF::ticks() const {
    return {{searchOnFolderChoice_, Setting::AutoFind},
            {searchSubfolders_, Setting::SubFolders},
            {searchHiddenFolders_, Setting::HiddenFolders},
            {listHiddenFiles_, Setting::HiddenFiles},
            {searchReplacesList_, Setting::DeletePrevious},
            {raiseAfterSearch_, Setting::AutoShow},
            {autoSort_, Setting::AutoSort},
            {sortAfterTagEdit_, Setting::SortAfterEdit},
            {dropReplacesList_, Setting::DropDeletesPrevious}};
}

QWidget* TConfigF::buildSearchPage() {
    auto* group = new QGroupBox(u"Prehľadávanie"_s);
    searchOnFolderChoice_ =
        checkBox(u"AutoFindCH"_s, u"Automaticky prehľadávať označený priečinok"_s, true);
    searchSubfolders_ = checkBox(u"SubDirCH"_s, u"Prehľadávať podpriečinky"_s, true);
    searchHiddenFolders_ = checkBox(u"FHideDirCH"_s, u"Prehľadávať skryté priečinky"_s, true);
    listHiddenFiles_ = checkBox(u"FHideFileCH"_s, u"Vyhľadávať skryté súbory"_s, true);
    searchReplacesList_ =
        checkBox(u"DelPrevCH"_s, u"Zmazať predchádzajúci výsledok hľadania"_s, true);
    raiseAfterSearch_ =
        checkBox(u"AutoShow"_s, u"Po skončení hľadania prepnúť okno do popredia"_s, true);
    // These five raise the change level when clicked; raiseAfterSearch_ changes its setting but
    // leaves the level alone.
    const auto searchOptions = {searchOnFolderChoice_, searchSubfolders_, searchHiddenFolders_,
                                listHiddenFiles_, searchReplacesList_};
    auto* options = new QVBoxLayout(group);
    for (QCheckBox* box : searchOptions)
        options->addWidget(box);
    options->addWidget(raiseAfterSearch_);
    for (QCheckBox* box : searchOptions)
        connect(box, &QCheckBox::clicked, this, &TConfigF::optionClicked);
    // Two columns put the two choices side by side.
    doubleTag_ = named(new RadioGroup(u"Dvojitý TAG"_s, {u"Načítať TAG1"_s, u"Načítať TAG2"_s}, 2),
                       u"DTag"_s);
    // A default only until showSettings sets the stored choice.
    doubleTag_->setItemIndex(0);
    return pageOf(u"Tab1"_s, {group, doubleTag_});
}

QWidget* TConfigF::buildListPage() {
    auto* page = named(new QWidget, u"Tab2"_s);

    auto* fontGroup = new QGroupBox(u"Písmo"_s);
    fontSample_ = named(new QLabel(u"AaBbCc äľščťžýáíéň"_s), u"FontP"_s);
    fontSample_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fontSample_->setAlignment(Qt::AlignCenter);
    fontSample_->setMinimumHeight(40);
    QToolButton* changeFont = flatButton(u"SpeedButton5"_s, u"&Zmeniť"_s);
    connect(changeFont, &QToolButton::clicked, this, &TConfigF::chooseFont);
    auto* fontRow = new QHBoxLayout(fontGroup);
    fontRow->addWidget(fontSample_, 1);
    fontRow->addWidget(changeFont);

    auto* tagGroup = new QGroupBox(u"Zobrazovanie ID3 tag"_s);
    columnEditor_ = named(new ColumnEditorList, u"TagCfg"_s);
    // A new current row shows its alignment and width.
    connect(columnEditor_, &QListWidget::currentRowChanged, this, [this] { showSelectedColumn(); });
    // itemChanged fires when a row is checked or unchecked; fillColumnEditor blocks signals, so
    // filling the editor writes nothing back.
    connect(columnEditor_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { columnVisibilityToggled(columnEditor_->row(item)); });
    // Rows move as the drag passes over them, not when it is dropped.
    connect(columnEditor_, &ColumnEditorList::dragMovedOver, this, &TConfigF::rowDraggedOver);
    auto* rowUp = named(new QToolButton, u"SpeedButton1"_s);
    rowUp->setArrowType(Qt::UpArrow);
    rowUp->setAutoRaise(true);
    auto* rowDown = named(new QToolButton, u"SpeedButton2"_s);
    rowDown->setArrowType(Qt::DownArrow);
    rowDown->setAutoRaise(true);
    connect(rowUp, &QToolButton::clicked, this, &TConfigF::moveColumnUp);
    connect(rowDown, &QToolButton::clicked, this, &TConfigF::moveColumnDown);
    columnCaption_ = named(new QLabel(u"TAG"_s), u"Label3"_s);
    QFont bold = columnCaption_->font();
    bold.setBold(true);
    columnCaption_->setFont(bold);
    auto* alignLabel = named(new QLabel(u"Zarovnať:"_s), u"Label1"_s);
    alignmentBox_ = named(new QComboBox, u"AlignBox"_s);
    alignmentBox_->addItems({u"Doľava"_s, u"Centrovať"_s, u"Doprava"_s});
    alignLabel->setBuddy(alignmentBox_);
    connect(alignmentBox_, &QComboBox::currentIndexChanged, this, [this] { alignmentChosen(); });
    auto* widthLabel = named(new QLabel(u"Šírka stĺpca:"_s), u"Label2"_s);
    widthBox_ = named(new QSpinBox, u"SizeBox"_s);
    // No limits here: the check at the next start repairs widths out of range.
    widthBox_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    widthLabel->setBuddy(widthBox_);
    connect(widthBox_, &QSpinBox::valueChanged, this, [this] { widthChanged(); });

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(rowUp);
    arrows->addWidget(rowDown);
    arrows->addStretch();
    auto* details = new QVBoxLayout;
    details->addWidget(columnCaption_);
    details->addWidget(alignLabel);
    details->addWidget(alignmentBox_);
    details->addWidget(widthLabel);
    details->addWidget(widthBox_);
    details->addStretch();
    auto* tagRow = new QHBoxLayout(tagGroup);
    tagRow->addWidget(columnEditor_, 1);
    tagRow->addLayout(arrows);
    tagRow->addLayout(details);

    // The switch sits on the group's frame, over the blanks that open its title.
    sortGroup_ = named(new QGroupBox(u"     Automaticky triediť"_s), u"SortGroup"_s);
    // The box has no text of its own: the blanks at the start of the group title leave room for
    // it, and placeSortSwitch puts it there.
    autoSort_ = checkBox(u"ChSort"_s, QString(), true);
    autoSort_->setParent(sortGroup_);
    // Screen readers get the caption that the box does not show.
    autoSort_->setAccessibleName(u"Automaticky triediť"_s);
    // The filter watches the group so the box is placed again whenever the group resizes, shows or
    // lays itself out.
    sortGroup_->installEventFilter(this);
    auto* sortLabel = named(new QLabel(u"&Automaticky triediť podľa:"_s), u"Label6"_s);
    sortColumnBox_ = named(new QComboBox, u"Sort"_s);
    sortLabel->setBuddy(sortColumnBox_);
    connect(sortColumnBox_, &QComboBox::currentIndexChanged, this, [this] { sortColumnChosen(); });
    // Starts unchecked until showSettings sets it from the settings.
    sortAfterTagEdit_ = checkBox(u"ChEditID3"_s, u"&Triediť po zmene ID3 Tag"_s, false);
    auto* sortLayout = new QGridLayout(sortGroup_);
    sortLayout->addWidget(sortLabel, 0, 0);
    sortLayout->addWidget(sortColumnBox_, 0, 1);
    sortLayout->addWidget(sortAfterTagEdit_, 1, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fontGroup);
    layout->addWidget(tagGroup, 1);
    layout->addWidget(sortGroup_);
    return page;
}

QWidget* TConfigF::buildPlayerPage() {
    auto* group = new QGroupBox(u"Prehrávače"_s);
    internalPlayerButton_ = named(new QRadioButton(u"&Interný prehrávač"_s), u"Player1"_s);
    outsidePlayerButton_ = named(new QRadioButton(u"&WINAMP"_s), u"Player2"_s);
    auto* pathLabel = named(new QLabel(u"&Názov súboru:"_s), u"Label4"_s);
    outsidePlayerPath_ = named(new QLineEdit, u"WinAmpPath"_s);
    pathLabel->setBuddy(outsidePlayerPath_);
    QToolButton* browse = flatButton(u"SpeedButton3"_s, u"&Prechádzať..."_s);
    connect(browse, &QToolButton::clicked, this, &TConfigF::browseForOutsidePlayer);
    auto* grid = new QGridLayout(group);
    grid->addWidget(internalPlayerButton_, 0, 0, 1, 2);
    grid->addWidget(outsidePlayerButton_, 1, 0, 1, 2);
    grid->addWidget(pathLabel, 2, 0, 1, 2);
    grid->addWidget(outsidePlayerPath_, 3, 0);
    grid->addWidget(browse, 3, 1);
    return pageOf(u"Tab3"_s, {group});
}

QWidget* TConfigF::buildMiscPage() {
    // "&&" shows a single ampersand instead of marking a shortcut.
    auto* group = new QGroupBox(u"Drag&&Drop"_s);
    dropReplacesList_ =
        checkBox(u"DelPrevCH2"_s, u"Zmazať predchádzajúci výsledok hľadania"_s, false);
    connect(dropReplacesList_, &QCheckBox::clicked, this, &TConfigF::optionClicked);
    auto* options = new QVBoxLayout(group);
    options->addWidget(dropReplacesList_);
    return pageOf(u"TabSheet1"_s, {group});
}

// Writes the settings into the widgets.
void TConfigF::showSettings() {
    for (const auto& [box, setting] : ticks())
        box->setChecked(settings_.option(setting));
    // setItemIndex checks neither button when the stored index is neither 0 nor 1.
    doubleTag_->setItemIndex(settings_.doubleTag());
    outsidePlayerPath_->setText(settings_.outsidePlayer());
    // A player number of neither button leaves both as the user last left them.
    if (settings_.player() == PlayerChoice::Internal)
        internalPlayerButton_->setChecked(true);
    else if (settings_.player() == PlayerChoice::Outside)
        outsidePlayerButton_->setChecked(true);
}

// 1 opens on the search page and 2 on the list page; any other number leaves the tab that was last
// shown.
int TConfigF::RunOnPage(int page) {
    if (page == 1)
        pages_->setCurrentWidget(searchPage_);
    else if (page == 2)
        pages_->setCurrentWidget(listPage_);
    return Execute();
}

int TConfigF::Execute() {
    // Starts at no change; the handlers raise it while the dialog runs.
    changeLevel_ = 0;
    // The sample starts in the list's current font, which OK also applies when no other font was
    // chosen.
    fontSample_->setFont(main_.listView()->font());
    chosenFont_ = fontSample_->font();
    // A copy of the column table, for Cancel to put back.
    snapshot_ = program_.columns().lines();
    // Blocks until OK, Cancel, Esc or the close box ends the dialog.
    exec();
    return changeLevel_;
}

void TConfigF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that come from the window system leave the place and the editor alone; only a show the
    // program asks for recentres and refills.
    if (event->spontaneous())
        return;
    // Centred on the screen, as the main window may be anywhere.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Refilled at each opening, since the table may have changed since the last one.
    refillEditor();
}

void TConfigF::refillEditor() {
    fillColumnEditor();
    // The sort box lists what the editor shows checked, also after a Cancel.
    fillSortBox();
    {
        const QSignalBlocker blocker(columnEditor_);
        // Row 0 is made current with signals blocked, and the next call shows its details exactly
        // once.
        columnEditor_->setCurrentRow(columnEditor_->count() > 0 ? 0 : -1);
    }
    showSelectedColumn();
}

void TConfigF::fillColumnEditor() {
    const QSignalBlocker blocker(columnEditor_);
    columnEditor_->clear();
    const DnArray& table = program_.columns().table();
    for (quint32 line = 0; line < table.Lines(); ++line) {
        // The kind is a 1-based index into TagFieldCaptions: kind 1 shows caption 0, and any kind
        // outside the list gives an empty row.
        const int kind = table.GetCell(ccKind, line).toInt();
        auto* item = new QListWidgetItem(kind >= 1 && kind <= int(TagFieldCaptions.size())
                                             ? TagFieldCaptions[kind - 1]
                                             : QString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemIsDragEnabled);
        // Only "1" checks the row.
        item->setCheckState(table.GetCell(ccVisible, line) == u"1" ? Qt::Checked : Qt::Unchecked);
        columnEditor_->addItem(item);
    }
    // Every row in view at once, as the rows are few.
    if (columnEditor_->count() > 0)
        columnEditor_->setMinimumHeight(columnEditor_->sizeHintForRow(0) * columnEditor_->count() +
                                        2 * columnEditor_->frameWidth());
}

void TConfigF::fillSortBox() {
    // Blocked so that refilling does not store a sort column.
    const QSignalBlocker blocker(sortColumnBox_);
    sortColumnBox_->clear();
    int chosen = -1;
    for (int row = 0; row < columnEditor_->count(); ++row) {
        const QListWidgetItem* item = columnEditor_->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        // The first checked row with the stored caption is chosen: with rows A, B (unchecked) and
        // C, and "C" stored, the box holds A and C with C at index 1.
        if (chosen < 0 && item->text() == settings_.autoSortColumn())
            chosen = sortColumnBox_->count();
        sortColumnBox_->addItem(item->text());
    }
    // -1 when the stored column is hidden, which leaves the box with no choice.
    sortColumnBox_->setCurrentIndex(chosen);
}

void TConfigF::showSelectedColumn() {
    // Editor rows and table lines are kept in the same order, so the row is also the table line.
    const int row = columnEditor_->currentRow();
    if (row < 0)
        return;
    // Blocked so that showing the values does not store them back.
    const QSignalBlocker alignBlocker(alignmentBox_);
    const QSignalBlocker sizeBlocker(widthBox_);
    columnCaption_->setText(columnEditor_->item(row)->text());
    const DnArray& table = program_.columns().table();
    // The alignment is stored as its index in the box: 0 left, 1 centre, 2 right.
    alignmentBox_->setCurrentIndex(table.GetCell(ccAlign, row).toInt());
    // The width the column has in the list, also where the table keeps "the default".
    widthBox_->setValue(ShownColumnWidth(table.GetCell(ccKind, row).toInt(),
                                         table.GetCell(ccWidth, row),
                                         main_.listView()->defaultColumnWidths()));
}

void TConfigF::raiseLevel(int level) {
    // Keeps the higher level, so an options change never lowers a columns change.
    changeLevel_ = std::max(changeLevel_, level);
}

void TConfigF::alignmentChosen() {
    const int row = columnEditor_->currentRow();
    // currentIndex is -1 while the box is empty.
    if (row < 0 || alignmentBox_->currentIndex() < 0)
        return;
    program_.columns().table().SetCell(ccAlign, row,
                                       QString::number(alignmentBox_->currentIndex()));
    raiseLevel(kLevelOptions);
}

void TConfigF::widthChanged() {
    const int row = columnEditor_->currentRow();
    if (row < 0)
        return;
    DnArray& table = program_.columns().table();
    // StoredColumnWidth turns the width shown back into what the table keeps.
    table.SetCell(ccWidth, row,
                  StoredColumnWidth(table.GetCell(ccKind, row).toInt(), widthBox_->value(),
                                    main_.listView()->defaultColumnWidths()));
    raiseLevel(kLevelOptions);
}

void TConfigF::columnVisibilityToggled(int row) {
    if (row < 0)
        return;
    const bool checked = columnEditor_->item(row)->checkState() == Qt::Checked;
    program_.columns().table().SetCell(ccVisible, row, checked ? u"1"_s : u"0"_s);
    // Columns is the highest level, so it is set outright.
    changeLevel_ = kLevelColumns;
    // The sort box follows, so a column hidden here drops out of it.
    fillSortBox();
}

void TConfigF::moveSelectedRow(int row) {
    const int from = columnEditor_->currentRow();
    {
        // Blocked so that the editor's handlers do not run while the item is out of the list and
        // the table is not yet moved.
        const QSignalBlocker blocker(columnEditor_);
        QListWidgetItem* item = columnEditor_->takeItem(from);
        columnEditor_->insertItem(row, item);
        columnEditor_->setCurrentRow(row);
    }
    // The table line moves the same way, keeping rows and lines in step.
    program_.columns().table().MoveLine(from, row);
    // Shows the moved row's details at its new place.
    showSelectedColumn();
}

void TConfigF::moveColumnUp() {
    const int row = columnEditor_->currentRow();
    // The first row cannot go up.
    if (row <= 0)
        return;
    moveSelectedRow(row - 1);
    changeLevel_ = kLevelColumns;
}

void TConfigF::moveColumnDown() {
    const int row = columnEditor_->currentRow();
    // The last row cannot go down.
    if (row < 0 || row >= columnEditor_->count() - 1)
        return;
    moveSelectedRow(row + 1);
    changeLevel_ = kLevelColumns;
}

void TConfigF::rowDraggedOver(int row) {
    // -1 (no row under the point) or the current row itself moves nothing.
    if (row >= 0 && columnEditor_->currentRow() >= 0 && row != columnEditor_->currentRow())
        moveSelectedRow(row);
    // The columns level is set on every drag move over the list, whether or not a row moved.
    changeLevel_ = kLevelColumns;
}

void TConfigF::optionClicked() {
    raiseLevel(kLevelOptions);
}

void TConfigF::sortColumnChosen() {
    if (sortColumnBox_->currentIndex() >= 0)
        settings_.setAutoSortColumn(sortColumnBox_->currentText());
}

void TConfigF::chooseFont() {
    fontDialog_->setCurrentFont(fontSample_->font());
    // A cancelled font dialog leaves the sample as it was.
    if (fontDialog_->exec() != QDialog::Accepted)
        return;
    // The font waits in chosenFont_; only OK applies it to the list.
    chosenFont_ = fontDialog_->selectedFont();
    fontSample_->setFont(chosenFont_);
}

void TConfigF::browseForOutsidePlayer() {
    // Any file may be the player: on this system it need not be named like the Windows one.
    playerFileDialog_->setNameFilters({u"Winamp (Winamp.exe winamp.exe winamp)"_s,
                                       u"Všetky súbory EXE (*.exe)"_s, u"Všetky súbory (*)"_s});
    // "All files" is the filter chosen first.
    playerFileDialog_->selectNameFilter(u"Všetky súbory (*)"_s);
    playerFileDialog_->setWindowTitle(u"WINAMP"_s);
    const QString current = outsidePlayerPath_->text();
    // An empty path starts in the home folder; otherwise the dialog opens on the current file's
    // folder with that file chosen.
    if (current.isEmpty()) {
        playerFileDialog_->setDirectory(QDir::homePath());
    } else {
        playerFileDialog_->setDirectory(QFileInfo(current).absolutePath());
        playerFileDialog_->selectFile(current);
    }
    if (playerFileDialog_->exec() != QDialog::Accepted ||
        playerFileDialog_->selectedFiles().isEmpty())
        return;
    // The path box stores the choice through its textChanged handler.
    outsidePlayerPath_->setText(playerFileDialog_->selectedFiles().constFirst());
}

void TConfigF::saveAndClose() {
    // Writes the settings, including those changed live, to the settings file; the column edits
    // were already made in the table as they happened.
    settings_.save(program_.settingsFile());
    // The list takes the font chosen in this opening.
    main_.listView()->setFont(chosenFont_);
    accept();
}

void TConfigF::restoreAndClose() {
    // The player choice and the sort column keep what the user chose.
    settings_.reloadKept(program_.settingsFile());
    // Brings the widgets back to the reloaded values; their handlers write those same values back.
    showSettings();
    // The table as this opening found it: the file may lag behind columns applied by an
    // earlier OK, which the list still shows.
    program_.columns().setLines(snapshot_);
    program_.columns().check();
    // 0 tells the caller there is nothing left to apply.
    changeLevel_ = 0;
    reject();
}

void TConfigF::keyPressEvent(QKeyEvent* event) {
    // Esc cancels; the close box (reject) only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        restoreAndClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TConfigF::eventFilter(QObject* watched, QEvent* event) {
    // The group's size and place settle on these events, and each time the box must follow its
    // title.
    if (watched == sortGroup_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::LayoutRequest))
        placeSortSwitch();
    // The events pass on, so the group still handles them itself.
    return QDialog::eventFilter(watched, event);
}

void TConfigF::placeSortSwitch() {
    QStyleOptionGroupBox option;
    option.initFrom(sortGroup_);
    option.text = sortGroup_->title();
    // The title's rectangle is asked of the style, the same way the group draws its title.
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = sortGroup_->alignment();
    const QRect label = sortGroup_->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, sortGroup_);
    const QSize size = autoSort_->sizeHint();
    // The box sits at the title's left edge, centred on the title's middle and one pixel lower: a
    // box 16 pixels high on a title centred at y 8 gets its top at 8 − 8 + 1 = 1.
    autoSort_->setGeometry(label.left(), label.center().y() - size.height() / 2 + 1, size.width(),
                           size.height());
    // Raised above the group's other children so that nothing covers it.
    autoSort_->raise();
}

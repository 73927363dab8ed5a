/*
 * Dock panel that shows the ID3v1 and ID3v2 tags of the file chosen in the list, on two stacked
 * pages built from row tables. Each row pairs an edit with a change box: while tracksEdits_ is on,
 * any edit ticks its box, and unticking a box puts back the value last read from the file.
 * UpdateData reads both tags into the records that FormCreate allocates, so FormCreate must run
 * before any file is shown. Saving passes the ticked rows of the shown page to the save dialog and
 * then reads the file again. showState keeps the captions, the label colours and whether the pages
 * are enabled in step with the two read statuses.
 */
#include "tagpanel/TTagF.h"

#include "list/TagWriteGuard.h"
#include "mainwindow/PlainText.h"
#include "tagsave/TSaveTagF.h"

#include "list/GenreNames.h"
#include "look/Contrast.h"
#include "look/Pictures.h"
#include "look/ReadableFrames.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "CaughtException.h"
#include "Ormlet.h"
#include "PathBytes.h"
#include "iniout/TIniOut.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace {

const QColor kSilver(192, 192, 192);
// Label colours: a bright pair for the page shown and a dark pair for the other page, green where
// its tag was read and red where it was not.
const QColor kShownThere(10, 239, 3);
const QColor kShownMissing(254, 5, 5);
const QColor kOtherThere(0, 128, 0);
const QColor kOtherMissing(149, 4, 0);

// The heights the pages need before the scroll box scrolls.
constexpr int kPageHeight[2] = {390, 610};
// The least width of the content; fitContentToPage hands it, with the shown page's height, to the
// content panel.
constexpr int kMinContentWidth = 150;

void setLabelColour(QLabel* label, const QColor& colour, const QColor& background) {
    // The design's colours were chosen for a light window; on a dark one (and the bright green
    // on a white one) they would nearly vanish.
    const QColor readable = contrast::readableOn(colour, background);
    // On the content panel's window colour a label draws in the text colour.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, readable);
    palette.setColor(QPalette::Text, readable);
    label->setPalette(palette);
}

// A row of a page, top to bottom: the field with its caption and hint.
struct RowSpec {
    TagField field;
    const char* caption;
    const char* hint;
};

// Rows in drawing order. Where a row is stored, and the number in its object names, come from
// pageFields instead, so the ID3v1 track row is drawn sixth yet is stored at index 6 (named T1E7).
const RowSpec kTag1Rows[] = {
    {TagField::Title, "Ná&zov skladby:", "Názov skladby"},
    {TagField::Artist, "&Interpret:", "Interpret"},
    {TagField::Album, "&Album:", "Názov albumu"},
    {TagField::Year, "&Rok:", "Rok vydania skladby"},
    {TagField::Genre, "Žá&ner:", "Žáner"},
    {TagField::Track, "Číslo stop&y:", "Číslo stopy na CD"},
    {TagField::Comment, "&Komentár:", "Komentár"},
};

const RowSpec kTag2Rows[] = {
    {TagField::Title, "Ná&zov skladby:", "Názov skladby"},
    {TagField::Artist, "&Interpret:", "Interpret"},
    {TagField::Album, "&Album:", "Názov albumu"},
    {TagField::Year, "&Rok:", "Rok vydania skladby"},
    {TagField::Genre, "Žá&ner:", "Žáner"},
    {TagField::Composer, "Aut&or:", "Autor skladby"},
    {TagField::OrigArtist, "&Pôvodný interpret:", "Pôvodný interpret"},
    {TagField::Copyright, "A&utorské práva:", "Autorské práva"},
    {TagField::Url, "UR&L:", "Adresa URL"},
    {TagField::Encoder, "&Encoder:", "Encoder"},
    {TagField::Track, "Číslo stop&y:", "Číslo stopy na CD"},
    {TagField::Comment, "&Komentár:", "Komentár"},
};

// The edit of a field: the genre a list, the comment a memo, the ID3v1 track a number box.
QWidget* newEdit(int page, TagField field) {
    switch (field) {
    case TagField::Genre: {
        // ID3v1: pick from the list, item 0 the empty entry; ID3v2: free text.
        auto* combo = new QComboBox;
        // Only the ID3v2 genre is free text; the ID3v1 genre is chosen by name from the list that
        // fillGenreLists fills.
        combo->setEditable(page == 1);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case TagField::Comment: {
        auto* memo = new QPlainTextEdit;
        memo->setFixedHeight(65);
        memo->setTabChangesFocus(true);
        return memo;
    }
    case TagField::Track:
        if (page == 0) {
            // The record's track is one byte.
            auto* spin = new QSpinBox;
            spin->setRange(0, 255);
            return spin;
        } else {
            // "3/12" is a common stored track; it is shown and written back as it stands.
            auto* line = new QLineEdit;
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,6}(/[0-9]{0,6})?")), line));
            return line;
        }
    default:
        return new QLineEdit;
    }
}

} // namespace

// The content panel (BackP) asks the scroll box for the design's room of the page shown, and for
// more where its rows need more in the present font: the scroll box then scrolls instead of
// squeezing and cutting them.
class TagContentPanel : public QWidget {
public:
    // updateGeometry makes the layout ask minimumSizeHint again, so the new minimum takes effect
    // at once.
    void setDesignMinimum(const QSize& size) {
        designMinimum_ = size;
        updateGeometry();
    }
    QSize minimumSizeHint() const override {
        // Takes whichever is larger, the rows' own need or the design minimum, on each axis.
        return QWidget::minimumSizeHint().expandedTo(designMinimum_);
    }

private:
    QSize designMinimum_;
};

TTagF::TTagF(Program& program, TF1& main)
    : TDockPanel(QStringLiteral("Zobrazenie ID3 Tag"), &main, QStringLiteral("TagView"), 2),
      program_(program), main_(main) {
    setObjectName(QStringLiteral("TagF"));
    main_.SetTagPanel(this, this);
    resize(214, 686);

    // The actions must exist before buildHeader puts them on its toolbar.
    buildActions();
    // On the panel's base colour the style's frames and boxes would nearly vanish.
    frames_ = new ReadableFrames(this);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("sbox"));
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setFrameShape(QFrame::NoFrame);
    content_ = new TagContentPanel;
    content_->setObjectName(QStringLiteral("BackP"));
    // The labels' colours are later checked against this Base colour, so the content panel fills
    // its background with it.
    content_->setBackgroundRole(QPalette::Base);
    content_->setAutoFillBackground(true);
    auto* back = new QVBoxLayout(content_);
    back->setContentsMargins(10, 10, 10, 10);

    auto* title = new QLabel(QStringLiteral("Zobrazenie ID3 tag"), content_);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    back->addWidget(title);
    auto* bevel = new QFrame(content_);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    back->addWidget(bevel);
    back->addWidget(buildHeader());

    pages_ = new QStackedWidget(content_);
    pages_->setObjectName(QStringLiteral("nbook"));
    pages_->addWidget(buildPage(0));
    pages_->addWidget(buildPage(1));
    // Only the page shown asks for room, so page 0 does not scroll for page 1's length.
    connect(pages_, &QStackedWidget::currentChanged, this, [this] { fitContentToPage(); });
    back->addWidget(pages_, 1);

    scrollBox_->setWidget(content_);
    setWidget(scrollBox_);
    // Sets the starting minimum for page 0, since currentChanged only fires on a later page
    // switch.
    fitContentToPage();

    // Each entry names an object by its object name (TagF, nbook) and one of its properties, so
    // the object names set above must match these strings.
    init->setItems({
        QStringLiteral("TagF;Width;170;TagView;Width;1;0"),
        QStringLiteral("TagF;Height;300;TagView;Height;1;0"),
        QStringLiteral("TagF;Top;0;TagView;Top;1;0"),
        QStringLiteral("TagF;Left;0;TagView;Left;1;0"),
        QStringLiteral("nbook;PageIndex;0;TagView;TagPage;1;0"),
    });
    hide();
}

TTagF::~TTagF() {
    // Later changes of the list's selection leave the panel alone.
    main_.Detach(this);
}

void TTagF::buildActions() {
    auto make = [this](const char* name, const QString& caption, const QString& hint, int picture) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        // With no hint, the tooltip is the caption without its '&' marker and the status tip stays
        // empty; showState later sets all three texts for copy, move, delete and save.
        action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
        action->setStatusTip(hint);
        // A picture of -1 leaves the action without an icon.
        if (picture >= 0)
            action->setIcon(pictures::mainImages().value(picture));
        // The keys work wherever the program has the focus while the panel is shown.
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
        return action;
    };
    saveAction_ = make("Save1X", QStringLiteral("&Uložiť ID3 Tag"),
                       QStringLiteral("Uložiť ID3 Tag"), pictures::SaveTag);
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    reloadAction_ = make("ReFresh1X", QStringLiteral("&Obnoviť zo súboru"),
                         QStringLiteral("Obnoviť zo súboru"), pictures::Reload);
    copyAction_ =
        make("Copy1X", QStringLiteral("&Kopírovať Tag1 do Tag2"), {}, pictures::CopyFiles);
    moveAction_ =
        make("Remove1X", QStringLiteral("&Presunúť Tag1 do Tag2"), {}, pictures::MoveFiles);
    deleteAction_ = make("Del1X", QStringLiteral("&Zmazať Tag1"), {}, pictures::DeleteFiles);
    tickAllAction_ =
        make("CheckX", QStringLiteral("Všetko označiť"), QStringLiteral("Všetko označiť"), -1);
    clearAllAction_ =
        make("UnCheckX", QStringLiteral("Všetko zrušiť"), QStringLiteral("Všetko zrušiť"), -1);
    connect(saveAction_, &QAction::triggered, this, &TTagF::save);
    connect(reloadAction_, &QAction::triggered, this, &TTagF::reloadFromFile);
    // Operation codes for the copy dialog: 1 copies, 2 moves and 3 deletes the tag of the shown
    // page.
    connect(copyAction_, &QAction::triggered, this, [this] { runTagCopy(1); });
    connect(moveAction_, &QAction::triggered, this, [this] { runTagCopy(2); });
    connect(deleteAction_, &QAction::triggered, this, [this] { runTagCopy(3); });
    connect(tickAllAction_, &QAction::triggered, this, [this] { tickPage(page(), true); });
    connect(clearAllAction_, &QAction::triggered, this, [this] { tickPage(page(), false); });

    changeBoxMenu_ = new QMenu(this);
    changeBoxMenu_->setObjectName(QStringLiteral("CheckMenu"));
    changeBoxMenu_->addAction(tickAllAction_);
    changeBoxMenu_->addAction(clearAllAction_);
}

QWidget* TTagF::buildHeader() {
    auto* header = new QWidget(content_);
    header->setObjectName(QStringLiteral("IDV"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int page : {0, 1}) {
        const QString caption = page == 0 ? QStringLiteral("ID3V1") : QStringLiteral("ID3V2");
        auto* label = new QLabel(caption, header);
        label->setObjectName(caption + QLatin1Char('L'));
        label->setToolTip(QStringLiteral("Zobraziť ") + caption);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setCursor(Qt::PointingHandCursor);
        // Clicks on the two page labels reach eventFilter, which switches the page.
        label->installEventFilter(this);
        setLabelColour(label, kSilver, content_->palette().color(content_->backgroundRole()));
        grid->addWidget(label, 0, page);
        pageLabels_[page] = label;
    }
    shownName_ = new QLineEdit(header);
    shownName_->setObjectName(QStringLiteral("FileN"));
    shownName_->setReadOnly(true);
    frames_->watch(shownName_);
    auto* tools = new QToolBar(header);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setIconSize(QSize(16, 16));
    tools->addAction(saveAction_);
    tools->addAction(reloadAction_);
    tools->addSeparator();
    tools->addAction(copyAction_);
    tools->addAction(moveAction_);
    tools->addAction(deleteAction_);
    // The empty third column takes the spare width, so the two page labels stay side by side at
    // the left.
    grid->setColumnStretch(2, 1);
    grid->addWidget(shownName_, 1, 0, 1, 3);
    grid->addWidget(tools, 2, 0, 1, 3);
    return header;
}

// The order of a page's fields, which sets the index of each row in rows_; any page number other
// than 1 gives the ID3v1 list.
const QList<TagField>& TTagF::pageFields(int page) {
    static const QList<TagField> id3v1 = {TagField::Title, TagField::Artist, TagField::Album,
                                          TagField::Year,  TagField::Genre,  TagField::Comment,
                                          TagField::Track};
    static const QList<TagField> id3v2 = {
        TagField::Title, TagField::Artist,   TagField::Album,      TagField::Year,
        TagField::Genre, TagField::Composer, TagField::OrigArtist, TagField::Copyright,
        TagField::Url,   TagField::Encoder,  TagField::Track,      TagField::Comment};
    return page == 1 ? id3v2 : id3v1;
}

QWidget* TTagF::buildPage(int page) {
    auto* pageWidget = new QWidget(pages_);
    pageWidget->setObjectName(page == 0 ? QStringLiteral("ID3V1") : QStringLiteral("ID3V2"));
    auto* column = new QVBoxLayout(pageWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Sized first so addRow can store each row at its pageFields index, whatever order the row
    // table has.
    rows_[page].resize(pageFields(page).size());
    const std::span<const RowSpec> rows =
        page == 0 ? std::span<const RowSpec>(kTag1Rows) : std::span<const RowSpec>(kTag2Rows);
    for (const RowSpec& row : rows)
        addRow(pageWidget, page, row.field, QString::fromUtf8(row.caption),
               QString::fromUtf8(row.hint));
    column->addStretch(1);
    return pageWidget;
}

void TTagF::addRow(QWidget* pageWidget, int page, TagField field, const QString& caption,
                   const QString& hint) {
    // One-based, for the object names; for example, the ID3v2 Url row is at index 8, so its edit
    // is named T2E9 and its box T2Ch9.
    const int position = int(pageFields(page).indexOf(field)) + 1;
    auto* row = new QWidget(pageWidget);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    auto* label = new QLabel(caption, row);
    QWidget* edit = newEdit(page, field);
    edit->setObjectName(QStringLiteral("T%1E%2").arg(page + 1).arg(position));
    label->setBuddy(edit); // Alt with the underlined letter focuses the edit
    edit->setParent(row);
    edit->setToolTip(hint);
    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("T%1Ch%2").arg(page + 1).arg(position));
    box->setToolTip(QStringLiteral("Zmena v ID3 Tag"));
    frames_->watch(edit);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(edit, 1, 0, Qt::AlignTop);
    grid->addWidget(box, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    // Right-clicking either the caption or the change box opens the menu that ticks or clears
    // every box on the shown page.
    for (QWidget* opener : {static_cast<QWidget*>(label), static_cast<QWidget*>(box)}) {
        opener->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            opener, &QWidget::customContextMenuRequested, this,
            [this, opener](const QPoint& at) { changeBoxMenu_->popup(opener->mapToGlobal(at)); });
    }
    pageWidget->layout()->addWidget(row);
    rows_[page][position - 1] = {edit, box};

    auto edited = [this, page, field] { fieldEdited(page, field); };
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        connect(line, &QLineEdit::textChanged, this, edited);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        connect(memo, &QPlainTextEdit::textChanged, this, edited);
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        connect(spin, &QSpinBox::valueChanged, this, edited);
    else if (auto* combo = qobject_cast<QComboBox*>(edit)) {
        // An editable combo reports typing through editTextChanged; a fixed list only changes by
        // index.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, edited);
        else
            connect(combo, &QComboBox::currentIndexChanged, this, edited);
    }
    connect(box, &QCheckBox::toggled, this, [this, page, field] { changeBoxToggled(page, field); });
}

// ---------------------------------------------------------------------------------------------
// Creation and settings

void TTagF::FormCreate() {
    // These records keep the last read tags, which changeBoxToggled restores from.
    storedTag1_ = std::make_unique<TTag1Rec>();
    storedTag2_ = std::make_unique<TTag2Rec>();
    tracksEdits_ = true;
    // A status of -1 means no file has been read; showState then greys both labels and disables
    // the pages.
    tag1Status_ = -1;
    tag2Status_ = -1;

    init->setFileName(program_.settingsFile());
    init->Load();
    RestorePlace();

    fillGenreLists();
    // Clear runs after the genre lists are filled, so the ID3v1 genre can select its empty first
    // entry.
    Clear();
    // The main menu's "&ID3 Tag" offers the panel's commands after its page switches, which
    // choose the panel's pages.
    main_.tagMenu()->addActions({saveAction_, reloadAction_});
    main_.tagMenu()->addSeparator();
    main_.tagMenu()->addActions({copyAction_, moveAction_, deleteAction_});
    connect(main_.tagV1Item(), &QAction::triggered, this, [this] { showPage(0); });
    connect(main_.tagV2Item(), &QAction::triggered, this, [this] { showPage(1); });
    main_.tagV1Item()->setCheckable(true);
    main_.tagV2Item()->setCheckable(true);
    main_.tagV2Item()->setChecked(page() == 1);
    main_.tagV1Item()->setChecked(page() != 1);
}

void TTagF::setTagCopyDialog(std::function<void(int operation)> run) {
    runTagCopy_ = std::move(run);
}

// ---------------------------------------------------------------------------------------------
// Showing a file

void TTagF::fillGenreLists() {
    QStringList names;
    // Genres 0 to 125 are listed by name and sorted without regard to case, so an item's index is
    // not its genre number; fields are matched by name.
    for (int number = 0; number <= 125; ++number)
        names.append(GenreName(uint8_t(number)));
    auto byName = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    std::sort(names.begin(), names.end(), byName);
    const bool tracking = tracksEdits_;
    // Filling the lists fires their change signals, so tracking is off meanwhile and then set back
    // to what it was.
    tracksEdits_ = false;
    auto* genre2 = static_cast<QComboBox*>(fieldEdit(1, TagField::Genre));
    genre2->clear();
    genre2->addItems(names);
    // The empty entry sorts first: item 0 of the ID3v1 list.
    auto* genre1 = static_cast<QComboBox*>(fieldEdit(0, TagField::Genre));
    genre1->clear();
    genre1->addItem(QString());
    genre1->addItems(names);
    tracksEdits_ = tracking;
}

void TTagF::UpdateData(const QString& fileName) {
    // With no file, both statuses drop to -1 and showState disables the pages; the fields keep
    // their texts but cannot be edited.
    if (fileName.isEmpty() || !platform::isFile(fileName)) {
        tag1Status_ = -1;
        tag2Status_ = -1;
        fileName_.clear();
        showState();
        return;
    }
    showState();
    fileName_ = fileName;
    const QByteArray path = platform::encodePath(fileName);
    tracksEdits_ = false;
    try {
        TTag1Rec* tag = storedTag1_.get();
        tag1Status_ = GetTAG1(path.constData(), &tag);
        if (tag1Status_ != tsOk) {
            clearPage(0);
        } else {
            // A genre number above 125 has no name in the list, so it is replaced by 12 before it
            // is shown.
            if (storedTag1_->Genre > 125)
                storedTag1_->Genre = 12;
            for (const TagField field : pageFields(0))
                setFieldValue(0, field, tag1Text(*storedTag1_, field));
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    // clearPage turns tracking back on, so it is turned off again before the second tag is read.
    tracksEdits_ = false;
    // Each tag has its own try block, so a failure while reading Tag1 still lets Tag2 be read and
    // shown.
    try {
        TTag2Rec* tag = storedTag2_.get();
        tag2Status_ = GetTAG2(path.constData(), &tag);
        if (tag2Status_ != tsOk) {
            clearPage(1);
        } else {
            for (const TagField field : pageFields(1))
                setFieldValue(1, field, tag2Text(*storedTag2_, field));
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    showState();
    tracksEdits_ = true;
}

void TTagF::Clear() {
    shownName_->clear();
    shownName_->setToolTip({});
    clearPage(0);
    clearPage(1);
    tag1Status_ = -1;
    tag2Status_ = -1;
    showState();
}

QString TTagF::shownFile() const {
    // Empty when neither tag has been read, even if a file name is kept from an earlier call.
    return tag1Status_ < 0 && tag2Status_ < 0 ? QString() : fileName_;
}

void TTagF::clearPage(int page) {
    tracksEdits_ = false;
    for (const TagField field : pageFields(page))
        setFieldValue(page, field, {});
    tracksEdits_ = true;
}

void TTagF::selectTag1Genre(const QString& name) {
    auto* genre = static_cast<QComboBox*>(fieldEdit(0, TagField::Genre));
    // The empty name selects the empty entry.
    const int index = genre->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when the name is absent, so an unknown or empty name selects the empty
    // entry at index 0.
    genre->setCurrentIndex(std::max(index, 0));
}

const TTagF::Row& TTagF::rowOf(int page, TagField field) const {
    // Fields that are not on the page get this shared Row, whose edit and box stay null.
    static const Row none;
    const int index = int(pageFields(page).indexOf(field));
    return index >= 0 && index < rows_[page == 1 ? 1 : 0].size() ? rows_[page == 1 ? 1 : 0][index]
                                                                 : none;
}

void TTagF::setFieldValue(int page, TagField field, const QString& value) {
    QWidget* edit = rowOf(page, field).edit;
    if (page == 0 && field == TagField::Genre)
        selectTag1Genre(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        spin->setValue(value.toInt());
    else if (auto* combo = qobject_cast<QComboBox*>(edit))
        combo->setEditText(value);
    else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->setText(value);
        // Scrolls back to the start, so a long value shows its beginning.
        line->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        memo->setPlainText(value);
}

QString TTagF::fieldValue(int page, TagField field) const {
    QWidget* edit = rowOf(page, field).edit;
    if (auto* spin = qobject_cast<QSpinBox*>(edit))
        return QString::number(spin->value());
    if (auto* combo = qobject_cast<QComboBox*>(edit))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        return memo->toPlainText();
    return {};
}

// Only the ticked rows of the page shown are collected, in pageFields order, with the values now
// in their edits.
TagChanges TTagF::TickedChanges() const {
    TagChanges changes;
    changes.page = page();
    for (const TagField field : pageFields(changes.page)) {
        if (changeBox(changes.page, field)->isChecked())
            changes.fields.append({field, fieldValue(changes.page, field)});
    }
    return changes;
}

void TTagF::FocusFirstField() {
    // The pages are disabled while no tag has been read, so there is nothing to focus.
    if (!isVisible() || !pages_->isEnabled())
        return;
    fieldEdit(page(), TagField::Title)->setFocus(Qt::OtherFocusReason);
}

QWidget* TTagF::fieldEdit(int page, TagField field) const {
    return rowOf(page, field).edit;
}

QCheckBox* TTagF::changeBox(int page, TagField field) const {
    return rowOf(page, field).box;
}

int TTagF::page() const {
    return pages_->currentIndex();
}

void TTagF::showState() {
    // A negative panel line means the list has no line for the panel, so no file name is shown.
    if (program_.list().panelLine() < 0) {
        shownName_->clear();
        shownName_->setToolTip({});
    } else {
        shownName_->setText(platform::shownPath(QFileInfo(fileName_).fileName()));
        shownName_->setCursorPosition(0);
        shownName_->setToolTip(plainToolTip(platform::shownPath(fileName_)));
    }
    // The captions follow the shown page: with ID3v2 shown, copy reads "Tag2 -> Tag1" and save and
    // delete name Tag2.
    const bool second = page() == 1;
    const QString from = second ? QStringLiteral("Tag2") : QStringLiteral("Tag1");
    const QString to = second ? QStringLiteral("Tag1") : QStringLiteral("Tag2");
    auto caption = [](QAction* action, const QString& text) {
        action->setText(QLatin1Char('&') + text);
        action->setToolTip(text);
        action->setStatusTip(text);
    };
    caption(copyAction_, QStringLiteral("Kopírovať ID3: ") + from + QStringLiteral(" -> ") + to);
    caption(moveAction_, QStringLiteral("Presunúť ID3: ") + from + QStringLiteral(" -> ") + to);
    caption(deleteAction_, QStringLiteral("Odstraniť ID3: ") + from);
    caption(saveAction_, QStringLiteral("Uložiť ID3: ") + from);

    const QColor background = content_->palette().color(content_->backgroundRole());
    if (tag1Status_ < 0 && tag2Status_ < 0) {
        setLabelColour(pageLabels_[0], kSilver, background);
        setLabelColour(pageLabels_[1], kSilver, background);
        pages_->setEnabled(false);
        return;
    }
    pages_->setEnabled(true);
    auto colour = [](bool shown, bool there) {
        if (shown)
            return there ? kShownThere : kShownMissing;
        return there ? kOtherThere : kOtherMissing;
    };
    // The shown page's label takes the bright colour, the other one the dark; a status of 0 gives
    // green, any other status red.
    setLabelColour(pageLabels_[0], colour(!second, tag1Status_ == 0), background);
    setLabelColour(pageLabels_[1], colour(second, tag2Status_ == 0), background);
}

void TTagF::fitContentToPage() {
    // The scroll box scrolls when it is narrower than 150 or lower than the page's length, or
    // than the rows need in the font. Both pages count for the width, so that switching them
    // keeps it.
    const int shown = std::clamp(page(), 0, 1);
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == shown ? QSizePolicy::Preferred
                                                                            : QSizePolicy::Ignored);
    content_->setDesignMinimum({kMinContentWidth, kPageHeight[shown]});
    pages_->updateGeometry();
}

int TTagF::LeastWidth() const {
    const int content =
        content_->minimumSizeHint().width() + scrollBox_->verticalScrollBar()->sizeHint().width();
    return std::max(content, CaptionWidth());
}

bool TTagF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int page : {0, 1}) {
            if (watched == pageLabels_[page]) {
                showPage(page);
                // Returning true keeps the release from reaching the label.
                return true;
            }
        }
    }
    return TDockPanel::eventFilter(watched, event);
}

void TTagF::showPage(int page) {
    if (pages_->currentIndex() != page)
        pages_->setCurrentIndex(page);
    // The main menu's two page items are kept as a pair, exactly one of them checked.
    main_.tagV1Item()->setChecked(page == 0);
    main_.tagV2Item()->setChecked(page == 1);
    showState();
}

// ---------------------------------------------------------------------------------------------
// Change boxes

void TTagF::fieldEdited(int page, TagField field) {
    if (!tracksEdits_)
        return;
    QCheckBox* box = changeBox(page, field);
    // Only the first edit ticks the box; once it is ticked, further edits leave it as it is.
    if (box && !box->isChecked())
        box->setChecked(true);
}

void TTagF::changeBoxToggled(int page, TagField field) {
    QCheckBox* box = changeBox(page, field);
    // Ticking does nothing; only unticking throws the edit away.
    if (!box || box->isChecked())
        return;
    // The stored value; a tag the last read did not find gives the empty field it showed.
    QString stored;
    if (page == 0)
        stored = tag1Status_ == tsOk ? tag1Text(*storedTag1_, field) : QString();
    else
        stored = tag2Status_ == tsOk ? tag2Text(*storedTag2_, field) : QString();
    // Tracking is off while the stored value goes back, or the restore would tick the box again.
    tracksEdits_ = false;
    setFieldValue(page, field, stored);
    tracksEdits_ = true;
}

void TTagF::tickPage(int page, bool ticked) {
    // Clearing the boxes this way also puts the stored values back, one field after another,
    // through changeBoxToggled.
    for (const TagField field : pageFields(page))
        changeBox(page, field)->setChecked(ticked);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TTagF::focusList() {
    // The list takes the keys again after a save, in its window.
    main_.activateWindow();
    main_.listView()->currentView()->setFocus();
}

void TTagF::save() {
    // Also reached from timers and queued calls while another tag write runs.
    TagWriteGuard guard(program_.tagWrites());
    if (!guard.acquired())
        return;
    try {
        TSaveTagF dialog(TickedChanges(), program_.list(), main_);
        if (dialog.Execute())
            tickPage(page(), false);
        UpdateData(fileName_);
        focusList();
        const Settings& settings = program_.settings();
        if (settings.option(Setting::AutoSort) && settings.option(Setting::SortAfterEdit))
            main_.SortList();
        // The panel's line stays the line of the file shown: the list keeps it on that file
        // through sorting and removed lines, so the next save writes where the panel shows.
        main_.UpdateSearchView();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        // After a failure, the tags are read again and the boxes of both pages are cleared, so the
        // panel shows what the file now holds.
        UpdateData(fileName_);
        focusList();
        tickPage(0, false);
        tickPage(1, false);
    }
}

void TTagF::reloadFromFile() {
    UpdateData(fileName_);
}

void TTagF::runTagCopy(int operation) {
    // The dialog holds the tag write itself; here nothing starts while another write runs.
    if (program_.tagWrites().running() || !runTagCopy_)
        return;
    runTagCopy_(operation);
}

#include "tagpanel/TTagF.h"

#include "list/TagWriteGuard.h"
#include "mainwindow/PlainText.h"
#include "tagsave/TSaveTagF.h"

#include "list/GenreNames.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/LiveSettings.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
#include "state/Pictures.h"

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
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

TTagF* TagF = nullptr;

namespace {

const QColor kSilver(192, 192, 192);
const QColor kShownThere(10, 239, 3);
const QColor kShownMissing(254, 5, 5);
const QColor kOtherThere(0, 128, 0);
const QColor kOtherMissing(149, 4, 0);

// The heights the pages need before the scroll box scrolls.
constexpr int kPageHeight[2] = {390, 610};
constexpr int kMinContentWidth = 150;

void setLabelColour(QLabel* label, const QColor& colour) {
    // On the content panel's window colour a label draws in the text colour.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
}

} // namespace

TTagF::TTagF(QMainWindow* mainWindow)
    : TDockPanel(QStringLiteral("Zobrazenie ID3 Tag"), mainWindow, QStringLiteral("TagView"), 2) {
    TagF = this;
    setObjectName(QStringLiteral("TagF"));
    if (F1)
        F1->SetTagPanel(this, this);
    resize(214, 686);

    buildActions();

    sbox = new QScrollArea(this);
    sbox->setObjectName(QStringLiteral("sbox"));
    sbox->setWidgetResizable(true);
    sbox->setFrameShape(QFrame::NoFrame);
    BackP = new QWidget;
    BackP->setObjectName(QStringLiteral("BackP"));
    BackP->setBackgroundRole(QPalette::Base);
    BackP->setAutoFillBackground(true);
    auto* back = new QVBoxLayout(BackP);
    back->setContentsMargins(10, 10, 10, 10);

    Label1 = new QLabel(QStringLiteral("Zobrazenie ID3 tag"), BackP);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    back->addWidget(Label1);
    auto* bevel = new QFrame(BackP);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    back->addWidget(bevel);

    IDV = new QWidget(BackP);
    IDV->setObjectName(QStringLiteral("IDV"));
    auto* idv = new QGridLayout(IDV);
    idv->setContentsMargins(0, 0, 0, 0);
    ID3V1L = new QLabel(QStringLiteral("ID3V1"), IDV);
    ID3V1L->setObjectName(QStringLiteral("ID3V1L"));
    ID3V1L->setToolTip(QStringLiteral("Zobraziť ID3V1"));
    ID3V2L = new QLabel(QStringLiteral("ID3V2"), IDV);
    ID3V2L->setObjectName(QStringLiteral("ID3V2L"));
    ID3V2L->setToolTip(QStringLiteral("Zobraziť ID3V2"));
    for (QLabel* label : {ID3V1L, ID3V2L}) {
        label->setFont(bold);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        setLabelColour(label, kSilver);
    }
    FileN = new QLineEdit(IDV);
    FileN->setObjectName(QStringLiteral("FileN"));
    FileN->setReadOnly(true);
    ToolBar1 = new QToolBar(IDV);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addAction(Save1X);
    ToolBar1->addAction(ReFresh1X);
    ToolBar1->addSeparator();
    ToolBar1->addAction(Copy1X);
    ToolBar1->addAction(Remove1X);
    ToolBar1->addAction(Del1X);
    idv->addWidget(ID3V1L, 0, 0);
    idv->addWidget(ID3V2L, 0, 1);
    idv->setColumnStretch(2, 1);
    idv->addWidget(FileN, 1, 0, 1, 3);
    idv->addWidget(ToolBar1, 2, 0, 1, 3);
    back->addWidget(IDV);

    nbook = new QStackedWidget(BackP);
    nbook->setObjectName(QStringLiteral("nbook"));
    nbook->addWidget(buildPage1());
    nbook->addWidget(buildPage2());
    // Only the page shown asks for room, so page 0 does not scroll for page 1's length.
    connect(nbook, &QStackedWidget::currentChanged, this, [this] { sboxResize(); });
    back->addWidget(nbook, 1);

    sbox->setWidget(BackP);
    setWidget(sbox);
    sboxResize();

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
    TagPanelGone = true;
    if (F1)
        F1->Detach(this);
    if (TagF == this)
        TagF = nullptr;
}

void TTagF::buildActions() {
    auto make = [this](QAction*& action, const char* name, const QString& caption,
                       const QString& hint, int picture) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
        action->setStatusTip(hint);
        if (picture >= 0)
            action->setIcon(pictures::mainImages().value(picture));
        // The keys work wherever the program has the focus while the panel is shown.
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    };
    make(Save1X, "Save1X", QStringLiteral("&Uložiť ID3 Tag"), QStringLiteral("Uložiť ID3 Tag"),
         pictures::SaveTag);
    Save1X->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    make(ReFresh1X, "ReFresh1X", QStringLiteral("&Obnoviť zo súboru"),
         QStringLiteral("Obnoviť zo súboru"), pictures::Reload);
    make(Copy1X, "Copy1X", QStringLiteral("&Kopírovať Tag1 do Tag2"), {}, pictures::CopyFiles);
    make(Remove1X, "Remove1X", QStringLiteral("&Presunúť Tag1 do Tag2"), {}, pictures::MoveFiles);
    make(Del1X, "Del1X", QStringLiteral("&Zmazať Tag1"), {}, pictures::DeleteFiles);
    make(CheckX, "CheckX", QStringLiteral("Všetko označiť"), QStringLiteral("Všetko označiť"), -1);
    make(UnCheckX, "UnCheckX", QStringLiteral("Všetko zrušiť"), QStringLiteral("Všetko zrušiť"),
         -1);
    connect(Save1X, &QAction::triggered, this, &TTagF::Save1XExecute);
    connect(ReFresh1X, &QAction::triggered, this, &TTagF::ReFresh1XExecute);
    connect(Copy1X, &QAction::triggered, this, &TTagF::Copy1XExecute);
    connect(Remove1X, &QAction::triggered, this, &TTagF::Remove1XExecute);
    connect(Del1X, &QAction::triggered, this, &TTagF::Del1XExecute);
    connect(CheckX, &QAction::triggered, this, &TTagF::CheckXExecute);
    connect(UnCheckX, &QAction::triggered, this, &TTagF::UnCheckXExecute);

    CheckMenu = new QMenu(this);
    CheckMenu->setObjectName(QStringLiteral("CheckMenu"));
    CheckMenu->addAction(CheckX);
    CheckMenu->addAction(UnCheckX);
}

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

void TTagF::addRow(QWidget* page, int pageIndex, int position, const QString& caption,
                   QWidget* edit, const QString& hint) {
    auto* row = new QWidget(page);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    auto* label = new QLabel(caption, row);
    label->setBuddy(edit); // Alt with the underlined letter focuses the edit
    edit->setParent(row);
    edit->setToolTip(hint);
    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("T%1Ch%2").arg(pageIndex + 1).arg(position));
    box->setToolTip(QStringLiteral("Zmena v ID3 Tag"));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(edit, 1, 0, Qt::AlignTop);
    grid->addWidget(box, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    for (QWidget* opener : {static_cast<QWidget*>(label), static_cast<QWidget*>(box)}) {
        opener->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(opener, &QWidget::customContextMenuRequested, this,
                [this, opener](const QPoint& at) { CheckMenu->popup(opener->mapToGlobal(at)); });
    }
    page->layout()->addWidget(row);

    if (rows_[pageIndex].size() < position)
        rows_[pageIndex].resize(position);
    rows_[pageIndex][position - 1] = {edit, box};
    const TagField field = pageFields(pageIndex)[position - 1];

    auto changed = [this, pageIndex, field] { T1E1Change(pageIndex, field); };
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        connect(line, &QLineEdit::textChanged, this, changed);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        connect(spin, &QSpinBox::valueChanged, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(edit)) {
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, changed);
        else
            connect(combo, &QComboBox::currentIndexChanged, this, changed);
    }
    connect(box, &QCheckBox::toggled, this,
            [this, pageIndex, field] { T1Ch1Click(pageIndex, field); });
}

namespace {

template <class Edit> Edit* named(const char* name) {
    auto* edit = new Edit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPlainTextEdit* memo(const char* name) {
    auto* edit = named<QPlainTextEdit>(name);
    edit->setFixedHeight(65);
    edit->setTabChangesFocus(true);
    return edit;
}

QWidget* newPage(QStackedWidget* book, const char* name) {
    auto* page = new QWidget(book);
    page->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return page;
}

} // namespace

QWidget* TTagF::buildPage1() {
    QWidget* page = newPage(nbook, "ID3V1");
    T1E1 = named<QLineEdit>("T1E1");
    T1E2 = named<QLineEdit>("T1E2");
    T1E3 = named<QLineEdit>("T1E3");
    T1E4 = named<QLineEdit>("T1E4");
    T1E5 = named<QComboBox>("T1E5");
    T1E6 = memo("T1E6");
    T1E7 = named<QSpinBox>("T1E7");
    // The record's track is one byte.
    T1E7->setRange(0, 255);
    addRow(page, 0, 1, QStringLiteral("Ná&zov skladby:"), T1E1, QStringLiteral("Názov skladby"));
    addRow(page, 0, 2, QStringLiteral("&Interpret:"), T1E2, QStringLiteral("Interpret"));
    addRow(page, 0, 3, QStringLiteral("&Album:"), T1E3, QStringLiteral("Názov albumu"));
    addRow(page, 0, 4, QStringLiteral("&Rok:"), T1E4, QStringLiteral("Rok vydania skladby"));
    addRow(page, 0, 5, QStringLiteral("Žá&ner:"), T1E5, QStringLiteral("Žáner"));
    addRow(page, 0, 7, QStringLiteral("Číslo stop&y:"), T1E7, QStringLiteral("Číslo stopy na CD"));
    addRow(page, 0, 6, QStringLiteral("&Komentár:"), T1E6, QStringLiteral("Komentár"));
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return page;
}

QWidget* TTagF::buildPage2() {
    QWidget* page = newPage(nbook, "ID3V2");
    T2E1 = named<QLineEdit>("T2E1");
    T2E2 = named<QLineEdit>("T2E2");
    T2E3 = named<QLineEdit>("T2E3");
    T2E4 = named<QLineEdit>("T2E4");
    T2E5 = named<QComboBox>("T2E5");
    T2E5->setEditable(true);
    T2E5->setInsertPolicy(QComboBox::NoInsert);
    T2E6 = named<QLineEdit>("T2E6");
    T2E7 = named<QLineEdit>("T2E7");
    T2E8 = named<QLineEdit>("T2E8");
    T2E9 = named<QLineEdit>("T2E9");
    T2E10 = named<QLineEdit>("T2E10");
    T2E11 = named<QLineEdit>("T2E11");
    // "3/12" is a common stored track; it is shown and written back as it stands.
    T2E11->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}(/[0-9]{0,6})?")), T2E11));
    T2E12 = memo("T2E12");
    addRow(page, 1, 1, QStringLiteral("Ná&zov skladby:"), T2E1, QStringLiteral("Názov skladby"));
    addRow(page, 1, 2, QStringLiteral("&Interpret:"), T2E2, QStringLiteral("Interpret"));
    addRow(page, 1, 3, QStringLiteral("&Album:"), T2E3, QStringLiteral("Názov albumu"));
    addRow(page, 1, 4, QStringLiteral("&Rok:"), T2E4, QStringLiteral("Rok vydania skladby"));
    addRow(page, 1, 5, QStringLiteral("Žá&ner:"), T2E5, QStringLiteral("Žáner"));
    addRow(page, 1, 6, QStringLiteral("Aut&or:"), T2E6, QStringLiteral("Autor skladby"));
    addRow(page, 1, 7, QStringLiteral("&Pôvodný interpret:"), T2E7,
           QStringLiteral("Pôvodný interpret"));
    addRow(page, 1, 8, QStringLiteral("A&utorské práva:"), T2E8, QStringLiteral("Autorské práva"));
    addRow(page, 1, 9, QStringLiteral("UR&L:"), T2E9, QStringLiteral("Adresa URL"));
    addRow(page, 1, 10, QStringLiteral("&Encoder:"), T2E10, QStringLiteral("Encoder"));
    addRow(page, 1, 11, QStringLiteral("Číslo stop&y:"), T2E11,
           QStringLiteral("Číslo stopy na CD"));
    addRow(page, 1, 12, QStringLiteral("&Komentár:"), T2E12, QStringLiteral("Komentár"));
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return page;
}

// ---------------------------------------------------------------------------------------------
// Creation and settings

void TTagF::FormCreate() {
    Tag1Buf = std::make_unique<TTag1Rec>();
    Tag2Buf = std::make_unique<TTag2Rec>();
    TagEditTracking = true;
    Tag1Status = -1;
    Tag2Status = -1;

    init->setFileName(ProgramDir + QStringLiteral("Melvora.ini"));
    init->Load();
    RestorePlace();

    LoadZaner();
    Clear();
    if (F1) {
        // The main menu's "&ID3 Tag" offers the panel's commands after its page switches,
        // which choose the panel's pages.
        F1->tagMenu()->addActions({Save1X, ReFresh1X});
        F1->tagMenu()->addSeparator();
        F1->tagMenu()->addActions({Copy1X, Remove1X, Del1X});
        connect(F1->tagV1Item(), &QAction::triggered, this, &TTagF::ID3V1LClick,
                Qt::UniqueConnection);
        connect(F1->tagV2Item(), &QAction::triggered, this, &TTagF::ID3V2LClick,
                Qt::UniqueConnection);
        F1->tagV1Item()->setCheckable(true);
        F1->tagV2Item()->setCheckable(true);
        F1->tagV2Item()->setChecked(page() == 1);
        F1->tagV1Item()->setChecked(page() != 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Showing a file

void TTagF::LoadZaner() {
    QStringList names;
    for (int number = 0; number <= 125; ++number)
        names.append(GenreName(uint8_t(number)));
    auto byName = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    std::sort(names.begin(), names.end(), byName);
    const bool tracking = TagEditTracking;
    TagEditTracking = false;
    T2E5->clear();
    T2E5->addItems(names);
    // The empty entry sorts first: item 0 of the ID3v1 list.
    T1E5->clear();
    T1E5->addItem(QString());
    T1E5->addItems(names);
    TagEditTracking = tracking;
}

void TTagF::UpdateData(const QString& fileName) {
    if (fileName.isEmpty() || !platform::isFile(fileName)) {
        Tag1Status = -1;
        Tag2Status = -1;
        TagFileName.clear();
        SetBtnID();
        return;
    }
    SetBtnID();
    TagFileName = fileName;
    const QByteArray path = platform::encodePath(fileName);
    TagEditTracking = false;
    try {
        TTag1Rec* tag = Tag1Buf.get();
        Tag1Status = GetTAG1(path.constData(), &tag);
        if (Tag1Status != tsOk) {
            ClearTag1();
        } else {
            if (Tag1Buf->Genre > 125)
                Tag1Buf->Genre = 12;
            for (const TagField field : pageFields(0))
                setFieldValue(0, field, tag1Text(*Tag1Buf, field));
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    TagEditTracking = false;
    try {
        TTag2Rec* tag = Tag2Buf.get();
        Tag2Status = GetTAG2(path.constData(), &tag);
        if (Tag2Status != tsOk) {
            ClearTag2();
        } else {
            for (const TagField field : pageFields(1))
                setFieldValue(1, field, tag2Text(*Tag2Buf, field));
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    SetBtnID();
    TagEditTracking = true;
}

void TTagF::Clear() {
    FileN->clear();
    FileN->setToolTip({});
    ClearTag1();
    ClearTag2();
    Tag1Status = -1;
    Tag2Status = -1;
    SetBtnID();
}

QString TTagF::shownFile() const {
    return Tag1Status < 0 && Tag2Status < 0 ? QString() : TagFileName;
}

void TTagF::ClearTag1() {
    TagEditTracking = false;
    for (const TagField field : pageFields(0))
        setFieldValue(0, field, {});
    TagEditTracking = true;
}

void TTagF::ClearTag2() {
    TagEditTracking = false;
    for (const TagField field : pageFields(1))
        setFieldValue(1, field, {});
    TagEditTracking = true;
}

void TTagF::selectGenre1(const QString& name) {
    // The empty name selects the empty entry.
    const int index = T1E5->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    T1E5->setCurrentIndex(std::max(index, 0));
}

const TTagF::Row& TTagF::rowOf(int page, TagField field) const {
    static const Row none;
    const int index = int(pageFields(page).indexOf(field));
    return index >= 0 && index < rows_[page == 1 ? 1 : 0].size() ? rows_[page == 1 ? 1 : 0][index]
                                                                 : none;
}

void TTagF::setFieldValue(int page, TagField field, const QString& value) {
    QWidget* edit = rowOf(page, field).edit;
    if (page == 0 && field == TagField::Genre)
        selectGenre1(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        spin->setValue(value.toInt());
    else if (auto* combo = qobject_cast<QComboBox*>(edit))
        combo->setEditText(value);
    else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->setText(value);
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
    if (!isVisible() || !nbook->isEnabled())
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
    return nbook->currentIndex();
}

void TTagF::SetBtnID() {
    if (SelectedLine < 0) {
        FileN->clear();
        FileN->setToolTip({});
    } else {
        FileN->setText(platform::shownPath(QFileInfo(TagFileName).fileName()));
        FileN->setCursorPosition(0);
        FileN->setToolTip(plainToolTip(platform::shownPath(TagFileName)));
    }
    const bool second = page() == 1;
    const QString from = second ? QStringLiteral("Tag2") : QStringLiteral("Tag1");
    const QString to = second ? QStringLiteral("Tag1") : QStringLiteral("Tag2");
    auto caption = [](QAction* action, const QString& text) {
        action->setText(QLatin1Char('&') + text);
        action->setToolTip(text);
        action->setStatusTip(text);
    };
    caption(Copy1X, QStringLiteral("Kopírovať ID3: ") + from + QStringLiteral(" -> ") + to);
    caption(Remove1X, QStringLiteral("Presunúť ID3: ") + from + QStringLiteral(" -> ") + to);
    caption(Del1X, QStringLiteral("Odstraniť ID3: ") + from);
    caption(Save1X, QStringLiteral("Uložiť ID3: ") + from);

    if (Tag1Status < 0 && Tag2Status < 0) {
        setLabelColour(ID3V1L, kSilver);
        setLabelColour(ID3V2L, kSilver);
        nbook->setEnabled(false);
        return;
    }
    nbook->setEnabled(true);
    auto colour = [](bool shown, bool there) {
        if (shown)
            return there ? kShownThere : kShownMissing;
        return there ? kOtherThere : kOtherMissing;
    };
    setLabelColour(ID3V1L, colour(!second, Tag1Status == 0));
    setLabelColour(ID3V2L, colour(second, Tag2Status == 0));
}

void TTagF::sboxResize() {
    // The scroll box scrolls when it is narrower than 150 or lower than the page's length.
    const int shown = std::clamp(page(), 0, 1);
    for (int i = 0; i < nbook->count(); ++i)
        nbook->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                        i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    BackP->setMinimumSize(kMinContentWidth, kPageHeight[shown]);
    nbook->updateGeometry();
}

bool TTagF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ID3V1L) {
            ID3V1LClick();
            return true;
        }
        if (watched == ID3V2L) {
            ID3V2LClick();
            return true;
        }
    }
    return TDockPanel::eventFilter(watched, event);
}

void TTagF::ID3V1LClick() {
    showPage(0);
}

void TTagF::ID3V2LClick() {
    showPage(1);
}

void TTagF::showPage(int index) {
    if (nbook->currentIndex() != index)
        nbook->setCurrentIndex(index);
    if (F1) {
        F1->tagV1Item()->setChecked(index == 0);
        F1->tagV2Item()->setChecked(index == 1);
    }
    SetBtnID();
}

// ---------------------------------------------------------------------------------------------
// Change boxes

void TTagF::T1E1Change(int page, TagField field) {
    if (!TagEditTracking)
        return;
    QCheckBox* box = changeBox(page, field);
    if (box && !box->isChecked())
        box->setChecked(true);
}

void TTagF::T1Ch1Click(int page, TagField field) {
    QCheckBox* box = changeBox(page, field);
    if (!box || box->isChecked())
        return;
    // The stored value; a tag the last read did not find gives the empty field it showed.
    QString stored;
    if (page == 0)
        stored = Tag1Status == tsOk ? tag1Text(*Tag1Buf, field) : QString();
    else
        stored = Tag2Status == tsOk ? tag2Text(*Tag2Buf, field) : QString();
    TagEditTracking = false;
    setFieldValue(page, field, stored);
    TagEditTracking = true;
}

void TTagF::CheckId3V1(bool state) {
    for (const TagField field : pageFields(0))
        changeBox(0, field)->setChecked(state);
}

void TTagF::CheckId3V2(bool state) {
    for (const TagField field : pageFields(1))
        changeBox(1, field)->setChecked(state);
}

void TTagF::CheckXExecute() {
    page() == 0 ? CheckId3V1(true) : CheckId3V2(true);
}

void TTagF::UnCheckXExecute() {
    page() == 0 ? CheckId3V1(false) : CheckId3V2(false);
}

// ---------------------------------------------------------------------------------------------
// Commands

namespace {

// The list takes the keys again after a save, in its window.
void focusList() {
    if (!F1)
        return;
    F1->activateWindow();
    F1->listView()->currentView()->setFocus();
}

} // namespace

void TTagF::Save1XExecute() {
    // Also reached from timers and queued calls while another tag write runs.
    TagWriteGuard guard;
    if (!guard.acquired())
        return;
    std::unique_ptr<TSaveTagF> dialog;
    try {
        dialog = std::make_unique<TSaveTagF>(TickedChanges());
        SaveTagF = dialog.get();
        if (dialog->Execute())
            page() == 0 ? CheckId3V1(false) : CheckId3V2(false);
        UpdateData(TagFileName);
        focusList();
        if (F1 && setting(LiveOption::AutoSort) && setting(LiveOption::SortAfterEdit))
            F1->SortList();
        // SelectedLine stays the line of the file shown: the main window keeps it on that file
        // through sorting and removed lines, so the next save writes where the panel shows.
        if (F1)
            F1->UpdateSearchView();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        UpdateData(TagFileName);
        focusList();
        CheckId3V1(false);
        CheckId3V2(false);
    }
    SaveTagF = nullptr;
}

void TTagF::ReFresh1XExecute() {
    UpdateData(TagFileName);
}

void TTagF::runTager(int operation) {
    // The dialog holds the tag write itself; here nothing starts while another write runs.
    if (TagWriteGuard::running() || !RunTager)
        return;
    RunTager(operation);
}

void TTagF::Copy1XExecute() {
    runTager(1);
}

void TTagF::Remove1XExecute() {
    runTager(2);
}

void TTagF::Del1XExecute() {
    runTager(3);
}

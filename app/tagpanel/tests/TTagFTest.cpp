#include "testsupport/DesktopLook.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/TagWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "look/Contrast.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"

#include "Ormlet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <optional>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kBrightGreen(10, 239, 3);
const QColor kGreen(0, 128, 0);
const QColor kBrightRed(254, 5, 5);
const QColor kDarkRed(149, 4, 0);

// The colour the label draws its text in.
QColor colourOf(QLabel* label) {
    return label->palette().color(label->foregroundRole());
}

// The colour of the panel's content behind the page labels.
QColor labelBackground() {
    const QWidget* content = parts::find<QWidget>(tagPanel(), "BackP");
    return content->palette().color(content->backgroundRole());
}

// A label's design colour as it shows on the panel: made readable there when it is not.
QColor shown(const QColor& design) {
    return contrast::readableOn(design, labelBackground());
}

// A widget or action of the tag panel by its design name.
template <typename T> T* part(const char* name) {
    return parts::find<T>(tagPanel(), name);
}

void clickBox(int page, TagField field) {
    QTest::mouseClick(tagPanel()->changeBox(page, field), Qt::LeftButton);
}

class TagPanel : public TagWindowFixture {};

TEST_F(TagPanel, ShowsBothTagsAndColoursTheLabelsByTagAndPage) {
    const Fields v1{{TagField::Title, "Prvá"},
                    {TagField::Genre, "Rock"},
                    {TagField::Track, "7"},
                    {TagField::Comment, "pozn"}};
    const Fields v2{{TagField::Title, "Druhá"},
                    {TagField::Composer, "Skladateľ"},
                    {TagField::Genre, "Vlastný žáner"},
                    {TagField::Track, "3/12"}};
    const QString both = makeFile("both.mp3", &v1, &v2);
    const QString none = makeFile("none.mp3", nullptr, nullptr);
    listFiles({both, none});

    // Nothing shown yet: silver labels, the pages closed.
    EXPECT_EQ(colourOf(part<QLabel>("ID3V1L")), shown(kSilver));
    EXPECT_EQ(colourOf(part<QLabel>("ID3V2L")), shown(kSilver));
    EXPECT_FALSE(part<QStackedWidget>("nbook")->isEnabled());

    selectLines({lineOf(both)});
    EXPECT_TRUE(part<QStackedWidget>("nbook")->isEnabled());
    EXPECT_EQ(part<QLineEdit>("FileN")->text(), "both.mp3");
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "Prvá");
    EXPECT_EQ(part<QComboBox>("T1E5")->currentText(), "Rock");
    EXPECT_EQ(part<QSpinBox>("T1E7")->value(), 7);
    EXPECT_EQ(part<QPlainTextEdit>("T1E6")->toPlainText(), "pozn");
    EXPECT_EQ(part<QLineEdit>("T2E1")->text(), "Druhá");
    EXPECT_EQ(part<QLineEdit>("T2E6")->text(), "Skladateľ");
    EXPECT_EQ(part<QComboBox>("T2E5")->currentText(), "Vlastný žáner");
    EXPECT_EQ(part<QLineEdit>("T2E11")->text(), "3/12");
    EXPECT_EQ(colourOf(part<QLabel>("ID3V1L")), shown(kBrightGreen));
    EXPECT_EQ(colourOf(part<QLabel>("ID3V2L")), shown(kGreen));
    EXPECT_EQ(part<QAction>("Save1X")->text(), "&Uložiť ID3: Tag1");
    EXPECT_EQ(part<QAction>("Copy1X")->text(), "&Kopírovať ID3: Tag1 -> Tag2");

    QTest::mouseClick(part<QLabel>("ID3V2L"), Qt::LeftButton);
    EXPECT_EQ(part<QStackedWidget>("nbook")->currentIndex(), 1);
    EXPECT_TRUE(parts::action(parts::mainWindow(), "ID32")->isChecked());
    EXPECT_FALSE(parts::action(parts::mainWindow(), "ID31")->isChecked());
    EXPECT_EQ(colourOf(part<QLabel>("ID3V1L")), shown(kGreen));
    EXPECT_EQ(colourOf(part<QLabel>("ID3V2L")), shown(kBrightGreen));
    EXPECT_EQ(part<QAction>("Save1X")->text(), "&Uložiť ID3: Tag2");
    EXPECT_EQ(part<QAction>("Remove1X")->text(), "&Presunúť ID3: Tag2 -> Tag1");
    EXPECT_EQ(part<QAction>("Del1X")->text(), "&Odstraniť ID3: Tag2");

    // A file without tags: empty fields, the empty genre entry, red labels, pages open.
    selectLines({lineOf(none)});
    EXPECT_TRUE(part<QStackedWidget>("nbook")->isEnabled());
    EXPECT_EQ(colourOf(part<QLabel>("ID3V1L")), shown(kDarkRed));
    EXPECT_EQ(colourOf(part<QLabel>("ID3V2L")), shown(kBrightRed));
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "");
    EXPECT_EQ(part<QComboBox>("T1E5")->currentIndex(), 0);
    EXPECT_EQ(part<QSpinBox>("T1E7")->value(), 0);
    EXPECT_EQ(part<QLineEdit>("T2E1")->text(), "");
    EXPECT_EQ(part<QLineEdit>("T2E11")->text(), "");
    for (const TagField field : TTagF::pageFields(1))
        EXPECT_FALSE(tagPanel()->changeBox(1, field)->isChecked()) << int(field);
}

// Whatever the desktop's palette, the page labels keep their colours' meaning and stay
// readable on the panel: no file, tags there and missing, the page shown and the other.
TEST_F(TagPanel, TheLabelsAreReadableOnALightAndADarkPalette) {
    const Fields v1{{TagField::Title, "Prvá"}};
    const QString both = makeFile("both.mp3", &v1, &v1);
    const QString none = makeFile("none.mp3", nullptr, nullptr);
    for (const QPalette& palette : {desktoplook::lightPalette(), desktoplook::darkPalette()}) {
        const desktoplook::ApplicationPalette desktop(palette);
        const std::string look = palette.color(QPalette::Base).name().toStdString();
        auto expectReadable = [&](const char* state) {
            for (const char* name : {"ID3V1L", "ID3V2L"})
                EXPECT_GE(contrast::ratio(colourOf(part<QLabel>(name)), labelBackground()),
                          contrast::kReadable)
                    << name << " " << state << " on " << look;
        };
        listFiles({both, none});
        expectReadable("with no file");
        selectLines({lineOf(both)});
        expectReadable("with both tags");
        QTest::mouseClick(part<QLabel>("ID3V2L"), Qt::LeftButton);
        expectReadable("with both tags on the second page");
        selectLines({lineOf(none)});
        expectReadable("without tags on the second page");
        QTest::mouseClick(part<QLabel>("ID3V1L"), Qt::LeftButton);
        expectReadable("without tags");
        // The hues still tell a tag that is there from one that is missing.
        EXPECT_EQ(colourOf(part<QLabel>("ID3V1L")).hslHue(), shown(kBrightRed).hslHue()) << look;
    }
}

// Where a check box draws its box.
QRect boxOf(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// The change boxes and the edits' frames stand out from the panel on any palette, as drawn: the
// style draws them in shades of the window colour, which vanish on the panel's base colour.
TEST_F(TagPanel, TheChangeBoxesAndEditFramesStandOutOnALightAndADarkPalette) {
    const desktoplook::ProgramStyle style;
    const Fields v1{{TagField::Title, "Prvá"}};
    listFiles({makeFile("both.mp3", &v1, &v1)});
    for (const QPalette& palette : {desktoplook::lightPalette(), desktoplook::darkPalette()}) {
        const desktoplook::ApplicationPalette desktop(palette);
        const std::string look = palette.color(QPalette::Base).name().toStdString();
        selectLines({0});
        auto* content = part<QWidget>("BackP");
        auto expectSeen = [&](QWidget* control, const QRect& outline, const std::string& what) {
            const QImage shot = content->grab().toImage();
            const QRect inShot(control->mapTo(content, outline.topLeft()), outline.size());
            EXPECT_GE(desktoplook::outlineContrast(shot, inShot, labelBackground()),
                      contrast::kNonText)
                << what << " " << control->objectName().toStdString() << " on " << look;
        };
        for (int page : {0, 1}) {
            QTest::mouseClick(part<QLabel>(page == 0 ? "ID3V1L" : "ID3V2L"), Qt::LeftButton);
            QApplication::processEvents(); // the page laid out as it shows
            for (const TagField field : TTagF::pageFields(page)) {
                QWidget* edit = tagPanel()->fieldEdit(page, field);
                expectSeen(edit, edit->rect(), "the frame of");
                QCheckBox* box = tagPanel()->changeBox(page, field);
                expectSeen(box, boxOf(box), "the box of");
            }
        }
        auto* name = part<QLineEdit>("FileN");
        expectSeen(name, name->rect(), "the frame of");

        // The field being typed into, and a box reached by the keyboard, show their focus.
        QWidget* title = tagPanel()->fieldEdit(1, TagField::Title);
        QCheckBox* box = tagPanel()->changeBox(1, TagField::Title);
        auto topMiddle = [&](QWidget* control, const QRect& outline) {
            const QPoint at(outline.center().x(), outline.top());
            return content->grab()
                .toImage()
                .pixelColor(control->mapTo(content, at))
                .name()
                .toStdString();
        };
        const std::string edge = topMiddle(title, title->rect());
        const std::string boxEdge = topMiddle(box, boxOf(box));
        title->setFocus();
        EXPECT_NE(topMiddle(title, title->rect()), edge) << look;
        expectSeen(title, title->rect(), "the focused frame of");
        QTest::keyClick(title, Qt::Key_Tab);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_NE(topMiddle(box, boxOf(box)), boxEdge) << look;
        expectSeen(box, boxOf(box), "the focused box of");
    }
}

// The panel's own tool bar stands on its base colour, not on a tool bar's.
TEST_F(TagPanel, ItsToolBarPicturesStandOutOnALightAndADarkPalette) {
    listFiles({makeFile("none.mp3", nullptr, nullptr)});
    for (const QPalette& palette : {desktoplook::lightPalette(), desktoplook::darkPalette()}) {
        const desktoplook::ApplicationPalette desktop(palette);
        selectLines({0});
        auto* bar = part<QToolBar>("ToolBar1");
        const QColor face = labelBackground();
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            EXPECT_GE(desktoplook::pictureContrast(action->icon().pixmap(bar->iconSize()).toImage(),
                                                   face),
                      contrast::kNonText)
                << action->objectName().toStdString() << " on " << face.name().toStdString();
        }
    }
}

TEST_F(TagPanel, AnEditTicksItsBoxAndClearingTheBoxPutsTheStoredValueBack) {
    const Fields v1{{TagField::Title, "Pôvodný"}, {TagField::Genre, "Jazz"}};
    const Fields v1b{{TagField::Title, "Iný súbor"}};
    const QString first = makeFile("a.mp3", &v1, nullptr);
    const QString second = makeFile("b.mp3", &v1b, nullptr);
    listFiles({first, second});
    selectLines({0});

    typeInto(0, TagField::Title, "Nový názov");
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Title)->isChecked());
    typeInto(0, TagField::Genre, "Pop");
    EXPECT_EQ(part<QComboBox>("T1E5")->currentText(), "Pop");
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Genre)->isChecked());
    typeInto(0, TagField::Comment, "nová poznámka");
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Comment)->isChecked());
    EXPECT_FALSE(tagPanel()->changeBox(0, TagField::Artist)->isChecked());

    clickBox(0, TagField::Title);
    EXPECT_FALSE(tagPanel()->changeBox(0, TagField::Title)->isChecked());
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "Pôvodný");
    clickBox(0, TagField::Genre);
    EXPECT_EQ(part<QComboBox>("T1E5")->currentText(), "Jazz");
    // Ticking again changes nothing in the field.
    clickBox(0, TagField::Title);
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Title)->isChecked());
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "Pôvodný");

    // Another line: its values are shown, the boxes stay as they were.
    selectLines({1});
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "Iný súbor");
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Title)->isChecked());
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Comment)->isChecked());
    EXPECT_FALSE(tagPanel()->changeBox(0, TagField::Genre)->isChecked());
}

TEST_F(TagPanel, ClearAllOnTheSecondPageRestoresItsTwelveFieldsOnly) {
    Fields v2;
    for (const TagField field : TTagF::pageFields(1))
        v2[field] = QStringLiteral("v%1").arg(int(field));
    v2[TagField::Track] = "5";
    const Fields v1{{TagField::Title, "t1"}};
    listFiles({makeFile("a.mp3", &v1, &v2)});
    selectLines({0});
    typeInto(0, TagField::Title, "x");
    for (const TagField field : TTagF::pageFields(1))
        typeInto(1, field, field == TagField::Track ? "99" : "zmena");
    part<QAction>("UnCheckX")->trigger();
    for (const TagField field : TTagF::pageFields(1)) {
        EXPECT_FALSE(tagPanel()->changeBox(1, field)->isChecked()) << int(field);
        EXPECT_EQ(tagPanel()->fieldValue(1, field), v2[field]) << int(field);
    }
    EXPECT_TRUE(tagPanel()->changeBox(0, TagField::Title)->isChecked());
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "x");
    part<QAction>("CheckX")->trigger();
    for (const TagField field : TTagF::pageFields(1))
        EXPECT_TRUE(tagPanel()->changeBox(1, field)->isChecked()) << int(field);
}

TEST_F(TagPanel, AGenreNumberOutsideTheTableShowsAndRestoresIny) {
    const QString path = makeFile("g.mp3", nullptr, nullptr);
    TTag1Rec record{};
    record.Genre = 200;
    TTag1Rec* pointer = &record;
    ASSERT_EQ(SetTAG1(QFile::encodeName(path).constData(), &pointer), tsOk);
    listFiles({path});
    selectLines({0});
    EXPECT_EQ(part<QComboBox>("T1E5")->currentText(), "Iný");
    typeInto(0, TagField::Genre, "Blues");
    clickBox(0, TagField::Genre);
    EXPECT_EQ(part<QComboBox>("T1E5")->currentText(), "Iný");
}

// A stored ID3v2 track such as "3/12" is shown and kept as it stands; the field takes digits
// with at most one "/".
TEST_F(TagPanel, TheId3v2TrackKeepsItsStoredText) {
    const Fields v2{{TagField::Title, "Skladba"}, {TagField::Track, "3/12"}};
    const QString path = makeFile("t.mp3", nullptr, &v2);
    listFiles({path});
    selectLines({0});
    EXPECT_EQ(part<QLineEdit>("T2E11")->text(), "3/12");

    // Restoring the field after its box is cleared gives the stored text again.
    typeInto(1, TagField::Track, "9");
    clickBox(1, TagField::Track);
    EXPECT_EQ(part<QLineEdit>("T2E11")->text(), "3/12");

    // Saving another field leaves the track as stored; ticking the track box keeps it too.
    typeInto(1, TagField::Title, "Nová");
    clickBox(1, TagField::Track);
    ASSERT_TRUE(tagPanel()->changeBox(1, TagField::Track)->isChecked());
    pressSave();
    EXPECT_EQ(tagfiles::text(readTag2(path).Track), "3/12");
    EXPECT_EQ(tagfiles::text(readTag2(path).Title), "Nová");

    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"4/15", "4/15"}, {"7", "7"}, {"a1b/2/3", "1/23"}, {"1234567", "123456"}};
    for (const auto& c : cases) {
        typeInto(1, TagField::Track, c.typed);
        EXPECT_EQ(part<QLineEdit>("T2E11")->text(), c.shown) << c.typed;
    }
    typeInto(1, TagField::Track, "4/15");
    EXPECT_EQ(part<QLineEdit>("T2E11")->text(), "4/15");
    EXPECT_TRUE(tagPanel()->changeBox(1, TagField::Track)->isChecked());
    pressSave();
    EXPECT_EQ(tagfiles::text(readTag2(path).Track), "4/15");
}

// The ID3v1 track is one byte: the field takes no number the byte cannot hold.
TEST_F(TagPanel, TheId3v1TrackTakesOnlyWhatItsByteHolds) {
    const Fields v1{{TagField::Title, "a"}};
    const QString path = makeFile("t1.mp3", &v1, nullptr);
    listFiles({path});
    selectLines({0});
    typeInto(0, TagField::Track, "300");
    const int shown = part<QSpinBox>("T1E7")->value();
    EXPECT_LE(shown, 255);
    pressSave();
    EXPECT_EQ(readTag1(path).Track, shown);
    typeInto(0, TagField::Track, "255");
    pressSave();
    EXPECT_EQ(readTag1(path).Track, 255);
}

// File names and tag texts that look like markup are shown as they stand.
TEST_F(TagPanel, NamesAndTextsAreShownAsPlainText) {
    const Fields v1{{TagField::Title, "<b>tučné</b>"}};
    const QString path = makeFile("<i>a & <b>.mp3", &v1, nullptr);
    listFiles({path});
    selectLines({0});
    EXPECT_EQ(part<QLineEdit>("FileN")->text(), "<i>a & <b>.mp3");
    QTextDocument tip;
    tip.setHtml(part<QLineEdit>("FileN")->toolTip());
    EXPECT_EQ(tip.toPlainText(), path);
    EXPECT_EQ(part<QLineEdit>("T1E1")->text(), "<b>tučné</b>");
}

TEST_F(TagPanel, TheStoredDockPlaceDecidesWhereThePanelSits) {
    const struct {
        const char* line; // the "Dock" line of [TagView], empty for none
        Qt::DockWidgetArea area;
        bool floating;
    } cases[] = {
        {"", Qt::RightDockWidgetArea, false},        {"Dock=1", Qt::LeftDockWidgetArea, false},
        {"Dock=3", Qt::BottomDockWidgetArea, false}, {"Dock=4", Qt::TopDockWidgetArea, false},
        {"Dock=0", Qt::NoDockWidgetArea, true},      {"Dock=5", Qt::NoDockWidgetArea, true},
        {"Dock=-1", Qt::NoDockWidgetArea, true},
    };
    const QString ini = program_->programDir() + "Melvora.ini";
    for (const auto& c : cases) {
        delete tagPanel();
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[TagView]\r\n") + c.line + "\r\n");
        file.close();
        auto* panel = new TTagF(*program_, *main_);
        panel->FormCreate();
        panel->Execute();
        EXPECT_EQ(panel->isFloating(), c.floating) << c.line;
        if (!c.floating) {
            EXPECT_EQ(parts::mainWindow()->dockWidgetArea(panel), c.area) << c.line;
        }
    }

    // What the panel keeps: its place and its page.
    parts::action(parts::mainWindow(), "ID32")->trigger();
    parts::mainWindow()->addDockWidget(Qt::BottomDockWidgetArea, tagPanel());
    tagPanel()->setFloating(false);
    tagPanel()->Savedata();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Dock=3")) << text.toStdString();
    EXPECT_TRUE(text.contains("TagPage=1")) << text.toStdString();
}

// What a user sees of the page shown: the panel's title, the captions, edits and change boxes
// whole, none squeezed below what it needs, each within the scroll box's width (reached by
// scrolling down at most), and the caption of the panel's title bar not shortened.
void expectContentWhole(TTagF* panel, const std::string& what) {
    auto* content = parts::find<QWidget>(panel, "BackP");
    const QWidget* viewport = parts::find<QScrollArea>(panel, "sbox")->viewport();
    QList<QWidget*> controls{parts::find<QLineEdit>(panel, "FileN")};
    for (QLabel* label : content->findChildren<QLabel*>()) {
        if (label->isVisibleTo(content))
            controls.append(label);
    }
    for (const TagField field : TTagF::pageFields(panel->page()))
        controls << panel->fieldEdit(panel->page(), field)
                 << panel->changeBox(panel->page(), field);
    for (QWidget* control : controls) {
        const std::string name =
            what + " " + control->objectName().toStdString() + " " +
            (qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text().toStdString()
                                            : std::string());
        // A caption needs its whole text; a control its least size, or the one it was given.
        QSize needed =
            qobject_cast<QLabel*>(control) ? control->sizeHint() : control->minimumSizeHint();
        if (control->minimumHeight() > 0)
            needed.setHeight(control->minimumHeight());
        EXPECT_GE(control->width(), needed.width()) << name;
        EXPECT_GE(control->height(), needed.height()) << name;
        const QRect inContent(control->mapTo(content, QPoint()), control->size());
        EXPECT_TRUE(content->rect().contains(inContent)) << name;
        const QRect inView(control->mapTo(viewport, QPoint()), control->size());
        EXPECT_GE(inView.left(), 0) << name;
        EXPECT_LE(inView.right(), viewport->rect().right()) << name;
    }
    QStyleOptionDockWidget title;
    title.initFrom(panel);
    title.rect = QRect(0, 0, panel->width(), panel->fontMetrics().height());
    title.title = panel->windowTitle();
    title.closable = title.movable = title.floatable = true;
    const int room =
        panel->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &title, panel).width();
    EXPECT_EQ(panel->fontMetrics().elidedText(title.title, Qt::ElideRight, room), title.title)
        << what;
}

// A larger desktop font: the panel docks wide enough for what it shows, however narrow its stored
// width; a wider stored width is the user's and stays; in the normal font nothing changes. The
// width it grew to is no choice of the user's: the stored one is kept in the file.
TEST_F(TagPanel, InALargerFontTheDockedPanelGrowsToItsContentUnlessStoredWider) {
    const struct {
        int pointSize; // 0: the desktop's font
        int stored;    // Width of [TagView]
        bool grows;    // else it shows at the stored width
    } cases[] = {{0, 170, false}, {14, 170, true}, {14, 400, false}};
    const QString ini = program_->programDir() + "Melvora.ini";
    for (const auto& c : cases) {
        std::optional<desktoplook::ApplicationFont> desktop;
        if (c.pointSize > 0)
            desktop.emplace(c.pointSize);
        const std::string what =
            std::to_string(c.pointSize) + " pt, stored " + std::to_string(c.stored) + ":";
        delete tagPanel();
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[TagView]\r\nWidth=" + QByteArray::number(c.stored) + "\r\n");
        file.close();
        auto* panel = new TTagF(*program_, *main_);
        panel->FormCreate();
        panel->Execute();
        QApplication::processEvents();
        ASSERT_EQ(parts::mainWindow()->dockWidgetArea(panel), Qt::RightDockWidgetArea) << what;
        if (c.grows)
            EXPECT_GT(panel->width(), c.stored) << what;
        else
            EXPECT_EQ(panel->width(), c.stored) << what;
        for (const char* page : {"ID3V1L", "ID3V2L"}) {
            QTest::mouseClick(parts::find<QLabel>(panel, page), Qt::LeftButton);
            QApplication::processEvents();
            expectContentWhole(panel, what + " " + page);
        }
        // Saved while it is open, and once it is closed.
        for (const char* state : {"open", "closed"}) {
            if (std::string(state) == "closed")
                panel->ClosePanel();
            panel->Savedata();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains("Width=" + QByteArray::number(c.stored)))
                << what << " " << state;
            file.close();
        }
    }
}

} // namespace

namespace {

// The panel's commands live while it is shown: closed, its Ctrl+S writes nothing and the
// main menu's "&ID3 Tag" is hidden; shown again, both are back.
TEST_F(TagPanel, ClosingThePanelTakesItsCommandsAway) {
    const Fields v1{{TagField::Title, "t"}};
    const QString path = makeFile("a.mp3", &v1, nullptr);
    listFiles({path});
    selectLines({0});
    typeInto(0, TagField::Title, "Nový");
    EXPECT_TRUE(
        parts::menu(parts::mainWindow(), "ID3Tag")->actions().contains(part<QAction>("Save1X")));

    tagPanel()->close();
    EXPECT_FALSE(parts::action(parts::mainWindow(), "TagX")->isChecked());
    EXPECT_FALSE(parts::menu(parts::mainWindow(), "ID3Tag")->menuAction()->isVisible());
    pressSave();
    EXPECT_EQ(tagfiles::text(readTag1(path).Title), "t");

    parts::action(parts::mainWindow(), "TagX")->setChecked(true);
    parts::mainWindow()->SetTagWin();
    tagPanel()->Execute();
    EXPECT_TRUE(tagPanel()->isVisible());
    EXPECT_TRUE(parts::menu(parts::mainWindow(), "ID3Tag")->menuAction()->isVisible());
    pressSave();
    EXPECT_EQ(tagfiles::text(readTag1(path).Title), "Nový");
}

} // namespace

namespace {

void pressInList(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    parts::mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(parts::mainWindow()));
    QWidget* list = parts::mainWindow()->listView()->currentView();
    list->setFocus();
    QTest::keyClick(list, key, modifiers);
}

TEST_F(TagPanel, TheMainWindowsKeysSwitchItsPagesAndShowOrHideIt) {
    pressInList(Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(part<QStackedWidget>("nbook")->currentIndex(), 1);
    EXPECT_TRUE(parts::action(parts::mainWindow(), "ID32")->isChecked());
    EXPECT_FALSE(parts::action(parts::mainWindow(), "ID31")->isChecked());
    pressInList(Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(part<QStackedWidget>("nbook")->currentIndex(), 0);
    EXPECT_TRUE(parts::action(parts::mainWindow(), "ID31")->isChecked());
    EXPECT_FALSE(parts::action(parts::mainWindow(), "ID32")->isChecked());

    pressInList(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(tagPanel()->isVisible());
    EXPECT_FALSE(parts::menu(parts::mainWindow(), "ID3Tag")->menuAction()->isVisible());
    EXPECT_EQ(parts::action(parts::mainWindow(), "TagX")->toolTip(), "Zobraziť panel ID3 TAG");
    pressInList(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(tagPanel()->isVisible());
    EXPECT_TRUE(parts::menu(parts::mainWindow(), "ID3Tag")->menuAction()->isVisible());
    EXPECT_EQ(parts::action(parts::mainWindow(), "TagX")->toolTip(), "Schovať panel ID3 TAG");
}

} // namespace

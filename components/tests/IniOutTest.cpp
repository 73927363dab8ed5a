/*
 * Exercises TIniOut, which ties properties of a form and its children to INI keys through
 * semicolon-separated item lines, together with the propertytext helpers that turn fonts, colours
 * and string lists into text and back. Each test builds one of the forms below, gives its TIniOut
 * a file name and item lines, then calls Load to apply stored texts (or the lines' defaults when a
 * key is missing) and Save to write current values. The checks look at widget state after Load and
 * at the exact file bytes after Save. The fixture's ScriptedAnswerer collects any message box, and
 * TearDown fails the test if one is left uncleared.
 */
#include "iniout/IniFile.h"
#include "iniout/PropertyText.h"
#include "iniout/TIniOut.h"

#include "ScriptedAnswerer.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <typeinfo>

// The main window's list exposes its view style under the VCL name.
class TestList : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(TViewStyle ViewStyle READ viewStyle WRITE setViewStyle)
public:
    // The enumerator names are the texts Save writes and Load matches, without regard to case.
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    Q_ENUM(TViewStyle)

    using QTreeWidget::QTreeWidget;
    TViewStyle viewStyle() const { return style_; }
    void setViewStyle(TViewStyle style) { style_ = style; }

private:
    // The list starts as vsIcon. A stored name that matches no enumerator leaves this value in
    // place rather than taking the item line's default.
    TViewStyle style_ = vsIcon;
};

// A form with properties of the kinds no form's item line uses, and a handler that no file
// may attach.
class ProbeForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines MEMBER lines)
    Q_PROPERTY(QColor Color MEMBER color)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(QChar Letter MEMBER letter)
    Q_PROPERTY(Sides Border READ getBorder WRITE setBorder)
    Q_PROPERTY(QWidget* Partner MEMBER partner)
    Q_PROPERTY(QSize Area MEMBER area)
public:
    // Each flag is one bit, so a combination is written as a bracketed list of names: sdTop |
    // sdBottom gives "[sdTop,sdBottom]".
    enum Side { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8 };
    Q_DECLARE_FLAGS(Sides, Side)
    Q_FLAG(Sides)

    ProbeForm() {
        // Item lines address the form's own properties through this object name.
        setObjectName("ProbeF");
        button = new QPushButton(this);
        button->setObjectName("OkBtn");
        other = new QWidget(this);
        other->setObjectName("Other");
        // The TIniOut is a child of the form whose components its lines name. With an owner that
        // is not a widget, Load and Save throw std::bad_cast.
        init = new TIniOut(this);
    }

    Sides getBorder() const { return border; }
    void setBorder(Sides sides) { border = sides; }

    QStringList lines;
    QColor color = Qt::black;
    double ratio = 0.5;
    QChar letter = 'a';
    Sides border;
    QWidget* partner = nullptr;
    // A QSize has no text form, so Save writes an empty value and Load leaves 3 x 4 in place.
    QSize area{3, 4};
    QPushButton* button;
    QWidget* other;
    TIniOut* init;
    int closeCalls = 0;

public slots:
    // Counts calls so the event-handler test can show that no file text ever connects this slot.
    void FormClose() { ++closeCalls; }
};
Q_DECLARE_OPERATORS_FOR_FLAGS(ProbeForm::Sides)

// A radio group with the VCL property of its own, as the forms' radio groups have.
class OwnIndexGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex MEMBER index)
public:
    using QGroupBox::QGroupBox;
    // The group's own ItemIndex property is used in place of the radio-button route that a plain
    // group box gets.
    int index = -1;
};

// The main window with its four item lines.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm() {
        setObjectName("F1");
        // The object name is lower case while the item lines say "LView": component names are
        // matched without regard to case.
        lview = new TestList(this);
        lview->setObjectName("lview");
        setCentralWidget(lview);
        TagX = new QAction(this);
        TagX->setObjectName("TagX");
        TagX->setCheckable(true);
        FolderX = new QAction(this);
        FolderX->setObjectName("FolderX");
        FolderX->setCheckable(true);
        init = new TIniOut(this);
        // The font line has an empty default, so when the key is missing the list keeps its
        // inherited font.
        init->setItems({"LView;ViewStyle;vsReport;Window;ViewStyle;1;0",
                        "TagX;Checked;True;Window;ViewTag;1;0",
                        "FolderX;Checked;True;Window;ViewFolder;1;0",
                        "lview;Font;;Window;ListviewFont;1;0"});
    }
    TestList* lview;
    QAction* TagX;
    QAction* FolderX;
    TIniOut* init;
};

// The settings dialog with its eleven item lines.
class ConfigForm : public QDialog {
    Q_OBJECT
public:
    ConfigForm() {
        setObjectName("ConfigF");
        for (const char* name : {"SubDirCH", "FHideDirCH", "FHideFileCH", "DelPrevCH", "AutoFindCH",
                                 "ChSort", "AutoShow", "ChEditID3", "DelPrevCH2"}) {
            auto* box = new QCheckBox(this);
            box->setObjectName(name);
        }
        // A plain group box with no ItemIndex property, so the DTag line reaches its radio buttons
        // by position: tag1 is index 0 and tag2 is index 1.
        DTag = new QGroupBox(this);
        DTag->setObjectName("DTag");
        tag1 = new QRadioButton(DTag);
        tag2 = new QRadioButton(DTag);
        WinAmpPath = new QLineEdit(this);
        WinAmpPath->setObjectName("WinAmpPath");
        Init = new TIniOut(this);
        Init->setItems({
            "DTag;ItemIndex;0;Searcher;DoubleTag;1;0",
            "SubDirCH;Checked;True;Searcher;FindSubDir;1;0",
            "FHideDirCH;Checked;True;Searcher;FindHideDir;1;0",
            "FHideFileCH;Checked;True;Searcher;FindHideFile;1;0",
            "DelPrevCH;Checked;True;Searcher;DelPrev;1;0",
            "WinAmpPath;Text;C:\\program files\\winamp\\winamp.exe;Players;WinAmpPath;1;0",
            "AutoFindCH;Checked;True;Searcher;AutoFind;1;0",
            "ChSort;Checked;True;Window;ChAutoSort;1;0",
            "AutoShow;Checked;True;Searcher;AutoShow;1;0",
            "ChEditID3;Checked;False;Window;SortID3Edit;1;0",
            "DelPrevCH2;Checked;False;Searcher;DelPrevIfDragDrop;1;0",
        });
    }
    QCheckBox* box(const char* name) { return findChild<QCheckBox*>(name); }
    QGroupBox* DTag;
    QRadioButton* tag1;
    QRadioButton* tag2;
    QLineEdit* WinAmpPath;
    TIniOut* Init;
};

// Window geometry, a track bar, a check box, a notebook page, a combo box and an enabled flag:
// the column search window's, the player's, the tag panel's and the module's dialogs' lines.
class PanelForm : public QWidget {
    Q_OBJECT
public:
    PanelForm() {
        // The form's own name is SortF, so the four geometry lines move and resize the form
        // itself.
        setObjectName("SortF");
        Filter = new QCheckBox(this);
        Filter->setObjectName("Filter");
        VolBar = new QSlider(this);
        VolBar->setObjectName("VolBar");
        // The range reaches 65535 so that saving and loading the maximum is not clamped.
        VolBar->setRange(0, 65535);
        nbook = new QTabWidget(this);
        nbook->setObjectName("nbook");
        nbook->addTab(new QWidget, "ID3V1");
        nbook->addTab(new QWidget, "ID3V2");
        DTag = new QComboBox(this);
        DTag->setObjectName("DTag");
        DTag->addItems({"TAG1", "TAG2"});
        initextstr = new QLineEdit(this);
        initextstr->setObjectName("initextstr");
        init = new TIniOut(this);
        init->setItems({
            "SortF;Left;100;FilterView;Left;1;0",
            "SortF;Top;100;FilterView;Top;1;0",
            "SortF;Width;300;FilterView;Width;1;0",
            "SortF;Height;300;FilterView;Height;1;0",
            "Filter;Checked;True;FilterView;ExtFilter;1;0",
            "VolBar;Position;30000;Player;Volume;1;0",
            "nbook;PageIndex;0;TagView;TagPage;1;0",
            "DTag;ItemIndex;0;FILENAMER;ID3V1V2;1;0",
            "initextstr;Text;---;DATABAZA;initextstr;1;0",
            "initextstr;Enabled;False;DATABAZA;initextstre;1;0",
        });
    }
    QCheckBox* Filter;
    QSlider* VolBar;
    QTabWidget* nbook;
    QComboBox* DTag;
    QLineEdit* initextstr;
    TIniOut* init;
};

namespace {

class IniOutTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Melvora.ini")) const {
        return dir.filePath(name);
    }
    void write(const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A test that expects message boxes must clear them before this check runs.
    void TearDown() override { EXPECT_EQ(boxes.count(), 0) << "no message box expected"; }

    QTemporaryDir dir;
    ScriptedAnswerer boxes;
};

// With no file, every line's default is applied, and Load creates no file.
TEST_F(IniOutTest, MainWindowDefaultsOnMissingFileKeepTheListsOwnFont) {
    MainForm form;
    const QFont ownFont = form.lview->font();
    form.init->setFileName(path());
    form.init->Load();
    EXPECT_EQ(form.lview->viewStyle(), TestList::vsReport);
    EXPECT_TRUE(form.TagX->isChecked());
    EXPECT_TRUE(form.FolderX->isChecked());
    EXPECT_EQ(form.lview->font(), ownFont);
    // An empty font default must not call setFont, or the list would stop following its parent's
    // font.
    EXPECT_FALSE(form.lview->testAttribute(Qt::WA_SetFont)) << "the font must stay inherited";
    EXPECT_FALSE(QFile::exists(path())) << "Load writes nothing";
}

TEST_F(IniOutTest, MainWindowSaveWritesExactBytesAndLoadsThemBack) {
    MainForm form;
    form.init->setFileName(path());
    form.lview->setViewStyle(TestList::vsList);
    form.TagX->setChecked(false);
    form.FolderX->setChecked(true);
    QFont font("Liberation Sans", 10);
    font.setBold(true);
    form.lview->setFont(font);
    QPalette palette = form.lview->palette();
    palette.setColor(QPalette::Text, Qt::red);
    form.lview->setPalette(palette);
    // The font's height field depends on the DPI: 10 points at 96 DPI is 10 * 96 / 72 = 13.33,
    // written as -13.
    ASSERT_EQ(form.lview->logicalDpiY(), 96);
    form.init->Save();
    EXPECT_EQ(read(),
              QByteArray("[Window]\nViewStyle=vsList\nViewTag=0\nViewFolder=1\n"
                         "ListviewFont=1|clRed|-13|Liberation Sans|fpDefault|10|[fsBold]\n"));

    MainForm again;
    again.init->setFileName(path());
    again.init->Load();
    EXPECT_EQ(again.lview->viewStyle(), TestList::vsList);
    EXPECT_FALSE(again.TagX->isChecked());
    EXPECT_TRUE(again.FolderX->isChecked());
    EXPECT_EQ(again.lview->font().family(), QString("Liberation Sans"));
    EXPECT_EQ(again.lview->font().pointSize(), 10);
    EXPECT_TRUE(again.lview->font().bold());
    EXPECT_EQ(again.lview->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(IniOutTest, SaveLeavesTheRestOfAnExistingFileAsItWas) {
    write("; Melvora\r\n[Window]\r\nAutoSort=Interpret\r\nviewstyle=vsIcon\r\n\r\n"
          "[Folder]\r\nWidth=180\r\n");
    MainForm form;
    form.init->setFileName(path());
    form.init->Load();
    EXPECT_EQ(form.lview->viewStyle(), TestList::vsIcon);
    form.lview->setViewStyle(TestList::vsSmallIcon);
    // setItems replaces the whole list, so the FolderX line is gone and ViewFolder is not written.
    form.init->setItems(
        {"LView;ViewStyle;vsReport;Window;ViewStyle;1;0", "TagX;Checked;True;Window;ViewTag;1;0"});
    form.init->Save();
    // The key keeps its spelling "viewstyle" and the CR LF ends. The new key goes after the
    // section's last key, before the blank line.
    EXPECT_EQ(read(), QByteArray("; Melvora\r\n[Window]\r\nAutoSort=Interpret\r\n"
                                 "viewstyle=vsSmallIcon\r\nViewTag=1\r\n\r\n"
                                 "[Folder]\r\nWidth=180\r\n"));
}

TEST_F(IniOutTest, SettingsDialogLinesLoadDefaultsAndRoundTrip) {
    ConfigForm form;
    form.Init->setFileName(path());
    form.Init->Load();
    for (const char* name :
         {"SubDirCH", "FHideDirCH", "FHideFileCH", "DelPrevCH", "AutoFindCH", "ChSort", "AutoShow"})
        EXPECT_TRUE(form.box(name)->isChecked()) << name;
    EXPECT_FALSE(form.box("ChEditID3")->isChecked());
    EXPECT_FALSE(form.box("DelPrevCH2")->isChecked());
    EXPECT_TRUE(form.tag1->isChecked());
    EXPECT_EQ(form.WinAmpPath->text(), QString("C:\\program files\\winamp\\winamp.exe"));

    form.box("SubDirCH")->setChecked(false);
    form.box("DelPrevCH2")->setChecked(true);
    form.tag2->setChecked(true);
    form.WinAmpPath->setText("/usr/bin/winamp");
    form.Init->Save();
    // Sections come out in the order their first item line names them. DTag is the first line, so
    // Searcher leads. tag2 being checked gives DoubleTag=1.
    EXPECT_EQ(read(), QByteArray("[Searcher]\nDoubleTag=1\nFindSubDir=0\nFindHideDir=1\n"
                                 "FindHideFile=1\nDelPrev=1\nAutoFind=1\nAutoShow=1\n"
                                 "DelPrevIfDragDrop=1\n\n[Players]\nWinAmpPath=/usr/bin/winamp\n\n"
                                 "[Window]\nChAutoSort=1\nSortID3Edit=0\n"));

    ConfigForm again;
    again.Init->setFileName(path());
    again.Init->Load();
    EXPECT_FALSE(again.box("SubDirCH")->isChecked());
    EXPECT_TRUE(again.box("DelPrevCH2")->isChecked());
    EXPECT_TRUE(again.tag2->isChecked());
    EXPECT_FALSE(again.tag1->isChecked());
    EXPECT_EQ(again.WinAmpPath->text(), QString("/usr/bin/winamp"));
}

TEST_F(IniOutTest, GeometryPositionPageItemIndexTextAndEnabledRoundTrip) {
    PanelForm form;
    form.init->setFileName(path());
    form.init->Load();
    EXPECT_EQ(form.pos(), QPoint(100, 100));
    EXPECT_EQ(form.size(), QSize(300, 300));
    EXPECT_TRUE(form.Filter->isChecked());
    EXPECT_EQ(form.VolBar->value(), 30000);
    EXPECT_EQ(form.nbook->currentIndex(), 0);
    EXPECT_EQ(form.DTag->currentIndex(), 0);
    EXPECT_EQ(form.initextstr->text(), QString("---"));
    EXPECT_FALSE(form.initextstr->isEnabled());

    form.move(12, 34);
    form.resize(560, 780);
    form.Filter->setChecked(false);
    form.VolBar->setValue(65535);
    form.nbook->setCurrentIndex(1);
    form.DTag->setCurrentIndex(1);
    form.initextstr->setText("x y");
    form.initextstr->setEnabled(true);
    form.init->Save();

    PanelForm again;
    again.init->setFileName(path());
    again.init->Load();
    EXPECT_EQ(again.pos(), QPoint(12, 34));
    EXPECT_EQ(again.size(), QSize(560, 780));
    EXPECT_FALSE(again.Filter->isChecked());
    EXPECT_EQ(again.VolBar->value(), 65535);
    EXPECT_EQ(again.nbook->currentIndex(), 1);
    EXPECT_EQ(again.DTag->currentIndex(), 1);
    EXPECT_EQ(again.initextstr->text(), QString("x y"));
    EXPECT_TRUE(again.initextstr->isEnabled());
}

TEST_F(IniOutTest, ItemIndexOfListsAndButtonGroupsAndSpinBoxPosition) {
    ProbeForm form;
    auto* list = new QListWidget(&form);
    list->setObjectName("lbox");
    list->addItems({"a", "b", "c"});
    auto* group = new QButtonGroup(&form);
    group->setObjectName("Players");
    for (int i = 0; i < 2; ++i)
        group->addButton(new QRadioButton(&form));
    auto* spin = new QSpinBox(&form);
    spin->setObjectName("Count");
    spin->setRange(0, 99);
    form.init->setFileName(path());
    form.init->setItems({"lbox;ItemIndex;;P;List;1;0", "Players;ItemIndex;;P;Group;1;0",
                         "Count;Position;;P;Count;1;0"});

    // Each case lists the file text and the row, button index and spin value expected after Load.
    const struct {
        const char* file;
        int row;
        int button;
        int count;
    } cases[] = {
        {"[P]\nList=2\nGroup=1\nCount=42\n", 2, 1, 42},
        {"[P]\nList=7\nGroup=7\nCount=x\n", 2, 1, 42}, // no such row; the last button
        {"[P]\nList=-1\nGroup=-1\nCount=-5\n", -1, -1, 0},
        {"[P]\nList=0\nGroup=0\nCount=$10\n", 0, 0, 16},
    };
    // The same form serves every case, so a text that changes nothing keeps the value from the
    // case before. In case two, row 7 does not exist and the row stays 2, Group=7 checks the last
    // button, and "x" leaves 42. Case three clears the row and the buttons, and the range clamps
    // -5 to 0. Case four reads "$10" as hexadecimal 16.
    for (const auto& c : cases) {
        write(c.file);
        form.init->Load();
        EXPECT_EQ(list->currentRow(), c.row) << c.file;
        EXPECT_EQ(group->buttons().indexOf(group->checkedButton()), c.button) << c.file;
        EXPECT_EQ(spin->value(), c.count) << c.file;
    }
    list->setCurrentRow(1);
    group->buttons().at(1)->setChecked(true);
    form.init->Save();
    // Count is still 16 from the last case, since nothing changed the spin box after it.
    EXPECT_EQ(read(), QByteArray("[P]\nList=1\nGroup=1\nCount=16\n"));
}

TEST_F(IniOutTest, OwnClassPropertyComesBeforeTheTable) {
    ProbeForm form;
    auto* group = new OwnIndexGroup(&form);
    group->setObjectName("sn");
    auto* radio = new QRadioButton(group);
    form.init->setFileName(path());
    // The property name "itemindex" is matched without regard to case against the group's
    // ItemIndex.
    form.init->setItems({"sn;itemindex;3;VELKE_PISMENA;sn;1;0"});
    form.init->Load();
    EXPECT_EQ(group->index, 3);
    EXPECT_FALSE(radio->isChecked()) << "the table's radio-button route is not used";
    group->index = 2;
    form.init->Save();
    EXPECT_EQ(read(), QByteArray("[VELKE_PISMENA]\nsn=2\n"));
}

TEST_F(IniOutTest, PresentEmptyValueIsAppliedNotTheDefault) {
    // Keys present with empty values: whether the old value stays depends on the kind. Boolean and
    // enumeration texts that are empty leave the property as it is, while an empty string is
    // applied as a string.
    write("[Window]\nViewTag=\nViewStyle=\n[Players]\nWinAmpPath=\n");
    MainForm main;
    main.TagX->setChecked(false);
    main.lview->setViewStyle(TestList::vsList);
    main.init->setFileName(path());
    main.init->Load();
    EXPECT_FALSE(main.TagX->isChecked()) << "an empty Boolean text leaves the value";
    EXPECT_EQ(main.lview->viewStyle(), TestList::vsList) << "an empty name leaves the value";
    // ViewFolder is missing from the file, so its default True applies.
    EXPECT_TRUE(main.FolderX->isChecked()) << "missing key: the default";

    ConfigForm config;
    config.Init->setFileName(path());
    config.Init->Load();
    // The file has a Players section that MainForm never reads. Here its empty WinAmpPath replaces
    // the long default text.
    EXPECT_EQ(config.WinAmpPath->text(), QString()) << "an empty text is a text";
}

TEST_F(IniOutTest, LineFieldsAndFlags) {
    MainForm form;
    form.init->setFileName(path());
    form.TagX->setChecked(true);
    form.FolderX->setChecked(true);
    // The seventh field "1" marks a line that Load reads but Save skips. An empty or missing
    // seventh field means the line is written. The fully blank line is ignored, and lines that
    // name no component or no property do nothing. Spaces around fields are trimmed.
    form.init->setItems({
        "TagX;Checked;True;Window;ViewTag;1;1",       // read, never written
        "FolderX;Checked;False;Window;ViewFolder",    // five fields: valid
        "LView;ViewStyle;vsList;Window;ViewStyle;1;", // empty flag: written
        ";;;;",                                       // passed over
        ";Checked;True;Window;Nobody;1;0",            // no component has the empty name
        "Missing;Checked;True;Window;Missing;1;0",    // no such component
        "TagX;NoSuchProperty;1;Window;NoProp;1;0",    // no such property
        "  lview ; ViewStyle ; vsReport ; Window ; Spaced ; 1 ; 0 ",
    });
    form.init->Load();
    EXPECT_TRUE(form.TagX->isChecked());
    EXPECT_FALSE(form.FolderX->isChecked());
    // Lines are applied in order. The LView line sets vsList and the spaced lview line later sets
    // vsReport.
    EXPECT_EQ(form.lview->viewStyle(), TestList::vsReport) << "the last line wins";
    form.TagX->setChecked(false);
    form.init->Save();
    // Only written lines with a component and property that exist appear. TagX is absent because
    // of its flag, and Spaced is written under its own key.
    EXPECT_EQ(read(), QByteArray("[Window]\nViewFolder=0\nViewStyle=vsReport\nSpaced=vsReport\n"));
}

TEST_F(IniOutTest, ItemFieldRule) {
    // ItemField trims spaces and tabs around a field and returns an empty string for an index past
    // the last field, as indices 5 and 6 show.
    const QString line = " a ;\tb;;d d ;e";
    const QString expected[] = {"a", "b", "", "d d", "e", "", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TIniOut::ItemField(line, i, ';'), expected[i]) << i;
    EXPECT_EQ(TIniOut::ItemField("1|clRed|", 2, '|'), QString());
    // A line whose fifth field is blank after trimming is invalid, even with other fields filled.
    // A line with only that field filled is valid.
    EXPECT_FALSE(TIniOut::ItemValid(" ; ;x; ;"));
    EXPECT_TRUE(TIniOut::ItemValid(";;;;Key"));
}

TEST_F(IniOutTest, BooleanTexts) {
    const struct {
        const char* text;
        bool start;
        bool expected;
    } cases[] = {
        {"1", false, true}, {"True", false, true}, {"t", false, true}, {"Yes", false, true},
        {"y", false, true}, {"0", true, false},    {"n", true, false}, {"False", true, false},
        {"2", true, false}, {"", true, true},      {"", false, false},
    };
    // Each case uses a fresh form, so the start state comes only from the case. An empty text
    // keeps it, and "2" counts as false.
    for (const auto& c : cases) {
        MainForm form;
        write(QByteArray("[Window]\nViewTag=") + c.text + "\n");
        form.TagX->setChecked(c.start);
        form.init->setItems({"TagX;Checked;True;Window;ViewTag;1;0"});
        form.init->setFileName(path());
        form.init->Load();
        EXPECT_EQ(form.TagX->isChecked(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(IniOutTest, EnumerationNamesInAnyCase) {
    const struct {
        const char* text;
        TestList::TViewStyle expected;
    } cases[] = {{"vsREPORT", TestList::vsReport},
                 {"VSSMALLICON", TestList::vsSmallIcon},
                 {"vslist", TestList::vsList},
                 {"vsDetails", TestList::vsIcon},
                 {"3", TestList::vsIcon}};
    for (const auto& c : cases) {
        MainForm form;
        write(QByteArray("[Window]\nViewStyle=") + c.text + "\n");
        form.init->setFileName(path());
        form.init->Load();
        EXPECT_EQ(form.lview->viewStyle(), c.expected) << c.text;
    }
}

TEST_F(IniOutTest, FontTextFieldByField) {
    const struct {
        const char* text;
        bool bold;
        bool italic;
        QColor color;
        int size;
        const char* family;
    } cases[] = {
        {"1|clBlue|-16|Sans|fpDefault|12|[fsBold,fsItalic]", true, true, Qt::blue, 12, "Sans"},
        {"1|clBlue|-16|Sans|fpDefault|12|[fsbold,fsItalic]", false, true, Qt::blue, 12, "Sans"},
        {"1|clBlue|-16|Sans|fpDefault|12|fsBold", true, false, Qt::blue, 12, "Sans"},
        {"1|197121|-16|Sans|fpDefault||[]", false, false, QColor(1, 2, 3), 12, "Sans"},
        // Fewer fields: the missing ones are empty, so the style clears and the face empties.
        {"1|clRed", false, false, Qt::red, 9, ""},
    };
    // Each case starts from a bold 9-point Serif font. A name must match case exactly ("fsbold" is
    // ignored), and the brackets are optional. With the size field empty, the size comes from the
    // height: 16 * 72 / 96 = 12 points.
    for (const auto& c : cases) {
        QFont font("Serif", 9);
        font.setBold(true);
        qint32 color = propertytext::clWindowText;
        propertytext::toFont(c.text, font, color, 96);
        EXPECT_EQ(font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.italic(), c.italic) << c.text;
        EXPECT_EQ(propertytext::colorFromNumber(color), c.color) << c.text;
        EXPECT_EQ(font.pointSize(), c.size) << c.text;
        EXPECT_EQ(font.family(), QString(c.family)) << c.text;
    }
    QFont kept("Serif", 9);
    qint32 color = propertytext::clWindowText;
    // An empty text changes neither the font nor the colour.
    propertytext::toFont("", kept, color, 96);
    EXPECT_EQ(kept, QFont("Serif", 9));
    EXPECT_EQ(color, propertytext::clWindowText);
}

TEST_F(IniOutTest, OtherKindsRoundTrip) {
    ProbeForm form;
    form.init->setFileName(path());
    form.init->setItems({
        "ProbeF;Lines;;P;Lines;1;0",
        "ProbeF;Color;;P;Color;1;0",
        "ProbeF;Ratio;;P;Ratio;1;0",
        "ProbeF;Letter;;P;Letter;1;0",
        "ProbeF;Border;;P;Border;1;0",
        "ProbeF;Partner;;P;Partner;1;0",
        "ProbeF;Area;;P;Area;1;0",
    });
    form.lines = {"a", "", "b"};
    form.color = QColor(1, 2, 3);
    form.ratio = 2.25;
    form.letter = QChar(0x17E); // ž
    form.border = ProbeForm::sdTop | ProbeForm::sdBottom;
    form.init->Save();
    // The double is written in the system locale's form, so the expected text is built the same
    // way.
    const QString expectedRatio = QLocale::system().toString(2.25);
    // The null Partner produces no line at all. The string list joins its items with '|', keeping
    // the empty middle item.
    EXPECT_EQ(read(), QString("[P]\nLines=a||b\nColor=197121\nRatio=%1\nLetter=ž\n"
                              "Border=[sdTop,sdBottom]\nArea=\n")
                          .arg(expectedRatio)
                          .toUtf8())
        << "no partner: nothing written; a size has no text";

    // Load accepts a colour name and space-separated flag names, duplicates included, in any case.
    // Partner is found by object name without regard to case, and "9" cannot set a QSize.
    write(QString("[P]\nLines=a||b\nColor=clRed\nRatio=%1\nLetter=ž\n"
                  "Border=sdLeft sdRight sdright\nPartner=OTHER\nArea=9\n")
              .arg(expectedRatio)
              .toUtf8());
    ProbeForm again;
    again.init->setFileName(path());
    // Items returns the lines set on the first form, so both forms read the same keys.
    again.init->setItems(form.init->Items());
    again.init->Load();
    EXPECT_EQ(again.lines, QStringList({"a", "", "b"}));
    EXPECT_EQ(again.color, QColor(Qt::red));
    EXPECT_EQ(again.ratio, 2.25);
    EXPECT_EQ(again.letter, QChar(0x17E));
    EXPECT_EQ(again.border, ProbeForm::sdLeft | ProbeForm::sdRight);
    EXPECT_EQ(again.partner, again.other);
    EXPECT_EQ(again.area, QSize(3, 4));
}

TEST_F(IniOutTest, StringListTexts) {
    using propertytext::fromStringList;
    using propertytext::toStringList;
    EXPECT_EQ(fromStringList({"a", "", "b"}), QString("a||b"));
    EXPECT_EQ(toStringList("a||b"), QStringList({"a", "", "b"}));
    EXPECT_EQ(toStringList(fromStringList({"a", ""})), QStringList({"a"}));
    EXPECT_EQ(toStringList(""), QStringList());
    EXPECT_EQ(fromStringList({"x\ny"}), QString("x|y"));
}

TEST_F(IniOutTest, FileNameKeepsCaseAndSetsTheExtension) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"/home/u/Melvora.ini", "/home/u/Melvora.ini"},
        {"/home/u/PELLORY.INI", "/home/u/PELLORY.INI"},
        {"/home/u/Mixed.IniX", "/home/u/Mixed.INI"},
        {"/home/u/notes.txt", "/home/u/notes.INI"},
        {"/home/u/settings", "/home/u/settings.INI"},
        {"/home/u.d/settings", "/home/u.d/settings.INI"},
        {"/home/u/.melvora", "/home/u/.melvora.INI"},
        {"", ".INI"},
    };
    // A name ending in ".ini" in any case is kept as given. Any other extension is replaced by
    // ".INI", and a name without one gets it appended. Dots in folder names and a leading dot do
    // not count as an extension.
    for (const auto& c : cases) {
        TIniOut ini;
        ini.setFileName(c.given);
        EXPECT_EQ(ini.FileName(), QString(c.stored)) << c.given;
    }
}

TEST_F(IniOutTest, NoFileNameRefusesWithTheMessage) {
    MainForm form;
    form.TagX->setChecked(false);
    // Without a file name, Load and Save each show the error box once and change nothing, so TagX
    // stays unchecked.
    form.init->Load();
    form.init->Save();
    ASSERT_EQ(boxes.count(), 2);
    for (const auto& shown : boxes.shown()) {
        EXPECT_EQ(shown.text, QString("No INI Filename Specified."));
        EXPECT_EQ(shown.caption, QString("IniOut Property Manager"));
        EXPECT_EQ(shown.flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    }
    EXPECT_FALSE(form.TagX->isChecked());
    // The expected boxes are cleared so TearDown's check passes.
    boxes.clear();
}

TEST_F(IniOutTest, SingleValuesAndWriteFailures) {
    TIniOut ini;
    ini.setFileName(path("PELLORY.INI"));
    EXPECT_EQ(ini.ReadInteger("SPOLOCNE", "tag", 7), 7);
    EXPECT_EQ(ini.ReadString("SPOLOCNE", "zakzn", "_"), QString("_"));
    ini.WriteInteger("SPOLOCNE", "tag", -12);
    ini.WriteString("SPOLOCNE", "zakzn", "-");
    EXPECT_EQ(ini.ReadInteger("spolocne", "TAG", 7), -12);
    EXPECT_EQ(ini.ReadString("SPOLOCNE", "zakzn", "_"), QString("-"));
    // A stored text that is not a number makes ReadInteger return the caller's default.
    ini.WriteString("SPOLOCNE", "tag", "twelve");
    EXPECT_EQ(ini.ReadInteger("SPOLOCNE", "tag", 7), 7);

    // A folder path below a regular file cannot be written: the write error reaches the caller,
    // while Save passes it over.
    TIniOut below;
    below.setFileName(path("PELLORY.INI") + "/sub.ini");
    // The single-value writers throw when the file cannot be written, and reading the same path
    // then gives the default.
    EXPECT_THROW(below.WriteInteger("SPOLOCNE", "tag", 1), EIniFileException);
    EXPECT_EQ(below.ReadInteger("SPOLOCNE", "tag", 5), 5);
    MainForm form;
    form.init->setFileName(below.FileName());
    // Save on that same path does not throw, unlike WriteInteger.
    EXPECT_NO_THROW(form.init->Save());
}

TEST_F(IniOutTest, EventHandlerNamesAreNeverTakenFromTheFile) {
    write("[P]\nClick=FormClose\nClose=FormClose\n");
    ProbeForm form;
    form.init->setFileName(path());
    form.init->setItems(
        {"OkBtn;OnClick;FormClose;P;Click;1;0", "ProbeF;OnClose;FormClose;P;Close;1;0"});
    // Handler names in the file are not connected, so neither the click nor the close reaches
    // FormClose.
    form.init->Load();
    form.button->click();
    form.close();
    EXPECT_EQ(form.closeCalls, 0);
    form.init->Save();
    // Saving leaves the two handler keys with the same text as before.
    EXPECT_EQ(read(), QByteArray("[P]\nClick=FormClose\nClose=FormClose\n"));
}

TEST_F(IniOutTest, OwnerMustBeAWidget) {
    QObject notAForm;
    auto* ini = new TIniOut(&notAForm);
    ini->setFileName(path());
    // Load and Save both need the owner to be a widget, and each throws std::bad_cast on a plain
    // QObject.
    EXPECT_THROW(ini->Load(), std::bad_cast);
    EXPECT_THROW(ini->Save(), std::bad_cast);
}

} // namespace

#include "IniOutTest.moc"

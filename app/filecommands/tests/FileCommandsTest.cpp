// The file commands through the real main window: F5, F6, F7 and F8 on selected lines, the
// folder panel's drop menu and files dropped from the file manager, with the file library's
// jobs and progress windows over scratch folders. The program's boxes are answered by the
// script, the pickers, inputs and the library's own windows as the user answers them.
#include "filecommands/FileCommands.h"
#include "config/TConfigF.h"
#include "filecommands/TPathDlgF.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "Brackwel.h"
#include "PathBytes.h"
#include "ProcessMessages.h"
#include "QtPrinters.h"
#include "RenameStandIns.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Acts on each window the filter picks as soon as it is shown, as the user would, while the
// command that showed it (and waits for it) runs.
class WhenShown : public QObject {
public:
    WhenShown(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> act)
        : wanted_(std::move(wanted)), act_(std::move(act)) {
        qApp->installEventFilter(this);
    }

    int seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !wanted_(window))
            return false;
        ++seen;
        // Once the window's own loop runs.
        QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] {
            if (shown && shown->isVisible())
                act_(shown);
        });
        return false;
    }

private:
    std::function<bool(QWidget*)> wanted_;
    std::function<void(QWidget*)> act_;
};

bool isPicker(QWidget* w) {
    return w == picker();
}

// The picker's button "Okbtn" or "CancelBtn".
QPushButton* pickerButton(const char* name) {
    return parts::find<QPushButton>(picker(), name);
}

// The folder the picker shows above its tree.
QString pickerShownFolder() {
    return parts::find<QLineEdit>(picker(), "ShowPath")->text();
}

// Where the keys go once the picker is the active window (on the offscreen platform a window
// shown becomes active a moment later): the picker's widget that has the focus.
QWidget* pickerKeys() {
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == picker(); }));
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : picker();
}

// Waits until the picker's tree shows a folder's node where it stays (the model fills in and
// sorts from its own thread), its siblings listed; returns where it lies, invalid when it does
// not come.
QPoint pickerFolderPoint(const QString& folder) {
    QTreeView* tree = pickerTree();
    const QPersistentModelIndex node = pickerTreeModel()->index(folder);
    const bool shown = QTest::qWaitFor([&] {
        tree->scrollTo(node);
        const QRect place = tree->visualRect(node);
        return place.isValid() && tree->indexAt(place.center()) == node;
    });
    return shown ? tree->visualRect(node).center() : QPoint(-1, -1);
}

// The user clicks a folder in the picker's tree.
void clickPickerFolder(const QString& folder) {
    const QPoint at = pickerFolderPoint(folder);
    ASSERT_NE(at, QPoint(-1, -1)) << folder.toStdString();
    QTest::mouseClick(pickerTree()->viewport(), Qt::LeftButton, {}, at);
}

// The picker: the folder chosen in its tree, then OK.
std::unique_ptr<WhenShown> pickFolder(const QString& folder) {
    return std::make_unique<WhenShown>(isPicker, [folder](QWidget*) {
        pickerTree()->setCurrentIndex(pickerTreeModel()->index(folder));
        QTest::mouseClick(pickerButton("Okbtn"), Qt::LeftButton);
    });
}

// The file library's overwrite question, answered with one of its buttons.
bool isOverwriteQuestion(QWidget* w) {
    return w->objectName() == u"RewrF"_s;
}

bool isRenameInput(QWidget* w) {
    return w->objectName() == u"RenameDialog"_s;
}

bool isDialog(QWidget* w) {
    return qobject_cast<QDialog*>(w) != nullptr;
}

void clickButton(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// The rename's input, answered by typing a name and Enter.
std::unique_ptr<WhenShown> typeName(const QString& name, QString* prompt = nullptr) {
    return std::make_unique<WhenShown>(isRenameInput, [name, prompt](QWidget* w) {
        auto* ask = static_cast<QInputDialog*>(w);
        if (prompt)
            *prompt =
                ask->windowTitle() + u" | "_s + ask->labelText() + u" | "_s + ask->textValue();
        QLineEdit* edit = ask->findChild<QLineEdit*>();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

class FileCommandsTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(music(u"src"_s)));
        ASSERT_TRUE(QDir().mkpath(music(u"dst"_s)));
        new FileCommands(program(), *main, folderPanel);
        ASSERT_NE(picker(), nullptr);
        searchFolderAloneUnsorted();
    }

    // A command key, pressed in the list as the user does, the main window active again after
    // the dialogs of the command before.
    void key(int k) {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        press(k);
    }

    QString src(const QString& name) const { return music(u"src/"_s + name); }
    QString dst(const QString& name) const { return music(u"dst/"_s + name); }

    // Lists new files of the source folder, one line each; returns them in list order.
    QStringList listSources(const QStringList& names, int bytes = 4096) {
        for (const QString& name : names)
            addMp3(u"src/"_s + name, tagfiles::Tag1{name, {}, {}, {}, {}}, {}, bytes);
        search(music(u"src/"_s));
        QStringList files;
        for (int line = 0; line < main->listView()->model()->lineCount(); ++line)
            files << main->listView()->model()->fileNameOf(line);
        EXPECT_EQ(files.size(), names.size());
        return files;
    }

    // Clicks the lines of these files: a plain click, then Ctrl+clicks.
    void selectFiles(const QStringList& files) {
        QTreeView* view = main->listView()->reportView();
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (const QString& file : files) {
            const QModelIndex index =
                view->model()->index(main->listView()->model()->lineOfFile(file), 0);
            ASSERT_TRUE(index.isValid()) << file.toStdString();
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                              view->visualRect(index).center());
            modifiers = Qt::ControlModifier;
        }
        ASSERT_EQ(main->listView()->selectedCount(), files.size());
    }

    // The files that have a line, sorted.
    QStringList listed() const {
        QStringList files;
        for (int line = 0; line < main->listView()->model()->lineCount(); ++line)
            files << main->listView()->model()->fileNameOf(line);
        files.sort();
        return files;
    }

    static QByteArray bytesOf(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // A drag from the file manager over the list, and its drop, with Shift held: the file
    // manager proposes a move.
    struct DropAnswer {
        bool enterAccepted = false;
        bool dropAccepted = false;
        Qt::DropAction action = Qt::IgnoreAction;
    };
    DropAnswer dropFromShell(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* viewport = main->listView()->reportView()->viewport();
        const QPoint at = viewport->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        DropAnswer answer;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(enter.proposedAction(), Qt::MoveAction);
        enter.ignore();
        QCoreApplication::sendEvent(viewport, &enter);
        answer.enterAccepted = enter.isAccepted();
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        drop.ignore();
        QCoreApplication::sendEvent(viewport, &drop);
        answer.dropAccepted = drop.isAccepted();
        answer.action = drop.dropAction();
        return answer;
    }

    // In the open picker: a click into the folder field, which then holds the whole folder
    // chosen, selected (returned); the text typed over it; then the key given, or a click on
    // OK for 0.
    static QString typeIntoPicker(const QString& text, int end) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker()));
        auto* field = parts::find<QLineEdit>(picker(), "ShowPath");
        // Once the field has the focus, with its text selected, the user just types over it.
        if (!field->hasFocus())
            QTest::mouseClick(field, Qt::LeftButton);
        // The focus, and the selection after it, come once the click has been handled.
        EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasSelectedText(); }));
        const QString whole = field->selectedText();
        QTest::keyClicks(field, text);
        if (end)
            QTest::keyClick(field, Qt::Key(end));
        else
            QTest::mouseClick(pickerButton("Okbtn"), Qt::LeftButton);
        return whole;
    }

    static QList<QUrl> urlsOf(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        return urls;
    }
};

TEST_F(FileCommandsTest, F5CopiesTheSelectedFilesIntoThePickedFolderAndTheListStays) {
    const QStringList files = listSources({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    selectFiles({src(u"a.mp3"_s), src(u"c.mp3"_s)});
    program().setCurrentFolder(music(u"src/"_s));
    QString shownAtOpen;
    QString caption;
    WhenShown pickerShown(isPicker, [&](QWidget*) {
        caption = picker()->windowTitle();
        shownAtOpen = picker()->SelectedFolder();
        pickerTree()->setCurrentIndex(pickerTreeModel()->index(music(u"dst"_s)));
        QTest::mouseClick(pickerButton("Okbtn"), Qt::LeftButton);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(pickerShown.seen, 1);
    EXPECT_EQ(caption, u"Otvoriť"_s);
    EXPECT_EQ(shownAtOpen, music(u"src/"_s));               // opened on the current folder
    EXPECT_EQ(program().currentFolder(), music(u"src/"_s)); // which the pick does not change
    EXPECT_EQ(bytesOf(dst(u"a.mp3"_s)), bytesOf(src(u"a.mp3"_s)));
    EXPECT_EQ(bytesOf(dst(u"c.mp3"_s)), bytesOf(src(u"c.mp3"_s)));
    EXPECT_FALSE(QFile::exists(dst(u"b.mp3"_s)));
    EXPECT_EQ(listed(), (QStringList{src(u"a.mp3"_s), src(u"b.mp3"_s), src(u"c.mp3"_s)}));
    EXPECT_FALSE(FileProces());
}

TEST_F(FileCommandsTest, F6MovesTheSelectedFilesAndTheLinesFollowThem) {
    listSources({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    const QByteArray a = bytesOf(src(u"a.mp3"_s));
    selectFiles({src(u"a.mp3"_s), src(u"b.mp3"_s)});
    const auto picker = pickFolder(music(u"dst"_s));
    key(Qt::Key_F6);
    EXPECT_EQ(bytesOf(dst(u"a.mp3"_s)), a);
    EXPECT_FALSE(QFile::exists(src(u"a.mp3"_s)));
    EXPECT_FALSE(QFile::exists(src(u"b.mp3"_s)));
    EXPECT_EQ(listed(), (QStringList{dst(u"a.mp3"_s), dst(u"b.mp3"_s), src(u"c.mp3"_s)}));
    expectConsistentList();
    // The moved lines keep their tags and show their new place.
    const int line = main->listView()->model()->lineOfFile(dst(u"a.mp3"_s));
    EXPECT_EQ(main->listView()->model()->cellText(line, columnOf(u"Názov skladby"_s)), u"a.mp3"_s);
}

// A copy or a move into the folder the files lie in already, picked in the tree or typed by
// another path (a link to it): a box says that they are there, and no file is copied, moved or
// replaced.
TEST_F(FileCommandsTest, ACopyOrMoveOntoTheFilesOwnFolderSaysTheyAreThere) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    const QByteArray a = bytesOf(src(u"a.mp3"_s));
    const QByteArray b = bytesOf(src(u"b.mp3"_s));
    const QString link = music(u"link"_s);
    ASSERT_TRUE(QFile::link(music(u"src"_s), link));
    const QString one = u"Súbor a.mp3 už je v priečinku %1."_s;
    const QString both = u"Označené súbory už sú v priečinku %1."_s;
    const struct {
        const char* what;
        QStringList names;
        const char* command;
        bool typed; // the folder typed in the picker, else picked in its tree
        QString folder;
        QString text;
        QString caption;
    } cases[] = {
        {"copy, the folder picked in the tree",
         {u"a.mp3"_s},
         "CopyFLX",
         false,
         music(u"src"_s),
         one.arg(music(u"src/"_s)),
         u"Kopírovať súbory"_s},
        {"move, the folder picked in the tree",
         {u"a.mp3"_s, u"b.mp3"_s},
         "RemoveFLX",
         false,
         music(u"src"_s),
         both.arg(music(u"src/"_s)),
         u"Presunúť súbory"_s},
        {"move, a link to the folder typed",
         {u"a.mp3"_s, u"b.mp3"_s},
         "RemoveFLX",
         true,
         link,
         both.arg(link + u"/"_s),
         u"Presunúť súbory"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programFolder->boxes.clear();
        QStringList files;
        for (const QString& name : c.names)
            files << src(name);
        selectFiles(files);
        const auto picker =
            c.typed ? std::make_unique<WhenShown>(
                          isPicker, [&](QWidget*) { typeIntoPicker(c.folder, Qt::Key_Return); })
                    : pickFolder(c.folder);
        parts::action(main, c.command)->trigger();
        ASSERT_EQ(programFolder->boxes.count(), 1);
        EXPECT_EQ(programFolder->boxes.shown()[0].text, c.text);
        EXPECT_EQ(programFolder->boxes.shown()[0].caption, c.caption);
        EXPECT_EQ(programFolder->boxes.shown()[0].flags,
                  platform::MB_OK | platform::MB_ICONINFORMATION);
        EXPECT_EQ(bytesOf(src(u"a.mp3"_s)), a);
        EXPECT_EQ(bytesOf(src(u"b.mp3"_s)), b);
        EXPECT_EQ(QDir(music(u"src"_s)).entryList(QDir::Files),
                  (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
        EXPECT_EQ(listed(), (QStringList{src(u"a.mp3"_s), src(u"b.mp3"_s)}));
        EXPECT_FALSE(FileProces());
    }
}

// The user clicks into the picker's folder field, which then holds the whole path, selected,
// types a folder over it and ends with Enter or OK: that folder receives the copy. A relative
// path lies below the folder chosen in the tree.
TEST_F(FileCommandsTest, AFolderTypedInThePickerReceivesTheCopy) {
    ASSERT_TRUE(QDir().mkpath(music(u"dst/typed"_s)));
    listSources({u"a.mp3"_s});
    const QByteArray a = bytesOf(src(u"a.mp3"_s));
    const struct {
        const char* what;
        QString typed;
        int end; // the key that ends the typing, 0: a click on OK
        QString folder;
    } cases[] = {
        {"a whole path, Enter", music(u"dst/typed"_s), Qt::Key_Return, music(u"dst/typed/"_s)},
        {"blanks around it and a final slash, OK", u"  "_s + music(u"dst/"_s) + u" "_s, 0,
         music(u"dst/"_s)},
        {"below the folder of the tree, Enter", u"../dst/typed"_s, Qt::Key_Enter,
         music(u"dst/typed/"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programFolder->boxes.clear();
        program().setCurrentFolder(music(u"src/"_s));
        selectFiles({src(u"a.mp3"_s)});
        QString wholeAtClick;
        WhenShown pickerShown(isPicker,
                              [&](QWidget*) { wholeAtClick = typeIntoPicker(c.typed, c.end); });
        key(Qt::Key_F5);
        EXPECT_EQ(pickerShown.seen, 1);
        EXPECT_EQ(wholeAtClick, music(u"src/"_s));
        EXPECT_EQ(programFolder->boxes.count(), 0);
        EXPECT_EQ(bytesOf(c.folder + u"a.mp3"_s), a);
        EXPECT_EQ(bytesOf(src(u"a.mp3"_s)), a);
        EXPECT_EQ(program().currentFolder(), music(u"src/"_s));
        ASSERT_TRUE(QFile::remove(c.folder + u"a.mp3"_s));
    }
}

// F5, and the user types a folder at once, without a click: the keys go to the folder field,
// whose whole text is selected, and Enter copies into the folder typed (in the tree they chose
// the root "/" by its name, and Enter copied there). Once the user moves into the tree, by a
// click or Tab, its keys choose there, and Enter takes the folder they came to.
TEST_F(FileCommandsTest, TheKeyboardOfThePickerStartsInItsFolderField) {
    // A name of its own: the old keyboard put the copy at the root.
    const QString name = u"typed-at-once-%1.mp3"_s.arg(QCoreApplication::applicationPid());
    listSources({name});
    const QByteArray song = bytesOf(src(name));
    ASSERT_TRUE(QDir().mkpath(music(u"dst/typed"_s)));
    ASSERT_TRUE(QDir().mkpath(music(u"dst/other"_s)));
    const QString treeFolder = music(u"dst/other/"_s);
    const QString typed = music(u"dst/typed/"_s);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"the folder typed at once",
         [&] {
             EXPECT_EQ(pickerKeys()->objectName(), u"ShowPath"_s);
             EXPECT_EQ(parts::find<QLineEdit>(picker(), "ShowPath")->selectedText(), treeFolder);
             QTest::keyClicks(pickerKeys(), music(u"dst/typed"_s));
             QTest::keyClick(pickerKeys(), Qt::Key_Return);
         }},
        {"a click on the tree's folder, then its name searched by keys",
         [&] {
             clickPickerFolder(music(u"dst/other"_s));
             ASSERT_NE(pickerFolderPoint(typed), QPoint(-1, -1));
             QTest::keyClicks(pickerKeys(), u"ty"_s);
             QTest::keyClick(pickerKeys(), Qt::Key_Return);
         }},
        {"Tab into the tree, then the name searched by keys",
         [&] {
             QTest::keyClick(pickerKeys(), Qt::Key_Tab);
             EXPECT_EQ(pickerKeys(), pickerTree());
             ASSERT_NE(pickerFolderPoint(typed), QPoint(-1, -1));
             QTest::keyClicks(pickerKeys(), u"ty"_s);
             QTest::keyClick(pickerKeys(), Qt::Key_Return);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree keeps one search of names for keys typed in quick succession: the user's
        // openings of the picker lie further apart.
        QTest::qWait(QApplication::keyboardInputInterval());
        programFolder->boxes.clear();
        program().setCurrentFolder(treeFolder);
        selectFiles({src(name)});
        bool leftOpen = false;
        WhenShown pickerShown(isPicker, [&](QWidget*) {
            c.act();
            // Enter that did not reach OK.
            leftOpen = picker()->isVisible();
            if (leftOpen)
                picker()->reject();
        });
        key(Qt::Key_F5);
        const bool atRoot = QFile::exists(u"/"_s + name);
        QFile::remove(u"/"_s + name);
        EXPECT_EQ(pickerShown.seen, 1);
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(programFolder->boxes.count(), 0);
        EXPECT_EQ(bytesOf(typed + name), song);
        EXPECT_FALSE(atRoot);
        EXPECT_FALSE(QFile::exists(treeFolder + name));
        QFile::remove(typed + name);
        QFile::remove(treeFolder + name);
    }
}

// A typed folder that does not exist (or a file) is refused with a box and the picker stays
// open on what was typed; a click in the tree afterwards chooses there again.
TEST_F(FileCommandsTest, ATypedFolderThatDoesNotExistIsRefusedAndThePickerStays) {
    listSources({u"a.mp3"_s});
    program().setCurrentFolder(music(u"src/"_s));
    selectFiles({src(u"a.mp3"_s)});
    const QString missing = music(u"nowhere"_s);
    bool openAfterBox = false;
    QString selectedAfterBox;
    WhenShown pickerShown(isPicker, [&](QWidget*) {
        typeIntoPicker(missing, Qt::Key_Return);
        openAfterBox = picker()->isVisible();
        selectedAfterBox = parts::find<QLineEdit>(picker(), "ShowPath")->selectedText();
        // A file is no folder either; then OK with the mouse.
        typeIntoPicker(src(u"a.mp3"_s), 0);
        // The user gives up typing and clicks "dst" in the tree.
        clickPickerFolder(music(u"dst"_s));
        QTest::mouseClick(pickerButton("Okbtn"), Qt::LeftButton);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(pickerShown.seen, 1);
    EXPECT_TRUE(openAfterBox);
    EXPECT_EQ(selectedAfterBox, missing);
    ASSERT_EQ(programFolder->boxes.count(), 2);
    EXPECT_EQ(programFolder->boxes.shown()[0].text, u"Priečinok "_s + missing + u" neexistuje."_s);
    EXPECT_EQ(programFolder->boxes.shown()[0].caption, u"Otvoriť"_s);
    EXPECT_EQ(programFolder->boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(programFolder->boxes.shown()[1].text,
              u"Priečinok "_s + src(u"a.mp3"_s) + u" neexistuje."_s);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(QFile::exists(dst(u"a.mp3"_s)));
}

TEST_F(FileCommandsTest, NoJobStartsWhenThePickerIsCancelledOrGivesNoFolder) {
    // A name of its own: a job with no folder would put the file at the root.
    const QString name = u"no-folder-%1.mp3"_s.arg(QCoreApplication::applicationPid());
    listSources({name});
    selectFiles({src(name)});
    WhenShown noQuestion(isOverwriteQuestion, [](QWidget* w) { clickButton(w, "BitBtn5"); });
    const std::function<void(QWidget*)> answers[] = {
        // Cancel, Esc.
        [](QWidget*) { QTest::mouseClick(pickerButton("CancelBtn"), Qt::LeftButton); },
        [](QWidget*) { QTest::keyClick(picker(), Qt::Key_Escape); },
        // No folder selected: OK cannot be pressed, and had it been, there is no job.
        [](QWidget*) {
            pickerTree()->setCurrentIndex(QModelIndex());
            QPushButton* ok = pickerButton("Okbtn");
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_EQ(pickerShownFolder(), QString());
            ok->setEnabled(true);
            QTest::mouseClick(ok, Qt::LeftButton);
        },
    };
    for (const auto& answer : answers) {
        WhenShown pickerShown(isPicker, answer);
        for (QAction* command :
             {parts::action(main, "CopyFLX"), parts::action(main, "RemoveFLX")}) {
            command->trigger();
            EXPECT_TRUE(QDir(music(u"dst"_s)).isEmpty());
            EXPECT_TRUE(QFile::exists(src(name)));
            EXPECT_FALSE(QFile::exists(u"/"_s + name));
            QFile::remove(u"/"_s + name);
        }
        EXPECT_EQ(pickerShown.seen, 2);
    }
    EXPECT_EQ(noQuestion.seen, 0);
    // Without a selected line F5 does nothing at all.
    main->listView()->clearSelection();
    WhenShown pickerShown(isPicker, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    key(Qt::Key_F5);
    EXPECT_EQ(pickerShown.seen, 0);
}

TEST_F(FileCommandsTest, ThePickerShowsTheClickedFolderShortened) {
    const QString deep = music(u"dst/a rather long folder name/and another one below it"_s);
    ASSERT_TRUE(QDir().mkpath(deep));
    listSources({u"a.mp3"_s});
    selectFiles({src(u"a.mp3"_s)});
    program().setCurrentFolder(deep + u"/"_s);
    QString atOpen;
    QString shown;
    WhenShown pickerShown(isPicker, [&](QWidget*) {
        // The field has the keyboard and holds the whole folder; once Tab has taken the
        // keyboard into the tree, the folder shortened.
        QWidget* keys = pickerKeys();
        atOpen = pickerShownFolder();
        QTest::keyClick(keys, Qt::Key_Tab);
        shown = pickerShownFolder();
        // The user clicks the folder "dst" in the tree, then OK.
        clickPickerFolder(music(u"dst"_s));
        EXPECT_EQ(pickerShownFolder(), music(u"dst/"_s));
        QTest::mouseClick(pickerButton("Okbtn"), Qt::LeftButton);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(pickerShown.seen, 1);
    const QString full = deep + u"/"_s;
    EXPECT_EQ(atOpen, full);
    // The root's first folder, "...", then whole names from the end.
    EXPECT_LE(shown.size(), 50);
    const qsizetype cut = shown.indexOf(u"/.../"_s);
    ASSERT_GT(cut, 0) << shown.toStdString();
    EXPECT_TRUE(full.startsWith(shown.left(cut + 1))) << shown.toStdString();
    EXPECT_TRUE(full.endsWith(shown.mid(cut + 4))) << shown.toStdString();
    EXPECT_TRUE(QFile::exists(dst(u"a.mp3"_s)));
}

const QString kRenameFailed =
    u"Súbor sa nedá premenovať.\rSúbor existuje alebo je používaný iným procesom."_s;

TEST_F(FileCommandsTest, F7RenamesTheFileAndItsLineFollows) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    const int line = main->listView()->model()->lineOfFile(src(u"a.mp3"_s));
    const int index = main->listView()->model()->fileIndexOf(line);
    selectFiles({src(u"a.mp3"_s)});
    QString prompt;
    const auto input = typeName(u"new name"_s, &prompt);
    key(Qt::Key_F7);
    EXPECT_EQ(prompt, u"Premenovať súbor | Zadajte nové meno súboru (bez prípony) | "_s);
    const QString renamed = src(u"new name.mp3"_s);
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(src(u"a.mp3"_s)));
    EXPECT_EQ(main->listView()->model()->lineOfFile(renamed), line);
    EXPECT_EQ(main->listView()->model()->fileIndexOf(line), index);
    EXPECT_EQ(main->listView()->model()->entries()[index], renamed);
    EXPECT_EQ(main->listView()->model()->cellText(line, columnOf(u"Názov súboru"_s)), renamed);
    EXPECT_EQ(programFolder->boxes.count(), 0);
}

TEST_F(FileCommandsTest, F7WorksWhereTheFileSystemCanNeitherRenameWithoutReplacingNorLink) {
    // FUSE exFAT, phones and network shares answer so.
    std::optional<WithoutNoReplaceOrLink> standIn(std::in_place);
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    const QByteArray a = bytesOf(src(u"a.mp3"_s));
    const QByteArray b = bytesOf(src(u"b.mp3"_s));
    selectFiles({src(u"a.mp3"_s)});
    {
        const auto input = typeName(u"b"_s);
        key(Qt::Key_F7);
    }
    EXPECT_EQ(programFolder->boxes.count(), 1);
    EXPECT_EQ(bytesOf(src(u"b.mp3"_s)), b);
    selectFiles({src(u"a.mp3"_s)});
    {
        const auto input = typeName(u"c"_s);
        key(Qt::Key_F7);
    }
    standIn.reset();
    EXPECT_EQ(programFolder->boxes.count(), 1);
    EXPECT_EQ(bytesOf(src(u"c.mp3"_s)), a);
    EXPECT_FALSE(QFile::exists(src(u"a.mp3"_s)));
    EXPECT_GE(main->listView()->model()->lineOfFile(src(u"c.mp3"_s)), 0)
        << "the line follows the file";
}

// A name with a line break can be mended by a rename; the list follows the very file, and a
// listed "/…/x.mp3" (what the old name's head would read as in a notice text) stays as it was.
TEST_F(FileCommandsTest, F7RenamesAFileWithALineBreakAndOnlyItsLineFollows) {
    listSources({u"x.mp3"_s, u"x.mp3\nb.mp3"_s});
    const int line = main->listView()->model()->lineOfFile(src(u"x.mp3\nb.mp3"_s));
    const int other = main->listView()->model()->lineOfFile(src(u"x.mp3"_s));
    ASSERT_GE(line, 0);
    selectFiles({src(u"x.mp3\nb.mp3"_s)});
    const auto input = typeName(u"mended"_s);
    key(Qt::Key_F7);
    EXPECT_TRUE(QFile::exists(src(u"mended.mp3"_s)));
    EXPECT_EQ(main->listView()->model()->fileNameOf(line), src(u"mended.mp3"_s));
    EXPECT_EQ(main->listView()->model()->fileNameOf(other), src(u"x.mp3"_s));
    EXPECT_EQ(main->listView()->model()->entryCount(), 2);
    EXPECT_EQ(programFolder->boxes.count(), 0);
}

TEST_F(FileCommandsTest, F7NeverReplacesAFileAndRefusesANameWithAFolder) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    ASSERT_TRUE(QDir().mkpath(src(u"sub"_s)));
    const QByteArray a = bytesOf(src(u"a.mp3"_s));
    const QByteArray b = bytesOf(src(u"b.mp3"_s));
    for (const QString& name : {u"b"_s, u"sub/x"_s, u"../dst/x"_s}) {
        programFolder->boxes.clear();
        selectFiles({src(u"a.mp3"_s)});
        const auto input = typeName(name);
        key(Qt::Key_F7);
        ASSERT_EQ(programFolder->boxes.count(), 1) << name.toStdString();
        EXPECT_EQ(programFolder->boxes.shown()[0].text, kRenameFailed);
        EXPECT_EQ(programFolder->boxes.shown()[0].caption, u"Premenovať súbor"_s);
        EXPECT_EQ(programFolder->boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_EQ(bytesOf(src(u"a.mp3"_s)), a);
        EXPECT_EQ(bytesOf(src(u"b.mp3"_s)), b);
        EXPECT_FALSE(QFile::exists(src(u"sub/x.mp3"_s)));
        EXPECT_FALSE(QFile::exists(dst(u"x.mp3"_s)));
        EXPECT_EQ(listed(), (QStringList{src(u"a.mp3"_s), src(u"b.mp3"_s)}));
    }
    // A NUL cannot be typed, only pasted: it would cut the name short.
    programFolder->boxes.clear();
    WhenShown pasted(isRenameInput, [](QWidget* w) {
        auto* ask = static_cast<QInputDialog*>(w);
        ask->setTextValue(u"b"_s + QChar(u'\0') + u"x"_s);
        ask->accept();
    });
    key(Qt::Key_F7);
    EXPECT_EQ(programFolder->boxes.count(), 1);
    EXPECT_EQ(bytesOf(src(u"b.mp3"_s)), b);
    EXPECT_EQ(bytesOf(src(u"a.mp3"_s)), a);
}

TEST_F(FileCommandsTest, F7DoesNothingWhenCancelledLeftEmptyOrNotOneLine) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    selectFiles({src(u"a.mp3"_s)});
    {
        WhenShown cancel(isRenameInput, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        key(Qt::Key_F7);
        EXPECT_EQ(cancel.seen, 1);
    }
    {
        const auto input = typeName(QString());
        key(Qt::Key_F7);
        EXPECT_EQ(input->seen, 1);
    }
    selectFiles({src(u"a.mp3"_s), src(u"b.mp3"_s)});
    EXPECT_FALSE(parts::action(main, "RenameX")->isEnabled());
    WhenShown never(isRenameInput, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    key(Qt::Key_F7);
    EXPECT_EQ(never.seen, 0);
    EXPECT_EQ(programFolder->boxes.count(), 0);
    EXPECT_EQ(listed(), (QStringList{src(u"a.mp3"_s), src(u"b.mp3"_s)}));
}

TEST_F(FileCommandsTest, F8AsksAndDeletesOnlyOnYes) {
    listSources({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    selectFiles({src(u"a.mp3"_s), src(u"c.mp3"_s)});
    programFolder->boxes.answer({platform::IDNO});
    key(Qt::Key_F8);
    ASSERT_EQ(programFolder->boxes.count(), 1);
    EXPECT_EQ(programFolder->boxes.shown()[0].text, u"Naozaj chcete zmazať označené súbory?"_s);
    EXPECT_EQ(programFolder->boxes.shown()[0].caption, u"Zmazať súbory"_s);
    EXPECT_EQ(programFolder->boxes.shown()[0].flags,
              platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
    EXPECT_EQ(listed().size(), 3);
    EXPECT_TRUE(QFile::exists(src(u"a.mp3"_s)));

    programFolder->boxes.answer({platform::IDYES});
    key(Qt::Key_F8);
    EXPECT_FALSE(QFile::exists(src(u"a.mp3"_s)));
    EXPECT_FALSE(QFile::exists(src(u"c.mp3"_s)));
    EXPECT_TRUE(QFile::exists(src(u"b.mp3"_s)));
    EXPECT_EQ(listed(), QStringList{src(u"b.mp3"_s)});
    EXPECT_EQ(main->listView()->model()->entries(), QStringList{src(u"b.mp3"_s)});
    expectConsistentList();
}

// A song listed under three names: its own, a symbolic link to it and a second hard link. F8 or
// F7 on the song's line: the link that leads nowhere now leaves the list, the hard link's line
// stays and is read again (the tag written behind the list's back shows there).
TEST_F(FileCommandsTest, F8OrF7OnASongTakesAlongTheLinesOfItsOtherNames) {
    const struct {
        const char* what;
        int command;
        QStringList left; // the names listed afterwards
    } cases[] = {
        {"F8, Yes", Qt::Key_F8, {u"h.mp3"_s}},
        {"F7", Qt::Key_F7, {u"h.mp3"_s, u"renamed.mp3"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString song = addMp3(u"src/a.mp3"_s, tagfiles::Tag1{u"Stará"_s, {}, {}, {}, {}});
        ASSERT_TRUE(tagfiles::addSecondName(song, src(u"s.mp3"_s), tagfiles::SecondName::Symlink));
        ASSERT_TRUE(tagfiles::addSecondName(song, src(u"h.mp3"_s), tagfiles::SecondName::HardLink));
        search(music(u"src/"_s));
        ASSERT_EQ(listed().size(), 3);
        tagfiles::writeTag1(song, tagfiles::Tag1{u"Nová"_s, {}, {}, {}, {}});
        selectFiles({song});
        programFolder->boxes.answer({platform::IDYES});
        const auto input = typeName(u"renamed"_s);
        key(c.command);
        QStringList left;
        for (const QString& path : listed())
            left << QFileInfo(path).fileName();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(sorted(main->listView()->model()->entries()), listed());
        const int hard = main->listView()->model()->lineOfFile(src(u"h.mp3"_s));
        EXPECT_EQ(main->listView()->model()->cellText(hard, columnOf(u"Názov skladby"_s)),
                  u"Nová"_s);
        expectConsistentList();
        for (const QString& name : QDir(music(u"src"_s)).entryList(QDir::Files | QDir::System))
            QFile::remove(src(name));
    }
}

// A name in CP1250 bytes ("\xE8ierna.mp3", "čierna.mp3" on the system that wrote it): the search
// lists it beside a UTF-8 name, and F5, F6, F7 and F8 each act on that very file, checked on disk
// by the bytes of its name.
TEST_F(FileCommandsTest, FileCommandsActOnAFileWhoseNameIsNotUtf8) {
    const QString foreign = platform::decodePath(QByteArray("\xE8ierna.mp3"));
    const auto onDisk = [](const QString& folder, const QByteArray& name) {
        return std::filesystem::is_regular_file(
            (platform::encodePath(folder) + '/' + name).toStdString());
    };
    const QStringList files = listSources({u"s1.mp3"_s, foreign});
    ASSERT_EQ(sorted(files), sorted({src(u"s1.mp3"_s), src(foreign)}));
    EXPECT_TRUE(columnCells(columnOf(u"Názov súboru"_s)).contains(music(u"src/čierna.mp3"_s)));
    const QByteArray content = tagfiles::readFile(src(foreign));
    ASSERT_NE(content, "<missing>");

    // A file manager sends the name's bytes percent-encoded.
    const QUrl dropped = QUrl::fromEncoded(
        "file://" + platform::encodePath(src(foreign)).toPercentEncoding("/"), QUrl::StrictMode);
    ASSERT_TRUE(dropFromShell({dropped}).dropAccepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->listView()->model()->lineCount() == 3; }));
    EXPECT_EQ(main->listView()->model()->entries().last(), src(foreign));
    search(music(u"src/"_s));

    selectFiles({src(foreign)});
    {
        const auto picker = pickFolder(music(u"dst"_s));
        key(Qt::Key_F5);
    }
    EXPECT_EQ(tagfiles::readFile(dst(foreign)), content);
    EXPECT_TRUE(onDisk(music(u"dst"_s), "\xE8ierna.mp3"));
    EXPECT_FALSE(onDisk(music(u"dst"_s), "s1.mp3"));

    ASSERT_TRUE(QDir().mkpath(music(u"moved"_s)));
    selectFiles({src(foreign)});
    {
        const auto picker = pickFolder(music(u"moved"_s));
        key(Qt::Key_F6);
    }
    EXPECT_FALSE(onDisk(music(u"src"_s), "\xE8ierna.mp3"));
    EXPECT_TRUE(onDisk(music(u"moved"_s), "\xE8ierna.mp3"));
    EXPECT_TRUE(onDisk(music(u"src"_s), "s1.mp3"));
    const QString moved = music(u"moved/"_s) + foreign;
    EXPECT_EQ(listed(), sorted({src(u"s1.mp3"_s), moved}));

    // The name the user types is written as UTF-8.
    selectFiles({moved});
    {
        const auto input = typeName(u"biela"_s);
        key(Qt::Key_F7);
    }
    EXPECT_FALSE(onDisk(music(u"moved"_s), "\xE8ierna.mp3"));
    EXPECT_TRUE(onDisk(music(u"moved"_s), "biela.mp3"));
    EXPECT_EQ(listed(), sorted({src(u"s1.mp3"_s), music(u"moved/biela.mp3"_s)}));

    search(music(u"dst/"_s));
    ASSERT_EQ(listed(), QStringList{dst(foreign)});
    selectFiles({dst(foreign)});
    programFolder->boxes.answer({platform::IDYES});
    key(Qt::Key_F8);
    EXPECT_FALSE(onDisk(music(u"dst"_s), "\xE8ierna.mp3"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(onDisk(music(u"src"_s), "s1.mp3"));
    EXPECT_EQ(programFolder->boxes.count(), 1); // the question of F8 alone
}

TEST_F(FileCommandsTest, TheOverwriteQuestionOfTheJobIsAnsweredInItsWindow) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    write(dst(u"a.mp3"_s), "old a");
    write(dst(u"b.mp3"_s), "old b");
    parts::action(main, "SelAllX")->trigger();
    const auto picker = pickFolder(music(u"dst"_s));
    // "Preskočiť" at the first, "Prepísať" at the second.
    int asked = 0;
    WhenShown question(isOverwriteQuestion,
                       [&](QWidget* w) { clickButton(w, ++asked == 1 ? "BitBtn3" : "BitBtn1"); });
    key(Qt::Key_F6);
    EXPECT_EQ(question.seen, 2);
    // The list and the files agree whichever file came first.
    for (const QString& name : {u"a.mp3"_s, u"b.mp3"_s}) {
        const bool moved = !QFile::exists(src(name));
        EXPECT_GE(main->listView()->model()->lineOfFile(moved ? dst(name) : src(name)), 0)
            << name.toStdString();
        EXPECT_EQ(main->listView()->model()->lineOfFile(moved ? src(name) : dst(name)), -1)
            << name.toStdString();
    }
    EXPECT_EQ(int(QFile::exists(src(u"a.mp3"_s))) + int(QFile::exists(src(u"b.mp3"_s))), 1);
}

TEST_F(FileCommandsTest, AMoveThatFailsHalfWayLeavesTheListOnTheRightFiles) {
    const QStringList files = listSources({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    // The second file in the list's order cannot go: a folder has its name in the target.
    const QString blocked = QFileInfo(files[1]).fileName();
    ASSERT_TRUE(QDir().mkpath(dst(blocked)));
    parts::action(main, "SelAllX")->trigger();
    const auto picker = pickFolder(music(u"dst"_s));
    QString failure;
    WhenShown error([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                    [&](QWidget* w) {
                        auto* box = static_cast<QMessageBox*>(w);
                        failure = box->text();
                        box->button(QMessageBox::Ok)->click();
                    });
    key(Qt::Key_F6);
    EXPECT_EQ(error.seen, 1);
    EXPECT_TRUE(failure.contains(blocked)) << failure.toStdString();
    const QString first = QFileInfo(files[0]).fileName();
    const QString last = QFileInfo(files[2]).fileName();
    EXPECT_EQ(listed(), sorted({dst(first), src(blocked), src(last)}));
    EXPECT_TRUE(QFile::exists(dst(first)));
    EXPECT_TRUE(QFile::exists(src(blocked)));
    EXPECT_TRUE(QFile::exists(src(last)));
    expectConsistentList();
}

TEST_F(FileCommandsTest, LinesDroppedOnAPanelFolderAreCopiedOrMovedThere) {
    listSources({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    pinTreeToMusic();
    QTreeView* tree = folderTree();
    const QPersistentModelIndex node = folderTreeModel()->index(music(u"dst"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tree->scrollTo(node);
        return tree->visualRect(node).isValid() &&
               tree->indexAt(tree->visualRect(node).center()) == node;
    }));
    QMenu* dropMenu = parts::find<QMenu>(folderPanel, "Pmenu1");
    // Dropped on the folder "dst", whatever line the drag began on: the selected files go.
    auto dropLinesOnDst = [&] {
        const QPoint at = tree->visualRect(node).center();
        std::unique_ptr<QMimeData> lines(
            main->listView()->model()->mimeData({main->listView()->model()->index(
                main->listView()->model()->lineOfFile(src(u"b.mp3"_s)), 0)}));
        QDragEnterEvent enter(at, Qt::CopyAction, lines.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, lines.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &drop);
        ASSERT_TRUE(dropMenu->isVisible());
    };
    auto choose = [dropMenu](const QString& caption) {
        for (QAction* item : dropMenu->actions()) {
            if (item->text() == caption) {
                item->trigger();
                dropMenu->hide();
                return;
            }
        }
        FAIL() << caption.toStdString();
    };
    selectFiles({src(u"a.mp3"_s), src(u"c.mp3"_s)});
    dropLinesOnDst();
    choose(u"&Kopírovať"_s);
    EXPECT_TRUE(QFile::exists(dst(u"a.mp3"_s)));
    EXPECT_TRUE(QFile::exists(dst(u"c.mp3"_s)));
    EXPECT_FALSE(QFile::exists(dst(u"b.mp3"_s)));
    EXPECT_EQ(listed(), (QStringList{src(u"a.mp3"_s), src(u"b.mp3"_s), src(u"c.mp3"_s)}));

    // "Zrušiť" does nothing.
    selectFiles({src(u"b.mp3"_s)});
    dropLinesOnDst();
    choose(u"&Zrušiť"_s);
    EXPECT_FALSE(QFile::exists(dst(u"b.mp3"_s)));

    ASSERT_TRUE(QFile::remove(dst(u"a.mp3"_s)));
    ASSERT_TRUE(QFile::remove(dst(u"c.mp3"_s)));
    selectFiles({src(u"a.mp3"_s), src(u"c.mp3"_s)});
    dropLinesOnDst();
    choose(u"&Presunúť"_s);
    EXPECT_FALSE(QFile::exists(src(u"a.mp3"_s)));
    EXPECT_EQ(listed(), (QStringList{dst(u"a.mp3"_s), dst(u"c.mp3"_s), src(u"b.mp3"_s)}));
    expectConsistentList();
}

TEST_F(FileCommandsTest, FilesDroppedFromTheShellJoinTheListAsACopy) {
    listSources({u"a.mp3"_s});
    const QString wav = music(u"x.wav"_s);
    tagfiles::writeMp3(wav);
    ASSERT_TRUE(QDir().mkpath(music(u"folder"_s)));
    const DropAnswer answer =
        dropFromShell(urlsOf({wav, music(u"folder"_s), music(u"missing.mp3"_s), src(u"a.mp3"_s)}));
    EXPECT_TRUE(answer.enterAccepted);
    EXPECT_TRUE(answer.dropAccepted);
    // A copy: the file manager must not delete what it dragged.
    EXPECT_EQ(answer.action, Qt::CopyAction);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->listView()->model()->lineCount() == 3; }));
    // Appended after what was listed, any extension, a file listed already once more.
    EXPECT_EQ(main->listView()->model()->entries(),
              (QStringList{src(u"a.mp3"_s), wav, src(u"a.mp3"_s)}));
    EXPECT_TRUE(QFile::exists(wav));
    // Appending was the drop's own: the next load, a reload, rebuilds the lines.
    key(Qt::Key_F4);
    EXPECT_EQ(main->listView()->model()->lineCount(), 3);
    expectConsistentList();

    // Renaming the dropped x.wav to y gives y.mp3.
    selectFiles({wav});
    const auto input = typeName(u"y"_s);
    key(Qt::Key_F7);
    EXPECT_TRUE(QFile::exists(music(u"y.mp3"_s)));
    EXPECT_GE(main->listView()->model()->lineOfFile(music(u"y.mp3"_s)), 0);

    // Other data is not offered at all.
    EXPECT_FALSE(dropFromShell({QUrl(u"https://example.org/a.mp3"_s)}).enterAccepted);
}

TEST_F(FileCommandsTest, WithTheSettingADropEmptiesTheListFirstEvenOfFoldersOnly) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    parts::find<QCheckBox>(config, "DelPrevCH2")->setChecked(true);
    dropFromShell(urlsOf({src(u"b.mp3"_s)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->listView()->model()->entries().size() == 1; }));
    EXPECT_EQ(listed(), QStringList{src(u"b.mp3"_s)});
    EXPECT_TRUE(dropFromShell(urlsOf({music(u"dst"_s)})).dropAccepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->listView()->model()->entries().isEmpty(); }));
    EXPECT_EQ(main->listView()->model()->lineCount(), 0);
}

// While a load or a notice has the list, the commands are off and refused when reached
// directly, and a drop is not taken.
TEST_F(FileCommandsTest, NothingRunsWhileALoadOrANoticeHasTheList) {
    listSources({u"a.mp3"_s, u"b.mp3"_s});
    selectFiles({src(u"a.mp3"_s)});
    WhenShown anyDialog(isDialog, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    const QString extra = music(u"extra.mp3"_s);
    tagfiles::writeMp3(extra);
    struct Seen {
        bool busy = false;
        bool enabled = true;
        bool dropTaken = true;
    };
    const struct {
        const char* what;
        std::function<void()> start; // runs a load or a notice with the selection kept
        std::function<bool()> busy;
    } situations[] = {
        {"a load of dropped files",
         [&] {
             dropFromShell(urlsOf({extra}));
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return main->listView()->model()->entries().contains(extra); }));
         },
         [this] { return program().list().loadRunning(); }},
        {"a notice", [&] { notice(src(u"b.mp3"_s) + u"\r\n"_s, QString()); },
         [this] { return program().list().noticeRunning(); }},
    };
    for (const auto& situation : situations) {
        Seen seen;
        auto* commands = main->findChild<FileCommands*>();
        platform::setProcessMessagesHook([&] {
            if (seen.busy || !situation.busy())
                return;
            seen.busy = true;
            seen.enabled = parts::action(main, "CopyFLX")->isEnabled() ||
                           parts::action(main, "RemoveFLX")->isEnabled() ||
                           parts::action(main, "RenameX")->isEnabled() ||
                           parts::action(main, "DeleteFLX")->isEnabled() ||
                           parts::action(main, "CopyNowX")->isEnabled() ||
                           parts::action(main, "RemoveNowX")->isEnabled();
            programFolder->boxes.answer({platform::IDYES});
            commands->CopyFLXExecute();
            commands->RemoveFLXExecute();
            commands->RenameXExecute();
            commands->DeleteFLXExecute();
            commands->CopyFileNow(music(u"dst"_s));
            commands->RemoveFileNow(music(u"dst"_s));
            seen.dropTaken = dropFromShell(urlsOf({extra})).enterAccepted;
        });
        situation.start();
        platform::setProcessMessagesHook({});
        EXPECT_TRUE(seen.busy) << situation.what;
        EXPECT_FALSE(seen.enabled) << situation.what;
        EXPECT_FALSE(seen.dropTaken) << situation.what;
        EXPECT_EQ(anyDialog.seen, 0) << situation.what;
        EXPECT_EQ(programFolder->boxes.count(), 0) << situation.what;
        EXPECT_TRUE(QDir(music(u"dst"_s)).isEmpty()) << situation.what;
        EXPECT_TRUE(QFile::exists(src(u"a.mp3"_s))) << situation.what;
        programFolder->boxes.answer({});
        EXPECT_TRUE(parts::action(main, "CopyFLX")->isEnabled()) << situation.what;
    }
}

TEST_F(FileCommandsTest, ADropIsIgnoredWhileAFileJobRuns) {
    listSources({u"a.mp3"_s});
    write(dst(u"a.mp3"_s), "old");
    selectFiles({src(u"a.mp3"_s)});
    const auto picker = pickFolder(music(u"dst"_s));
    const QString other = music(u"other.mp3"_s);
    tagfiles::writeMp3(other);
    DropAnswer during;
    WhenShown question(isOverwriteQuestion, [&](QWidget* w) {
        during = dropFromShell(urlsOf({other}));
        clickButton(w, "BitBtn5"); // "Storno"
    });
    key(Qt::Key_F5);
    EXPECT_EQ(question.seen, 1);
    EXPECT_FALSE(during.enterAccepted);
    EXPECT_FALSE(during.dropAccepted);
    QTest::qWait(50);
    EXPECT_EQ(main->listView()->model()->entries(), QStringList{src(u"a.mp3"_s)});
    EXPECT_EQ(bytesOf(dst(u"a.mp3"_s)), "old");
}

TEST_F(FileCommandsTest, ClosingDuringAJobCancelsItAndClosesWhenItHasEnded) {
    listSources({u"a.mp3"_s, u"b.mp3"_s}, 1000000);
    write(dst(u"a.mp3"_s), "old");
    parts::action(main, "SelAllX")->trigger();
    const auto picker = pickFolder(music(u"dst"_s));
    QSignalSpy closed(main, &TF1::Closed);
    bool openDuringJob = false;
    WhenShown question(isOverwriteQuestion, [&](QWidget* w) {
        main->close();
        openDuringJob = main->isVisible() && closed.isEmpty();
        clickButton(w, "BitBtn2"); // "Prepísať všetko"
    });
    key(Qt::Key_F5);
    EXPECT_EQ(question.seen, 1);
    EXPECT_TRUE(openDuringJob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(main->isVisible());
    // Stopped after its first block: the old target stays, nothing half copied is left.
    EXPECT_EQ(bytesOf(dst(u"a.mp3"_s)), "old");
    for (const QString& name : QDir(music(u"dst"_s)).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == u"a.mp3"_s || name == u"b.mp3"_s) << name.toStdString();
    EXPECT_FALSE(FileProces());
}

} // namespace

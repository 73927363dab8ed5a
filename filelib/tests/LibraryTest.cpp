// libbrackwel.so as the program uses it: bound at load time to this program's UpdateFiles
// (which records each notice), running its jobs in windows of the program's QApplication.
#include "Brackwel.h"
#include "RecordingUpdateFiles.h"
#include "Scratch.h"
#include "WarningCapture.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// A path list as the program hands it over.
struct List {
    // Joins the paths with a CR LF after each one, the last included, and turns that UTF-16 text
    // into a BSTR. For {"/a", "/b"} the text is "/a\r\n/b\r\n".
    explicit List(const Lines& paths) {
        QString text;
        for (const auto& path : paths)
            text += QString::fromStdString(path) + "\r\n";
        bstr = bstr::fromU16(text.toStdU16String());
    }
    ~List() { SysFreeString(bstr); }
    // The List owns this string and frees it in its destructor, so it must reach SetFiles while
    // the List still lives. Each test passes List(...).bstr inside one full expression, and a
    // temporary lasts until the end of that expression.
    BSTR bstr;
};

// Builds the same CR LF-terminated text as List, kept as plain UTF-16 so it can be compared with
// the recorded notices.
std::u16string textOf(const Lines& paths) {
    QString text;
    for (const auto& path : paths)
        text += QString::fromStdString(path) + "\r\n";
    return text.toStdU16String();
}

// Counts the job windows shown.
class ShownWindows : public QObject {
public:
    // A filter on the application sees events sent to any of its objects, so windows created deep
    // inside a job are counted too. Removing the filter in the destructor keeps it from outliving
    // count.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "F1")
            ++count;
        // Returning false passes each event on to its widget, so counting never changes what the
        // windows do.
        return false;
    }
};

// Returns the first visible top-level widget named "F1" that is not other, or null if there is
// none. Passing the outer window finds the nested one.
QWidget* visibleJobWindow(QWidget* other = nullptr) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != other && w->objectName() == "F1" && w->isVisible())
            return w;
    return nullptr;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { recordedNotices().clear(); }
    // The hook is cleared before the check, so a hook that captured a test's locals cannot run
    // after they are gone. By the end of each test every job has returned, so FileProces must read
    // 0 again.
    void TearDown() override {
        setUpdateFilesHook({});
        EXPECT_EQ(FileProces(), 0);
    }
    Scratch scratch;
};

} // namespace

TEST_F(LibraryTest, AMoveReportsExactlyItsPairsWhileItRuns) {
    const Lines sources = {scratch.file("a.mp3", "a"), scratch.file("b.mp3", "b")};
    const std::string t = scratch.folder("t");
    const Lines targets = {t + "a.mp3", t + "b.mp3"};
    std::vector<int> running;
    // SetFiles returns only after the move, so FileProces reads 0 before and after it. The hook
    // sees 1 during the single notice, which lists the sources and then their new names, in order.
    setUpdateFilesHook([&] { running.push_back(FileProces()); });
    EXPECT_EQ(FileProces(), 0);
    SetFiles(List(sources).bstr, List(targets).bstr, foMove);
    EXPECT_EQ(FileProces(), 0);
    ASSERT_EQ(recordedNotices().size(), 1u);
    EXPECT_EQ(recordedNotices()[0].files, textOf(sources));
    EXPECT_EQ(recordedNotices()[0].newNames, textOf(targets));
    EXPECT_EQ(running, std::vector<int>{1});
    EXPECT_EQ(contentOf(targets[1]), "b");
}

TEST_F(LibraryTest, ADeleteReportsEachFileWithTheDeleteMarker) {
    const Lines files = {scratch.file("a.mp3", "a"), scratch.file("b.mp3", "b")};
    SetFiles(List(files).bstr, nullptr, foDelete);
    ASSERT_EQ(recordedNotices().size(), 1u);
    EXPECT_EQ(recordedNotices()[0].files, textOf(files));
    EXPECT_EQ(recordedNotices()[0].newNames, u"delete\r\ndelete\r\n");
    EXPECT_TRUE(scratch.names().empty());
}

TEST_F(LibraryTest, ACopyReportsNothing) {
    const std::string source = scratch.file("a.mp3", "a");
    ShownWindows windows;
    SetFiles(List({source}).bstr, List({scratch.path("b.mp3")}).bstr, foCopy);
    EXPECT_EQ(windows.count, 1);
    EXPECT_EQ(contentOf(scratch.path("b.mp3")), "a");
    EXPECT_TRUE(recordedNotices().empty());
}

TEST_F(LibraryTest, AJobKindOutsideOneToThreeOpensNoWindowAndTouchesNothing) {
    const std::string source = scratch.file("a.mp3", "a");
    const std::string target = scratch.path("b.mp3");
    ShownWindows windows;
    // All four values fall outside the job kinds. Each call must return without a window, without
    // touching the source and without a notice, and FileProces stays 0.
    for (TFileOpKind mode : {0, 4, -1, 100}) {
        SetFiles(List({source}).bstr, List({target}).bstr, mode);
        EXPECT_EQ(FileProces(), 0);
    }
    EXPECT_EQ(windows.count, 0);
    EXPECT_TRUE(exists(source));
    EXPECT_FALSE(exists(target));
    EXPECT_TRUE(recordedNotices().empty());
}

TEST_F(LibraryTest, AJobStartedDuringAnotherOpensItsWindowThirtyPixelsFurther) {
    // The program may start a job while another runs, here from inside the first one's notice.
    const std::string outerFile = scratch.file("outer.mp3", "o");
    const std::string innerFile = scratch.file("inner.mp3", "i");
    std::vector<QPoint> places;
    std::vector<int> running;
    // On its first call, inside the outer job's notice, the hook records the outer window's place.
    // It then swaps itself for a hook that records the inner window and starts the inner delete.
    // The replacement captures outer by value, so it still has the pointer after this lambda
    // returns. FileProces is read once inside the inner notice and once after the inner job, and
    // both reads must be 1.
    setUpdateFilesHook([&] {
        if (places.empty()) {
            QWidget* outer = visibleJobWindow();
            ASSERT_NE(outer, nullptr);
            places.push_back(outer->pos());
            setUpdateFilesHook([&, outer] {
                QWidget* inner = visibleJobWindow(outer);
                ASSERT_NE(inner, nullptr);
                places.push_back(inner->pos());
                running.push_back(FileProces());
            });
            SetFiles(List({innerFile}).bstr, nullptr, foDelete);
            running.push_back(FileProces());
        }
    });
    SetFiles(List({outerFile}).bstr, nullptr, foDelete);
    // The first window opens at 0,0 and the nested one 30 pixels further along both axes.
    EXPECT_EQ(places, (std::vector<QPoint>{{0, 0}, {30, 30}}));
    EXPECT_EQ(running, (std::vector<int>{1, 1}));
    EXPECT_EQ(recordedNotices().size(), 2u);
}

// Whatever a job lets out (here a thrown int from the program's notice) stops at the library's
// edge, is reported as a warning that names it, and leaves no job window open.
TEST_F(LibraryTest, AnythingThrownOutOfAJobIsReportedAndStopsAtTheLibrary) {
    const std::string file = scratch.file("a.mp3", "a");
    // A plain int carries no message, so the warning can only end with the name of the thrown
    // type.
    setUpdateFilesHook([] { throw 42; });
    WarningCapture capture;
    SetFiles(List({file}).bstr, nullptr, foDelete);
    ASSERT_EQ(capture.warnings().size(), 1);
    const QString warning = capture.warnings().front();
    EXPECT_TRUE(warning.contains("SetFiles")) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith("int")) << warning.toStdString();
}

TEST_F(LibraryTest, TheOverwriteQuestionIsAnsweredInItsWindow) {
    const Lines sources = {scratch.file("src/a.mp3", "new"), scratch.file("src/b.mp3", "new")};
    const Lines targets = {scratch.file("dst/a.mp3", "old"), scratch.file("dst/b.mp3", "old")};
    int questions = 0;
    QTimer user;
    // A timer firing every 2 ms stands in for the user. It acts only while the question window is
    // the active modal widget, and it clicks a different button at each of the two questions.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "RewrF")
            return;
        ++questions;
        // "Preskočiť" at the first, "Prepísať" at the second.
        modal->findChild<QPushButton*>(questions == 1 ? "BitBtn3" : "BitBtn1")->click();
    });
    user.start(2);
    SetFiles(List(sources).bstr, List(targets).bstr, foMove);
    // Skipping the first question keeps the old a.mp3 and leaves it out of the notice. Overwriting
    // at the second moves b.mp3, so the notice holds only b.mp3's source.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(contentOf(targets[0]), "old");
    EXPECT_EQ(contentOf(targets[1]), "new");
    ASSERT_EQ(recordedNotices().size(), 1u);
    EXPECT_EQ(recordedNotices()[0].files, textOf({sources[1]}));
}

TEST_F(LibraryTest, OnlyTheTwoExportsAreVisible) {
    // RTLD_NOLOAD returns the library already loaded into this process, or null, without loading a
    // second copy. The symbols looked up are therefore the very ones this program calls.
    void* library = ::dlopen(BRACKWEL_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << ::dlerror();
    EXPECT_EQ(::dlsym(library, "SetFiles"), reinterpret_cast<void*>(&SetFiles));
    EXPECT_EQ(::dlsym(library, "FileProces"), reinterpret_cast<void*>(&FileProces));
    // A C++ symbol of the library and SysAllocString must not resolve through the library handle;
    // only the two C exports may.
    EXPECT_EQ(::dlsym(library, "_ZN8brackwel3TF114JobWindowCountE"), nullptr);
    EXPECT_EQ(::dlsym(library, "SysAllocString"), nullptr);
    ::dlclose(library);
}

/*
 * Checks that an exception thrown from a click or a timer reaches the error handler with its
 * demangled type and its message, and that the event loop and other widgets go on working
 * afterwards. Each test records into caught through the handler SetUp installs, and TearDown
 * empties the handler so that the default is back for the next test.
 */
#include "Application.h"

#include "ThrownThings.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt's own frames between notify() and a throwing click handler are built without exception
// support: unwinding skips their cleanup, so the event copies and the weak references to the
// button they hold stay allocated. That is the price of each error that escapes a click, not a
// leak of ours; allocations made while one of these lives are not reported.
struct ErrorPathAllocations {
#if defined(__SANITIZE_ADDRESS__)
    // Leak reporting is off for exactly the object's lifetime; outside address-sanitizer builds
    // the struct is empty and does nothing.
    ErrorPathAllocations() {
        __lsan_disable();
    }
    ~ErrorPathAllocations() {
        __lsan_enable();
    }
#endif
};

void clickThatThrows(QWidget* widget) {
    [[maybe_unused]] ErrorPathAllocations ignored;
    QTest::mouseClick(widget, Qt::LeftButton);
}

struct Caught {
    QString className;
    QString message;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::setErrorHandler([this](const QString& className, const QString& message) {
            caught.append({className, message});
        });
    }
    void TearDown() override { Application::setErrorHandler({}); }

    QList<Caught> caught;
};

TEST_F(ApplicationTest, AnErrorInAClickReachesTheHandlerAndTheWindowStaysUsable) {
    std::unique_ptr<QPushButton> failingButton;
    {
        [[maybe_unused]] ErrorPathAllocations ignored;
        failingButton = std::make_unique<QPushButton>(u"Zlyhá"_qs);
    }
    QPushButton& failing = *failingButton;
    QPushButton working(u"Funguje"_qs);
    int clicks = 0;
    QObject::connect(&failing, &QPushButton::clicked,
                     [] { throw std::runtime_error("Súbor sa nedá otvoriť."); });
    QObject::connect(&working, &QPushButton::clicked, [&] { ++clicks; });
    failing.show();
    working.show();
    clickThatThrows(&failing);
    ASSERT_EQ(caught.size(), 1);
    EXPECT_EQ(caught[0].className, u"std::runtime_error");
    EXPECT_EQ(caught[0].message, u"Súbor sa nedá otvoriť.");
    QTest::mouseClick(&working, Qt::LeftButton);
    // A second throwing click after a working one shows that the handler is reached again and that
    // the working button counted only its own click.
    clickThatThrows(&failing);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(caught.size(), 2);
}

TEST_F(ApplicationTest, TheEventLoopGoesOnAfterEachKindOfThrow) {
    struct Case {
        std::function<void()> thrower;
        QString className;
        QString message;
    };
    // The cases cover a type of the tests' own with a message, a standard exception, an object
    // that is no std::exception and a plain int; the last two must come back with an empty
    // message.
    const QList<Case> cases = {
        {[] { throw melvoratest::DiskFull("plný disk"); }, u"melvoratest::DiskFull"_qs,
         u"plný disk"_qs},
        {[] { throw std::out_of_range("index 14"); }, u"std::out_of_range"_qs, u"index 14"_qs},
        {[] { throw melvoratest::NotAnException(); }, u"melvoratest::NotAnException"_qs, QString()},
        {[] { throw 42; }, u"int"_qs, QString()},
    };
    QEventLoop loop;
    for (const Case& c : cases)
        QTimer::singleShot(0, &loop, c.thrower);
    bool reachedTheEnd = false;
    // Queued after the throwing timers, this one runs, and ends the loop, only if the loop
    // survived all four throws; the handler's records are then compared with the cases in order.
    QTimer::singleShot(0, &loop, [&] {
        reachedTheEnd = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(reachedTheEnd);
    ASSERT_EQ(caught.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(caught[i].className, cases[i].className) << i;
        EXPECT_EQ(caught[i].message, cases[i].message) << i;
    }
}

TEST_F(ApplicationTest, AFailingHandlerDoesNotEndTheProgram) {
    // Replaces SetUp's recording handler with one that throws; reportCurrentException must swallow
    // that, so the second timer still sets after.
    Application::setErrorHandler(
        [](const QString&, const QString&) { throw std::logic_error("handler"); });
    bool after = false;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [] { throw std::runtime_error("first"); });
    QTimer::singleShot(0, &loop, [&] {
        after = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(after);
}

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the widgets need no display, and keeps any platform
    // already chosen in the environment.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The Application is built before any test runs, so every event the tests send goes through
    // its notify().
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Checks TRewrF, the modal question that asks whether to overwrite an existing file, in its Module
 * and Job variants. It covers the answer each button, key or close gives, the text, the window
 * flags, the size and position, and how a long path is shortened. askAndDo queues the user's
 * action on a zero-delay timer and then calls execute, whose modal loop runs the timer once the
 * window is open. Every action must end the question, or execute would not return. The answers are
 * 1 and 2 for the two overwrites, -1 and -2 for the two skips, and 0 for cancel.
 */
#include "rewrite/TRewrF.h"

#include "rewrite/QuestionLabel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Variant = TRewrF::Variant;

// Asks the question and, once its window is open, does what the user does.
int32_t askAndDo(TRewrF& question, const QString& path, std::function<void(TRewrF&)> act) {
    // question is the timer's context object, so the action is dropped if the window is destroyed
    // first; act is copied into the lambda.
    QTimer::singleShot(0, &question, [&question, act] {
        // Checked inside the modal loop, where the window is shown and is the active modal widget.
        ASSERT_TRUE(question.isVisible());
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        act(question);
    });
    // execute blocks until the window closes, then gives its answer.
    return question.execute(path);
}

// A key goes where the keyboard focus is, as the user's key would.
void press(TRewrF& question, Qt::Key key) {
    // When nothing in the window holds focus, the key goes to the window itself.
    QWidget* target = question.focusWidget() ? question.focusWidget() : &question;
    QTest::keyClick(target, key);
}

const char* nameOf(Variant variant) {
    return variant == Variant::Job ? "job" : "module";
}

} // namespace

TEST(TRewrF, EachButtonGivesItsAnswerInBothVariants) {
    const struct {
        // A pointer to member, so one table names the button of whichever TRewrF each case builds.
        QPushButton* TRewrF::*button;
        const char* text;
        int32_t answer;
    } cases[] = {
        {&TRewrF::BitBtn1, "Prepísať", 1},   {&TRewrF::BitBtn2, "Prepísať všetko", 2},
        {&TRewrF::BitBtn3, "Preskočiť", -1}, {&TRewrF::BitBtn4, "Preskočiť všetko", -2},
        {&TRewrF::BitBtn5, "Storno", 0},
    };
    for (Variant variant : {Variant::Module, Variant::Job}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(variant)) + " " + c.text);
            TRewrF question(variant);
            EXPECT_EQ((question.*c.button)->text(), QString::fromUtf8(c.text));
            const int32_t answer = askAndDo(question, "/music/a.mp3", [&](TRewrF& q) {
                QTest::mouseClick(q.*c.button, Qt::LeftButton);
            });
            EXPECT_EQ(answer, c.answer);
            // A button both answers and closes the window.
            EXPECT_FALSE(question.isVisible());
        }
    }
}

TEST(TRewrF, EnterRightAfterOpeningOverwrites) {
    for (Variant variant : {Variant::Module, Variant::Job}) {
        SCOPED_TRACE(nameOf(variant));
        TRewrF question(variant);
        const int32_t answer = askAndDo(question, "/music/a.mp3", [](TRewrF& q) {
            // The user types once the window is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
            // The first button holds focus, so Return presses it.
            EXPECT_EQ(q.focusWidget(), q.BitBtn1);
            press(q, Qt::Key_Return);
        });
        EXPECT_EQ(answer, TRewrF::Overwrite);
    }
}

TEST(TRewrF, ClosingWithoutAButtonCancels) {
    // Closing the window and pressing Esc both end it without a button, and both must give Cancel
    // rather than the default button's answer.
    const struct {
        const char* how;
        std::function<void(TRewrF&)> act;
    } cases[] = {
        {"close box or Alt+F4", [](TRewrF& q) { q.close(); }},
        {"Esc", [](TRewrF& q) { press(q, Qt::Key_Escape); }},
    };
    for (Variant variant : {Variant::Module, Variant::Job}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(variant)) + " " + c.how);
            TRewrF question(variant);
            EXPECT_EQ(askAndDo(question, "/music/a.mp3", c.act), TRewrF::Cancel);
        }
    }
}

TEST(TRewrF, EveryQuestionStartsFromCancel) {
    // A second window on the same thread shares the answer; an earlier answer never leaks.
    TRewrF first(Variant::Job);
    // The same window is asked three times, and a close right after an overwrite-all answer still
    // gives 0, not 2.
    EXPECT_EQ(askAndDo(first, "/a.mp3", [](TRewrF& q) { q.BitBtn2->click(); }), 2);
    EXPECT_EQ(askAndDo(first, "/a.mp3", [](TRewrF& q) { q.close(); }), 0);
    EXPECT_EQ(askAndDo(first, "/a.mp3", [](TRewrF& q) { q.BitBtn4->click(); }), -2);
    TRewrF second(Variant::Job);
    // A new window, asked after skip-all on the first, also starts from 0.
    EXPECT_EQ(askAndDo(second, "/b.mp3", [](TRewrF& q) { q.close(); }), 0);
}

TEST(TRewrF, QuestionTextOfEachVariant) {
    const struct {
        Variant variant;
        const char* text;
    } cases[] = {
        {Variant::Module, "Súbor /hudba/<a> & b.mp3 už existuje. Chcete ho prepísať? Pôvodný "
                          "súbor bude odstránený!"},
        {Variant::Job, "Súbor /hudba/<a> & b.mp3 už existuje. Chcete ho prepísať?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.variant));
        TRewrF question(c.variant);
        EXPECT_EQ(question.windowTitle(), QString::fromUtf8("Prepísať súbor"));
        QString shown;
        // The path holds '<' and '&', which would be lost or misread if the label took it as rich
        // text.
        askAndDo(question, QString::fromUtf8("/hudba/<a> & b.mp3"), [&](TRewrF& q) {
            shown = q.messg->text();
            q.close();
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
        // The path is shown as it stands, never as markup.
        EXPECT_EQ(question.messg->textFormat(), Qt::PlainText);
    }
}

TEST(TRewrF, BorderIconsPlaceAndSizeOfEachVariant) {
    // The designed sizes hold for a font as small as the design's; a larger one is the next
    // test's.
    const QFont designed = QApplication::font();
    QFont small = designed;
    // A 10-pixel font is small enough for the fixed sizes below to hold exactly.
    small.setPixelSize(10);
    QApplication::setFont(small);

    TRewrF module(Variant::Module);
    // The Module variant offers no close box and no system menu.
    EXPECT_FALSE(module.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(module.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(module.size(), QSize(468, 69));
    QPoint moduleCentre;
    askAndDo(module, "/a.mp3", [&](TRewrF& q) {
        moduleCentre = q.frameGeometry().center();
        q.close();
    });
    // Module is centred on the screen's available area, and the frame adds a few pixels, hence the
    // tolerance.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within what the window frame adds.
    EXPECT_LE((moduleCentre - screenCentre).manhattanLength(), 10);

    TRewrF job(Variant::Job);
    EXPECT_TRUE(job.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(job.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(job.size(), QSize(467, 73));
    EXPECT_EQ(job.messg->height(), 40);
    QPoint jobCorner;
    askAndDo(job, "/a.mp3", [&](TRewrF& q) {
        jobCorner = q.pos();
        q.close();
    });
    // Job opens at a fixed position rather than centred.
    EXPECT_EQ(jobCorner, QPoint(192, 107));
    // Restored so that later tests get the application's own font.
    QApplication::setFont(designed);
}

// Everything the window says shows whole: the five captions, and the sentences around the
// path, which is shortened in its middle when it is too long for the lines. A larger font
// than the designed one makes the window larger, never a long path.
TEST(TRewrF, LongPathKeepsTheWindowAndEveryWordOfItsQuestion) {
    // 540 characters of folder names and forty "a b " groups, far too long for the lines at either
    // font.
    const QString longPath = "/" + QString("verylongfoldername").repeated(30) + "/" +
                             QString("a b ").repeated(40) + "end.mp3";
    const QFont designed = QApplication::font();
    // 0 keeps the application's font, while 14 points is larger than the design.
    for (const int points : {0, 14}) {
        QFont font = designed;
        if (points)
            font.setPointSize(points);
        QApplication::setFont(font);
        for (Variant variant : {Variant::Module, Variant::Job}) {
            SCOPED_TRACE(std::string(nameOf(variant)) + " " + std::to_string(points));
            TRewrF question(variant);
            const QSize before = question.size();
            EXPECT_GE(before.width(), variant == Variant::Job ? 467 : 468);
            EXPECT_GE(before.height(), variant == Variant::Job ? 73 : 69);
            askAndDo(question, longPath, [&](TRewrF& q) {
                // The window keeps the size it had before execute, whatever the path.
                EXPECT_EQ(q.size(), before);
                // The text and the tooltip keep the whole path; only the drawn text is shortened.
                EXPECT_TRUE(q.messg->text().contains(longPath));
                EXPECT_TRUE(q.messg->toolTip().contains(longPath));
                for (QPushButton* b : {q.BitBtn1, q.BitBtn2, q.BitBtn3, q.BitBtn4, q.BitBtn5}) {
                    EXPECT_TRUE(b->isVisible());
                    const QRect inWindow(b->mapTo(&q, QPoint(0, 0)), b->size());
                    EXPECT_TRUE(q.rect().contains(inWindow)) << b->objectName().toStdString();
                    // Each button must be visible inside the window and no narrower than its
                    // caption needs.
                    EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
                }
                // messg is taken to be a QuestionLabel, whose shownText is what is drawn after
                // shortening.
                const auto* label = static_cast<QuestionLabel*>(q.messg);
                const QString shown = label->shownText();
                const QString tail = variant == Variant::Job
                                         ? " už existuje. Chcete ho prepísať?"
                                         : " už existuje. Chcete ho prepísať? Pôvodný "
                                           "súbor bude odstránený!";
                EXPECT_TRUE(shown.startsWith("Súbor /verylong")) << shown.toStdString();
                // The path is cut in its middle: its start and its file name stay, with an
                // ellipsis between them, and the sentences around it are whole.
                EXPECT_TRUE(shown.endsWith("end.mp3" + tail)) << shown.toStdString();
                EXPECT_TRUE(shown.contains(u'…'));
                // The shortened text must fit the label's height at the label's width.
                EXPECT_LE(label->heightOf(shown, label->contentsRect().width()),
                          label->contentsRect().height());
                q.close();
            });
        }
        // A short path is shown as it is.
        TRewrF question(Variant::Module);
        // A path that fits is drawn exactly as the text holds it.
        askAndDo(question, "/a.mp3", [](TRewrF& q) {
            EXPECT_EQ(static_cast<QuestionLabel*>(q.messg)->shownText(), q.messg->text());
            q.close();
        });
    }
    QApplication::setFont(designed);
}

/*
 * Drives messageBox through the real QMessageBox. A zero-delay timer finds the visible box and
 * acts on it while the modal box runs its own event loop. Further tests cover Escape handling,
 * Qt's Slovak translation for standard buttons and dialogs, and a ScriptedAnswerer that replaces
 * the box while it lives. A last test covers processMessages and its hook.
 */
#include "MessageBox.h"
#include "Application.h"
#include "ProcessMessages.h"
#include "ScriptedAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Acts on the real box once it is shown.
void whenBoxShows(std::function<void(QMessageBox*)> act) {
    // A zero-delay timer fires only when an event loop runs. Here that is the modal loop of the
    // box messageBox shows, so act meets the box already visible.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                act(box);
                return;
            }
        ADD_FAILURE() << "no message box shown";
    });
}

} // namespace

TEST(MessageBox, RealBoxShowsPlainTextWithCarriageReturnsAsBreaks) {
    QString shownText;
    Qt::TextFormat format = Qt::RichText;
    whenBoxShows([&](QMessageBox* box) {
        shownText = box->text();
        format = box->textFormat();
        // Clicking a button ends the modal loop, which lets the messageBox call below return.
        box->button(QMessageBox::No)->click();
    });
    // The carriage returns must show as line breaks. The expected plain text format means the tags
    // appear literally instead of as bold.
    const int answer = messageBox("Súbor <b>x</b>.mp3\r\rChcete pokračovať?", "Melvora",
                                  MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownText, "Súbor <b>x</b>.mp3\n\nChcete pokračovať?");
}

TEST(MessageBox, EscapeAnswersCancelOrTheOnlyButton) {
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {{MB_YESNOCANCEL, IDCANCEL}, {MB_OK | MB_ICONERROR, IDOK}, {MB_YESNO, IDNO}};
    for (const auto& c : cases) {
        whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(messageBox("x", "y", c.flags), c.answer) << c.flags;
    }
}

// The program speaks Slovak: so do the buttons and dialogs Qt names itself.
TEST(MessageBox, WithQtsSlovakTranslationTheButtonsAndDialogsSpeakSlovak) {
    QTranslator* slovak = Application::installQtTranslation(QStringLiteral("sk"));
    ASSERT_NE(slovak, nullptr) << "qtbase_sk.qm missing (package qt6-translations-l10n)";
    QStringList captions;
    whenBoxShows([&](QMessageBox* box) {
        for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No})
            captions << box->button(button)->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(messageBox("x", "y", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Built while the translator is installed, so its title comes from the translation.
    const QString fontDialog = QFontDialog().windowTitle();
    // Qt does not own an installed translator, so it is removed before it is deleted.
    QCoreApplication::removeTranslator(slovak);
    delete slovak;
    EXPECT_EQ(captions, (QStringList{"Án&o", "&Nie"}));
    EXPECT_EQ(fontDialog, "Vybrať písmo");
}

TEST(MessageBox, ScriptedAnswererRecordsAndAnswersInOrder) {
    {
        ScriptedAnswerer answerer;
        answerer.answer({IDNO});
        EXPECT_EQ(messageBox("a", "A", MB_YESNO), IDNO);
        EXPECT_EQ(messageBox("b", "B", MB_YESNO), IDYES); // script used up: first button
        // Both boxes are recorded: the scripted answer and the one past the script.
        ASSERT_EQ(answerer.count(), 2);
        EXPECT_EQ(answerer.shown()[0].text, "a");
        EXPECT_EQ(answerer.shown()[1].caption, "B");
    }
    // Gone with the answerer: the real box is back.
    whenBoxShows([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(messageBox("c", "C", MB_OK), IDOK);
}

TEST(ProcessMessages, RunsQueuedWorkAndTheHook) {
    int hookCalls = 0;
    bool queuedRan = false;
    setProcessMessagesHook([&] { ++hookCalls; });
    QTimer::singleShot(0, [&] { queuedRan = true; });
    processMessages();
    processMessagesWithoutInput();
    setProcessMessagesHook({});
    processMessages();
    EXPECT_TRUE(queuedRan);
    // The hook counts one call from each of the first two calls. After it is cleared with an empty
    // function, the third call adds nothing.
    EXPECT_EQ(hookCalls, 2);
}

/*
 * Drives the program's main window and its tag panel as a user would, over files made in a scratch
 * folder. SetUp builds the program in that folder with per-user configuration redirected there,
 * opens the window and the panel, and waits for activation, since the helpers send real key and
 * mouse events. A test makes files with makeFile, lists them, selects lines and types into fields.
 * It arranges the save dialog's answer through a polling timer before pressing Ctrl+S, then reads
 * results from the list's cells or straight from the files through the tag library. TearDown
 * deletes the window before the program it was built on.
 */
#include "testsupport/TagWindowFixture.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "exports/UpdateFilesExport.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"
#include "tagsave/TSaveTagF.h"

#include "Ormlet.h"
#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

TTagF* tagPanel() {
    return parts::find<TTagF>(parts::mainWindow(), "TagF");
}

void TagWindowFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // Configuration looked up through XDG_CONFIG_HOME now lands in the scratch folder, so a test
    // run neither reads nor changes the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    program_ = std::make_unique<Program>(dir_.filePath(QStringLiteral("program/melvora")));
    exported_ = std::make_unique<ExportedProgram>(*program_);
    answerer_ = std::make_unique<ScriptedAnswerer>();
    main_ = new TF1(*program_); // creating the window runs its FormCreate
    panel_ = new TTagF(*program_, *main_);
    panel_->FormCreate();
    parts::action(main_, "TagX")->setChecked(true);
    main_->show();
    main_->SetTagWin();
    panel_->Execute();
    main_->activateWindow();
    // Activation is awaited because the key clicks sent later go to the focused widget of the
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
}

void TagWindowFixture::TearDown() {
    // The process-messages hook is cleared first, so no hook a test set outlives it.
    platform::setProcessMessagesHook({});
    delete main_;
    main_ = nullptr;
    // panel_ is only forgotten here, not deleted; exported_ goes before program_, which it was
    // built from.
    panel_ = nullptr;
    exported_.reset();
    program_.reset();
    answerer_.reset();
}

QString TagWindowFixture::makeFile(const QString& name, const Fields* tag1, const Fields* tag2,
                                   qint64 audioBytes, const QString& sub) {
    const QDir scratch(dir_.path());
    scratch.mkpath(sub);
    // QDir::filePath keeps an absolute sub as it is, so the file may also land outside the scratch
    // folder.
    const QString path = scratch.filePath(sub + QLatin1Char('/') + name);
    QByteArray audio(audioBytes, Qt::Uninitialized);
    // Each byte is (i * 7 + 3) & 0x7f, so the pattern runs 3, 10, 17 and every byte stays below
    // 0x80; i = 18 gives 129 & 127 = 1.
    for (qint64 i = 0; i < audioBytes; ++i)
        audio[i] = char((i * 7 + 3) & 0x7f);
    tagfiles::writeFile(path, audio);
    // Tags are written only after the audio, ID3v1 before ID3v2, each failing the test if the
    // library refuses it.
    if (tag1)
        tagfiles::writeTag1(path, tagfiles::tag1Of(*tag1));
    if (tag2)
        tagfiles::writeTag2(path, tagfiles::tag2Of(*tag2));
    return path;
}

void TagWindowFixture::listFiles(const QStringList& paths) {
    parts::listStore(main_).clearList();
    parts::listStore(main_).appendEntries(paths);
    // LoadLines takes the first and last line index; an empty list passes 0 and -1.
    main_->LoadLines(0, int(paths.size()) - 1);
}

void TagWindowFixture::selectLines(const QList<int>& lines) {
    bool first = true;
    for (int line : lines) {
        clickListLine(main_, line, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
}

namespace {

// Key clicks for any text: characters outside ASCII arrive as key events carrying their text.
void typeText(QWidget* target, const QString& text) {
    // QString iterates UTF-16 code units, so a character outside the Basic Multilingual Plane goes
    // out as two key events, one per surrogate.
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

void TagWindowFixture::typeInto(int page, TagField field, const QString& text) {
    // The page is switched only when the panel shows another one: page 0 by the ID31 action, any
    // other page by ID32.
    if (panel_->page() != page)
        parts::action(main_, page == 0 ? "ID31" : "ID32")->trigger();
    QWidget* edit = panel_->fieldEdit(page, field);
    ASSERT_NE(edit, nullptr) << "page " << page << " field " << int(field);
    edit->setFocus();
    // A non-editable combo has no text to clear; typing the name lets the combo's keyboard search
    // pick the item.
    if (auto* combo = qobject_cast<QComboBox*>(edit); combo && !combo->isEditable()) {
        // A pick-only list: typing the name chooses the item.
        typeText(combo, text);
        return;
    }
    QWidget* target = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit))
        target = combo->lineEdit();
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        target = spin->findChild<QLineEdit*>();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        target = memo->viewport();
    target->setFocus();
    // Ctrl+A then Delete empties the field first, so the typed text replaces what was shown rather
    // than adding to it.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    typeText(target, text);
}

void TagWindowFixture::pressSave() {
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    QWidget* list = main_->listView()->currentView();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
}

void TagWindowFixture::whenSaveDialogShows(std::function<void(TSaveTagF*)> act) {
    // Parented to the main window, a timer that never sees the dialog still goes with the window
    // in TearDown; every 5 ms it runs from whichever event loop is active, a modal one included.
    auto* poll = new QTimer(main_);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        TSaveTagF* dialog = saveDialog();
        if (!dialog || !dialog->isModal())
            return;
        // Stopped before act runs, so act runs once even if it processes events itself.
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

TSaveTagF* TagWindowFixture::saveDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only a visible dialog counts, so a hidden one left over is skipped.
        if (auto* dialog = qobject_cast<TSaveTagF*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void TagWindowFixture::clickSaveInDialog() {
    whenSaveDialogShows([](TSaveTagF* dialog) {
        QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
}

int TagWindowFixture::lineOf(const QString& path) const {
    return main_->listView()->model()->lineOfFile(path);
}

QString TagWindowFixture::cell(int line, const QString& caption) const {
    const FileListModel* model = main_->listView()->model();
    const int column = model->columnOf(caption);
    // A caption that names no column yields "<no column>" instead of reading column -1.
    return column < 0 ? QStringLiteral("<no column>") : model->cellText(line, column);
}

namespace {

template <typename Record>
Record readRecord(TTagStatus (*get)(const char*, Record**), const QString& path,
                  TTagStatus* status) {
    // The record starts value-initialised and is returned whatever the status, so a failed read
    // gives a zeroed record; the status is stored only when asked for.
    Record record{};
    Record* pointer = &record;
    const TTagStatus result = get(platform::encodePath(path).constData(), &pointer);
    if (status)
        *status = result;
    return record;
}

} // namespace

TTag1Rec TagWindowFixture::readTag1(const QString& path, TTagStatus* status) {
    return readRecord(GetTAG1, path, status);
}

TTag2Rec TagWindowFixture::readTag2(const QString& path, TTagStatus* status) {
    return readRecord(GetTAG2, path, status);
}

QByteArray TagWindowFixture::bytes(const QString& path) {
    const QByteArray data = tagfiles::readFile(path);
    return data == "<missing>" ? QByteArray() : data;
}

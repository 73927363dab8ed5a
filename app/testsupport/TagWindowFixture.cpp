#include "testsupport/TagWindowFixture.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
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

void TagWindowFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    setProgramFilePath(dir_.filePath(QStringLiteral("program/melvora")));
    answerer_ = std::make_unique<ScriptedAnswerer>();
    TagPanelGone = false;
    auto* main = new TF1; // creating the window runs its FormCreate
    auto* panel = new TTagF(main);
    panel->FormCreate();
    parts::action(main, "TagX")->setChecked(true);
    main->show();
    main->SetTagWin();
    panel->Execute();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void TagWindowFixture::TearDown() {
    platform::setProcessMessagesHook({});
    delete F1;
    F1 = nullptr;
    answerer_.reset();
    setProgramFilePath({});
}

QString TagWindowFixture::makeFile(const QString& name, const Fields* tag1, const Fields* tag2,
                                   qint64 audioBytes, const QString& sub) {
    const QDir scratch(dir_.path());
    scratch.mkpath(sub);
    const QString path = scratch.filePath(sub + QLatin1Char('/') + name);
    QByteArray audio(audioBytes, Qt::Uninitialized);
    for (qint64 i = 0; i < audioBytes; ++i)
        audio[i] = char((i * 7 + 3) & 0x7f);
    tagfiles::writeFile(path, audio);
    if (tag1)
        tagfiles::writeTag1(path, tagfiles::tag1Of(*tag1));
    if (tag2)
        tagfiles::writeTag2(path, tagfiles::tag2Of(*tag2));
    return path;
}

void TagWindowFixture::listFiles(const QStringList& paths) {
    parts::listStore(F1).clearList();
    parts::listStore(F1).appendEntries(paths);
    F1->LoadLines(0, int(paths.size()) - 1);
}

void TagWindowFixture::selectLines(const QList<int>& lines) {
    bool first = true;
    for (int line : lines) {
        clickListLine(F1, line, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
}

namespace {

// Key clicks for any text: characters outside ASCII arrive as key events carrying their text.
void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

void TagWindowFixture::typeInto(int page, TagField field, const QString& text) {
    if (TagF->page() != page)
        parts::action(F1, page == 0 ? "ID31" : "ID32")->trigger();
    QWidget* edit = TagF->fieldEdit(page, field);
    ASSERT_NE(edit, nullptr) << "page " << page << " field " << int(field);
    edit->setFocus();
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
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    typeText(target, text);
}

void TagWindowFixture::pressSave() {
    F1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F1));
    QWidget* list = F1->listView()->currentView();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
}

void TagWindowFixture::whenSaveDialogShows(std::function<void(TSaveTagF*)> act) {
    auto* poll = new QTimer(F1);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (!SaveTagF || !SaveTagF->isVisible() || !SaveTagF->isModal())
            return;
        poll->stop();
        poll->deleteLater();
        act(SaveTagF);
    });
    poll->start();
}

void TagWindowFixture::clickSaveInDialog() {
    whenSaveDialogShows([](TSaveTagF* dialog) {
        QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
}

int TagWindowFixture::lineOf(const QString& path) const {
    return F1->GetFilePos(path);
}

QString TagWindowFixture::cell(int line, const QString& caption) const {
    const FileListModel* model = F1->listView()->model();
    const int column = model->columnOf(caption);
    return column < 0 ? QStringLiteral("<no column>") : model->cellText(line, column);
}

namespace {

template <typename Record>
Record readRecord(TTagStatus (*get)(const char*, Record**), const QString& path,
                  TTagStatus* status) {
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

#pragma once

#include "testsupport/TagFiles.h"

#include "exports/UpdateFilesExport.h"
#include "program/Program.h"

#include "Records.h"
#include "ScriptedAnswerer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TF1;
class TSaveTagF;
class TTagF;

// The tag panel of the program's main window (the one open), as a user's test reaches it.
TTagF* tagPanel();

// The main window with the tag panel, in a scratch program folder, over MP3 files made for the
// test. Lines are selected and fields typed into as a user does it.
class TagWindowFixture : public ::testing::Test {
protected:
    // Field to text, as the tag panel shows it; an absent map means no such tag.
    using Fields = tagfiles::Fields;

    void SetUp() override;
    void TearDown() override;

    // A file of audio bytes (a repeating pattern) with the given tags, in the folder `sub` of the
    // scratch folder, or the absolute folder `sub` (created when missing).
    QString makeFile(const QString& name, const Fields* tag1, const Fields* tag2,
                     qint64 audioBytes = 4000, const QString& sub = QStringLiteral("music"));
    // Lists the files, one line each, in this order.
    void listFiles(const QStringList& paths);

    // A user's clicks on list lines: a plain click, then Ctrl+clicks.
    void selectLines(const QList<int>& lines);
    // Types into a field of the panel, replacing what it shows.
    void typeInto(int page, TagField field, const QString& text);
    // Ctrl+S with the focus in the list.
    void pressSave();
    // Runs `act` on the save dialog as soon as it is shown modally.
    void whenSaveDialogShows(std::function<void(TSaveTagF*)> act);
    // The save dialog while it is shown; null otherwise.
    static TSaveTagF* saveDialog();
    void clickSaveInDialog();

    int lineOf(const QString& path) const;
    QString cell(int line, const QString& caption) const;

    static TTag1Rec readTag1(const QString& path, TTagStatus* status = nullptr);
    static TTag2Rec readTag2(const QString& path, TTagStatus* status = nullptr);
    static QByteArray bytes(const QString& path);

    QTemporaryDir dir_;
    std::unique_ptr<ScriptedAnswerer> answerer_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<ExportedProgram> exported_;
    TF1* main_ = nullptr;
    TTagF* panel_ = nullptr;
};

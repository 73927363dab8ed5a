#pragma once

// A list session without windows over MP3 files in a scratch folder, with the list's default
// columns, and a stand-in for the window that shows its progress.
#include "list/ColumnTable.h"
#include "list/FieldTable.h"
#include "list/ListProgress.h"
#include "list/ListSession.h"
#include "testsupport/TagFiles.h"

#include "ProcessMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// What the session asked the progress window to show, in order: "load", "<file> <percent>",
// "done", "finished", "notice", "notice <file> <percent>", "notice done".
class ShownProgress : public ListProgress {
public:
    QStringList shown;

    void loadShown() override { shown << QStringLiteral("load"); }
    void loadAt(const QString& path, int percent) override { shown << named(path, percent); }
    void loadDone() override { shown << QStringLiteral("done"); }
    void loadFinished() override { shown << QStringLiteral("finished"); }
    void noticeShown() override { shown << QStringLiteral("notice"); }
    void noticeAt(const QString& path, int percent) override {
        shown << QStringLiteral("notice ") + named(path, percent);
    }
    void noticeDone() override { shown << QStringLiteral("notice done"); }

private:
    static QString named(const QString& path, int percent) {
        return QFileInfo(path).fileName() + QLatin1Char(' ') + QString::number(percent);
    }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        session.setColumns(ListColumns(DefaultColumnTable(), TagFieldWidths));
    }
    void TearDown() override { platform::setProcessMessagesHook({}); }

    static tagfiles::Tag1 tag1Titled(const QString& title, const QString& artist = {}) {
        tagfiles::Tag1 tag;
        tag.title = title;
        tag.artist = artist;
        return tag;
    }
    static tagfiles::Tag2 tag2Titled(const QString& title) {
        tagfiles::Tag2 tag;
        tag.title = title;
        return tag;
    }

    // A file of the scratch folder (its folder made) with the tags given.
    QString song(const QString& name, const std::optional<tagfiles::Tag1>& v1 = {},
                 const std::optional<tagfiles::Tag2>& v2 = {}) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        tagfiles::writeMp3(path);
        if (v1)
            tagfiles::writeTag1(path, *v1);
        if (v2)
            tagfiles::writeTag2(path, *v2);
        return path;
    }

    // Lists exactly these files, one line each, as a drop that replaces the list does.
    void list(const QStringList& paths) {
        ASSERT_TRUE(session.drop(paths, true));
        ASSERT_EQ(session.model().lineCount(), paths.size());
    }

    QString cell(int line, TagField field) const {
        return session.model().cellText(line, session.model().columnOf(captionOf(field)));
    }
    QStringList linePaths() const {
        QStringList paths;
        for (int line = 0; line < session.model().lineCount(); ++line)
            paths << session.model().fileNameOf(line);
        return paths;
    }
    int lineOf(const QString& path) const { return session.model().lineOfFile(path); }

    QTemporaryDir dir;
    TTag1Rec tag1{};
    TTag2Rec tag2{};
    ListSession session{tag1, tag2};
};

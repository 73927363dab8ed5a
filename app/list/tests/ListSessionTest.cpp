// The list session without windows: searches, loads, drops, notices and the rename, each
// checked against the files on disk.
#include "SessionFixture.h"

#include "list/DisplayText.h"

#include "QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kNoDescription = u"?!---Bez popisu---"_s;

TEST_F(SessionTest, ASearchLoadsWhatItFoundAfterTheLinesListedOrInTheirPlace) {
    const QString old = song(u"old.mp3"_s, tag1Titled(u"Stará"_s));
    const QStringList found = {song(u"a.mp3"_s, tag1Titled(u"Zima"_s, u"Beta"_s)),
                               song(u"b.mp3"_s, {}, tag2Titled(u"Hlboko"_s)), song(u"c.mp3"_s),
                               dir.filePath(u"gone.mp3"_s)};
    const struct {
        bool clearFirst;
        QStringList entries, lines;
    } cases[] = {
        {false, QStringList{old} + found, QStringList{old} + found.first(3)},
        {true, found, found.first(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearFirst);
        list({old});
        ShownProgress window;
        session.setProgress(&window);
        ASSERT_TRUE(session.beginSearch(c.clearFirst));
        EXPECT_TRUE(session.scanning());
        for (const QString& path : found)
            session.addFound(path);
        session.loadFound();

        EXPECT_EQ(session.model().entries(), c.entries);
        EXPECT_EQ(linePaths(), c.lines); // the missing file keeps its entry without a line
        EXPECT_FALSE(session.busy());
        EXPECT_FALSE(session.searchRunning());
        const int a = lineOf(found[0]);
        EXPECT_EQ(cell(a, TagField::Title), u"Zima"_s);
        EXPECT_EQ(cell(a, TagField::Artist), u"Beta"_s);
        EXPECT_EQ(cell(a, TagField::Size), FormatFileSize(QFileInfo(found[0]).size()));
        EXPECT_EQ(cell(lineOf(found[1]), TagField::Title), u"Hlboko"_s);
        EXPECT_EQ(cell(lineOf(found[2]), TagField::Title), kNoDescription);
        // The search's window shows the load and closes with the search, not before.
        EXPECT_EQ(window.shown.first(2), (QStringList{u"load"_s, u"a.mp3 0"_s}));
        EXPECT_EQ(window.shown.last(), u"done"_s);
        session.setProgress(nullptr);
    }
}

// A search, a load and a notice have the list to themselves: what else asks to change it
// meanwhile is refused, shows nothing and changes nothing.
TEST_F(SessionTest, WhileASearchALoadOrANoticeRunsNoOtherChangeStarts) {
    const QString a = song(u"a.mp3"_s, tag1Titled(u"A"_s));
    const QString b = song(u"b.mp3"_s, tag1Titled(u"B"_s));
    using Mode = ListSession::LoadMode;
    ShownProgress window;
    QList<bool> accepted;
    auto askForChanges = [&] {
        const qsizetype shownBefore = window.shown.size();
        accepted << session.beginSearch(true) << session.load(0, 1, Mode::Replace)
                 << session.load(5, 3, Mode::Replace) << session.drop({a}, true);
        EXPECT_EQ(window.shown.size(), shownBefore);
        EXPECT_TRUE(session.busy());
    };
    const struct {
        const char* what;
        std::function<void()> run;
    } situations[] = {
        // The scan reports to the session from the search window, between its folders.
        {"a scan",
         [&] {
             session.beginSearch(false);
             askForChanges();
             session.loadFound();
         }},
        {"a load", [&] { session.load(0, 1, Mode::Replace); }},
        {"a notice",
         [&] {
             session.applyNotice({{ChangeNotice::Kind::Changed, a, {}}});
         }},
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.what);
        list({a, b});
        session.setProgress(&window);
        accepted.clear();
        platform::setProcessMessagesHook([&] {
            if (accepted.isEmpty())
                askForChanges();
        });
        situation.run();
        platform::setProcessMessagesHook({});
        EXPECT_EQ(accepted, (QList<bool>{false, false, false, false}));
        EXPECT_EQ(session.model().entries(), (QStringList{a, b}));
        EXPECT_EQ(linePaths(), (QStringList{a, b}));
        EXPECT_FALSE(session.busy());
        session.setProgress(nullptr);
    }
}

// Esc (a cancel) or the main window's closing (a stop) ends a load before its next file: the
// lines read so far stay. After a stop during the scan nothing is loaded at all.
TEST_F(SessionTest, ACancelOrAStopEndsTheLoadBeforeItsNextFile) {
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << song(u"s%1.mp3"_s.arg(i), tag1Titled(QString::number(i)));
    const struct {
        const char* what;
        std::function<void()> stop;
    } ways[] = {
        {"cancel", [&] { session.cancelLoad(); }},
        {"stop", [&] { session.stopAll(); }},
    };
    ShownProgress window;
    session.setProgress(&window);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        list(files);
        int passes = 0;
        // Pending messages: once as the load shows, then after its first file.
        platform::setProcessMessagesHook([&] {
            if (++passes == 2)
                way.stop();
        });
        session.load(0, 4, ListSession::LoadMode::Replace);
        platform::setProcessMessagesHook({});
        EXPECT_EQ(linePaths(), files.first(1));
        EXPECT_EQ(session.model().entryCount(), 5);
        EXPECT_FALSE(session.busy());
        EXPECT_FALSE(session.stopRequested());
        EXPECT_EQ(window.shown.last(), u"finished"_s);
    }

    list(files);
    ASSERT_TRUE(session.beginSearch(true));
    session.addFound(files[0]);
    session.stopAll();
    session.loadFound();
    EXPECT_EQ(session.model().entries(), files.first(1));
    EXPECT_EQ(session.model().lineCount(), 0);
    EXPECT_FALSE(session.stopRequested());
}

TEST_F(SessionTest, ADropAppendsTheFilesThatExistOrTakesThePlaceOfTheList) {
    const QString old = song(u"old.mp3"_s, tag1Titled(u"Stará"_s));
    const QString a = song(u"a.mp3"_s, tag1Titled(u"Drop"_s));
    const QString wav = song(u"x.wav"_s); // any extension
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_s));
    const QStringList dropped = {a, dir.filePath(u"folder"_s), dir.filePath(u"missing.mp3"_s), wav,
                                 a};
    const struct {
        bool replace;
        QStringList entries;
    } cases[] = {
        {false, {old, a, wav, a}},
        {true, {a, wav, a}},
    };
    ShownProgress window;
    session.setProgress(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replace);
        list({old});
        window.shown.clear();
        ASSERT_TRUE(session.drop(dropped, c.replace));
        EXPECT_EQ(session.model().entries(), c.entries);
        EXPECT_EQ(linePaths(), c.entries);
        EXPECT_EQ(cell(lineOf(a), TagField::Title), u"Drop"_s);
        EXPECT_EQ(cell(lineOf(wav), TagField::FileName), wav);
        // The drop's load ends by itself: its window closes.
        EXPECT_EQ(window.shown.first(), u"load"_s);
        EXPECT_EQ(window.shown.last(), u"finished"_s);
        EXPECT_FALSE(session.busy());
    }
    // Folders only: nothing joins, and the list is emptied all the same.
    window.shown.clear();
    ASSERT_TRUE(session.drop({dir.filePath(u"folder"_s)}, true));
    EXPECT_TRUE(session.model().entries().isEmpty());
    EXPECT_EQ(window.shown, QStringList{u"finished"_s});
}

// A notice as a module or the file library sends it, after the files on disk changed.
TEST_F(SessionTest, ANoticeFollowsTheFilesOnDisk) {
    const QString a = song(u"a.mp3"_s, tag1Titled(u"Stará"_s));
    const QString b = song(u"b.mp3"_s, tag1Titled(u"B"_s));
    const QString c = song(u"c.mp3"_s, tag1Titled(u"C"_s));
    const QString d = song(u"d.mp3"_s, tag1Titled(u"D"_s));
    const QString c2 = dir.filePath(u"sub/c2.mp3"_s);
    list({a, b, c, d});
    tagfiles::writeTag1(a, tag1Titled(u"Nová"_s));
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"sub"_s)));
    ASSERT_TRUE(QFile::rename(c, c2));
    ASSERT_TRUE(QFile::remove(d));
    ShownProgress window;
    session.setProgress(&window);
    QSignalSpy moved(&session, &ListSession::lineMoved);
    QSignalSpy ended(&session, &ListSession::noticeEnds);

    using Kind = ChangeNotice::Kind;
    session.applyNotice({{Kind::Changed, a, {}},
                         {Kind::Deleted, b, {}},
                         {Kind::Moved, c, c2},
                         {Kind::Changed, d, {}}, // changed, but gone by now
                         {Kind::Changed, dir.filePath(u"unlisted.mp3"_s), {}}});

    EXPECT_EQ(session.model().entries(), (QStringList{a, c2}));
    EXPECT_EQ(linePaths(), (QStringList{a, c2}));
    EXPECT_EQ(cell(0, TagField::Title), u"Nová"_s);
    EXPECT_EQ(cell(1, TagField::Title), u"C"_s);
    EXPECT_EQ(cell(1, TagField::FileName), c2);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0], (QVariantList{1, c, c2}));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(session.busy());
    EXPECT_EQ(window.shown.first(2), (QStringList{u"notice"_s, u"notice a.mp3 20"_s}));
    EXPECT_EQ(window.shown.last(2), (QStringList{u"notice unlisted.mp3 100"_s, u"notice done"_s}));
}

// The delete command's files, once the file library has deleted them: every line that showed
// one goes, and the lines left still name their own files.
TEST_F(SessionTest, ADeletedFileLeavesEveryLineThatShowedIt) {
    const QString twice = song(u"twice.mp3"_s, tag1Titled(u"2"_s));
    const QString kept = song(u"kept.mp3"_s, tag1Titled(u"K"_s));
    list({twice, kept});
    ASSERT_TRUE(session.drop({twice}, false)); // listed a second time
    ASSERT_TRUE(QFile::remove(twice));
    session.applyNotice({{ChangeNotice::Kind::Deleted, twice, {}}});
    EXPECT_EQ(session.model().entries(), QStringList{kept});
    EXPECT_EQ(linePaths(), QStringList{kept});
    EXPECT_EQ(cell(0, TagField::Title), u"K"_s);
}

// One song listed under two names: the song and a symbolic link to it, or a second hard link.
// What a notice says of one name reaches every line of that file: a line whose name still
// leads to a file is read again, one whose name leads nowhere now goes with its entry.
TEST_F(SessionTest, ANoticeThroughOneNameOfASongReachesTheLinesOfItsOtherNames) {
    using Kind = ChangeNotice::Kind;
    using Second = tagfiles::SecondName;
    enum class Act {
        ChangedThroughSong,
        ChangedThroughLink,
        SongRenamed,
        SongDeleted,
        LinkDeleted
    };
    const struct {
        const char* what;
        Second second;
        Act act;
        // The lines left, as "name title" in list order.
        QStringList lines;
    } cases[] = {
        {"symlink, the song changed",
         Second::Symlink,
         Act::ChangedThroughSong,
         {u"song.mp3 Nová"_s, u"link.mp3 Nová"_s}},
        {"symlink, changed through the link",
         Second::Symlink,
         Act::ChangedThroughLink,
         {u"song.mp3 Nová"_s, u"link.mp3 Nová"_s}},
        {"symlink, the song renamed", Second::Symlink, Act::SongRenamed, {u"renamed.mp3 Nová"_s}},
        {"symlink, the song deleted", Second::Symlink, Act::SongDeleted, {}},
        {"symlink, the link deleted", Second::Symlink, Act::LinkDeleted, {u"song.mp3 Nová"_s}},
        {"hard link, the song changed",
         Second::HardLink,
         Act::ChangedThroughSong,
         {u"song.mp3 Nová"_s, u"link.mp3 Nová"_s}},
        {"hard link, changed through the link",
         Second::HardLink,
         Act::ChangedThroughLink,
         {u"song.mp3 Nová"_s, u"link.mp3 Nová"_s}},
        {"hard link, the song renamed",
         Second::HardLink,
         Act::SongRenamed,
         {u"renamed.mp3 Nová"_s, u"link.mp3 Nová"_s}},
        {"hard link, the song deleted", Second::HardLink, Act::SongDeleted, {u"link.mp3 Nová"_s}},
        {"hard link, the link deleted", Second::HardLink, Act::LinkDeleted, {u"song.mp3 Nová"_s}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = u"r%1/"_s.arg(round++);
        const QString songPath = song(folder + u"song.mp3"_s, tag1Titled(u"Stará"_s));
        const QString link = dir.filePath(folder + u"link.mp3"_s);
        ASSERT_TRUE(tagfiles::addSecondName(songPath, link, c.second));
        list({songPath, link});
        // The tag is written in place, so the file of both names changes.
        const bool throughLink = c.act == Act::ChangedThroughLink;
        tagfiles::writeTag1(throughLink ? link : songPath, tag1Titled(u"Nová"_s));
        const QString renamed = dir.filePath(folder + u"renamed.mp3"_s);
        switch (c.act) {
        case Act::ChangedThroughSong:
        case Act::ChangedThroughLink:
            session.applyNotice({{Kind::Changed, throughLink ? link : songPath, {}}});
            break;
        case Act::SongRenamed:
            ASSERT_TRUE(QFile::rename(songPath, renamed));
            session.applyNotice({{Kind::Moved, songPath, renamed}});
            break;
        case Act::SongDeleted:
            ASSERT_TRUE(QFile::remove(songPath));
            session.applyNotice({{Kind::Deleted, songPath, {}}});
            break;
        case Act::LinkDeleted:
            ASSERT_TRUE(QFile::remove(link));
            session.applyNotice({{Kind::Deleted, link, {}}});
            break;
        }
        QStringList lines;
        for (int line = 0; line < session.model().lineCount(); ++line)
            lines << QFileInfo(session.model().fileNameOf(line)).fileName() + u' ' +
                         cell(line, TagField::Title);
        EXPECT_EQ(lines, c.lines);
        // A line gone with its name takes its entry along, as the name notified does.
        EXPECT_EQ(session.model().entries(), linePaths());
    }
}

TEST_F(SessionTest, TheRenameRenamesTheFileOnDiskAndItsLineFollows) {
    const QString a = song(u"a.wav"_s, tag1Titled(u"A"_s));
    const QString taken = song(u"taken.mp3"_s, tag1Titled(u"T"_s));
    list({a, taken});
    const QByteArray bytesOfA = tagfiles::readFile(a);
    const QByteArray bytesOfTaken = tagfiles::readFile(taken);

    for (const QString& refused : {u"taken"_s, u"x/y"_s}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(session.renameFile(a, refused));
        EXPECT_EQ(tagfiles::readFile(a), bytesOfA);
        EXPECT_EQ(tagfiles::readFile(taken), bytesOfTaken);
        EXPECT_EQ(linePaths(), (QStringList{a, taken}));
    }

    const QString renamed = dir.filePath(u"b.mp3"_s);
    EXPECT_TRUE(session.renameFile(a, u"b"_s));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(tagfiles::readFile(renamed), bytesOfA);
    EXPECT_EQ(session.model().entries(), (QStringList{renamed, taken}));
    EXPECT_EQ(cell(0, TagField::FileName), renamed);
    EXPECT_EQ(cell(0, TagField::Title), u"A"_s);
}

} // namespace

// The tag copy, move and delete dialog driven as a user drives it: a line selected in the list,
// the tag panel's page chosen, the panel's command, the dialog's check list and buttons. What
// the tag library reads back from the files shows what came of it.
#include "list/TagWriteGuard.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagcopy/TTagerF.h"
#include "tagpanel/TTagF.h"
#include "testsupport/WindowParts.h"

#include "testsupport/MainWindowParts.h"
#include "testsupport/SmallFileSystem.h"
#include "testsupport/TagWindowFixture.h"

#include "FileSizeLimit.h"
#include "Ormlet.h"
#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using tagfiles::genreName;

namespace {

using Fields = tagfiles::Fields;

enum Operation { Copy = 1, Move = 2, Delete = 3 };

// The audio between the tags: what no tag operation may change.
QByteArray audioOf(QByteArray bytes) {
    if (bytes.startsWith("ID3") && bytes.size() >= 10) {
        qint64 size = 0;
        for (int i = 6; i < 10; ++i)
            size = size << 7 | (uchar(bytes[i]) & 0x7F);
        bytes.remove(0, 10 + size);
    }
    if (bytes.size() >= 128 && bytes.sliced(bytes.size() - 128).startsWith("TAG"))
        bytes.chop(128);
    return bytes;
}

// The tag copy dialog of the main window.
TTagerF* tagerDialog() {
    return parts::find<TTagerF>(parts::mainWindow(), "TagerF");
}

class TagerDialogTest : public TagWindowFixture {
protected:
    void SetUp() override {
        TagWindowFixture::SetUp();
        new TTagerF(*program_, *main_, *panel_);
        ASSERT_NE(tagerDialog(), nullptr);
    }

    // Chooses the tag panel's page by a click on its label.
    static void showPage(int page) {
        QTest::mouseClick(parts::find<QLabel>(tagPanel(), page == 0 ? "ID3V1L" : "ID3V2L"),
                          Qt::LeftButton);
        ASSERT_EQ(tagPanel()->page(), page);
    }

    static QAction* command(Operation operation) {
        return parts::find<QAction>(tagPanel(), operation == Copy   ? "Copy1X"
                                                : operation == Move ? "Remove1X"
                                                                    : "Del1X");
    }

    // Runs the panel's command and `act` on the dialog as soon as it shows modally; false when
    // the dialog never showed.
    static bool run(Operation operation, const std::function<void(TTagerF*)>& act) {
        return run([operation] { command(operation)->trigger(); }, act);
    }

    static bool run(const std::function<void()>& open, const std::function<void(TTagerF*)>& act) {
        bool shown = false;
        // Polls until the dialog shows; the poll ends with this call (a weak self-reference).
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> next = poll;
        *poll = [&shown, &act, next] {
            const auto self = next.lock();
            if (!self)
                return;
            if (tagerDialog()->isVisible() && QApplication::activeModalWidget() == tagerDialog()) {
                shown = true;
                act(tagerDialog());
            } else {
                QTimer::singleShot(5, *self);
            }
        };
        QTimer::singleShot(0, *poll);
        open();
        poll.reset();
        if (tagerDialog()->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            tagerDialog()->done(QDialog::Rejected);
        }
        return shown;
    }

    // Clears the items of the check list (by their row) as a user does, with Space.
    static void untick(TTagerF* dialog, const QList<int>& rows) {
        for (int row : rows) {
            auto* items = parts::find<QListWidget>(dialog, "Chlist1");
            items->setFocus();
            items->setCurrentRow(row);
            QTest::keyClick(items, Qt::Key_Space);
            ASSERT_EQ(items->item(row)->checkState(), Qt::Unchecked) << row;
        }
    }

    static void save(TTagerF* dialog) {
        QTest::mouseClick(parts::find<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    }

    // Copy, move or delete on the selected line(s), every item ticked but `unticked`.
    static void runAndSave(Operation operation, const QList<int>& unticked = {}) {
        ASSERT_TRUE(run(operation, [&](TTagerF* dialog) {
            untick(dialog, unticked);
            save(dialog);
        }));
    }

    // Every field of a tag as the panel shows it, against the expected texts; a field the
    // expectation leaves out is empty (ID3v1: genre "Iný", track "0").
    static void expectTag1(const QString& path, const std::optional<Fields>& expected) {
        TTagStatus status = 0;
        const TTag1Rec tag = readTag1(path, &status);
        if (!expected) {
            EXPECT_EQ(status, tsNoTag) << "ID3v1 tag left in " << path.toStdString();
            return;
        }
        ASSERT_EQ(status, tsOk) << "no ID3v1 tag in " << path.toStdString();
        for (const auto& [field, value] : tagfiles::fieldsOf(tag)) {
            const QString fallback = field == TagField::Genre   ? genreName(12)
                                     : field == TagField::Track ? u"0"_s
                                                                : QString();
            const auto it = expected->find(field);
            EXPECT_EQ(value, it == expected->end() ? fallback : it->second)
                << "ID3v1 field " << int(field);
        }
    }

    static void expectTag2(const QString& path, const std::optional<Fields>& expected) {
        TTagStatus status = 0;
        const TTag2Rec tag = readTag2(path, &status);
        if (!expected) {
            EXPECT_EQ(status, tsNoTag) << "ID3v2 tag left in " << path.toStdString();
            return;
        }
        ASSERT_EQ(status, tsOk) << "no ID3v2 tag in " << path.toStdString();
        for (const auto& [field, value] : tagfiles::fieldsOf(tag)) {
            const auto it = expected->find(field);
            EXPECT_EQ(value, it == expected->end() ? QString() : it->second)
                << "ID3v2 field " << int(field);
        }
    }

    static TTagStatus readTag2Status(const QString& path) {
        TTagStatus status = 0;
        readTag2(path, &status);
        return status;
    }

    // A file with the given tags; nullopt for none.
    QString tagged(const QString& name, const std::optional<Fields>& tag1,
                   const std::optional<Fields>& tag2, qint64 audioBytes = 4000) {
        return makeFile(name, tag1 ? &*tag1 : nullptr, tag2 ? &*tag2 : nullptr, audioBytes);
    }

    // Files stem0.mp3, stem1.mp3, ... with the same ID3v1 tag, listed in this order.
    QStringList listTagged(const QString& stem, int count, const Fields& tag1) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << tagged(stem + QString::number(i) + u".mp3"_s, tag1, std::nullopt);
        listFiles(paths);
        return paths;
    }

    // One file listed and its line selected, as the user clicks it.
    QString oneFile(const std::optional<Fields>& tag1, const std::optional<Fields>& tag2,
                    const QString& name = u"song.mp3"_s) {
        const QString path = tagged(name, tag1, tag2);
        listFiles({path});
        selectLines({0});
        return path;
    }
};

// A name in CP1250 bytes: the copy reaches that file, the other file keeps its tags, and the
// dialog shows the name by its letters.
TEST_F(TagerDialogTest, CopyActsOnAFileWhoseNameIsNotUtf8) {
    const Fields v1{{TagField::Title, "Pieseň"}};
    const QString plain = tagged(u"s1.mp3"_s, v1, std::nullopt);
    const QString foreign =
        tagged(platform::decodePath(QByteArray("\xE8ierna.mp3")), v1, std::nullopt);
    listFiles({plain, foreign});
    ASSERT_EQ(parts::mainWindow()->listView()->model()->lineCount(), 2);
    selectLines({lineOf(foreign)});
    showPage(0);
    QString shown;
    ASSERT_TRUE(run(Copy, [&](TTagerF* dialog) {
        save(dialog);
        shown = parts::find<QLabel>(dialog, "FileN")->text();
    }));
    EXPECT_EQ(shown, u"čierna.mp3"_s);
    EXPECT_EQ(tagfiles::text(readTag2(foreign).Title), u"Pieseň"_s);
    EXPECT_EQ(readTag2Status(plain), tsNoTag);
}

// --- Copy and move over a table of cases ---------------------------------------------------

struct TransferCase {
    const char* name;
    int page; // 0 ID3v1 to ID3v2, 1 ID3v2 to ID3v1
    Operation operation;
    std::optional<Fields> tag1, tag2;
    QList<int> unticked; // rows of the check list
    std::optional<Fields> tag1After, tag2After;
};

const QString k30 = QString(30, u'T');
const QString k40 = QString(40, u'T');

const TransferCase kTransferCases[] = {
    {"OneToTwoMakesATagOfTheTickedFieldsOnly",
     0,
     Copy,
     Fields{{TagField::Title, k30},
            {TagField::Artist, u"Interpret"_s},
            {TagField::Album, u"Album"_s},
            {TagField::Year, u"2001"_s},
            {TagField::Genre, u"Rock"_s},
            {TagField::Comment, u"Komentár"_s},
            {TagField::Track, u"7"_s}},
     std::nullopt,
     {1},
     Fields{{TagField::Title, k30},
            {TagField::Artist, u"Interpret"_s},
            {TagField::Album, u"Album"_s},
            {TagField::Year, u"2001"_s},
            {TagField::Genre, u"Rock"_s},
            {TagField::Comment, u"Komentár"_s},
            {TagField::Track, u"7"_s}},
     Fields{{TagField::Title, k30},
            {TagField::Album, u"Album"_s},
            {TagField::Year, u"2001"_s},
            {TagField::Genre, u"Rock"_s},
            {TagField::Comment, u"Komentár"_s},
            {TagField::Track, u"7"_s}}},
    {"OneToTwoKeepsUntickedFieldsAndEmptiesWhatTag1Lacks",
     0,
     Copy,
     Fields{
         {TagField::Title, u"Nový"_s}, {TagField::Album, u"Album 1"_s}, {TagField::Track, u"3"_s}},
     Fields{{TagField::Title, u"Starý"_s},
            {TagField::Album, u"Album 2"_s},
            {TagField::Composer, u"Autor"_s},
            {TagField::OrigArtist, u"Pôvodný"_s},
            {TagField::Copyright, u"(c)"_s},
            {TagField::Url, u"http://x.sk"_s},
            {TagField::Encoder, u"kóder"_s}},
     {2},
     Fields{
         {TagField::Title, u"Nový"_s}, {TagField::Album, u"Album 1"_s}, {TagField::Track, u"3"_s}},
     Fields{{TagField::Title, u"Nový"_s},
            {TagField::Album, u"Album 2"_s},
            {TagField::Genre, genreName(12)},
            {TagField::Track, u"3"_s}}},
    {"OneToTwoMoveRemovesTag1AfterTheWrite",
     0,
     Move,
     Fields{{TagField::Title, u"Presun"_s}, {TagField::Genre, u"Jazz"_s}},
     std::nullopt,
     {},
     std::nullopt,
     Fields{
         {TagField::Title, u"Presun"_s}, {TagField::Genre, u"Jazz"_s}, {TagField::Track, u"0"_s}}},
    {"TwoToOneCutsTextsToTheirRoom",
     1,
     Copy,
     std::nullopt,
     Fields{{TagField::Title, k40},
            {TagField::Artist, QString(35, u'A')},
            {TagField::Album, QString(31, u'B')},
            {TagField::Year, u"20011"_s},
            {TagField::Comment, QString(35, u'č')},
            {TagField::Track, u"3/12"_s},
            {TagField::Genre, u"Neznámy žáner"_s}},
     {},
     Fields{{TagField::Title, k30},
            {TagField::Artist, QString(30, u'A')},
            {TagField::Album, QString(30, u'B')},
            {TagField::Year, u"2001"_s},
            {TagField::Comment, QString(29, u'č')}},
     Fields{{TagField::Title, k40},
            {TagField::Artist, QString(35, u'A')},
            {TagField::Album, QString(31, u'B')},
            {TagField::Year, u"20011"_s},
            {TagField::Comment, QString(35, u'č')},
            {TagField::Track, u"3/12"_s},
            {TagField::Genre, u"Neznámy žáner"_s}}},
    {"TwoToOneTrack7AndAKnownGenre",
     1,
     Copy,
     std::nullopt,
     Fields{{TagField::Track, u"7"_s}, {TagField::Genre, u"Rock"_s}},
     {},
     Fields{{TagField::Track, u"7"_s}, {TagField::Genre, u"Rock"_s}},
     Fields{{TagField::Track, u"7"_s}, {TagField::Genre, u"Rock"_s}}},
    {"TwoToOneTrack300GivesNone",
     1,
     Copy,
     Fields{{TagField::Track, u"5"_s}},
     Fields{{TagField::Track, u"300"_s}},
     {},
     Fields{},
     Fields{{TagField::Track, u"300"_s}}},
    {"TwoToOneNegativeTrackGivesNone",
     1,
     Copy,
     std::nullopt,
     Fields{{TagField::Track, u"-1"_s}},
     {},
     Fields{},
     Fields{{TagField::Track, u"-1"_s}}},
    {"TwoToOneUntickedFieldsKeepTag1",
     1,
     Copy,
     Fields{
         {TagField::Title, u"Starý"_s}, {TagField::Artist, u"Ostáva"_s}, {TagField::Track, u"4"_s}},
     Fields{{TagField::Title, u"Nový"_s}, {TagField::Artist, u"Nie"_s}, {TagField::Track, u"9"_s}},
     {1, 5},
     Fields{
         {TagField::Title, u"Nový"_s}, {TagField::Artist, u"Ostáva"_s}, {TagField::Track, u"4"_s}},
     Fields{{TagField::Title, u"Nový"_s}, {TagField::Artist, u"Nie"_s}, {TagField::Track, u"9"_s}}},
    {"TwoToOneMoveRemovesTag2AfterTheWrite",
     1,
     Move,
     std::nullopt,
     Fields{{TagField::Title, u"Presun"_s}, {TagField::Year, u"1999"_s}},
     {},
     Fields{{TagField::Title, u"Presun"_s}, {TagField::Year, u"1999"_s}},
     std::nullopt},
};

void PrintTo(const TransferCase& c, std::ostream* os) {
    *os << c.name;
}

class TagerTransfer : public TagerDialogTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TagerTransfer, WritesTheTargetTagAndKeepsTheAudio) {
    const TransferCase& c = GetParam();
    const QString path = oneFile(c.tag1, c.tag2);
    const QByteArray audio = audioOf(bytes(path));
    showPage(c.page);
    runAndSave(c.operation, c.unticked);
    EXPECT_EQ(answerer_->count(), 0) << answerer_->shown().value(0).text.toStdString();
    expectTag1(path, c.tag1After);
    expectTag2(path, c.tag2After);
    EXPECT_EQ(audioOf(bytes(path)), audio);
    // The line was read again: its picture shows which tags the file has now.
    EXPECT_EQ(parts::mainWindow()->listView()->model()->imageIndex(0),
              (c.tag1After ? 1 : 0) + (c.tag2After ? 2 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TagerTransfer, ::testing::ValuesIn(kTransferCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Failed writes ---------------------------------------------------------------------------

QString writeFailure(const QString& path) {
    return u"Súbor "_s + path + u" sa nedá uložiť."_s;
}

const QString kDamaged = u"ID3 Tag súboru je poškodený, Melvora ho neprepíše."_s;

TEST_F(TagerDialogTest, MoveWhoseWriteFailsKeepsTheSourceTagAndSaysSo) {
    // A disk that takes no file larger than this one: the ID3v2 rewrite cannot be written.
    const Fields tag1{{TagField::Title, u"Zostáva"_s}};
    const QString path = oneFile(tag1, std::nullopt);
    const QByteArray before = bytes(path);
    showPage(0);
    {
        FileSizeLimit limit(rlim_t(before.size()));
        runAndSave(Move);
    }
    ASSERT_EQ(answerer_->count(), 1);
    EXPECT_EQ(answerer_->shown()[0].text, writeFailure(path));
    EXPECT_EQ(answerer_->shown()[0].caption, u"Melvora"_s);
    EXPECT_EQ(answerer_->shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(bytes(path), before);
}

TEST_F(TagerDialogTest, MoveIntoTag1WhoseWriteFailsKeepsTag2) {
    const Fields tag2{{TagField::Title, u"Zostáva"_s}};
    const QString path = oneFile(std::nullopt, tag2);
    const QByteArray before = bytes(path);
    showPage(1);
    {
        // No room for the ID3v1 tag the write appends.
        FileSizeLimit limit(rlim_t(before.size()));
        runAndSave(Move);
    }
    ASSERT_EQ(answerer_->count(), 1);
    EXPECT_EQ(answerer_->shown()[0].text, writeFailure(path));
    EXPECT_EQ(bytes(path), before);
}

TEST_F(TagerDialogTest, DamagedTag2IsNotWrittenOverAndReportedAsAFailedWrite) {
    // An ID3v2 header whose size runs past the end of the file: the tag reads as damaged.
    const Fields tag1{{TagField::Title, u"Zdroj"_s}};
    const QString path = tagged(u"damaged.mp3"_s, tag1, std::nullopt);
    QByteArray content = bytes(path);
    content.prepend(QByteArray("ID3\x03\x00\x00\x00\x01\x7f\x7f", 10) + QByteArray(100, 'x'));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    ASSERT_EQ(readTag2Status(path), tsBadTag);
    listFiles({path});
    selectLines({0});
    showPage(0);
    runAndSave(Copy);
    ASSERT_EQ(answerer_->count(), 1);
    EXPECT_EQ(answerer_->shown()[0].text, writeFailure(path) + u"\r\r"_s + kDamaged);
    EXPECT_EQ(bytes(path), content);
}

// A copy into a tag another tool wrote in version 2.4 (mutagen here, as many taggers do), or
// into one damaged so that only the write sees it: the failure names its reason, and the file
// keeps every byte.
TEST_F(TagerDialogTest, ACopyIntoATagThatIsNotWrittenOverNamesTheReason) {
    const struct {
        const char* name;
        tagfiles::ForeignTag tag;
        QString reason;
    } cases[] = {
        {"v24.mp3", tagfiles::ForeignTag::Mutagen24,
         u"Súbor má ID3 Tag verzie 2.4. Melvora číta a zapisuje len verziu 2.3 a tag inej "
         u"verzie neprepíše. Na stránke ID3V2 ho môžete zmazať príkazom \"Odstraniť ID3: "
         u"Tag2\" (jeho obsah sa stratí); potom sa uloží nový tag verzie 2.3."_s},
        {"damaged.mp3", tagfiles::ForeignTag::Damaged, kDamaged},
    };
    const Fields tag1{{TagField::Title, u"Zdroj"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tagged(QString::fromUtf8(c.name), tag1, std::nullopt);
        tagfiles::writeForeignTag(path, c.tag);
        const QByteArray before = bytes(path);
        listFiles({path});
        selectLines({0});
        showPage(0);
        answerer_->clear();
        runAndSave(Copy);
        ASSERT_EQ(answerer_->count(), 1);
        EXPECT_EQ(answerer_->shown()[0].text, writeFailure(path) + u"\r\r"_s + c.reason);
        EXPECT_EQ(bytes(path), before);
    }
}

// A copy onto a full disk (a small file system of the test's own), in both directions: the
// ID3v2 rewrite needs room for a whole copy, the new ID3v1 tag for its block. The failure names
// the reason and the file keeps every byte.
TEST_F(TagerDialogTest, ACopyOntoAFullDiskNamesTheReason) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const Fields tag1{{TagField::Title, u"Jedna"_s}};
    const Fields tag2{{TagField::Title, u"Dva"_s}};
    const QString into2 = makeFile(u"into2.mp3"_s, &tag1, nullptr, 40000, disk.path());
    const QString into1 = makeFile(u"into1.mp3"_s, nullptr, &tag2, 40000, disk.path());
    // The new ID3v1 tag is appended: the file ends on a whole page, so it needs one more.
    const qint64 slack = QFileInfo(into1).size() % 4096;
    if (slack)
        tagfiles::writeFile(into1, bytes(into1) + QByteArray(4096 - slack, '\0'));
    disk.fill();
    for (const auto& [path, page] : {std::pair{into2, 0}, std::pair{into1, 1}}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = bytes(path);
        listFiles({path});
        selectLines({0});
        showPage(page);
        answerer_->clear();
        runAndSave(Copy);
        ASSERT_EQ(answerer_->count(), 1);
        EXPECT_EQ(answerer_->shown()[0].text,
                  writeFailure(path) + u"\r\rNa disku nie je dosť miesta."_s);
        EXPECT_EQ(answerer_->shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_EQ(bytes(path), before);
    }
}

// --- Delete ----------------------------------------------------------------------------------

TEST_F(TagerDialogTest, DeleteRemovesTheTagOfThePageShownOnly) {
    const Fields tag1{{TagField::Title, u"Jedna"_s}};
    const Fields tag2{{TagField::Title, u"Dva"_s}};
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        const QString path = oneFile(tag1, tag2, u"delete%1.mp3"_s.arg(page));
        const QByteArray audio = audioOf(bytes(path));
        showPage(page);
        ASSERT_TRUE(run(Delete, [](TTagerF* dialog) {
            EXPECT_FALSE(parts::find<QGroupBox>(dialog, "Gbox1")->isVisible());
            save(dialog);
        }));
        expectTag1(path, page == 0 ? std::nullopt : std::optional<Fields>(tag1));
        expectTag2(path, page == 1 ? std::nullopt : std::optional<Fields>(tag2));
        EXPECT_EQ(audioOf(bytes(path)), audio);
    }
}

// --- Captions, Cancel, the current line ------------------------------------------------------

TEST_F(TagerDialogTest, CaptionsFollowTheOperationAndThePage) {
    oneFile(Fields{}, std::nullopt);
    // The operation gives the verb and the item group's caption; the page gives the direction:
    // a copy or move from the page's tag into the other, a delete of the page's tag.
    const struct {
        const char* title;
        const char* progress;
        const char* group;
    } verbs[3] = {
        {"Kopírovať ID3: ", "Kopírujem ID3: ", "Kopírovať položky"},
        {"Presunúť ID3: ", "Presúvam ID3: ", "Presúvať položky"},
        {"Odstraniť ID3: ", "Odstraňujem ID3: ", nullptr},
    };
    const char* directions[2] = {"Tag1 -> Tag2", "Tag2 -> Tag1"};
    const char* deleted[2] = {"Tag1", "Tag2"};
    for (int operation = 1; operation <= 3; ++operation) {
        for (int page : {0, 1}) {
            showPage(page);
            const auto& verb = verbs[operation - 1];
            const QString what =
                QString::fromUtf8(operation == 3 ? deleted[page] : directions[page]);
            const QByteArray before = bytes(parts::mainWindow()->listView()->model()->entries()[0]);
            ASSERT_TRUE(run(Operation(operation), [&](TTagerF* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(verb.title) + what);
                EXPECT_EQ(parts::find<QLabel>(dialog, "Label2")->text(),
                          QString::fromUtf8(verb.progress) + what + u", prosím čakajte..."_s);
                EXPECT_EQ(parts::find<QGroupBox>(dialog, "Gbox1")->isVisible(), operation != 3);
                if (verb.group) {
                    EXPECT_EQ(parts::find<QGroupBox>(dialog, "Gbox1")->title(),
                              QString::fromUtf8(verb.group));
                }
                EXPECT_TRUE(parts::find<QPushButton>(dialog, "SaveBtn")->isEnabled());
                // Esc leaves without writing.
                QTest::keyClick(dialog, Qt::Key_Escape);
            }));
            EXPECT_EQ(bytes(parts::mainWindow()->listView()->model()->entries()[0]), before);
        }
    }
}

TEST_F(TagerDialogTest, OneLineOfManySelectedIsWrittenAloneWithoutTheAllFilesOption) {
    const Fields tag1{{TagField::Title, u"Prvá"_s}};
    const QStringList paths = listTagged(u"file"_s, 3, tag1);
    selectLines({1, 2}); // the panel shows line 1, the first clicked
    ASSERT_EQ(program_->list().panelLine(), 1);
    showPage(0);
    ASSERT_TRUE(run(Copy, [](TTagerF* dialog) {
        QTest::mouseClick(parts::find<QCheckBox>(dialog, "AllFiles"), Qt::LeftButton);
        ASSERT_FALSE(parts::find<QCheckBox>(dialog, "AllFiles")->isChecked());
        save(dialog);
    }));
    EXPECT_EQ(readTag2Status(paths[0]), tsNoTag);
    EXPECT_EQ(readTag2Status(paths[1]), tsOk);
    EXPECT_EQ(readTag2Status(paths[2]), tsNoTag);
}

TEST_F(TagerDialogTest, AllSelectedLinesAreWrittenAndCancelStopsBetweenFiles) {
    const Fields tag1{{TagField::Title, u"Titul"_s}};
    const QStringList paths = listTagged(u"file"_s, 4, tag1);
    selectLines({0, 1, 2});
    showPage(0);
    runAndSave(Copy);
    EXPECT_EQ(parts::find<QProgressBar>(tagerDialog(), "pbar")->value(), 100);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readTag2Status(paths[i]), i < 3 ? tsOk : tsNoTag) << i;
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(parts::mainWindow()->listView()->model()->imageIndex(line), 3) << line;

    // Cancel pressed while the second file is about to be written.
    platform::setProcessMessagesHook([&] {
        if (tagerDialog()->isVisible() &&
            parts::find<QLabel>(tagerDialog(), "FileN")->text() == u"file1.mp3"_s &&
            parts::find<QPushButton>(tagerDialog(), "BitBtn2")->isEnabled())
            QTest::mouseClick(parts::find<QPushButton>(tagerDialog(), "BitBtn2"), Qt::LeftButton);
    });
    showPage(1);
    runAndSave(Delete);
    platform::setProcessMessagesHook({});
    EXPECT_EQ(tagerDialog()->windowTitle(), u"Zrušiť"_s);
    EXPECT_EQ(readTag2Status(paths[0]), tsNoTag);
    EXPECT_EQ(readTag2Status(paths[1]), tsOk);
    EXPECT_EQ(readTag2Status(paths[2]), tsOk);
}

// --- Faults mended -----------------------------------------------------------------------------

TEST_F(TagerDialogTest, ProgressNeverDividesByZeroWhenEverySelectedFileHasVanished) {
    const Fields tag1{{TagField::Title, u"Preč"_s}};
    const QStringList paths = listTagged(u"gone"_s, 3, tag1);
    selectLines({0, 1, 2});
    showPage(0);
    for (const QString& path : std::as_const(paths))
        ASSERT_TRUE(QFile::remove(path));
    runAndSave(Copy);
    EXPECT_EQ(parts::mainWindow()->listView()->model()->lineCount(), 0);
    EXPECT_EQ(parts::find<QProgressBar>(tagerDialog(), "pbar")->value(), 100);
    EXPECT_EQ(answerer_->count(), 0);
}

TEST_F(TagerDialogTest, AFieldNotTickedCarriesNothingOverFromThePreviousFile) {
    // The first file's ID3v1 track and comment must not reach the second file's new ID3v1 tag.
    const Fields first1{{TagField::Title, u"Prvý"_s},
                        {TagField::Track, u"9"_s},
                        {TagField::Comment, u"Poznámka"_s}};
    const Fields first2{{TagField::Title, u"Jeden"_s}};
    const Fields second2{{TagField::Title, u"Dva"_s}};
    const QString first = tagged(u"a.mp3"_s, first1, first2);
    const QString second = tagged(u"b.mp3"_s, std::nullopt, second2);
    listFiles({first, second});
    selectLines({0, 1});
    showPage(1);
    runAndSave(Copy, {1, 2, 3, 4, 5, 6}); // the title alone
    expectTag1(first, Fields{{TagField::Title, u"Jeden"_s},
                             {TagField::Track, u"9"_s},
                             {TagField::Comment, u"Poznámka"_s}});
    expectTag1(second, Fields{{TagField::Title, u"Dva"_s}});
}

TEST_F(TagerDialogTest, NothingStartsWhileAnotherTagWriteRuns) {
    const Fields tag1{{TagField::Title, u"Dlhý"_s}};
    const QString path = oneFile(tag1, std::nullopt);
    showPage(0);
    {
        TagWriteGuard other(program_->tagWrites());
        const auto leave = [](TTagerF* dialog) { dialog->done(QDialog::Rejected); };
        EXPECT_FALSE(run(Copy, leave));
        EXPECT_FALSE(run([] { tagerDialog()->Execute(Delete); }, leave));
    }
    EXPECT_EQ(readTag2Status(path), tsNoTag);
    expectTag1(path, tag1);
}

TEST_F(TagerDialogTest, CommandsFromInsideTheCallBackOfALongRewriteDoNothing) {
    // A long file, so that the tag library calls back many times while it rewrites it.
    const Fields tag1{{TagField::Title, u"Dlhý"_s}};
    const QString path = tagged(u"long.mp3"_s, tag1, std::nullopt, 400000);
    listFiles({path});
    selectLines({0});
    showPage(0);
    int callbacks = 0;
    platform::setProcessMessagesHook([&] {
        if (!program_->tagWrites().running())
            return;
        ++callbacks;
        parts::find<QAction>(tagPanel(), "Save1X")->trigger(); // Ctrl+S
        parts::find<QAction>(tagPanel(), "Del1X")->trigger();  // the panel's delete
        parts::find<QAction>(tagPanel(), "Copy1X")->trigger(); // the panel's copy
        tagerDialog()->Execute(Move);                          // straight into the dialog
        emit parts::find<QPushButton>(tagerDialog(), "SaveBtn")
            ->clicked(); // a second job of this dialog
        EXPECT_EQ(QApplication::activeModalWidget(), tagerDialog());
    });
    runAndSave(Copy);
    platform::setProcessMessagesHook({});
    EXPECT_GT(callbacks, 10);
    EXPECT_EQ(answerer_->count(), 0);
    expectTag1(path, tag1);
    expectTag2(path, Fields{{TagField::Title, u"Dlhý"_s},
                            {TagField::Genre, genreName(12)},
                            {TagField::Track, u"0"_s}});
}

TEST_F(TagerDialogTest, FileNamesAreShownAsPlainText) {
    const QString name = u"<b>Tučné<br> &amp; <i>ďalšie.mp3"_s;
    const QString path = oneFile(Fields{{TagField::Title, u"x"_s}}, std::nullopt, name);
    showPage(0);
    QString shown;
    platform::setProcessMessagesHook([&] {
        if (tagerDialog()->isVisible() &&
            !parts::find<QLabel>(tagerDialog(), "FileN")->text().isEmpty())
            shown = parts::find<QLabel>(tagerDialog(), "FileN")->text();
    });
    runAndSave(Copy);
    platform::setProcessMessagesHook({});
    EXPECT_EQ(shown, name);
    EXPECT_EQ(parts::find<QLabel>(tagerDialog(), "FileN")->textFormat(), Qt::PlainText);
    EXPECT_EQ(readTag2Status(path), tsOk);
}

} // namespace

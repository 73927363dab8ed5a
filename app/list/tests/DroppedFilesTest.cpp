// What a drop from the file manager brings to the list.
#include "list/DroppedFiles.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Returns a new QMimeData that the caller owns; each test wraps it in a unique_ptr.
QMimeData* uriList(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST(DroppedFilesTest, LocalFilesInTheirOrderAndNothingElse) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(u"x.wav"_s);
    const QString mp3 = dir.filePath(u"a b.mp3"_s);
    // Empty files are enough, because the drop only needs them to exist as files.
    for (const QString& path : {wav, mp3}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // A folder with an audio extension shows that the name alone does not make a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    const std::unique_ptr<QMimeData> data(uriList({
        QUrl::fromLocalFile(wav),
        QUrl::fromLocalFile(dir.filePath(u"folder.mp3"_s)),
        QUrl(u"https://example.org/c.mp3"_s),
        QUrl::fromLocalFile(dir.filePath(u"missing.mp3"_s)),
        QUrl::fromLocalFile(mp3),
        QUrl::fromLocalFile(wav),
    }));
    EXPECT_TRUE(OffersLocalPaths(*data));
    // Of the six URLs only the existing local files stay, in drop order, with the repeated wav
    // kept twice.
    EXPECT_EQ(DroppedFiles(*data), (QStringList{wav, mp3, wav}));

    const std::unique_ptr<QMimeData> folders(
        uriList({QUrl::fromLocalFile(dir.filePath(u"folder.mp3"_s))}));
    // Offering local paths and yielding files are separate checks: folders offer paths but yield
    // nothing.
    EXPECT_TRUE(OffersLocalPaths(*folders));
    EXPECT_TRUE(DroppedFiles(*folders).isEmpty());

    const std::unique_ptr<QMimeData> remote(uriList({QUrl(u"https://example.org/c.mp3"_s)}));
    EXPECT_FALSE(OffersLocalPaths(*remote));
    QMimeData text;
    text.setText(mp3);
    // Text naming an existing file is not a URL list, so it offers no paths.
    EXPECT_FALSE(OffersLocalPaths(text));
    EXPECT_TRUE(DroppedFiles(text).isEmpty());
}

} // namespace

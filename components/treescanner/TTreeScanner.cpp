#include "treescanner/TTreeScanner.h"

#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QCollator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Names compare ignoring letter case in the user's locale; exact bytes break ties, so two names
// that differ only in case are both kept, always in the same order.
struct Entry {
    QByteArray name;
    QString text;
    qint64 size = 0;
};

void sortEntries(std::vector<Entry>& entries, const QCollator& collator) {
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int c = collator.compare(a.text, b.text);
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

QCollator caseBlindCollator() {
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Only "*" and "?" are wildcards, as in the masks users know; "*.*" stands for every name.
QRegularExpression maskExpression(const QString& mask) {
    QString pattern;
    if (mask == QLatin1String("*.*")) {
        pattern = QStringLiteral(".*");
    } else {
        for (const QChar c : mask) {
            if (c == u'*')
                pattern += QLatin1String(".*");
            else if (c == u'?')
                pattern += u'.';
            else
                pattern += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// A name that is not UTF-8 sorts and matches as it is shown, by its CP1250 letters.
QString sortText(const QByteArray& name) {
    return platform::shownPath(platform::decodePath(name));
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

} // namespace

struct TTreeScanner::Walk {
    QCollator collator = caseBlindCollator();
    std::vector<QRegularExpression> masks;

    bool matches(const QString& name) const {
        return std::any_of(masks.begin(), masks.end(), [&](const QRegularExpression& mask) {
            return mask.match(name).hasMatch();
        });
    }
};

TTreeScanner::TTreeScanner(QObject* owner) : QObject(owner) {}

TTreeScanner::~TTreeScanner() = default;

QString TTreeScanner::FileFound() const {
    return platform::decodePath(fileFound_);
}

qint64 TTreeScanner::FileSize64() const {
    if (fileSize64_ < 0) {
        struct stat st;
        fileSize64_ = ::stat(fileFound_.constData(), &st) == 0 ? qint64(st.st_size) : 0;
    }
    return fileSize64_;
}

QString TTreeScanner::InitialDirectory() const {
    return platform::decodePath(initialDirectory_);
}

void TTreeScanner::setInitialDirectory(const QString& folder) {
    initialDirectory_ = platform::encodePath(folder);
}

QString TTreeScanner::FileMask() const {
    return masks_.isEmpty() ? QString() : masks_.first();
}

void TTreeScanner::setFileMask(const QString& mask) {
    if (searchInProgress_)
        return;
    masks_.clear();
    addMask(mask);
}

QString TTreeScanner::FileMaskCommaText() const {
    QStringList items;
    for (const QString& mask : masks_) {
        const bool quote = mask.isEmpty() || std::any_of(mask.begin(), mask.end(), [](QChar c) {
                               return isBlank(c) || c == u',' || c == u'"';
                           });
        if (quote) {
            QString inner = mask;
            inner.replace(u'"', QLatin1String("\"\""));
            items << u'"' + inner + u'"';
        } else {
            items << mask;
        }
    }
    return items.join(u',');
}

void TTreeScanner::setFileMaskCommaText(const QString& text) {
    if (searchInProgress_)
        return;
    masks_.clear();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            // A quoted item runs to the next lone double quote; a doubled one stands for itself.
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text[i]) && text[i] != u',')
                ++i;
            item = text.mid(start, i - start);
        }
        addMask(item);
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
}

void TTreeScanner::addMask(const QString& mask) {
    // An empty mask would match no name; it is not worth a place in the list.
    if (mask.isEmpty())
        return;
    for (const QString& m : std::as_const(masks_)) {
        if (m.compare(mask, Qt::CaseInsensitive) == 0)
            return;
    }
    const QCollator collator = caseBlindCollator();
    const auto at = std::upper_bound(masks_.begin(), masks_.end(), mask,
                                     [&](const QString& a, const QString& b) {
                                         const int c = collator.compare(a, b);
                                         return c != 0 ? c < 0 : a < b;
                                     });
    masks_.insert(at, mask);
}

void TTreeScanner::Search() {
    // Reset even when a handler's exception ends the walk, so the owner can search again.
    struct InProgress {
        bool& flag;
        explicit InProgress(bool& f) : flag(f) { flag = true; }
        ~InProgress() { flag = false; }
    };
    {
        InProgress inProgress(searchInProgress_);
        fileFound_.clear();
        fileSize64_ = 0;
        if (initialDirectory_.isEmpty()) {
            // A current directory that has been removed has no path: walk it as "." rather
            // than let the empty text become "/" and walk the whole system.
            std::error_code error;
            const auto current = std::filesystem::current_path(error);
            initialDirectory_ =
                error ? QByteArrayLiteral(".") : QByteArray::fromStdString(current.native());
        }
        if (!initialDirectory_.endsWith('/'))
            initialDirectory_ += '/';
        Proceed = true;

        Walk walk;
        for (const QString& mask : std::as_const(masks_))
            walk.masks.push_back(maskExpression(mask));
        // A copy: a handler may set InitialDirectory while the walk runs.
        const QByteArray start = initialDirectory_;
        SearchFolder(start, walk);
    }
    emit OnSearchDone(this);
}

void TTreeScanner::SearchFolder(const QByteArray& folder, const Walk& walk) {
    platform::processMessages();
    if (!Proceed)
        return;
    fileSize64_ = 0;
    fileFound_ = folder;
    emit OnDirectoryFound(this);

    // The whole folder is listed (and closed) before anything of it is reported.
    std::vector<Entry> folders;
    std::vector<Entry> files;
    if (std::unique_ptr<DIR, DirCloser> dir{opendir(folder.constData())}) {
        const int fd = dirfd(dir.get());
        while (const dirent* entry = readdir(dir.get())) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const bool hidden = name.startsWith('.');
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISLNK(st.st_mode) ? DT_LNK
                       : S_ISREG(st.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                // A real folder only: links to folders are never followed.
                if (!hidden || findHiddenFolders_)
                    folders.push_back({name, sortText(name)});
            } else if (type == DT_REG || type == DT_LNK) {
                if (hidden && !findHiddenFiles_)
                    continue;
                QString text = sortText(name);
                if (!walk.matches(text))
                    continue;
                // A link counts when it leads to a regular file; the size is the target's. A
                // regular file needs no stat here: its size is taken when a handler asks.
                qint64 size = -1;
                if (type == DT_LNK) {
                    struct stat st;
                    if (fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                        continue;
                    size = st.st_size;
                }
                files.push_back({name, std::move(text), size});
            }
        }
    }

    sortEntries(files, walk.collator);
    for (const Entry& file : files) {
        fileFound_ = folder + file.name;
        fileSize64_ = file.size;
        emit OnFileFound(this);
    }
    fileSize64_ = 0;

    sortEntries(folders, walk.collator);
    for (const Entry& sub : folders) {
        const QByteArray path = folder + sub.name + '/';
        if (recursive_) {
            SearchFolder(path, walk);
        } else {
            fileFound_ = path;
            emit OnDirectoryFound(this);
        }
    }
    emit OnDirectoryDone(this);
}

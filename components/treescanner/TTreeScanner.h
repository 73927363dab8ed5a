#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// TTreeScanner walks a folder (and, when Recursive, its subfolders) on the calling thread and
// reports what it finds through four signals, each carrying the scanner as sender:
//   OnDirectoryFound  a folder is entered (or, with Recursive off, a subfolder is announced)
//   OnFileFound       a file matching one of the masks is reported
//   OnDirectoryDone   a folder's files and subfolders are done
//   OnSearchDone      the search has ended (also after a stopped walk)
// A handler reads FileFound() (full path; folders end in "/") and FileSize() from the sender.
// FileFoundNative() gives the path's exact bytes, for names that are not valid UTF-8.
//
// Usage (the search window):
//   connect(scan, &TTreeScanner::OnFileFound, this, &TFinderF::scanFileFound);
//   scan->setInitialDirectory(folder);   // empty: the current directory
//   scan->Proceed = true;
//   scan->Search();                       // returns when the walk has ended
// Pending messages are processed once per folder, before it is listed
// (platform::processMessages()); a handler that runs there may set Proceed to false to stop:
// the folder being listed still reports its files, no further folder is entered, and the
// OnDirectoryDone of every entered folder and OnSearchDone still follow.
//
// Files are reported per folder in order of their names ignoring letter case in the user's
// locale (exact bytes break ties, so "A.MP3" and "a.mp3" are both reported). Masks use "*" and
// "?" and ignore letter case; "*.*" matches every name. A name beginning with "." is hidden.
// Only regular files (or links to them) are reported; a link to a folder below the starting
// folder is neither entered nor announced, so a link back to a parent cannot make the walk
// endless. The starting folder itself may be a link.
// An exception thrown by a handler ends the walk and reaches the caller of Search() (without
// OnSearchDone); SearchInProgress() is false again by then.
class TTreeScanner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileFound READ FileFound)
    Q_PROPERTY(qint32 FileSize READ FileSize)
    Q_PROPERTY(bool SearchInProgress READ SearchInProgress)
    Q_PROPERTY(QString InitialDirectory READ InitialDirectory WRITE setInitialDirectory)
    Q_PROPERTY(QString FileMask READ FileMask WRITE setFileMask)
    Q_PROPERTY(QString FileMaskCommaText READ FileMaskCommaText WRITE setFileMaskCommaText)
    Q_PROPERTY(bool Recursive READ Recursive WRITE setRecursive)
    Q_PROPERTY(bool FindHiddenFiles READ FindHiddenFiles WRITE setFindHiddenFiles)
    Q_PROPERTY(bool FindHiddenFolders READ FindHiddenFolders WRITE setFindHiddenFolders)

public:
    explicit TTreeScanner(QObject* owner = nullptr);
    ~TTreeScanner() override;

    // Runs one whole search from InitialDirectory and returns when it has ended.
    void Search();

    // The walk goes on while this is true; Search() sets it, the owning window clears it.
    bool Proceed = false;

    QString FileFound() const;
    const QByteArray& FileFoundNative() const { return fileFound_; }
    // The low 32 bits of the current file's size; 0 outside OnFileFound.
    qint32 FileSize() const { return static_cast<qint32>(static_cast<quint32>(FileSize64())); }
    // The whole size of the current file; 0 outside OnFileFound. Taken when first asked for:
    // a walk whose handlers need no size costs no stat per file.
    qint64 FileSize64() const;
    bool SearchInProgress() const { return searchInProgress_; }

    // Search() stores the folder it walks here, ending in "/".
    QString InitialDirectory() const;
    void setInitialDirectory(const QString& folder);
    const QByteArray& InitialDirectoryNative() const { return initialDirectory_; }
    void setInitialDirectoryNative(const QByteArray& folder) { initialDirectory_ = folder; }

    // The first mask in sorted order, or "". Setting (ignored while a search runs) makes the
    // mask list this one mask.
    QString FileMask() const;
    void setFileMask(const QString& mask);
    // The masks as comma text: items separated by commas, an item holding blanks, commas or
    // double quotes written in double quotes. Setting (ignored while a search runs) replaces
    // the list; unquoted blanks separate items as commas do.
    QString FileMaskCommaText() const;
    void setFileMaskCommaText(const QString& text);

    bool Recursive() const { return recursive_; }
    void setRecursive(bool on) { recursive_ = on; }
    bool FindHiddenFiles() const { return findHiddenFiles_; }
    void setFindHiddenFiles(bool on) { findHiddenFiles_ = on; }
    bool FindHiddenFolders() const { return findHiddenFolders_; }
    void setFindHiddenFolders(bool on) { findHiddenFolders_ = on; }

signals:
    void OnDirectoryFound(TTreeScanner* Sender);
    void OnDirectoryDone(TTreeScanner* Sender);
    void OnSearchDone(TTreeScanner* Sender);
    void OnFileFound(TTreeScanner* Sender);

private:
    struct Walk;

    void SearchFolder(const QByteArray& folder, const Walk& walk);
    // Adds a mask unless one equal to it ignoring letter case is there; keeps the list sorted.
    void addMask(const QString& mask);

    QByteArray fileFound_;
    // -1 while the current file's size has not been taken yet.
    mutable qint64 fileSize64_ = 0;
    bool searchInProgress_ = false;
    QByteArray initialDirectory_;
    QStringList masks_;
    bool recursive_ = true;
    bool findHiddenFiles_ = false;
    bool findHiddenFolders_ = false;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of the test's own, mounted in a scratch folder while the object lives (the tests
// run as root): a disk that can be filled to the last byte or made read-only without touching
// the machine's. mounted() is false, with why(), where the machine does not allow the mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes = 256);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    // The mount point, without a final "/".
    QString path() const { return mountPoint_; }
    QString file(const QString& name) const { return mountPoint_ + QLatin1Char('/') + name; }

    // Fills what is left of it with one file; the test fails unless the disk ends full.
    void fill() const;
    void remountReadOnly() const;

private:
    QTemporaryDir dir_;
    QString mountPoint_;
    QByteArray options_;
    bool mounted_ = false;
    QString why_;
};

#pragma once

#include "ScratchMount.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A small tmpfs of the test's own (a ScratchMount in a scratch folder) while the object lives,
// with what the window tests do to it: a disk that can be filled to the last byte or made
// read-only without touching the machine's. mounted() is false, with why(), where the machine
// does not allow the mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes = 256);
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mount_ && mount_->mounted(); }
    QString why() const;
    // The mount point, without a final "/".
    QString path() const { return mountPoint_; }
    QString file(const QString& name) const { return mountPoint_ + QLatin1Char('/') + name; }

    // Fills what is left of it with one file; the test fails unless the disk ends full.
    void fill() const;
    void remountReadOnly() const;

private:
    QTemporaryDir dir_;
    int64_t bytes_;
    // Declared after its folder: unmounted before the folder goes.
    std::unique_ptr<ScratchMount> mount_;
    QString mountPoint_;
};

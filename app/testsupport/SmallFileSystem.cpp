/*
 * Mounts a tmpfs of a chosen size over a temporary folder, so tests can run out of space or hit a
 * read-only file system. A failed mount leaves mountPoint_ empty, and why() tells the reason.
 */
#include "testsupport/SmallFileSystem.h"

#include "PathBytes.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Widened before multiplying, so large kibibyte counts do not overflow int.
SmallFileSystem::SmallFileSystem(int kibibytes) : bytes_(int64_t(kibibytes) * 1024) {
    if (!dir_.isValid())
        return;
    mount_ = std::make_unique<ScratchMount>(platform::encodePath(dir_.path()).toStdString(),
                                            ScratchMount::Kind::Tmpfs, uint64_t(bytes_));
    // Without the final "/".
    if (mount_->mounted())
        mountPoint_ = platform::decodePath(mount_->dir()).chopped(1);
}

QString SmallFileSystem::why() const {
    return mount_ ? QString::fromStdString(mount_->why()) : QStringLiteral("no scratch folder");
}

void SmallFileSystem::fill() const {
    const int fd = ::open(platform::encodePath(file(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Saved first because the byte-by-byte loop sets errno again.
    const int error = errno;
    // Then byte by byte, to the last one.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    EXPECT_EQ(error, ENOSPC) << std::strerror(error);
}

void SmallFileSystem::remountReadOnly() const {
    // The size option is passed again with the read-only remount.
    const std::string options = "size=" + std::to_string(bytes_);
    ASSERT_EQ(::mount(nullptr, platform::encodePath(mountPoint_).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, options.c_str()),
              0)
        << std::strerror(errno);
}

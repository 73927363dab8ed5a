#include "testsupport/SmallFileSystem.h"

#include "PathBytes.h"

#include <QDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

SmallFileSystem::SmallFileSystem(int kibibytes)
    : options_(QByteArray("size=") + QByteArray::number(kibibytes) + 'k') {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no scratch folder");
        return;
    }
    mountPoint_ = dir_.filePath(QStringLiteral("small"));
    if (!QDir().mkpath(mountPoint_)) {
        why_ = QStringLiteral("no mount point");
        return;
    }
    if (::mount("tmpfs", platform::encodePath(mountPoint_).constData(), "tmpfs", 0,
                options_.constData()) != 0) {
        why_ = QStringLiteral("cannot mount a small tmpfs here: ") +
               QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_)
        ::umount2(platform::encodePath(mountPoint_).constData(), MNT_DETACH);
}

void SmallFileSystem::fill() const {
    const int fd = ::open(platform::encodePath(file(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const int error = errno;
    // Then byte by byte, to the last one.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    EXPECT_EQ(error, ENOSPC) << std::strerror(error);
}

void SmallFileSystem::remountReadOnly() const {
    ASSERT_EQ(::mount(nullptr, platform::encodePath(mountPoint_).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, options_.constData()),
              0)
        << std::strerror(errno);
}

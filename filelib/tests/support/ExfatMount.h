#pragma once

#include <string>

// A small exFAT file system in an image file, on a loop device, mounted through FUSE
// (mount.exfat-fuse): the kind of file system a phone or a music player brings. Unmounted and
// freed with its owner.
class ExfatMount {
public:
    // Under a folder of its own in base; mounted() tells whether it worked, why() why not.
    explicit ExfatMount(const std::string& base);
    ~ExfatMount();
    ExfatMount(const ExfatMount&) = delete;
    ExfatMount& operator=(const ExfatMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // The mount point, ending in "/".
    const std::string& dir() const { return dir_; }

private:
    std::string image_;
    std::string loop_;
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

#pragma once

#include "RenameNoReplace.h"

#include <cerrno>

// A file system that can neither rename without replacing nor make hard links (FUSE exFAT,
// phones, network shares), in place of the system's calls for the life of this object.
class WithoutNoReplaceOrLink {
public:
    WithoutNoReplaceOrLink()
        : previous_(sys::setRenameCalls({[](int, const char*, int, const char*, unsigned) {
                                             errno = EINVAL;
                                             return -1;
                                         },
                                         [](int, const char*, int, const char*, int) {
                                             errno = EPERM;
                                             return -1;
                                         }})) {}
    ~WithoutNoReplaceOrLink() { sys::setRenameCalls(previous_); }
    WithoutNoReplaceOrLink(const WithoutNoReplaceOrLink&) = delete;
    WithoutNoReplaceOrLink& operator=(const WithoutNoReplaceOrLink&) = delete;

private:
    sys::RenameCalls previous_;
};

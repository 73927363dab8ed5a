#pragma once

#include "RenameNoReplace.h"
#include "TempFile.h"

#include <cerrno>

// A file system that can neither rename without replacing nor make hard links, nor files
// without a name (FUSE exFAT, phones, network shares), in place of the system's calls for the
// life of this object.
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
                                         }})),
          unnamedBefore_(sys::setUnnamedFiles(false)) {}
    ~WithoutNoReplaceOrLink() {
        sys::setUnnamedFiles(unnamedBefore_);
        sys::setRenameCalls(previous_);
    }
    WithoutNoReplaceOrLink(const WithoutNoReplaceOrLink&) = delete;
    WithoutNoReplaceOrLink& operator=(const WithoutNoReplaceOrLink&) = delete;

private:
    sys::RenameCalls previous_;
    bool unnamedBefore_;
};

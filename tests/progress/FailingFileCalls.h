// File calls that fail as a read-only folder, a read-only file or a full disk make them fail,
// for the tests of the progress file and of the reader that reports on it. Every other call
// is the system's own.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "progress/FileCalls.h"

namespace velmora::test {

// A folder where nothing new can be made: creating a file or a temporary fails with EACCES,
// as it does for a user without write permission on the folder.
struct ReadOnlyFolder : FileCalls {
    int open(const char* path, int flags, mode_t mode) const override {
        if ((flags & O_CREAT) != 0) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    int makeTemporary(char*, int) const override {
        errno = EACCES;
        return -1;
    }
};

// A file that cannot be opened for writing at all.
struct ReadOnlyFile : FileCalls {
    int open(const char*, int, mode_t) const override {
        errno = EACCES;
        return -1;
    }
};

// A disk with no room left: new files can be made, but nothing can be written or reserved.
struct FullDisk : FileCalls {
    ssize_t writeAt(int, const void*, size_t, off_t) const override {
        errno = ENOSPC;
        return -1;
    }
    int reserve(int, off_t) const override { return ENOSPC; }
};

// A disk with room for the file's own blocks but none for a new file's.
struct FullForNewFiles : FileCalls {
    int makeTemporary(char* nameTemplate, int flags) const override {
        temporary = FileCalls::makeTemporary(nameTemplate, flags);
        return temporary;
    }
    ssize_t writeAt(int descriptor, const void* bytes, size_t count, off_t offset) const override {
        if (descriptor == temporary) {
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::writeAt(descriptor, bytes, count, offset);
    }
    mutable int temporary = -1;
};

}  // namespace velmora::test

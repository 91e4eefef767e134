// The system calls that write the progress file, behind one small class, so that tests can make
// any of them fail the way a full disk, a read-only folder or a killed process does. Each
// method behaves exactly as the POSIX call it is named after; the default ones make it.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace velmora {

class FileCalls {
  public:
    virtual ~FileCalls() = default;

    // The calls of the running system. It holds no state.
    static const FileCalls& system() {
        static const FileCalls calls;
        return calls;
    }

    virtual int open(const char* path, int flags, mode_t mode) const {
        return ::open(path, flags, mode);
    }
    // mkostemp: replaces the template's six trailing Xs and creates that file.
    virtual int makeTemporary(char* nameTemplate, int flags) const {
        return ::mkostemp(nameTemplate, flags);
    }
    virtual ssize_t writeAt(int descriptor, const void* bytes, size_t count, off_t offset) const {
        return ::pwrite(descriptor, bytes, count, offset);
    }
    // posix_fallocate: returns 0 or the error number (errno is not set).
    virtual int reserve(int descriptor, off_t length) const {
        return ::posix_fallocate(descriptor, 0, length);
    }
    virtual int sync(int descriptor) const { return ::fsync(descriptor); }
    virtual int rename(const char* from, const char* to) const { return std::rename(from, to); }
};

}  // namespace velmora

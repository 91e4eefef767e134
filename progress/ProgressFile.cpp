#include "progress/ProgressFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace velmora {

namespace {

// Each attempt loses a race with another process (the file appeared, vanished or was
// replaced between two calls); a few are plenty.
constexpr int kOpenAttempts = 8;
constexpr int kCopyChunkSize = 4096;

bool writeAll(int descriptor, const std::uint8_t* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t written = ::pwrite(descriptor, bytes, count, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// Copies everything `from` holds past `offset` to the same place in `to`.
bool copyFrom(int from, int to, off_t offset) {
    std::uint8_t chunk[kCopyChunkSize];
    for (;;) {
        const ssize_t got = ::pread(from, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(to, chunk, static_cast<std::size_t>(got), offset)) {
            return false;
        }
        offset += got;
    }
}

bool lockExclusively(const FileDescriptor& file) {
    return ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

ProgressFile::ProgressFile(std::filesystem::path folder)
    : folder_(std::move(folder)), path_(folder_ / kFileName) {}

ProgressOpenResult ProgressFile::open() {
    if (isOpen()) {
        return ProgressOpenResult::Opened;
    }
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        bool created = false;
        FileDescriptor file = openOrCreate(created);
        if (!file.isOpen()) {
            return ProgressOpenResult::CannotOpenOrCreate;
        }
        if (!lockExclusively(file)) {
            return errno == EWOULDBLOCK ? ProgressOpenResult::HeldByAnotherReader
                                        : ProgressOpenResult::CannotOpenOrCreate;
        }
        // A holder that just saved may have renamed a new file over the one opened here: a
        // lock on the old one would keep nobody out, so open the name again.
        if (isStillNamed(file)) {
            descriptor_ = std::move(file);
            created_ = created;
            return ProgressOpenResult::Opened;
        }
    }
    // The file was replaced under every attempt: another reader is saving it right now.
    return ProgressOpenResult::HeldByAnotherReader;
}

FileDescriptor ProgressFile::openOrCreate(bool& created) const {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        FileDescriptor existing(::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
        if (existing.isOpen() || errno != ENOENT) {
            created = false;
            return existing;
        }
        FileDescriptor fresh(
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (fresh.isOpen() || errno != EEXIST) {
            created = fresh.isOpen();
            return fresh;
        }
        // Someone created it between the two calls: open theirs.
    }
    return {};
}

bool ProgressFile::isStillNamed(const FileDescriptor& file) const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.get(), &opened) == 0 && ::stat(path_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int ProgressFile::readImage(ProgressImage& image) {
    int total = 0;
    while (isOpen() && total < kProgressImageSize) {
        const ssize_t got = ::pread(descriptor_.get(), image.data() + total,
                                    static_cast<std::size_t>(kProgressImageSize - total), total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        total += static_cast<int>(got);
    }
    return total;
}

void ProgressFile::writeImageAndClose(const ProgressImage& image) {
    if (!isOpen()) {
        return;
    }
    if (!replaceWithTemporary(image)) {
        writeInPlace(image);
    }
    descriptor_.reset();
}

bool ProgressFile::replaceWithTemporary(const ProgressImage& image) {
    std::string temporaryName = (folder_ / (std::string(kFileName) + ".XXXXXX")).string();
    FileDescriptor temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!temporary.isOpen()) {
        return false;
    }
    struct stat current {};
    const bool replaced = lockExclusively(temporary) && ::fstat(descriptor_.get(), &current) == 0 &&
                          ::fchmod(temporary.get(), current.st_mode & 07777) == 0 &&
                          writeAll(temporary.get(), image.data(), kProgressImageSize, 0) &&
                          copyFrom(descriptor_.get(), temporary.get(), kProgressImageSize) &&
                          ::fsync(temporary.get()) == 0 &&
                          ::rename(temporaryName.c_str(), path_.c_str()) == 0;
    if (!replaced) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    syncFolder();
    return true;
}

void ProgressFile::writeInPlace(const ProgressImage& image) {
    if (writeAll(descriptor_.get(), image.data(), kProgressImageSize, 0)) {
        ::fsync(descriptor_.get());
    }
}

// Makes the rename itself durable.
void ProgressFile::syncFolder() const {
    const std::filesystem::path folder = folder_.empty() ? std::filesystem::path(".") : folder_;
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen()) {
        ::fsync(directory.get());
    }
}

}  // namespace velmora

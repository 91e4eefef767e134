#include "progress/ProgressFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

// Each attempt loses a race with another process (the file appeared, vanished or was
// replaced between two calls); a few are plenty.
constexpr int kOpenAttempts = 8;
constexpr int kCopyChunkSize = 4096;
// What mkstemp puts in place of the template's XXXXXX.
constexpr std::size_t kTemporarySuffixLength = 6;
// Every open refuses to wait: a fifo under the name would otherwise block it.
constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool writeAll(const FileCalls& calls, int descriptor, const std::uint8_t* bytes, std::size_t count,
              off_t offset) {
    while (count > 0) {
        const ssize_t written = calls.writeAt(descriptor, bytes, count, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0) {
            errno = ENOSPC;  // a write that makes no progress: the disk took nothing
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
bool copyFrom(const FileCalls& calls, int from, int to, off_t offset) {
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
        if (!writeAll(calls, to, chunk, static_cast<std::size_t>(got), offset)) {
            return false;
        }
        offset += got;
    }
}

bool lockExclusively(const FileDescriptor& file) {
    return ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// `name` is `fileName`, a dot and a suffix as mkstemp makes it: the name of a save's
// temporary.
bool isTemporaryName(std::string_view name, std::string_view fileName) {
    if (name.size() != fileName.size() + 1 + kTemporarySuffixLength ||
        name.substr(0, fileName.size()) != fileName || name[fileName.size()] != '.') {
        return false;
    }
    for (const char c : name.substr(fileName.size() + 1)) {
        if (!isAsciiLetterOrDigit(c)) {
            return false;
        }
    }
    return true;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

ProgressFile::ProgressFile(std::filesystem::path folder, const FileCalls& calls)
    : calls_(calls), path_(std::move(folder) / kFileName), target_(path_) {}

ProgressOpenResult ProgressFile::open() {
    if (isOpen()) {
        return ProgressOpenResult::Opened;
    }
    trouble_ = {};
    if (!resolveTarget()) {
        return ProgressOpenResult::CannotOpenOrCreate;
    }
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        bool created = false;
        FileDescriptor file = openOrCreate(created);
        if (!file.isOpen()) {
            const int error = errno;
            trouble_ = {error == EISDIR ? ProgressFault::NotARegularFile
                                        : ProgressFault::CannotOpenOrCreate,
                        error};
            return ProgressOpenResult::CannotOpenOrCreate;
        }
        if (!acceptRegularFile(file)) {
            return ProgressOpenResult::CannotOpenOrCreate;
        }
        if (!lockExclusively(file)) {
            if (errno == EWOULDBLOCK) {
                return ProgressOpenResult::HeldByAnotherReader;
            }
            trouble_ = {ProgressFault::CannotOpenOrCreate, errno};
            return ProgressOpenResult::CannotOpenOrCreate;
        }
        // A holder that just saved may have renamed a new file over the one opened here: a
        // lock on the old one would keep nobody out, so open the name again.
        if (isStillNamed(file)) {
            struct stat status {};
            heldSavedImage_ = ::fstat(file.get(), &status) == 0 &&
                              status.st_size >= static_cast<off_t>(kProgressImageSize);
            descriptor_ = std::move(file);
            created_ = created;
            clearLeftovers();
            return ProgressOpenResult::Opened;
        }
    }
    // The file was replaced under every attempt: another reader is saving it right now.
    return ProgressOpenResult::HeldByAnotherReader;
}

// A symbolic link is resolved once, here, to the file it points to: saves then make their
// temporary beside that file and rename it over that file's real name. Renaming over the link
// itself would turn it into a regular file and leave the file it pointed to stale.
bool ProgressFile::resolveTarget() {
    target_ = path_;
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return true;
    }
    char resolved[PATH_MAX];
    if (::realpath(path_.c_str(), resolved) == nullptr) {
        const int error = errno;
        trouble_ = {
            error == ENOENT ? ProgressFault::DanglingLink : ProgressFault::CannotOpenOrCreate,
            error};
        return false;
    }
    target_ = resolved;
    return true;
}

FileDescriptor ProgressFile::openOrCreate(bool& created) const {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        FileDescriptor existing(calls_.open(target_.c_str(), kOpenFlags, 0));
        if (existing.isOpen() || errno != ENOENT) {
            created = false;
            return existing;
        }
        FileDescriptor fresh(calls_.open(target_.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666));
        if (fresh.isOpen() || errno != EEXIST) {
            created = fresh.isOpen();
            return fresh;
        }
        // Someone created it between the two calls: open theirs.
    }
    return {};
}

// Opened without waiting, a fifo would read nothing and a device anything: only a regular
// file is the progress file. It is then switched back to blocking reads and writes.
bool ProgressFile::acceptRegularFile(const FileDescriptor& file) {
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        trouble_ = {ProgressFault::CannotOpenOrCreate, errno};
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        trouble_ = {ProgressFault::NotARegularFile, 0};
        return false;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        trouble_ = {ProgressFault::CannotOpenOrCreate, errno};
        return false;
    }
    return true;
}

bool ProgressFile::isStillNamed(const FileDescriptor& file) const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.get(), &opened) == 0 && ::stat(target_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A save killed before its rename leaves its temporary behind, and every such crash would add
// one. They are recognised by name (the file's own name, a dot and mkstemp's six letters or
// digits) and removed only when they are regular files, never through a link. This runs under
// the file's lock, and saves happen only under it, so no reader is writing one of them now.
void ProgressFile::clearLeftovers() const {
    const std::unique_ptr<DIR, FolderCloser> folder(::opendir(targetFolder().c_str()));
    if (!folder) {
        return;
    }
    const int folderDescriptor = ::dirfd(folder.get());
    const std::string fileName = target_.filename().string();
    while (const dirent* entry = ::readdir(folder.get())) {
        struct stat status {};
        if (isTemporaryName(entry->d_name, fileName) &&
            ::fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(folderDescriptor, entry->d_name, 0);
        }
    }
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

bool ProgressFile::writeImageAndClose(const ProgressImage& image) {
    if (!isOpen()) {
        return false;
    }
    trouble_ = {};
    const bool saved = replaceWithTemporary(image) || writeInPlace(image);
    descriptor_.reset();
    return saved;
}

bool ProgressFile::replaceWithTemporary(const ProgressImage& image) {
    std::string temporaryName = target_.string() + ".XXXXXX";
    FileDescriptor temporary(calls_.makeTemporary(temporaryName.data(), O_CLOEXEC));
    if (!temporary.isOpen()) {
        return false;
    }
    struct stat current {};
    const bool replaced =
        lockExclusively(temporary) && ::fstat(descriptor_.get(), &current) == 0 &&
        ::fchmod(temporary.get(), current.st_mode & 07777) == 0 &&
        writeAll(calls_, temporary.get(), image.data(), kProgressImageSize, 0) &&
        copyFrom(calls_, descriptor_.get(), temporary.get(), kProgressImageSize) &&
        calls_.sync(temporary.get()) == 0 &&
        calls_.rename(temporaryName.c_str(), target_.c_str()) == 0;
    if (!replaced) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    syncFolder();
    return true;
}

// Room for the whole image is reserved before the first byte is written: when the disk has
// none, the file is left exactly as it was, and a saved image in it stays whole.
bool ProgressFile::writeInPlace(const ProgressImage& image) {
    const int reserveError = calls_.reserve(descriptor_.get(), kProgressImageSize);
    if (reserveError != 0) {
        trouble_ = {ProgressFault::CannotSave, reserveError, heldSavedImage_};
        return false;
    }
    if (!writeAll(calls_, descriptor_.get(), image.data(), kProgressImageSize, 0) ||
        calls_.sync(descriptor_.get()) != 0) {
        trouble_ = {ProgressFault::CannotSave, errno, false};
        return false;
    }
    return true;
}

// The folder the file and its temporaries are in.
std::filesystem::path ProgressFile::targetFolder() const {
    const std::filesystem::path folder = target_.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes the rename itself durable.
void ProgressFile::syncFolder() const {
    const std::filesystem::path folder = targetFolder();
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen()) {
        ::fsync(directory.get());
    }
}

}  // namespace velmora

// The progress file on disk: opened or created once at start-up, held with an exclusive lock
// for the whole run (the lock is what keeps a second copy of the reader out), written once at
// a normal exit and closed.
#pragma once

#include <filesystem>

#include "progress/FileDescriptor.h"
#include "progress/ProgressImage.h"

namespace velmora {

// What ProgressFile::open() found.
enum class ProgressOpenResult {
    Opened,               // the file is open and locked (it may have been created just now)
    HeldByAnotherReader,  // another holder has the lock: a reader is already running
    CannotOpenOrCreate,   // the file can be neither opened nor created there
};

class ProgressFile {
  public:
    static constexpr const char* kFileName = "VRX4korvale.dat";

    // The file is folder / kFileName. Nothing is opened until open().
    explicit ProgressFile(std::filesystem::path folder);
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    // Opens the file read-write, or creates it if there is none (if one appears meanwhile, it
    // is opened instead), and takes an exclusive, non-blocking flock lock on the open file. The
    // lock belongs to the open file, so two ProgressFile objects in one process conflict as two
    // processes do. On any result but Opened nothing was read or written and nothing stays
    // open.
    [[nodiscard]] ProgressOpenResult open();
    bool isOpen() const { return descriptor_.isOpen(); }
    // The last open() created the file.
    bool created() const { return created_; }
    const std::filesystem::path& path() const { return path_; }

    // Reads up to kProgressImageSize bytes from the start of the file into the image; returns
    // how many arrived (0 when the file is not open).
    int readImage(ProgressImage& image);

    // Makes the image the file's first kProgressImageSize bytes, keeping any bytes the file had
    // past them, then closes the file. A crash at any moment leaves either the old or the new
    // file whole: the new content goes to a temporary file in the same folder, is synced, and
    // is renamed over the file while locked, so the lock is never let go in between. When no
    // temporary file can be made there, the file is overwritten in place. Errors are not
    // reported: there is nothing the reader could do about them at exit.
    void writeImageAndClose(const ProgressImage& image);

  private:
    // Opens the existing file or creates a new one; no lock yet.
    FileDescriptor openOrCreate(bool& created) const;
    // The open file is still the one under the file's name (not replaced since it was opened).
    bool isStillNamed(const FileDescriptor& file) const;
    bool replaceWithTemporary(const ProgressImage& image);
    void writeInPlace(const ProgressImage& image);
    void syncFolder() const;

    std::filesystem::path folder_;
    std::filesystem::path path_;
    FileDescriptor descriptor_;
    bool created_ = false;
};

}  // namespace velmora

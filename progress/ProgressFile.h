// The progress file on disk: opened or created once at start-up, held with an exclusive lock
// for the whole run (the lock is what keeps a second copy of the reader out), written once at
// a normal exit and closed.
#pragma once

#include <filesystem>

#include "progress/FileCalls.h"
#include "progress/FileDescriptor.h"
#include "progress/ProgressImage.h"

namespace velmora {

// What ProgressFile::open() found.
enum class ProgressOpenResult {
    Opened,               // the file is open and locked (it may have been created just now)
    HeldByAnotherReader,  // another holder has the lock: a reader is already running
    CannotOpenOrCreate,   // the file can be neither opened nor created there
};

// What went wrong with the file, for the line that tells the user what to do about it.
enum class ProgressFault {
    None,
    CannotOpenOrCreate,  // opening or creating it failed: the error says why
    NotARegularFile,     // a directory, fifo, device or socket is under the name
    DanglingLink,        // the name is a symbolic link to nothing that exists
    CannotSave,          // neither a replacement nor a write in place worked: the error says why
};

struct ProgressTrouble {
    ProgressFault fault = ProgressFault::None;
    int error = 0;  // the errno value of the call that failed
    // CannotSave only: nothing was written, and the file held a saved image when it was
    // opened, so that image is still there whole.
    bool earlierSaveKept = false;
};

class ProgressFile {
  public:
    static constexpr const char* kFileName = "VRX4korvale.dat";

    // The file is folder / kFileName. Nothing is opened until open(). Every write goes
    // through `calls`, which must outlive the file.
    explicit ProgressFile(std::filesystem::path folder,
                          const FileCalls& calls = FileCalls::system());
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    // Opens the file read-write, or creates it if there is none (if one appears meanwhile, it
    // is opened instead), and takes an exclusive, non-blocking flock lock on the open file. The
    // lock belongs to the open file, so two ProgressFile objects in one process conflict as two
    // processes do. On any result but Opened nothing was read or written and nothing stays
    // open, and trouble() says what failed.
    //
    // A symbolic link under the name is followed: the file it points to is opened, and saves
    // replace that file, so the link stays a link. A dangling link is refused, and so is
    // anything but a regular file (a fifo is opened without waiting, so it cannot block).
    // Once the lock is held, the temporaries that saves cut short left beside the file are
    // removed (clearLeftovers).
    [[nodiscard]] ProgressOpenResult open();
    bool isOpen() const { return descriptor_.isOpen(); }
    // The last open() created the file.
    bool created() const { return created_; }
    const std::filesystem::path& path() const { return path_; }
    // The file actually opened: path(), or where a symbolic link under it points.
    const std::filesystem::path& target() const { return target_; }
    // What the last failed open() or save met; fault None after a success.
    const ProgressTrouble& trouble() const { return trouble_; }

    // Reads up to kProgressImageSize bytes from the start of the file into the image; returns
    // how many arrived (0 when the file is not open).
    int readImage(ProgressImage& image);

    // Makes the image the file's first kProgressImageSize bytes, keeping any bytes the file had
    // past them, then closes the file. A crash at any moment leaves either the old or the new
    // file whole: the new content goes to a temporary file in the same folder, is synced, and
    // is renamed over the file while locked, so the lock is never let go in between. When no
    // temporary file can be made and written there (a read-only folder, a full disk), the file
    // is overwritten in place, after room for the image is reserved so that a disk too full
    // for it leaves the file untouched. False when nothing could be saved (trouble() says
    // why) or the file was not open.
    bool writeImageAndClose(const ProgressImage& image);

  private:
    // Sets target_ to the file the name stands for; false for a dangling link.
    bool resolveTarget();
    // Opens the existing file or creates a new one; no lock yet.
    FileDescriptor openOrCreate(bool& created) const;
    // Keeps a regular file open for blocking reads and writes; false for anything else.
    bool acceptRegularFile(const FileDescriptor& file);
    void clearLeftovers() const;
    // The open file is still the one under the file's name (not replaced since it was opened).
    bool isStillNamed(const FileDescriptor& file) const;
    bool replaceWithTemporary(const ProgressImage& image);
    bool writeInPlace(const ProgressImage& image);
    void syncFolder() const;
    std::filesystem::path targetFolder() const;

    const FileCalls& calls_;
    std::filesystem::path path_;
    std::filesystem::path target_;
    FileDescriptor descriptor_;
    bool created_ = false;
    bool heldSavedImage_ = false;  // the file held a whole image's bytes when it was opened
    ProgressTrouble trouble_;
};

}  // namespace velmora

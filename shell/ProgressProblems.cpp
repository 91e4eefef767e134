/*
 * Turns the trouble that a failed open or save left in a ProgressFile into one line of text for
 * the user. Both public functions only read the file object, so they must run while it still
 * describes that failure. The helpers supply the shared pieces: the path, the opening words and
 * the advice. No line end is added, since the log writes one.
 */
#include "shell/ProgressProblems.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

constexpr const char* kWritableFolder =
    "Start the reader in a folder you can write to (or give one with --dir).";
// Continues a sentence, so the text before it must end with the words "start the reader" or "start
// this one" and a space.
constexpr const char* kOtherFolder = "in another folder (or give one with --dir).";

// The file's path as the user can find it from anywhere: absolute, without "./".
std::string shownPath(const ProgressFile& file) {
    // With an error code passed in, a failing lookup gives an empty path instead of throwing.
    std::error_code ignored;
    return std::filesystem::absolute(file.path(), ignored).lexically_normal().string();
}

std::string opening(const ProgressFile& file) {
    return std::string(kReaderProgramName) + ": cannot open " + shownPath(file);
}

// Where a dangling link points, as the link says it.
std::string linkText(const std::filesystem::path& link) {
    std::error_code ignored;
    return std::filesystem::read_symlink(link, ignored).string();
}

std::string spaceAdvice(int error) {
    // A full disk or a used-up quota. There is no full stop, because cannotSaveLine goes on with a
    // semicolon.
    return error == ENOSPC || error == EDQUOT ? "Free some space"
                                              : "Check the disk and that the folder can be written";
}

}  // namespace

std::string cannotOpenLine(const ProgressFile& file, ProgressOpenResult result) {
    // Tested before the trouble is read: here the way out depends on the other reader, not on a
    // system error.
    if (result == ProgressOpenResult::HeldByAnotherReader) {
        return std::string(kReaderProgramName) + ": " + shownPath(file) +
               " is held by another reader, which did not come forward. Close that reader, or "
               "start this one " +
               kOtherFolder;
    }
    const ProgressTrouble& trouble = file.trouble();
    switch (trouble.fault) {
        case ProgressFault::NotARegularFile:
            return opening(file) +
                   ": it is not a regular file. Move it out of the way, or start the reader " +
                   kOtherFolder;
        case ProgressFault::DanglingLink:
            return opening(file) + ": it is a symbolic link to " + linkText(file.path()) +
                   ", which does not exist. Make the link point to a file, or remove it.";
        default:
            return std::string(kReaderProgramName) + ": cannot open or create " + shownPath(file) +
                   ": " + std::strerror(trouble.error) + ". " + kWritableFolder;
    }
}

std::string cannotSaveLine(const ProgressFile& file) {
    const ProgressTrouble& trouble = file.trouble();
    return std::string(kReaderProgramName) + ": could not save progress to " + shownPath(file) +
           ": " + std::strerror(trouble.error) + ". " + spaceAdvice(trouble.error) +
           "; the progress of this session is lost" +
           (trouble.earlierSaveKept ? ", the progress saved before it is kept." : ".");
}

}  // namespace velmora

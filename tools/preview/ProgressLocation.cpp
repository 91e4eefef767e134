/*
 * Derives a place for a book's progress from the book folder's path. The path is first brought to
 * one absolute form, then its last name and a hash of the whole path make the folder name, so two
 * folders called the same in different places get separate names. The reader name hashes its
 * folder in the same form. Creating the folder is a separate step, which reports failure as text.
 */
#include "tools/preview/ProgressLocation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace velmora {

namespace {

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The absolute, normal form of a folder, without following links that may not exist yet.
std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        absolute = std::filesystem::absolute(folder, error).lexically_normal();
    }
    // The root has an empty last name too, but no relative path, so it stays as it is.
    if (absolute.has_relative_path() && absolute.filename().empty()) {
        absolute = absolute.parent_path();  // "/a/b/" names the same folder as "/a/b"
    }
    return absolute;
}

}  // namespace

StateFolderEnvironment StateFolderEnvironment::fromProcess() {
    return {environmentVariable("XDG_STATE_HOME"), environmentVariable("HOME")};
}

std::string shortHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned: a sign-extended char would change the upper bits and so the
    // hash of a non-ASCII path.
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char digits[9];
    // Folds the upper half into the lower, so all 64 bits count in the eight digits kept.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
    return digits;
}

std::optional<std::filesystem::path> defaultProgressFolder(
    const std::filesystem::path& bookFolder, const StateFolderEnvironment& environment) {
    std::filesystem::path stateHome(environment.xdgStateHome);
    // An unset variable arrives as "", which is not absolute either, so it takes the same way to
    // HOME.
    if (!stateHome.is_absolute()) {
        const std::filesystem::path home(environment.home);
        if (!home.is_absolute()) {
            return std::nullopt;
        }
        stateHome = home / ".local" / "state";
    }
    const std::filesystem::path book = absoluteFolder(bookFolder);
    std::string name = book.filename().string();
    if (name.empty()) {
        name = "book";  // the root folder
    }
    return stateHome / "velmora" / (name + "-" + shortHash(book.string()));
}

std::string makeProgressFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot make the progress folder " + folder.string() + ": " + error.message();
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return "the progress folder " + folder.string() + " is not a folder";
    }
    return "";
}

std::string readerNameForFolder(const std::string& baseName, const std::filesystem::path& folder) {
    return baseName + "-" + shortHash(absoluteFolder(folder).string());
}

}  // namespace velmora

// Where the author's preview keeps the progress of an opened book folder, so that two books
// never share a progress file: the per-user state folder ($XDG_STATE_HOME, else
// ~/.local/state), then velmora/, then a folder named after the book folder and a short hash
// of its absolute path ("mybook-1a2b3c4d").
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// What the location is worked out from: the two environment variables, read once by the
// program and given here, so that tests choose them.
struct StateFolderEnvironment {
    std::string xdgStateHome;  // "" when unset; a relative path is ignored, as the XDG rules say
    std::string home;

    static StateFolderEnvironment fromProcess();
};

// Eight hex digits of a 64-bit FNV-1a hash of the text.
std::string shortHash(const std::string& text);

// The default progress folder of the book folder; nothing when neither variable gives an
// absolute folder.
std::optional<std::filesystem::path> defaultProgressFolder(
    const std::filesystem::path& bookFolder, const StateFolderEnvironment& environment);

// Makes the folder and its parents. Returns "" or
// what went wrong, with the folder named.
std::string makeProgressFolder(const std::filesystem::path& folder);

// The name by which a second reader of the same progress folder finds this one:
// `baseName`-<hash of the folder's absolute path>.
std::string readerNameForFolder(const std::string& baseName, const std::filesystem::path& folder);

}  // namespace velmora

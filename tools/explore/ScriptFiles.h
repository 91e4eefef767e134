// The `velmora play` scripts that reproduce findings, written one file each to a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

class ScriptFiles {
  public:
    // `folder` is made when the first script is written. `source` is the book's folder, named
    // in each script's first comment line.
    ScriptFiles(std::filesystem::path folder, std::filesystem::path source);

    // Writes `lines` (and a `dump` of the page reached) to folder/<stem>-<n>.play, under
    // a comment saying what it reaches; returns the file's path. Throws on a write error.
    std::filesystem::path write(const std::string& stem, const std::string& what,
                                const std::vector<std::string>& lines);

  private:
    std::filesystem::path folder_;
    std::filesystem::path source_;
    int written_ = 0;
};

}  // namespace velmora

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes: a reader session on the headless backend keeps its progress file in one, and
// `velmora graph` gives dot its files in one.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora {

class TemporaryFolder {
  public:
    // `prefix` starts the folder's name; `purpose` says what it is for in the error message.
    explicit TemporaryFolder(std::string_view prefix = "velmora-explore",
                             std::string_view purpose = "a reader session") {
        std::string pattern =
            std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder for " + std::string(purpose) +
                                     ": " + std::strerror(errno));
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace velmora

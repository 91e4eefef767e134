// Reading the files a book names: book.txt itself, and the picture and wave files, whose
// headers are checked. Only regular files are read (a FIFO would block, a device never ends),
// and a problem keeps the system's reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace velmora::compiler {

enum class FileProblem { None, Missing, Unreadable, NotRegular, TooLarge, WrongFormat, CutShort };

struct FileCheck {
    FileProblem problem = FileProblem::None;
    std::string reason;  // the system's words for Missing and Unreadable, when it gave some
};

struct BitmapSize {
    int width = 0;
    int height = 0;
};

// Reads a whole regular file of at most `largest` bytes.
FileCheck readWholeFile(const std::filesystem::path& file, std::size_t largest,
                        std::string& content);

// Reads the size from a BMP file's header: "BM", then a core or info header of a known size
// with a width and height above 0 and 1, 4, 8, 16, 24 or 32 bits per pixel. An uncompressed
// bitmap whose file ends before the pixels its header promises is cut short.
FileCheck readBitmapSize(const std::filesystem::path& file, BitmapSize& size);

// A RIFF file of form WAVE.
FileCheck checkWaveFile(const std::filesystem::path& file);

}  // namespace velmora::compiler

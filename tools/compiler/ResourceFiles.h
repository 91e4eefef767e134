// Checks of the picture and wave files a book names.
#pragma once

#include <filesystem>

namespace velmora::compiler {

enum class FileProblem { None, Missing, Unreadable, WrongFormat };

struct BitmapSize {
    int width = 0;
    int height = 0;
};

// Reads the size from a BMP file's header ("BM", then a core or info header).
FileProblem readBitmapSize(const std::filesystem::path& file, BitmapSize& size);

// A RIFF file of form WAVE.
FileProblem checkWaveFile(const std::filesystem::path& file);

}  // namespace velmora::compiler

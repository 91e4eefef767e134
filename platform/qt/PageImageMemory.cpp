#include "platform/qt/PageImageMemory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace velmora {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr QImage::Format kFormat = QImage::Format_RGB32;
constexpr int kBytesPerPixel = 4;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info) {
    const Mapping* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step) {
    return (value + step - 1) / step * step;
}

// `length` bytes (a multiple of kHugePage) starting on a kHugePage boundary; nullptr on failure.
void* mapAligned(std::size_t length) {
    // Map one huge page more than needed and give back what lies before and after the aligned
    // part.
    const std::size_t mapped = length + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = roundUp(begin, kHugePage);
    if (start > begin) {
        munmap(raw, start - begin);
    }
    const std::uintptr_t tail = start + length;
    if (begin + mapped > tail) {
        munmap(reinterpret_cast<void*>(tail), begin + mapped - tail);
    }
    return reinterpret_cast<void*>(start);
}

}  // namespace

QImage PageImageMemory::makeImage(int width, int height) {
    const std::size_t bytesPerLine = static_cast<std::size_t>(width) * kBytesPerPixel;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || bytes < kHugePage / 2) {
        return QImage(width, height, kFormat);  // most of a huge page would go unused
    }
    const std::size_t length = roundUp(bytes, kHugePage);
    void* start = mapAligned(length);
    if (start == nullptr) {
        return QImage(width, height, kFormat);
    }
#ifdef MADV_HUGEPAGE
    madvise(start, length, MADV_HUGEPAGE);  // advice only: without it the pages are small
#endif
    return QImage(static_cast<uchar*>(start), width, height, static_cast<qsizetype>(bytesPerLine),
                  kFormat, unmap, new Mapping{start, length});
}

}  // namespace velmora

// Replaces the global operator new and delete with versions that count allocations, so that a
// test or a benchmark can show that a piece of work allocates nothing on the heap. Include it
// in exactly one source file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace velmora::support {

inline std::atomic<long> allocationCounter{0};

// Allocations made by the program so far; compare two readings around the work.
inline long allocationCount() {
    return allocationCounter.load(std::memory_order_relaxed);
}

}  // namespace velmora::support

// Not inlined: GCC would otherwise see malloc() and free() meet the replaced operators and
// warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    velmora::support::allocationCounter.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

// Interns fixed-size blocks of bytes: each distinct block is stored once and named by its
// index. The state search keeps the story's bytes of a state in two pools (the variables and
// the restart points' snapshots, which are copies of the variables; and the restart points with
// their snapshots' indexes), so a state that differs from its parent in one variable costs one
// new variables block, and the restart block is shared.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "tools/explore/IndexSlots.h"

namespace velmora {

// The blocks are found through IndexSlots, with each block's hash kept beside it.
template <typename Block>
class BlockPool {
    static_assert(std::has_unique_object_representations_v<Block>, "blocks compare as bytes");

  public:
    // The index of `block`, stored now if it is new.
    std::uint32_t intern(const Block& block) {
        const std::uint64_t hash = hashOf(block);
        const std::size_t slot = slots_.find(hash, [&](std::uint32_t index) {
            return hashes_[index] == hash &&
                   std::memcmp(&blocks_[index], &block, sizeof(Block)) == 0;
        });
        if (slots_[slot] != IndexSlots::kEmpty) {
            return slots_[slot];
        }
        const auto index = static_cast<std::uint32_t>(blocks_.size());
        blocks_.push_back(block);
        hashes_.push_back(hash);
        slots_.fill(slot, index, [&](std::uint32_t entry) { return hashes_[entry]; });
        return index;
    }
    const Block& operator[](std::uint32_t index) const { return blocks_[index]; }
    std::size_t size() const { return blocks_.size(); }
    std::size_t bytes() const {
        return blocks_.capacity() * sizeof(Block) + hashes_.capacity() * sizeof(std::uint64_t) +
               slots_.bytes();
    }

  private:
    // FNV-1a style over the block's bytes, eight at a time in four independent lanes, so that
    // the multiplications overlap.
    static std::uint64_t hashOf(const Block& block) {
        constexpr std::uint64_t kPrime = 0x100000001B3ULL;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        std::uint64_t lanes[4] = {0xCBF29CE484222325ULL, 0x84222325CBF29CE4ULL,
                                  0x9E3779B97F4A7C15ULL, 0x7F4A7C159E3779B9ULL};
        std::size_t i = 0;
        for (; i + 32 <= sizeof(Block); i += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i + 8 * lane, 8);
                lanes[lane] = (lanes[lane] ^ word) * kPrime;
            }
        }
        std::uint64_t hash = lanes[0];
        for (int lane = 1; lane < 4; ++lane) {
            hash = (hash ^ lanes[lane]) * kPrime;
        }
        for (; i < sizeof(Block); ++i) {
            hash = (hash ^ bytes[i]) * kPrime;
        }
        return hash ^ (hash >> 29);
    }

    std::vector<Block> blocks_;
    std::vector<std::uint64_t> hashes_;
    IndexSlots slots_;
};

}  // namespace velmora

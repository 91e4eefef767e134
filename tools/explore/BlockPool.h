// Interns fixed-size blocks of bytes: each distinct block is stored once and named by its
// index. The state search keeps the story's bytes of a state in two pools (the variables, and
// the restart points with their snapshots), so a state that differs from its parent in one
// variable costs one new variables block, and the restart block is shared.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace velmora {

template <typename Block>
class BlockPool {
  public:
    // The index of `block`, stored now if it is new.
    std::uint32_t intern(const Block& block) {
        const std::uint64_t hash = hashOf(block);
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (blocks_[it->second] == block) {
                return it->second;
            }
        }
        const auto index = static_cast<std::uint32_t>(blocks_.size());
        blocks_.push_back(block);
        byHash_.emplace(hash, index);
        return index;
    }
    const Block& operator[](std::uint32_t index) const { return blocks_[index]; }
    std::size_t size() const { return blocks_.size(); }
    std::size_t bytes() const {
        return blocks_.capacity() * sizeof(Block) + byHash_.size() * (sizeof(void*) * 4);
    }

  private:
    // FNV-1a over the block's bytes, eight at a time.
    static std::uint64_t hashOf(const Block& block) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        std::size_t i = 0;
        for (; i + 8 <= sizeof(Block); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            hash = (hash ^ word) * 0x100000001B3ULL;
        }
        for (; i < sizeof(Block); ++i) {
            hash = (hash ^ bytes[i]) * 0x100000001B3ULL;
        }
        return hash ^ (hash >> 29);
    }

    std::vector<Block> blocks_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
};

}  // namespace velmora

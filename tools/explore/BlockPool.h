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

namespace velmora {

// Open addressing over the block indexes, with each block's hash kept beside it: storing a
// block allocates nothing but the vectors' growth.
template <typename Block>
class BlockPool {
    static_assert(std::has_unique_object_representations_v<Block>, "blocks compare as bytes");

  public:
    // The index of `block`, stored now if it is new.
    std::uint32_t intern(const Block& block) {
        const std::uint64_t hash = hashOf(block);
        const std::size_t slot = slotOf(block, hash);
        if (slots_[slot] != kEmpty) {
            return slots_[slot];
        }
        const auto index = static_cast<std::uint32_t>(blocks_.size());
        blocks_.push_back(block);
        hashes_.push_back(hash);
        slots_[slot] = index;
        growSlotsIfCrowded();
        return index;
    }
    const Block& operator[](std::uint32_t index) const { return blocks_[index]; }
    std::size_t size() const { return blocks_.size(); }
    std::size_t bytes() const {
        return blocks_.capacity() * sizeof(Block) + hashes_.capacity() * sizeof(std::uint64_t) +
               slots_.capacity() * sizeof(std::uint32_t);
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // The hash's high bits, well mixed, pick the first slot.
    static std::size_t startSlot(std::uint64_t hash, std::size_t mask) {
        return static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
    }

    // The slot holding `block`, or the empty slot where it goes.
    std::size_t slotOf(const Block& block, std::uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = startSlot(hash, mask);; slot = (slot + 1) & mask) {
            const std::uint32_t index = slots_[slot];
            if (index == kEmpty || (hashes_[index] == hash &&
                                    std::memcmp(&blocks_[index], &block, sizeof(Block)) == 0)) {
                return slot;
            }
        }
    }

    // At most half full, so that a probe ends soon.
    void growSlotsIfCrowded() {
        if (2 * blocks_.size() <= slots_.size()) {
            return;
        }
        slots_.assign(2 * slots_.size(), kEmpty);
        const std::size_t mask = slots_.size() - 1;
        for (std::uint32_t index = 0; index < blocks_.size(); ++index) {
            std::size_t slot = startSlot(hashes_[index], mask);
            while (slots_[slot] != kEmpty) {
                slot = (slot + 1) & mask;
            }
            slots_[slot] = index;
        }
    }

    // FNV-1a style over the block's bytes, eight at a time in four independent lanes, so that
    // the multiplications of a long block (a restart block is 3,472 bytes) overlap.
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
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(1024, kEmpty);
};

}  // namespace velmora

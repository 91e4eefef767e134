// Open addressing over indexes into a vector that its owner keeps (the state table's states,
// a block pool's blocks): each slot holds an index or is empty, so an entry costs four bytes of
// table and no node, and nothing is allocated but the slots' doubling. The owner hashes and
// compares its own entries; the slots are kept at most half full, so that a probe ends soon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class IndexSlots {
  public:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // The slot holding an index for which `same(index)` holds, or the empty slot where an entry
    // of this hash goes.
    template <typename Same>
    std::size_t find(std::uint64_t hash, Same&& same) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = firstSlot(hash);; slot = (slot + 1) & mask) {
            const std::uint32_t index = slots_[slot];
            if (index == kEmpty || same(index)) {
                return slot;
            }
        }
    }
    std::uint32_t operator[](std::size_t slot) const { return slots_[slot]; }

    // Puts the newest index, `index` (the owner's entries are 0 to index), in the empty `slot`
    // that find() gave; past half full, spreads them all over twice the slots, `hashOf(i)`
    // giving entry i's hash.
    template <typename HashOf>
    void fill(std::size_t slot, std::uint32_t index, HashOf&& hashOf) {
        slots_[slot] = index;
        const std::size_t count = std::size_t{index} + 1;
        if (2 * count <= slots_.size()) {
            return;
        }
        ++bits_;
        slots_.assign(std::size_t{1} << bits_, kEmpty);
        const std::size_t mask = slots_.size() - 1;
        for (std::uint32_t entry = 0; entry < count; ++entry) {
            std::size_t free = firstSlot(hashOf(entry));
            while (slots_[free] != kEmpty) {
                free = (free + 1) & mask;
            }
            slots_[free] = entry;
        }
    }

    std::size_t bytes() const { return slots_.capacity() * sizeof(std::uint32_t); }

  private:
    static constexpr int kFirstBits = 10;

    // The hash's bits, mixed by a multiplication, pick the first slot from their top.
    std::size_t firstSlot(std::uint64_t hash) const {
        const std::uint64_t mixed = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> (64 - bits_));
    }

    int bits_ = kFirstBits;
    std::vector<std::uint32_t> slots_ =
        std::vector<std::uint32_t>(std::size_t{1} << kFirstBits, kEmpty);
};

}  // namespace velmora

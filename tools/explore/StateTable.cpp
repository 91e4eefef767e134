/*
 * Stores each distinct reader state once, as a small record of numbers and pool indexes. add()
 * first turns the snapshot's large blocks into indexes, then looks the packed record up by hash
 * and appends it if it is new. Because a pool gives equal blocks the same index, comparing two
 * records is enough to compare two whole states. snapshot() and forcing() go the other way and
 * rebuild what was put in from a state's index.
 */
#include "tools/explore/StateTable.h"

#include <cstring>
#include <type_traits>

namespace velmora {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// One memcmp over the whole block (an array of arrays compares row by row otherwise).
template <typename Block>
bool sameBytes(const Block& a, const Block& b) {
    // Padding bytes hold no value but memcmp would compare them, so a block type that has any is
    // refused at compile time.
    static_assert(std::has_unique_object_representations_v<Block>);
    return std::memcmp(&a, &b, sizeof(Block)) == 0;
}

}  // namespace

std::optional<StateTable::Found> StateTable::add(const ReaderSnapshot& snapshot,
                                                 BuildForcing forcing, std::uint32_t parent,
                                                 std::optional<std::uint32_t> restarts) {
    PackedState packed;
    packed.currentPage = snapshot.currentPage;
    packed.mainPage = snapshot.mainPage;
    packed.inMainSection = snapshot.inMainSection ? 1 : 0;
    packed.forcedDraws = forcing.draws;
    packed.buildSeed = forcing.seed;
    // The blocks are interned before the bound is checked, so the pools can grow even for a state
    // that is then turned down.
    packed.variables = internVariables(snapshot, parent);
    packed.restarts = restarts ? *restarts : restartsOf(snapshot, parent);
    const std::uint64_t hash = hashOf(packed);
    const std::size_t slot =
        slots_.find(hash, [&](std::uint32_t state) { return states_[state] == packed; });
    if (slots_[slot] != IndexSlots::kEmpty) {
        return Found{slots_[slot], false};
    }
    // Checked after the lookup, so a full table still finds the states it holds.
    if (states_.size() >= maxStates_) {
        return std::nullopt;
    }
    const auto index = static_cast<std::uint32_t>(states_.size());
    states_.push_back(packed);
    // The state is appended first because the callback reads states_ by index to hash it.
    slots_.fill(slot, index, [this](std::uint32_t state) { return hashOf(states_[state]); });
    return Found{index, true};
}

ReaderSnapshot StateTable::snapshot(std::uint32_t index) const {
    const PackedState& packed = states_[index];
    ReaderSnapshot snapshot;
    snapshot.currentPage = packed.currentPage;
    snapshot.mainPage = packed.mainPage;
    snapshot.inMainSection = packed.inMainSection != 0;
    snapshot.variables = variables_[packed.variables];
    const RestartBlock& restarts = restarts_[packed.restarts];
    snapshot.restartPoints = restarts.points;
    for (int point = 0; point < kRestartPointCount; ++point) {
        snapshot.snapshots[point] = variables_[restarts.snapshots[point]];
    }
    return snapshot;
}

BuildForcing StateTable::forcing(std::uint32_t index) const {
    return BuildForcing{states_[index].buildSeed, states_[index].forcedDraws};
}

std::size_t StateTable::bytes() const {
    return variables_.bytes() + restarts_.bytes() + states_.capacity() * sizeof(PackedState) +
           slots_.bytes();
}

std::uint64_t StateTable::hashOf(const PackedState& packed) {
    // The cast keeps a negative page to 16 bits: −1 goes in as 65535, not as 64 set bits.
    std::uint64_t hash = static_cast<std::uint16_t>(packed.currentPage);
    hash = hash * kGolden + static_cast<std::uint16_t>(packed.mainPage);
    // The section is 0 or 1, so doubling the draws keeps the two apart: 3 draws in the main
    // section give 7.
    hash = hash * kGolden + packed.inMainSection + 2u * packed.forcedDraws;
    hash = hash * kGolden + packed.variables;
    hash = hash * kGolden + packed.restarts;
    return hash * kGolden + packed.buildSeed;
}

// A move often changes no variable (Next, Prev, a plain link): compare before hashing.
std::uint32_t StateTable::internVariables(const ReaderSnapshot& snapshot, std::uint32_t parent) {
    // The first state has no parent to compare with: the table is empty then, so whatever number
    // is passed fails this test.
    if (parent < states_.size()) {
        const std::uint32_t parents = states_[parent].variables;
        if (sameBytes(variables_[parents], snapshot.variables)) {
            return parents;
        }
    }
    return variables_.intern(snapshot.variables);
}

// Most moves leave the restart points as the parent had them: compare before hashing.
std::uint32_t StateTable::restartsOf(const ReaderSnapshot& snapshot, std::uint32_t parent) {
    if (parent < states_.size()) {
        const std::uint32_t parents = states_[parent].restarts;
        if (sameRestarts(restarts_[parents], snapshot)) {
            return parents;
        }
    }
    RestartBlock block;
    block.points = snapshot.restartPoints;
    for (int point = 0; point < kRestartPointCount; ++point) {
        // Equal snapshots get equal indexes, which lets the restarts pool recognise a repeated
        // block by its numbers alone.
        block.snapshots[point] = variables_.intern(snapshot.snapshots[point]);
    }
    return restarts_.intern(block);
}

// The block holds indexes and the snapshot raw bytes, so each index is looked up in the variables
// pool before comparing. The points go first, as a difference there spares the larger comparisons.
bool StateTable::sameRestarts(const RestartBlock& block, const ReaderSnapshot& snapshot) const {
    if (!sameBytes(block.points, snapshot.restartPoints)) {
        return false;
    }
    for (int point = 0; point < kRestartPointCount; ++point) {
        if (!sameBytes(variables_[block.snapshots[point]], snapshot.snapshots[point])) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora

#include "tools/explore/StateTable.h"

#include <cstring>
#include <type_traits>

namespace velmora {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// One memcmp over the whole block (an array of arrays compares row by row otherwise).
template <typename Block>
bool sameBytes(const Block& a, const Block& b) {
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
    packed.variables = internVariables(snapshot, parent);
    packed.restarts = restarts ? *restarts : restartsOf(snapshot, parent);
    const std::size_t slot = slotOf(packed);
    if (slots_[slot] != kNoState) {
        return Found{slots_[slot], false};
    }
    if (states_.size() >= maxStates_) {
        return std::nullopt;
    }
    const auto index = static_cast<std::uint32_t>(states_.size());
    slots_[slot] = index;
    states_.push_back(packed);
    growSlotsIfCrowded();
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
           slots_.capacity() * sizeof(std::uint32_t);
}

// The slot holding `packed`, or the empty slot where it goes.
std::size_t StateTable::slotOf(const PackedState& packed) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = startSlot(packed);; slot = (slot + 1) & mask) {
        const std::uint32_t state = slots_[slot];
        if (state == kNoState || states_[state] == packed) {
            return slot;
        }
    }
}

std::size_t StateTable::startSlot(const PackedState& packed) const {
    std::uint64_t hash = static_cast<std::uint16_t>(packed.currentPage);
    hash = hash * kGolden + static_cast<std::uint16_t>(packed.mainPage);
    hash = hash * kGolden + packed.inMainSection + 2u * packed.forcedDraws;
    hash = hash * kGolden + packed.variables;
    hash = hash * kGolden + packed.restarts;
    hash = hash * kGolden + packed.buildSeed;
    const std::uint64_t mixed = (hash ^ (hash >> 32)) * kGolden;
    return static_cast<std::size_t>(mixed >> (64 - slotBits_));
}

// At most half full, so that a probe ends soon.
void StateTable::growSlotsIfCrowded() {
    if (2 * states_.size() <= slots_.size()) {
        return;
    }
    ++slotBits_;
    slots_.assign(std::size_t{1} << slotBits_, kNoState);
    for (std::uint32_t state = 0; state < states_.size(); ++state) {
        slots_[slotOf(states_[state])] = state;
    }
}

// A move often changes no variable (Next, Prev, a plain link): compare before hashing.
std::uint32_t StateTable::internVariables(const ReaderSnapshot& snapshot, std::uint32_t parent) {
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
        block.snapshots[point] = variables_.intern(snapshot.snapshots[point]);
    }
    return restarts_.intern(block);
}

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

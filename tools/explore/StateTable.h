// The reader states the state search has found, each stored once (tools/explore/StateSearch.h).
// A state is a ReaderSnapshot and the way its page build draws random values. It is kept as a
// few numbers and two indexes into pools of distinct blocks (tools/explore/BlockPool.h): the
// variables, whose pool also holds the restart points' snapshots (copies of the variables),
// and the restart points with their snapshots' indexes. The states are found through
// IndexSlots, so a state costs twenty bytes and four of table, and nothing is allocated but
// the vectors' growth.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/explore/BlockPool.h"
#include "tools/explore/IndexSlots.h"
#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

// Every page build in the search starts from this generator state, unless its state forces
// the values the build draws.
inline constexpr std::uint32_t kSearchBuildSeed = 0;

// How a state's page build draws its random values (`<R %v z>`): the generator state it starts
// from, and how many of its draws that state forces. A state reached by a move forces none and
// starts from kSearchBuildSeed; if its build draws, it is a chance node whose edges lead to the
// same snapshot with its first draw forced to each value in turn, and so on for later draws.
struct BuildForcing {
    std::uint32_t seed = kSearchBuildSeed;
    std::uint8_t draws = 0;
};

class StateTable {
  public:
    explicit StateTable(std::size_t maxStates) : maxStates_(maxStates) {}

    struct Found {
        std::uint32_t index = 0;
        bool isNew = false;
    };
    // The state's index, stored now if it is new; nothing when it is new and the table holds
    // maxStates already. `parent` is the state it was reached from: most moves change few of
    // its bytes, so the parent's blocks are compared before any hashing.
    // `restarts`, when given, is restartsOf(snapshot): states that share their restart points
    // need not compare them again.
    std::optional<Found> add(const ReaderSnapshot& snapshot, BuildForcing forcing,
                             std::uint32_t parent,
                             std::optional<std::uint32_t> restarts = std::nullopt);
    // The index of the snapshot's restart points with their snapshots, stored if new.
    std::uint32_t restartsOf(const ReaderSnapshot& snapshot, std::uint32_t parent);

    ReaderSnapshot snapshot(std::uint32_t index) const;
    BuildForcing forcing(std::uint32_t index) const;
    std::size_t size() const { return states_.size(); }
    // What the table and its pools take, roughly.
    std::size_t bytes() const;

  private:
    // The restart points, and each point's snapshot as an index into the variables pool (most
    // snapshots are all zero or repeat a state's variables).
    struct RestartBlock {
        RestartBytes points{};
        std::array<std::uint32_t, kRestartPointCount> snapshots{};
    };

    struct PackedState {
        std::int16_t currentPage = 0;
        std::int16_t mainPage = 0;
        std::uint8_t inMainSection = 0;
        std::uint8_t forcedDraws = 0;
        std::uint16_t unused = 0;
        std::uint32_t variables = 0;
        std::uint32_t restarts = 0;
        std::uint32_t buildSeed = kSearchBuildSeed;
        bool operator==(const PackedState&) const = default;
    };

    static std::uint64_t hashOf(const PackedState& packed);
    std::uint32_t internVariables(const ReaderSnapshot& snapshot, std::uint32_t parent);
    bool sameRestarts(const RestartBlock& block, const ReaderSnapshot& snapshot) const;

    std::size_t maxStates_;
    BlockPool<VariableSnapshot> variables_;
    BlockPool<RestartBlock> restarts_;
    std::vector<PackedState> states_;
    IndexSlots slots_;
};

}  // namespace velmora

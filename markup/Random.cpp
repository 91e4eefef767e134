/*
 * Each draw steps one 32-bit state, seeding it first when nothing has.
 */
#include "markup/Random.h"

namespace velmora {

namespace {

constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 2531011;
constexpr std::uint32_t kTicksPerSeed = 60;

}  // namespace

int RandomGenerator::nextRandom() {
    if (!seeded_) {
        seed(seedSource_.tickCount() / kTicksPerSeed);
    }
    state_ = state_ * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
    // Bits 16 to 30 give the number; the low bits of such a generator repeat too soon.
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

void RandomGenerator::seed(std::uint32_t state) {
    state_ = state;
    seeded_ = true;
}

}  // namespace velmora

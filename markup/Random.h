// The reader's random generator: a linear congruential generator seeded once per run from the
// system tick count, serving chance and percentage hotwords and random assignments.
#pragma once

#include <cstdint>

#include "markup/SeedSource.h"

namespace velmora {

class RandomGenerator {
  public:
    explicit RandomGenerator(SeedSource& seedSource) : seedSource_(seedSource) {}

    // A number from 0 to 32767. The first call of a run seeds the state with the tick count
    // divided by 60, unless seed() came first.
    int nextRandom();
    // Sets the state and counts the generator as seeded (tests and `velmora dump --seed`).
    void seed(std::uint32_t state);
    bool seeded() const { return seeded_; }
    std::uint32_t state() const { return state_; }

  private:
    SeedSource& seedSource_;
    std::uint32_t state_ = 0;
    bool seeded_ = false;
};

}  // namespace velmora

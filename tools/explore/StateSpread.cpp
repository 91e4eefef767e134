/*
 * Counts the distinct values each variable takes per paragraph and ranks the variables by the
 * states that variety accounts for. add() feeds two hash sets: one skips variable blocks already
 * met on the paragraph, the other lets a value raise its count just once. worst() only reads the
 * counts, so it can be called between additions.
 */
#include "tools/explore/StateSpread.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// FNV-1a over the bytes.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001B3ULL;
    }
    return hash;
}

constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ULL;
constexpr int kRestartColumn = kVariableCount;

}  // namespace

StateSpread::StateSpread()
    : statesOf_(kParagraphCount, 0),
      counts_(kParagraphCount, std::vector<int>(kVariableCount + 1, 0)) {}

std::uint64_t StateSpread::keyOf(int paragraph, int variable, std::uint32_t value) {
    return (static_cast<std::uint64_t>(paragraph) << 48) |
           (static_cast<std::uint64_t>(variable) << 36) | value;
}

void StateSpread::add(const ReaderSnapshot& snapshot) {
    const int paragraph = snapshot.paragraph();
    // A snapshot outside the paragraph range is dropped before states_ is raised, so states()
    // counts just those tallied here.
    if (paragraph < 0 || paragraph >= kParagraphCount) {
        return;
    }
    ++states_;
    ++statesOf_[paragraph];
    std::vector<int>& counts = counts_[paragraph];
    // The paragraph is hashed first, so equal variable bytes on two paragraphs count for both.
    const std::uint64_t block = hashBytes(snapshot.variables.data(), snapshot.variables.size(),
                                          hashBytes(&paragraph, sizeof paragraph, kHashStart));
    if (blocks_.insert(block).second) {
        for (int variable = 0; variable < kVariableCount; ++variable) {
            // Low byte first: bytes 3 and 1 give 3 + 256 = 259.
            const std::uint32_t value =
                snapshot.variables[2 * variable] | (snapshot.variables[2 * variable + 1] << 8);
            if (values_.insert(keyOf(paragraph, variable, value)).second) {
                ++counts[variable];
            }
        }
    }
    // Done even for a variable block met before, since states with the same variables may differ
    // in their restart points.
    std::uint64_t restarts =
        hashBytes(snapshot.restartPoints.data(), snapshot.restartPoints.size(), kHashStart);
    restarts = hashBytes(snapshot.snapshots.data(), sizeof snapshot.snapshots, restarts);
    // 36 bits of the hash are plenty to tell a book's restart blocks apart.
    if (values_.insert(keyOf(paragraph, kRestartColumn, restarts & 0xFFFFFFFFFULL)).second) {
        ++counts[kRestartColumn];
    }
}

std::vector<SpreadEntry> StateSpread::worst(std::size_t count) const {
    std::vector<SpreadEntry> entries;
    for (int column = 0; column <= kRestartColumn; ++column) {
        SpreadEntry entry;
        entry.variable = column == kRestartColumn ? kRestartSpread : column;
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            const int values = counts_[paragraph][column];
            // A paragraph never met has 0 values here, which must not reach the division below.
            if (values <= 1) {
                continue;
            }
            ++entry.paragraphs;
            // With 10 states and 4 values this adds 10 × (1 − 1/4) = 7.5.
            entry.states += static_cast<double>(statesOf_[paragraph]) * (1.0 - 1.0 / values);
            if (values > entry.mostValues) {
                entry.mostValues = values;
                entry.paragraphOfMost = paragraph;
            }
        }
        if (entry.paragraphs > 0) {
            entries.push_back(entry);
        }
    }
    // Stable, so entries that tie keep column order, restarts last.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const SpreadEntry& a, const SpreadEntry& b) { return a.states > b.states; });
    if (entries.size() > count) {
        entries.resize(count);
    }
    return entries;
}

}  // namespace velmora

// Objects of a backend addressed by small positive handles: handle = slot index + 1, so that 0
// always means "none". A removed entry's slot is handed out again by the next add that allows
// it; until then its value stays as it was (the headless backend reads destroyed controls
// back).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

// Whether an add may take the slot of a removed entry, or must append a new one.
enum class SlotReuse { Allowed, Never };

template <class T>
class HandleTable {
  public:
    // Room for `reserved` entries up front, so that a warmed-up table never grows.
    explicit HandleTable(std::size_t reserved = 0) {
        values_.reserve(reserved);
        live_.reserve(reserved);
    }

    // Takes a slot for a new entry and returns its handle. A reused slot keeps its old value
    // for the caller to overwrite in place (and so keep what it holds on the heap).
    int acquire(SlotReuse reuse = SlotReuse::Allowed) {
        if (reuse == SlotReuse::Allowed) {
            const auto free = std::find(live_.begin(), live_.end(), kFree);
            if (free != live_.end()) {
                *free = kLive;
                return handleOf(static_cast<std::size_t>(free - live_.begin()));
            }
        }
        values_.emplace_back();
        live_.push_back(kLive);
        return handleOf(values_.size() - 1);
    }

    int add(T value, SlotReuse reuse = SlotReuse::Allowed) {
        const int handle = acquire(reuse);
        values_[slotOf(handle)] = std::move(value);
        return handle;
    }

    // Returns whether the handle was live.
    bool remove(int handle) {
        if (find(handle) == nullptr) {
            return false;
        }
        live_[slotOf(handle)] = kFree;
        return true;
    }

    // The live entry of a handle, or nullptr (0, unknown, or removed).
    T* find(int handle) { return isLive(handle) ? &values_[slotOf(handle)] : nullptr; }
    const T* find(int handle) const { return isLive(handle) ? &values_[slotOf(handle)] : nullptr; }
    // The entry of a handle whether live or removed, or nullptr when it was never handed out.
    const T* findAny(int handle) const {
        return inRange(handle) ? &values_[slotOf(handle)] : nullptr;
    }

    int liveCount() const {
        return static_cast<int>(std::count(live_.begin(), live_.end(), kLive));
    }
    // Every entry ever added and not overwritten, in slot order, removed ones included.
    const std::vector<T>& entries() const { return values_; }

    // Calls f(handle, value) for every live entry, in slot order. `f` may remove entries, and
    // add some, which it will not see.
    template <class F>
    void forEachLive(F f) {
        const std::size_t count = values_.size();
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (live_[slot] == kLive) {
                f(handleOf(slot), values_[slot]);
            }
        }
    }

  private:
    static int handleOf(std::size_t slot) { return static_cast<int>(slot) + 1; }
    static std::size_t slotOf(int handle) { return static_cast<std::size_t>(handle) - 1; }
    bool inRange(int handle) const {
        return handle > 0 && static_cast<std::size_t>(handle) <= values_.size();
    }
    bool isLive(int handle) const { return inRange(handle) && live_[slotOf(handle)] == kLive; }

    // One byte a slot rather than packed bits: it is read on every lookup.
    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kLive = 1;

    std::vector<T> values_;
    std::vector<std::uint8_t> live_;
};

}  // namespace velmora

// A KeyFilter that records the keys it is given and handles those it was told to.
#pragma once

#include <utility>
#include <vector>

#include "platform/PlatformTypes.h"

namespace velmora::contract {

class ListeningFilter final : public KeyFilter {
  public:
    explicit ListeningFilter(std::vector<Key> handled = {}) : handled_(std::move(handled)) {}
    std::vector<Key> seen;
    bool filterKey(int, Key key) override {
        seen.push_back(key);
        for (Key handled : handled_) {
            if (handled == key) {
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<Key> handled_;
};

}  // namespace velmora::contract

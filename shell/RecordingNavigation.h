// A navigation that records what the markup engine asks instead of moving anywhere: for the
// tests, benchmarks and fuzz targets that build one page at a time without a reader around it.
#pragma once

#include <vector>

#include "markup/Navigation.h"
#include "story/Book.h"

namespace velmora {

class RecordingNavigation final : public Navigation {
  public:
    struct PageRequest {
        int pageIndex = 0;
        NavigationMode mode = NavigationMode::StayInSection;
        bool operator==(const PageRequest&) const = default;
    };

    void goToPage(int pageIndex, NavigationMode mode) override {
        requests_.push_back({pageIndex, mode});
    }
    void setNextTarget(int paragraph) override {
        nextTarget_ = {TargetMode::Paragraph, static_cast<std::int16_t>(paragraph)};
    }
    void setPrevTarget(int paragraph) override {
        prevTarget_ = {TargetMode::Paragraph, static_cast<std::int16_t>(paragraph)};
    }
    int mainPage() const override { return mainPage_; }

    void setMainPage(int pageIndex) { mainPage_ = pageIndex; }
    // A rebuild starts with neither target set.
    void clearTargets() {
        nextTarget_ = {};
        prevTarget_ = {};
    }
    const NavTarget& nextTarget() const { return nextTarget_; }
    const NavTarget& prevTarget() const { return prevTarget_; }
    const std::vector<PageRequest>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

  private:
    int mainPage_ = kStoryStartPage;  // where a new reader starts
    NavTarget nextTarget_;
    NavTarget prevTarget_;
    std::vector<PageRequest> requests_;
};

}  // namespace velmora

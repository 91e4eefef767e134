// What the markup engine asks of the reader's navigation: moving to another page when a
// hotword is activated, the targets of the Next and Prev buttons, and where the main section
// stands. The shell implements it; RecordingNavigation stands in for it in tests and tools.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// The mode of goToPage.
inline constexpr int kStayInSection = 0;
inline constexpr int kIntoMainSection = 1;
inline constexpr int kToSidePage = 2;

// The target of the Next or Prev button.
inline constexpr int kNoTarget = 0;
inline constexpr int kParagraphTarget = 1;
inline constexpr int kBuiltInPageTarget = 2;

struct NavTarget {
    std::int32_t mode = kNoTarget;
    std::int16_t value = 0;  // paragraph number (mode 1) or built-in page code (mode 2)
    bool operator==(const NavTarget&) const = default;
};

class Navigation {
  public:
    virtual ~Navigation() = default;
    // Shows page `pageIndex` (a paragraph number plus one) in the given mode: stay in the
    // section, enter the main section, or open a side page.
    virtual void goToPage(int pageIndex, int mode) = 0;
    // Next and Prev lead to this paragraph.
    virtual void setNextTarget(int paragraph) = 0;
    virtual void setPrevTarget(int paragraph) = 0;
    // The page index at which the main section stands.
    virtual int mainPage() const = 0;
};

// Records what it is asked. goToPage only records the request; it does not build a page.
class RecordingNavigation final : public Navigation {
  public:
    struct PageRequest {
        int pageIndex = 0;
        int mode = 0;
        bool operator==(const PageRequest&) const = default;
    };

    void goToPage(int pageIndex, int mode) override { requests_.push_back({pageIndex, mode}); }
    void setNextTarget(int paragraph) override {
        nextTarget_ = {kParagraphTarget, static_cast<std::int16_t>(paragraph)};
    }
    void setPrevTarget(int paragraph) override {
        prevTarget_ = {kParagraphTarget, static_cast<std::int16_t>(paragraph)};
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
    int mainPage_ = 2;  // the story's first page, where a new reader starts
    NavTarget nextTarget_;
    NavTarget prevTarget_;
    std::vector<PageRequest> requests_;
};

}  // namespace velmora

// What the markup engine asks of the reader's navigation: moving to another page when a
// hotword is activated, the targets of the Next and Prev buttons, and where the main section
// stands. The reader's shell implements it.
#pragma once

#include <cstdint>

namespace velmora {

// How goToPage treats the main section.
enum class NavigationMode : std::int32_t {
    StayInSection = 0,    // the page belongs to the section the reader is in
    IntoMainSection = 1,  // the page becomes the main section's page
    ToSidePage = 2,       // the page is shown as a side page
};

// What the Next or Prev button leads to.
enum class TargetMode : std::int32_t {
    None = 0,         // the button is disabled
    Paragraph = 1,    // a paragraph of the book
    BuiltInPage = 2,  // one of the reader's own pages
};

struct NavTarget {
    TargetMode mode = TargetMode::None;
    std::int16_t value = 0;  // paragraph number, or built-in page code
    bool operator==(const NavTarget&) const = default;
};

class Navigation {
  public:
    virtual ~Navigation() = default;
    // Shows page `pageIndex` (a paragraph number plus one) in the given mode.
    virtual void goToPage(int pageIndex, NavigationMode mode) = 0;
    // Next and Prev lead to this paragraph.
    virtual void setNextTarget(int paragraph) = 0;
    virtual void setPrevTarget(int paragraph) = 0;
    // The page index at which the main section stands.
    virtual int mainPage() const = 0;
};

}  // namespace velmora

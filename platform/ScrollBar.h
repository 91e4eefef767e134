// The scroll bar role: the main window's vertical scroll bar and the pixel scroll of the text
// area it drives.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

class ScrollBar {
  public:
    virtual ~ScrollBar() = default;

    // Changes the given fields (ScrollField bits). The position is kept within minimum to
    // maximum − page + 1 and the bar is shown disabled, not hidden, when nothing scrolls.
    virtual void setScrollInfo(unsigned fields, const ScrollInfo& info) = 0;
    virtual ScrollInfo scrollInfo() = 0;
    // Scrolls the pixels of `clip` by dy, moving the child controls inside it along, and
    // invalidates the uncovered strip.
    virtual void scrollClientArea(int dy, Rect clip) = 0;
};

}  // namespace velmora

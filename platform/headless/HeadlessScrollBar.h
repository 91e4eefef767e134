// The headless scroll bar role. The position is kept within
// minimum .. max(minimum, maximum - page + 1) (a page of 0 counts as 1), and the bar is enabled
// exactly when that allows more than one position, that is when maximum - minimum >= page.
// scrollClientArea moves every live control that overlaps the clip rectangle, hidden ones too,
// without counting it as a move.
#pragma once

#include "platform/ScrollBar.h"

namespace velmora {

class HeadlessControls;
class HeadlessWindow;

class HeadlessScrollBar final : public ScrollBar {
  public:
    HeadlessScrollBar(HeadlessWindow& window, HeadlessControls& controls);
    HeadlessScrollBar(const HeadlessScrollBar&) = delete;
    HeadlessScrollBar& operator=(const HeadlessScrollBar&) = delete;

    // Drags the thumb to a position (sends request 5) and releases it (request 4 and 8).
    void dragThumb(int position);

    const ScrollInfo& info() const { return scroll_; }
    bool enabled() const;
    // Total dy of every scrollClientArea call.
    int scrolledBy() const { return scrolledBy_; }

    void setScrollInfo(unsigned fields, const ScrollInfo& info) override;
    ScrollInfo scrollInfo() override { return scroll_; }
    void scrollClientArea(int dy, Rect clip) override;

  private:
    HeadlessWindow& window_;
    HeadlessControls& controls_;
    ScrollInfo scroll_;
    int scrolledBy_ = 0;
};

}  // namespace velmora

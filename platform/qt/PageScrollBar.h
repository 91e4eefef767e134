// The main window's vertical scroll bar, kept the way the reader expects a scroll bar to work.
//
// The reader owns the position: the bar shows what setInfo gave it and turns the user's actions
// into scroll requests (line and page steps, top and bottom, the thumb dragged and released);
// it moves only when the reader sets a new position, except for the thumb while it is dragged.
// The range maximum is inclusive and the page is the size of a page, so the last position is
// maximum − page + 1 (a page of 0 counts as 1). The bar is shown disabled, never hidden, when
// that leaves a single position.
#pragma once

#include <QScrollBar>
#include <functional>

#include "platform/PlatformTypes.h"

namespace velmora {

class PageScrollBar final : public QScrollBar {
    Q_OBJECT

  public:
    explicit PageScrollBar(QWidget* parent);

    // Receives the request codes (kScrollLineUp ... kScrollEnd).
    void setRequestHandler(std::function<void(int requestCode)> handler);
    void setInfo(unsigned fields, const ScrollInfo& info);
    const ScrollInfo& info() const { return info_; }
    // Whether more than one position is allowed.
    bool scrolls() const;
    // The handle's look at a zoom, in percent (the bar's width is its window's to set).
    void setZoom(int percent);

  private:
    void showHandleClearly(int percent);
    int lastPosition() const;
    int clamp(int position) const;
    void showInfo();
    void onAction(int action);
    void onReleased();
    void send(int requestCode);

    ScrollInfo info_;
    std::function<void(int)> handler_;
};

}  // namespace velmora

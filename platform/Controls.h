// The controls role: the main window's child controls, addressed by handle and reporting to
// WindowEvents::onCommand by command id.
#pragma once

#include <cstdint>

#include "platform/PlatformTypes.h"

namespace velmora {

class Controls {
  public:
    virtual ~Controls() = default;

    // Returns 0 when the control could not be created; lastErrorCode then says why.
    virtual ControlHandle createControl(const ControlSettings& settings) = 0;
    virtual void destroyControl(ControlHandle control) = 0;
    // Moves and sizes a control without repainting it: the caller repaints the page.
    virtual void moveControl(ControlHandle control, Rect place) = 0;
    virtual void showControl(ControlHandle control, bool visible) = 0;
    virtual void enableControl(ControlHandle control, bool enabled) = 0;
    // Handle 0 gives the focus back to the main window.
    virtual void setFocus(ControlHandle control) = 0;
    virtual void setTextLimit(ControlHandle control, int maximumCharacters) = 0;
    // Copies at most capacity − 1 characters of the control's text and a NUL; returns the
    // number of characters copied.
    virtual int controlText(ControlHandle control, char* buffer, int capacity) = 0;
    virtual bool checkState(ControlHandle control) = 0;
    virtual void setCheckState(ControlHandle control, bool checked) = 0;
    virtual void setButtonImage(ControlHandle control, BitmapHandle bitmap) = 0;
    // What screen readers call the control when its text alone says too little (a button
    // whose page text goes on after it). Backends without screen readers may ignore it.
    virtual void setSpokenName(ControlHandle control, const char* name) = 0;
    // Routes the control's keys through `filter` first; returns the filter it replaces.
    virtual KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) = 0;
    virtual std::uint32_t lastErrorCode() = 0;
};

}  // namespace velmora

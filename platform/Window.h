// The window role: the one main window, its message loop, painting on demand, messages the
// reader posts to itself, and one-shot timers by id.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

class Window {
  public:
    virtual ~Window() = default;

    virtual void setEventHandler(WindowEvents* events) = 0;
    // Creates the main window; onCreate runs inside the call. Returns false on failure.
    virtual bool createMainWindow(const MainWindowSettings& settings) = 0;
    // Shows the main window and paints it at once.
    virtual void showMainWindow() = 0;
    // Runs the message loop until quit; returns the exit code given to quit.
    virtual int runMessageLoop() = 0;
    virtual Rect clientRect() = 0;
    virtual void setCaption(const char* caption) = 0;
    // Marks the whole client area for repainting, with the background erased.
    virtual void invalidateAll() = 0;
    // Paints what is invalid now: onPaint runs inside the call.
    virtual void updateNow() = 0;
    // Queues a message; it is handled after the current handler returns. Closing the window and
    // ending the loop are posted messages too.
    virtual void postMessage(PostedMessage message) = 0;
    virtual void setTimer(int timerId, int milliseconds) = 0;
    virtual void killTimer(int timerId) = 0;
    // The page just built as a screen reader reads it: its title ("" when it has none) and the
    // rest of its text in reading order, lines separated by '\n' (Windows-1252, as every text
    // of the book). Called once per page build; the window keeps copies.
    virtual void setPageReadingText(const char* title, const char* text) = 0;
};

}  // namespace velmora

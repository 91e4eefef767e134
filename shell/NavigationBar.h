// The row of six bitmap buttons along the bottom of the main window: help, RESTART screen,
// Information Screen, Rtrn, Prev and Next. Each sends its command to the main window; Rtrn,
// Prev and Next are enabled after every page rebuild only when they lead somewhere, and show
// a greyed bitmap while disabled.
#pragma once

#include <array>

#include "page/NavigationBarHost.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/Window.h"

namespace velmora {

inline constexpr int kNavigationButtonCount = 6;

// Command ids of the navigation bar's buttons (the menu shares some of them).
inline constexpr int kHelpCommand = 513;
inline constexpr int kRestartScreenCommand = 502;
inline constexpr int kInformationCommand = 501;
inline constexpr int kReturnCommand = 510;
inline constexpr int kPrevCommand = 512;
inline constexpr int kNextCommand = 511;

class NavigationBar final : public NavigationBarHost {
  public:
    NavigationBar(Window& window, Drawing& drawing, Controls& controls);
    NavigationBar(const NavigationBar&) = delete;
    NavigationBar& operator=(const NavigationBar&) = delete;

    // Loads the nine bitmaps and creates the six buttons along the bottom of the client area,
    // while the main window is being created.
    void createNavigationBar();
    // The first five buttons share the width equally; Next takes what the division leaves.
    void placeNavigationBar(int clientWidth, int clientHeight) override;
    // Swaps the bitmaps of Rtrn, Next and Prev (in that order) and enables or disables them.
    void updateNavigationButtons(bool returnEnabled, bool nextEnabled, bool prevEnabled);
    // Releases the bitmaps when the window goes; the buttons go with the window.
    void releaseBitmaps();

    ControlHandle button(int position) const { return buttons_[position]; }

  private:
    void setEnabled(int position, bool enabled);

    Window& window_;
    Drawing& drawing_;
    Controls& controls_;
    std::array<ControlHandle, kNavigationButtonCount> buttons_{};
    std::array<BitmapHandle, kNavigationButtonCount> enabledBitmaps_{};
    std::array<BitmapHandle, kNavigationButtonCount> disabledBitmaps_{};
};

}  // namespace velmora

/*
 * Makes the row of buttons, keeps it fitted to the window and shows which of them can be used.
 * createNavigationBar comes first, since the other methods work on the handles it stores;
 * placeNavigationBar and updateNavigationButtons can then be called as often as needed. Bitmaps,
 * unlike the buttons, are given back here through releaseBitmaps.
 */
#include "shell/NavigationBar.h"

#include "page/Scroller.h"
#include "resources/ProgramResources.h"

namespace velmora {

namespace {

struct ButtonDefinition {
    const char* text;
    int commandId;
    int enabledBitmap;
    int disabledBitmap;  // 0: the button is never disabled
};

// Indexes into kButtons and the handle arrays; they must follow if the table is reordered.
constexpr int kReturnPosition = 3;
constexpr int kPrevPosition = 4;
constexpr int kNextPosition = 5;

constexpr ButtonDefinition kButtons[kNavigationButtonCount] = {
    {"?", kHelpCommand, kHelpBitmap, 0},
    {"Rstrt", kRestartScreenCommand, kRestartBitmap, 0},
    {"Info", kInformationCommand, kInformationBitmap, 0},
    {"Rtrn", kReturnCommand, kReturnBitmap, kReturnDisabledBitmap},
    {"Prev", kPrevCommand, kPrevBitmap, kPrevDisabledBitmap},
    {"Next", kNextCommand, kNextBitmap, kNextDisabledBitmap},
};

}  // namespace

NavigationBar::NavigationBar(Window& window, Drawing& drawing, Controls& controls)
    : window_(window), drawing_(drawing), controls_(controls) {}

void NavigationBar::createNavigationBar() {
    const Rect client = window_.clientRect();
    const int width = client.width() / kNavigationButtonCount;
    for (int i = 0; i < kNavigationButtonCount; ++i) {
        const ButtonDefinition& definition = kButtons[i];
        enabledBitmaps_[i] = drawing_.loadBitmap(definition.enabledBitmap);
        // Buttons without a greyed variant keep a 0 handle here, which releaseBitmaps skips.
        if (definition.disabledBitmap != 0) {
            disabledBitmaps_[i] = drawing_.loadBitmap(definition.disabledBitmap);
        }
        ControlSettings settings;
        settings.kind = ControlKind::BitmapButton;
        settings.commandId = definition.commandId;
        settings.x = client.left + i * width;
        settings.y = client.bottom - kNavigationBarHeight;
        settings.width = width;
        settings.height = kNavigationBarHeight;
        settings.text = definition.text;
        settings.defaultButton = true;
        buttons_[i] = controls_.createControl(settings);
        controls_.setButtonImage(buttons_[i], enabledBitmaps_[i]);
    }
}

void NavigationBar::placeNavigationBar(int clientWidth, int clientHeight) {
    const int width = clientWidth / kNavigationButtonCount;
    const int top = clientHeight - kNavigationBarHeight;
    for (int i = 0; i < kNavigationButtonCount; ++i) {
        const int left = i * width;
        // The last button runs to the window's edge. At a width of 250 each button gets 41 pixels,
        // and Next spans 205 to 250 instead of stopping at 246.
        const int right = i == kNextPosition ? clientWidth : left + width;
        controls_.moveControl(buttons_[i], Rect{left, top, right, clientHeight});
    }
}

// The order is return, next, prev, not the order on screen, and the compiler cannot catch swapped
// bools.
void NavigationBar::updateNavigationButtons(bool returnEnabled, bool nextEnabled,
                                            bool prevEnabled) {
    setEnabled(kReturnPosition, returnEnabled);
    setEnabled(kNextPosition, nextEnabled);
    setEnabled(kPrevPosition, prevEnabled);
}

// Called only for the three positions that have both bitmaps.
void NavigationBar::setEnabled(int position, bool enabled) {
    controls_.setButtonImage(buttons_[position],
                             enabled ? enabledBitmaps_[position] : disabledBitmaps_[position]);
    controls_.enableControl(buttons_[position], enabled);
}

void NavigationBar::releaseBitmaps() {
    for (int i = 0; i < kNavigationButtonCount; ++i) {
        for (BitmapHandle* bitmap : {&enabledBitmaps_[i], &disabledBitmaps_[i]}) {
            // Clearing each handle after its release makes a second call do nothing.
            if (*bitmap != 0) {
                drawing_.releaseBitmap(*bitmap);
                *bitmap = 0;
            }
        }
    }
}

}  // namespace velmora

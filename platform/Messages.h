// The reader's one error box: a modal message box with no owner, the platform's default
// error caption and one OK button. Processing goes on after it is closed.
#pragma once

#include "platform/Platform.h"

namespace velmora {

// Longest message text; longer texts are cut.
inline constexpr int kMessageCapacity = 100;

void showMessage(Platform& platform, const char* text);

// Formats `format` with one integer (as printf's %d or %x) and shows it.
void showMessage(Platform& platform, const char* format, int number);

}  // namespace velmora

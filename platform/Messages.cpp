/*
 * Both overloads build their text in a fixed local buffer, so at most 99 characters and the
 * closing zero reach the box, however long the input is.
 */
#include "platform/Messages.h"

#include <cstdio>

namespace velmora {

void showMessage(Platform& platform, const char* text) {
    char cut[kMessageCapacity];
    std::snprintf(cut, sizeof cut, "%s", text);
    platform.messageBox(cut, nullptr, MessageBoxButtons::Ok, MessageBoxOwner::None);
}

void showMessage(Platform& platform, const char* format, int number) {
    char text[kMessageCapacity];
    std::snprintf(text, sizeof text, format, number);
    platform.messageBox(text, nullptr, MessageBoxButtons::Ok, MessageBoxOwner::None);
}

}  // namespace velmora

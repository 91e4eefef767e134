/*
 * Formats into a stack buffer, so a sink that keeps the text must copy it.
 */
#include "story/MessageSink.h"

#include <cstdio>

namespace velmora {

void showMessage(MessageSink& sink, const char* format, int number) {
    char text[kMessageCapacity];
    std::snprintf(text, sizeof text, format, number);
    sink.showMessage(text);
}

}  // namespace velmora

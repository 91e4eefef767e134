// Where the engine's fixed error messages go. The reader shows each one in its one error box
// (a modal box with the default error caption and one OK button) and goes on when it is
// closed; tools collect them instead.
#pragma once

namespace velmora {

// Longest message text and its NUL; longer texts are cut.
inline constexpr int kMessageCapacity = 100;

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const char* text) = 0;
};

// Formats `format` with one integer (as printf's %d or %x), cut to the message capacity, and
// shows it.
void showMessage(MessageSink& sink, const char* format, int number);

}  // namespace velmora

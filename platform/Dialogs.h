// The dialogs role: modal message boxes.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A modal message box. A null caption gives the platform's default error caption.
    virtual MessageBoxAnswer messageBox(const char* text, const char* caption,
                                        MessageBoxButtons buttons, MessageBoxOwner owner) = 0;
};

}  // namespace velmora

// Every role of one backend, as a composition root hands them out: each part of the reader
// takes only the roles it calls.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Drawing.h"
#include "platform/ScrollBar.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace velmora {

struct PlatformRoles {
    Window& window;
    ScrollBar& scrollBar;
    Controls& controls;
    Drawing& drawing;
    Dialogs& dialogs;
    Sound& sound;
    System& system;
};

}  // namespace velmora

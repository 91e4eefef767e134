// What the platform contract tests need of a backend beyond its roles: a way to
// act as the user would (click, type, press keys), to run what the event loop would run, and
// to read back the state of controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformRoles.h"

namespace velmora::contract {

class BackendDriver {
  public:
    virtual ~BackendDriver() = default;

    virtual PlatformRoles roles() = 0;
    // A BMP file for a bitmap resource number.
    virtual void registerBitmap(int resourceId, const std::string& path) = 0;

    // Clicks a control as the user would; false when it is not there, hidden or disabled.
    virtual bool click(ControlHandle control) = 0;
    // Types into an answer box that starts empty.
    virtual void type(ControlHandle control, const std::string& text) = 0;
    // A key pressed in a control, or in the main window when `control` is 0.
    virtual void pressKey(ControlHandle control, Key key) = 0;
    // Runs a set timer's handling; false when no timer of that id is set.
    virtual bool fireTimer(int timerId) = 0;
    // Runs the posted messages, and those they post, until none is left.
    virtual void runPostedMessages() = 0;

    virtual Rect controlPlace(ControlHandle control) = 0;
    virtual bool controlShown(ControlHandle control) = 0;
    // The control with the keyboard focus; 0 for the main window.
    virtual ControlHandle focusedControl() = 0;
    virtual bool scrollBarEnabled() = 0;
    virtual bool windowExists() = 0;
    // Answers the next message boxes, in order, as the user would.
    virtual void answerMessageBoxes(std::vector<MessageBoxAnswer> answers) = 0;
};

// A backend under test: `make` returns it with `events` installed and its main window created
// and shown.
struct ContractBackend {
    const char* name;
    std::unique_ptr<BackendDriver> (*make)(WindowEvents& events);
};

// The main window every contract test starts with.
inline MainWindowSettings contractWindowSettings() {
    static const MenuItem items[] = {{500, "&Begin"}, {509, "E&xit"}};
    MainWindowSettings settings;
    settings.className = "";  // no single-instance channel: tests run side by side
    settings.caption = "Contract";
    settings.x = 20;
    settings.y = 0;
    settings.width = 414;
    settings.height = 552;
    settings.menuTitle = "&Menu";
    settings.menuItems = items;
    settings.menuItemCount = 2;
    return settings;
}

}  // namespace velmora::contract

// The row of navigation buttons below the text area, as the scroller sees it: placed after
// every size change. The shell owns it and creates it with the main window.
#pragma once

namespace velmora {

class NavigationBarHost {
  public:
    virtual ~NavigationBarHost() = default;
    // After every size change of the main window, with its new client size.
    virtual void placeNavigationBar(int clientWidth, int clientHeight) {
        static_cast<void>(clientWidth);
        static_cast<void>(clientHeight);
    }
};

}  // namespace velmora

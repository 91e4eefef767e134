// The row of navigation buttons below the text area, as the page layout and the scroller see
// it: created with the main window and placed after every size change. The shell owns it.
#pragma once

namespace velmora {

class NavigationBarHost {
  public:
    virtual ~NavigationBarHost() = default;
    // While the main window is being created.
    virtual void createNavigationBar() {}
    // After every size change of the main window, with its new client size.
    virtual void placeNavigationBar(int clientWidth, int clientHeight) {
        static_cast<void>(clientWidth);
        static_cast<void>(clientHeight);
    }
};

}  // namespace velmora

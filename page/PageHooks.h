// What the page subsystem asks of the reader shell while it builds and lays out a page. The
// shell decides what a page shows and owns the navigation bar; the page code only knows when
// to ask.
#pragma once

namespace velmora {

// The steps of a page rebuild that belong to the reader's navigation state.
class PageBuilder {
  public:
    virtual ~PageBuilder() = default;
    // Right after the previous page's controls are destroyed: forgets that a hotword was
    // activated and which built-in page was shown.
    virtual void clearPageFlags() {}
    // After the page tables are emptied: the Next and Prev targets; only the new page can set
    // them.
    virtual void clearTargets() {}
    // Appends the new page's items: a built-in page, or the current paragraph's markup.
    virtual void buildPage() = 0;
    // After the page is built: enables or disables the navigation buttons.
    virtual void pageBuilt() {}
};

// The row of navigation buttons below the text area.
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

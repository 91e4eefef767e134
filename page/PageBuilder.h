// What the page layout asks of the reader shell while it rebuilds a page. The shell decides
// what a page shows; the page code only knows when to ask.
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

}  // namespace velmora

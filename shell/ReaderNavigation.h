// Every change of page goes through this class: goToPage, goToSidePage and requestBuiltInPage
// record the wanted page in the reader state, mark the page dirty and repaint at once, so that
// the new page is built and drawn before they return. It is also the page builder of the
// layout's rebuild: it chooses between a built-in page and the paragraph, runs the splash
// sequence on timer 1, and enables the navigation bar's Rtrn, Next and Prev afterwards.
#pragma once

#include "markup/Navigation.h"
#include "page/PageBuilder.h"
#include "platform/Window.h"
#include "shell/BuiltInPages.h"
#include "shell/NavigationBar.h"
#include "shell/ReaderPage.h"
#include "shell/ReaderState.h"

namespace velmora {

// The one timer of the reader: it moves the splash pages on.
inline constexpr int kSplashTimer = 1;
inline constexpr int kSplashMilliseconds = 2000;

class ReaderNavigation final : public Navigation, public PageBuilder {
  public:
    ReaderNavigation(ReaderState& state, ReaderPage& page, BuiltInPages& builtInPages,
                     NavigationBar& navigationBar, Window& window);

    // --- Navigation (what hotwords and the markup ask) ----------------------------------
    void goToPage(int pageIndex, NavigationMode mode) override;
    void setNextTarget(int paragraph) override;
    void setPrevTarget(int paragraph) override;
    int mainPage() const override { return state_.mainPage; }

    // --- what the command table asks ----------------------------------------------------
    // This class alone moves the reader into and out of the main section (inMainSection).
    void goToSidePage(int paragraph);
    // The fixed pages the menu opens (the Information Screen, the objective ...): side pages.
    void openSidePage(int pageIndex);
    // The reader's own pages the menu opens (About, Sounds, the instructions) are side pages
    // too, so that Rtrn leads back to the story.
    void openBuiltInSidePage(BuiltInPageCode code);
    void requestBuiltInPage(BuiltInPageCode code);
    void setPrevBuiltInPage(BuiltInPageCode code);
    // Next and Prev: a paragraph in the current section, or a built-in page.
    void followTarget(NavTarget target);
    void returnToMainSection();
    // Clears every variable and restart point and shows the story's first page.
    void startOver();
    // The splash timer fired: the next splash page is built.
    void onSplashTimer();
    // Builds the page on screen again where it stands (the scroll offset is kept); one of the
    // reader's own pages is built as itself again.
    void rebuildCurrentPage();
    // The reader's own page on screen (a splash page, About, Sounds, the instructions), or None
    // on a paragraph and on the Information and hints pages the reader builds in their place.
    BuiltInPageCode builtInPageOnScreen() const { return builtInPageOnScreen_; }
    // Leaves the reader's own pages: a pending one is dropped, and the splash timer stops, so
    // that it does not build the next page shown a second time.
    void leaveBuiltInPages();
    // The story's changing bytes as they were when the page on screen began to build, before
    // its markup ran: building it again from them does what its first build did.
    const StoryProgressState& pageEntryState() const { return pageEntryState_; }

    // --- PageBuilder (the rebuild's own steps) ------------------------------------------
    void clearPageFlags() override;
    void clearTargets() override;
    void buildPage() override;
    void pageBuilt() override;

  private:
    void repaintNow();
    void handOverReadingText();
    void runBuiltInPageDispatcher();
    void buildOpeningCredits();
    void startSplashTimer();

    ReaderState& state_;
    ReaderPage& page_;
    BuiltInPages& builtInPages_;
    NavigationBar& navigationBar_;
    Window& window_;
    StoryProgressState pageEntryState_;
    BuiltInPageCode builtInPageOnScreen_ = BuiltInPageCode::None;
};

}  // namespace velmora

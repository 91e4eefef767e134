#include "shell/ReaderNavigation.h"

namespace velmora {

ReaderNavigation::ReaderNavigation(ReaderState& state, ReaderPage& page, BuiltInPages& builtInPages,
                                   NavigationBar& navigationBar, Window& window)
    : state_(state),
      page_(page),
      builtInPages_(builtInPages),
      navigationBar_(navigationBar),
      window_(window) {}

// The paint, and with it the rebuild, runs inside this call.
void ReaderNavigation::repaintNow() {
    window_.invalidateAll();
    window_.updateNow();
}

// Building a built-in page moved the pending code on (to the next splash page, or to None),
// so the code of the page on screen is asked for again.
void ReaderNavigation::rebuildCurrentPage() {
    if (builtInPageOnScreen_ != BuiltInPageCode::None) {
        state_.pendingBuiltInPage = builtInPageOnScreen_;
    }
    page_.layout.markPageDirty();
    repaintNow();
}

void ReaderNavigation::leaveBuiltInPages() {
    state_.pendingBuiltInPage = BuiltInPageCode::None;
    window_.killTimer(kSplashTimer);
}

void ReaderNavigation::goToPage(int pageIndex, NavigationMode mode) {
    const bool intoMain = (state_.inMainSection && mode != NavigationMode::ToSidePage) ||
                          mode == NavigationMode::IntoMainSection;
    if (!intoMain) {
        goToSidePage(pageIndex - 1);
        return;
    }
    state_.mainPage = static_cast<std::int16_t>(pageIndex);
    state_.currentPage = static_cast<std::int16_t>(pageIndex);
    state_.inMainSection = true;
    page_.scroller.resetOffset();
    page_.layout.markPageDirty();
    repaintNow();
}

void ReaderNavigation::goToSidePage(int paragraph) {
    state_.inMainSection = false;
    page_.scroller.resetOffset();
    state_.currentPage = static_cast<std::int16_t>(paragraph + 1);
    page_.layout.markPageDirty();
    repaintNow();
}

void ReaderNavigation::openSidePage(int pageIndex) {
    goToPage(pageIndex, NavigationMode::ToSidePage);
}

void ReaderNavigation::openBuiltInSidePage(BuiltInPageCode code) {
    state_.inMainSection = false;
    requestBuiltInPage(code);
}

void ReaderNavigation::requestBuiltInPage(BuiltInPageCode code) {
    state_.pendingBuiltInPage = code;
    page_.layout.markPageDirty();
    page_.scroller.resetOffset();
    repaintNow();
}

void ReaderNavigation::setNextTarget(int paragraph) {
    state_.nextTarget = {TargetMode::Paragraph, static_cast<std::int16_t>(paragraph)};
}

void ReaderNavigation::setPrevTarget(int paragraph) {
    state_.prevTarget = {TargetMode::Paragraph, static_cast<std::int16_t>(paragraph)};
}

void ReaderNavigation::setPrevBuiltInPage(BuiltInPageCode code) {
    state_.prevTarget = {TargetMode::BuiltInPage, static_cast<std::int16_t>(code)};
}

void ReaderNavigation::followTarget(NavTarget target) {
    switch (target.mode) {
        case TargetMode::Paragraph:
            goToPage(target.value + 1, NavigationMode::StayInSection);
            break;
        case TargetMode::BuiltInPage:
            requestBuiltInPage(static_cast<BuiltInPageCode>(target.value));
            break;
        case TargetMode::None:
            break;
    }
}

void ReaderNavigation::returnToMainSection() {
    goToPage(state_.mainPage, NavigationMode::IntoMainSection);
}

// Snapshots, the restart points' paragraphs and a pending built-in page stay as they are.
void ReaderNavigation::startOver() {
    page_.story.resetStoryVariables();
    page_.story.resetRestartPoints();
    goToPage(kStoryStartPage, NavigationMode::IntoMainSection);
    page_.layout.clearBoldAtLayout();
}

void ReaderNavigation::onSplashTimer() {
    window_.killTimer(kSplashTimer);
    page_.layout.markPageDirty();
    repaintNow();
}

void ReaderNavigation::clearPageFlags() {
    state_.activationLatch = false;
    state_.informationPageShown = false;
    state_.soundsPageShown = false;
}

void ReaderNavigation::clearTargets() {
    state_.nextTarget.mode = TargetMode::None;
    state_.prevTarget.mode = TargetMode::None;
}

// A row without text shows the reader's own Information or hints page when it is row 6 or 7.
// Any other row without text (only a damaged progress file or a link the book checker would
// refuse leads there) reports "Paragraph n does not exist" while being assembled and shows an
// empty page: the markup of the page shown before is not run again.
void ReaderNavigation::buildPage() {
    pageEntryState_ = page_.story.progressState();
    builtInPageOnScreen_ = BuiltInPageCode::None;
    const bool hasText = page_.story.paragraphEntry(state_.currentPage).block != -1;
    if (!hasText && state_.currentPage == kInformationPage) {
        state_.informationPageShown = true;
        builtInPages_.buildInformationPage();
    } else if (!hasText && state_.currentPage == kHintsPage) {
        builtInPages_.buildHintsPage();
    } else if (state_.pendingBuiltInPage != BuiltInPageCode::None) {
        builtInPageOnScreen_ = state_.pendingBuiltInPage;
        runBuiltInPageDispatcher();
    } else if (!hasText) {
        page_.paragraph.assembleParagraph(state_.currentPage);
    } else {
        page_.buildParagraph(state_.currentPage);
    }
}

void ReaderNavigation::pageBuilt() {
    navigationBar_.updateNavigationButtons(!state_.inMainSection,
                                           state_.nextTarget.mode != TargetMode::None,
                                           state_.prevTarget.mode != TargetMode::None);
    handOverReadingText();
}

// Every page, built-in ones included, is built through here, so the window always holds the
// text of the page on screen for screen readers.
void ReaderNavigation::handOverReadingText() {
    page_.readingText.build(page_.items, page_.controls);
    window_.setPageReadingText(page_.readingText.title(), page_.readingText.text());
}

// Presents and title pass on to the next splash page after the timer; the others end the
// wait for a built-in page.
void ReaderNavigation::runBuiltInPageDispatcher() {
    switch (state_.pendingBuiltInPage) {
        case BuiltInPageCode::OpeningCredits:
            buildOpeningCredits();
            state_.pendingBuiltInPage = BuiltInPageCode::None;
            break;
        case BuiltInPageCode::Title:
            builtInPages_.buildTitlePage();
            state_.pendingBuiltInPage = BuiltInPageCode::OpeningCredits;
            startSplashTimer();
            break;
        case BuiltInPageCode::Presents:
            builtInPages_.buildPresentsPage();
            state_.pendingBuiltInPage = BuiltInPageCode::Title;
            startSplashTimer();
            break;
        case BuiltInPageCode::Instructions:
            builtInPages_.buildInstructionsPage();
            state_.pendingBuiltInPage = BuiltInPageCode::None;
            break;
        case BuiltInPageCode::About:
            builtInPages_.buildAboutPage();
            state_.pendingBuiltInPage = BuiltInPageCode::None;
            break;
        case BuiltInPageCode::Sounds:
            builtInPages_.buildSoundsPage();
            state_.pendingBuiltInPage = BuiltInPageCode::None;
            break;
        default:
            break;  // no such page: nothing is built and the code stays
    }
}

// Next leads into the story, Prev back to the title page.
void ReaderNavigation::buildOpeningCredits() {
    builtInPages_.buildOpeningCreditsPage();
    setNextTarget(kStoryStartPage - 1);
    setPrevBuiltInPage(BuiltInPageCode::Title);
    page_.controls.addButton("INSTRUCTIONS", kInstructionsButtonCommand);
}

void ReaderNavigation::startSplashTimer() {
    window_.setTimer(kSplashTimer, kSplashMilliseconds);
}

}  // namespace velmora

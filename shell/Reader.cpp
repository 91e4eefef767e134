/*
 * Connects the parts of the reader and passes window events on to them. run() loads the progress,
 * makes the window, lets the message loop deliver events to the on... handlers, and saves once the
 * loop has ended. Commands are sorted by id into word buttons, answer boxes and menu commands, and
 * most end in navigation_, which rebuilds and repaints the page before it returns. The handlers
 * and navigation_ share state_, so whatever is needed from the old page must be read before
 * navigating.
 */
#include "shell/Reader.h"

#include <algorithm>
#include <utility>

#include "resources/ProgramResources.h"
#include "shell/ProgressProblems.h"

namespace velmora {

namespace {

// Below this screen height the reader's text is smaller.
constexpr int kSmallScreenHeight = 600;
constexpr int kMinimumWindowHeight = 320;
constexpr int kWindowHeightPercent = 92;
constexpr int kWindowWidthPercentOfHeight = 75;
constexpr int kWindowX = 20;
constexpr int kWindowY = 0;

constexpr int kAnswerCommandFirst = kAnswerBoxIdBase;
// Answer boxes own the ids from their base up to just below the word buttons, so the two bases
// must keep this order.
constexpr int kAnswerCommandLast = kWordButtonIdBase - 1;

}  // namespace

// Members are built in the order the class declares them: progress_ comes before page_, which
// takes its sound setting, and navigation_ comes last because it refers to all the others. page_
// is handed navigation_ and this reader before either is complete, so it must not call them while
// it is being constructed. surroundings.files is dereferenced here and must not be null; problems
// may be.
Reader::Reader(const Book& book, const PlatformRoles& platform,
               std::filesystem::path progressFolder, std::string className,
               ReaderSurroundings surroundings)
    : platform_(platform),
      className_(std::move(className)),
      problems_(surroundings.problems),
      progress_(std::move(progressFolder), *surroundings.files),
      navigationBar_(platform.window, platform.drawing, platform.controls),
      page_(book, platform,
            ReaderPageHooks{navigation_, *this, navigation_, navigationBar_,
                            progress_.soundSetting()}),
      builtInPages_(page_.story,
                    BuiltInPagesPlatform{platform.window, platform.controls, platform.dialogs,
                                         platform.system, platform.sound},
                    page_.items, page_.controls, page_.layout, page_.metrics, state_,
                    progress_.soundSetting()),
      navigation_(state_, page_, builtInPages_, navigationBar_, platform.window) {}

int Reader::run() {
    if (!startUp()) {
        // shutDown() is skipped, so a failed start writes no progress back.
        return kExitNotStarted;
    }
    const int exitCode = platform_.window.runMessageLoop();
    shutDown();
    return exitCode;
}

bool Reader::startUp() {
    const std::optional<int> startPage = progress_.loadProgress(page_.story);
    if (!startPage) {
        askForTheRunningReader();
        return false;
    }
    state_.currentPage = static_cast<std::int16_t>(*startPage);
    state_.mainPage = state_.currentPage;
    // buildPage() puts a pending built-in page before the paragraph, so a code left here would
    // hide the resumed page.
    if (state_.currentPage != kStoryStartPage) {
        state_.pendingBuiltInPage = BuiltInPageCode::None;  // a resumed story skips the splash
    }
    if (platform_.system.screenHeight() < kSmallScreenHeight) {
        fontPointSize_ = kSmallScreenFontPointSize;
    }
    // The size must be set before the window exists, because onCreate makes the fonts.
    page_.layout.setFontPointSize(fontPointSize_);
    platform_.window.setEventHandler(this);
    if (!createMainWindow()) {
        return false;
    }
    page_.metrics.creationClientRect = platform_.window.clientRect();
    platform_.window.showMainWindow();
    return true;
}

// Another reader holds the progress file, or the folder allows no file at all. Nothing is
// read or written either way. The line on the problem log says which, and what to do.
void Reader::askForTheRunningReader() {
    const ProgressOpenResult result = progress_.openResult();
    const bool cameForward = platform_.system.bringRunningReaderForward(className_.c_str());
    // If the file is merely held and its reader came forward, nothing is reported. A file that
    // cannot be opened is logged in either case.
    if (result == ProgressOpenResult::CannotOpenOrCreate || !cameForward) {
        tellProblem(cannotOpenLine(progress_.file(), result));
    }
    if (!cameForward) {
        platform_.dialogs.messageBox("I cannot the book?", nullptr, MessageBoxButtons::Ok,
                                     MessageBoxOwner::None);
    }
}

void Reader::tellProblem(const std::string& line) {
    if (problems_ != nullptr) {
        problems_->writeLine(line);
    }
}

bool Reader::createMainWindow() {
    // A screen 768 high gives 768 * 92 / 100 = 706, and a width of 706 * 75 / 100 = 529. A screen
    // 300 high would give 276, so the minimum of 320 applies and the width is 240.
    const int height = std::max(kMinimumWindowHeight,
                                platform_.system.screenHeight() * kWindowHeightPercent / 100);
    MainWindowSettings settings;
    settings.className = className_.c_str();
    settings.caption = page_.story.bookInfo().title;
    settings.x = kWindowX;
    settings.y = kWindowY;
    settings.width = height * kWindowWidthPercentOfHeight / 100;
    settings.height = height;
    settings.iconResource = kIconResource;
    settings.menuTitle = kMenuTitle;
    settings.menuItems = kReaderMenu;
    settings.menuItemCount = static_cast<int>(std::size(kReaderMenu));
    if (platform_.window.createMainWindow(settings)) {
        return true;
    }
    platform_.dialogs.messageBox("The reader's window could not be created.", nullptr,
                                 MessageBoxButtons::Ok, MessageBoxOwner::None);
    return false;
}

// Call this before rebuildPage(): buildPage() begins by recording a new entry state over the old
// one.
void Reader::returnToPageEntry() {
    page_.story.restoreProgressState(navigation_.pageEntryState());
}

void Reader::replaceBook(const Book& book) {
    page_.story.replaceBook(book);
    platform_.window.setCaption(book.info.title);
}

void Reader::rebuildPage() {
    navigation_.rebuildCurrentPage();
}

void Reader::shutDown() {
    // The main section's page is saved, not the current one, so closing the reader on a side page
    // still resumes in the story.
    progress_.saveProgress(page_.story, state_.mainPage);
    if (progress_.trouble().fault == ProgressFault::CannotSave) {
        tellProblem(cannotSaveLine(progress_.file()));
    }
}

// --- the main window procedure ------------------------------------------------------------

void Reader::onCreate() {
    page_.scroller.setTextArea(platform_.window.clientRect());
    navigationBar_.createNavigationBar();
    page_.layout.createReaderFonts();
}

// The program ends with its window: the loop stops once this handler returns.
void Reader::onDestroy() {
    page_.layout.destroyReaderFonts();
    platform_.window.postMessage({PostedKind::Quit, kExitNormal});
    navigationBar_.releaseBitmaps();
}

void Reader::onSize(int clientWidth, int clientHeight) {
    page_.scroller.onSize(clientWidth, clientHeight);
}

void Reader::onPaint() {
    // A page marked dirty is rebuilt inside this paint, through the builder methods of
    // navigation_.
    page_.layout.paintPage();
}

void Reader::onDrawItem(int commandId, Surface& surface, Rect rect) {
    page_.controls.drawButton(commandId, surface, rect);
}

void Reader::onKeyDown(Key key) {
    page_.scroller.onKeyDown(key);
}

void Reader::onVerticalScroll(int requestCode) {
    page_.scroller.onVerticalScroll(requestCode);
}

// The id is ignored, since the splash timer is the only one the reader sets.
void Reader::onTimer(int) {
    navigation_.onSplashTimer();
}

void Reader::onCommand(int commandId, int notificationCode) {
    // Ranges are tested from the top down. Other notifications from an answer box are dropped and
    // never reach the menu commands.
    if (commandId >= kWordButtonIdBase) {
        routeHotword(commandId);
    } else if (commandId >= kAnswerCommandFirst && commandId <= kAnswerCommandLast) {
        if (notificationCode == kAnswerSubmittedNotification) {
            routeAnswer(commandId);
        }
    } else {
        runMenuCommand(commandId);
    }
}

// The menu, the navigation bar and the buttons of the built-in pages.
void Reader::runMenuCommand(int commandId) {
    switch (commandId) {
        case kStartOverCommand:
            confirmStartOver();
            break;
        case kInformationCommand:
            navigation_.openSidePage(kInformationPage);
            break;
        case kRestartScreenCommand:
            navigation_.openSidePage(kRestartScreenPage);
            break;
        case kObjectiveCommand:
            navigation_.openSidePage(kObjectivePage);
            break;
        case kSoundsCommand:
            navigation_.openBuiltInSidePage(BuiltInPageCode::Sounds);
            break;
        case kHintsCommand:
            navigation_.openSidePage(kHintsPage);
            break;
        case kAboutCommand:
            navigation_.openBuiltInSidePage(BuiltInPageCode::About);
            break;
        case kCreditsCommand:
            navigation_.openSidePage(kCreditsPage);
            break;
        case kExitCommand:
            platform_.window.postMessage({PostedKind::Close, 0});
            break;
        case kReturnCommand:
            if (!state_.inMainSection) {
                // The check box is read first, because returning rebuilds the page at once and
                // clears soundsPageShown.
                if (state_.soundsPageShown) {
                    storeSoundCheckBox();
                }
                navigation_.returnToMainSection();
            }
            break;
        case kNextCommand:
            // The target is passed by value, so the rebuild can clear the stored targets while
            // this one is being followed.
            navigation_.followTarget(state_.nextTarget);
            break;
        case kPrevCommand:
            navigation_.followTarget(state_.prevTarget);
            break;
        case kHelpCommand:
            navigation_.openBuiltInSidePage(BuiltInPageCode::Instructions);
            break;
        case kSoundsOkCommand:
            storeSoundCheckBox();
            navigation_.goToPage(state_.mainPage, NavigationMode::IntoMainSection);
            break;
        default:
            break;  // the check box toggles itself; other ids mean nothing
    }
}

void Reader::confirmStartOver() {
    const MessageBoxAnswer answer =
        platform_.dialogs.messageBox("Do you really want to start again?", "Beginning of Book",
                                     MessageBoxButtons::YesNo, MessageBoxOwner::MainWindow);
    if (answer == MessageBoxAnswer::Yes) {
        navigation_.startOver();
    }
}

void Reader::storeSoundCheckBox() {
    const int slot = state_.soundCheckBoxSlot;
    // Without a valid slot the setting stays as it was.
    if (slot < 0 || slot >= page_.controls.buttonCount()) {
        return;
    }
    progress_.soundSetting() =
        platform_.controls.checkState(page_.controls.buttonHandle(slot)) ? 1 : 0;
}

// Only the first activation of a built page counts; the rebuild clears the latch.
void Reader::routeHotword(int commandId) {
    if (state_.activationLatch) {
        return;
    }
    // Set before acting, not after: the action may build a new page, which clears the latch, and
    // setting it later would block that page's first activation.
    state_.activationLatch = true;
    if (state_.informationPageShown) {
        if (const auto paragraph = builtInPages_.informationItemParagraph(commandId)) {
            navigation_.goToSidePage(*paragraph);
        }
        return;
    }
    page_.engine.activateHotword(commandId, "");
}

void Reader::routeAnswer(int commandId) {
    // The text is read before the activation, which may replace the page and its boxes. The id
    // less the base is the slot, so base + 2 means box 2.
    readAnswerText(commandId - kAnswerBoxIdBase);
    if (state_.activationLatch) {
        return;
    }
    state_.activationLatch = true;
    page_.engine.activateHotword(commandId, state_.answerText);
}

// The typed text, cut to the box's own limit and to what the answer store holds.
void Reader::readAnswerText(int slot) {
    // A bad slot or a limit below 1 thus leaves an empty answer, not the previous one.
    state_.answerText[0] = '\0';
    if (slot < 0 || slot >= page_.controls.answerBoxCount()) {
        return;
    }
    // One place is kept for the closing zero, and limit + 1 is passed as the buffer size. With
    // ample capacity a box of 10 characters passes 11; a box larger than the store passes exactly
    // kAnswerTextCapacity.
    const int limit =
        std::min<int>(page_.controls.answerBox(slot).maximumCharacters, kAnswerTextCapacity - 1);
    if (limit >= 1) {
        platform_.controls.controlText(page_.controls.answerBoxHandle(slot), state_.answerText,
                                       limit + 1);
    }
}

}  // namespace velmora

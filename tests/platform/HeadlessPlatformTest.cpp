/*
 * Checks the headless platform that the other tests stand on: text measuring, scroll bar,
 * controls, dialogs, timers, posted messages, painting, bitmaps, fonts and sounds. A test acts as
 * the user or the reader through the platform, and RecordingEvents logs what the main window is
 * sent; an optional callback runs after the entry is logged, so entries it adds come behind it.
 * Creating the window sends "create", and showing it sends the size and the first paint, so
 * callbacks for that paint are set before the window is shown. What was drawn, played or asked is
 * read back from the platform's records.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/RecordingEvents.h"

namespace velmora {
namespace {

using test::RecordingEvents;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a fresh platform with its events connected but no window yet, so a test can
// arrange bitmaps, controls or callbacks before the first paint.
class HeadlessPlatformTest : public ::testing::Test {
  protected:
    // Both members are constructed before this body runs, so the address of `events` is valid here
    // although it is declared after `platform`.
    HeadlessPlatformTest() { platform.window().setEventHandler(&events); }

    // Clears the log at the end, so that the create, size and paint entries of the start do not
    // show up in what a test expects.
    void openWindow() {
        platform.window().createMainWindow(MainWindowSettings{});
        platform.window().showMainWindow();
        events.log.clear();
    }

    // Makes a control from a rectangle, turning its edges into the position and size that
    // ControlSettings wants. The handle is 0 when the platform refuses the control.
    ControlHandle create(ControlKind kind, int commandId, const char* text = "",
                         Rect place = Rect{0, 0, 40, 20}) {
        ControlSettings settings;
        settings.kind = kind;
        settings.commandId = commandId;
        settings.x = place.left;
        settings.y = place.top;
        settings.width = place.width();
        settings.height = place.height();
        settings.text = text;
        return platform.controls().createControl(settings);
    }

    HeadlessPlatform platform;
    RecordingEvents events;
};

TEST_F(HeadlessPlatformTest, MeasuresEveryCharacterAlikeInEachFont) {
    FontHandle light = platform.drawing().createFont(18, 400);
    FontHandle nearlyBold = platform.drawing().createFont(18, 599);
    FontHandle bold = platform.drawing().createFont(22, 600);
    struct Case {
        FontHandle font;
        const char* text;
        Size expected;
    };
    // A character is 7 wide, or 8 from weight 600 on, so 599 still measures as normal. The height
    // is the font height plus 4, also for an empty text: 18 gives 22 and 22 gives 26. "Hello
    // world" has 11 characters, hence 77 in the light font and 88 in the bold one.
    const Case cases[] = {
        {kDefaultFont, "", {0, 20}},      {kDefaultFont, "W", {7, 20}},
        {kDefaultFont, "iiii", {28, 20}}, {light, "Hello world", {77, 22}},
        {nearlyBold, "Hello", {35, 22}},  {bold, "Hello", {40, 26}},
        {bold, "Hello world", {88, 26}},  {bold, "", {0, 26}},
    };
    Surface& surface = platform.drawing().measuringSurface();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("font ") + std::to_string(c.font) + " \"" + c.text + "\"");
        surface.selectFont(c.font);
        EXPECT_EQ(surface.measureText(c.text, static_cast<int>(std::strlen(c.text))), c.expected);
    }
    // The bold font of the last case is still selected, so five characters are 5 × 8 = 40 wide.
    EXPECT_EQ(surface.measureText("Hello world", 5), (Size{40, 26})) << "only `length` counts";
}

// The first half pins the defaults that other tests compute their pixels from; the second half
// shows that the setters take effect on later queries.
TEST_F(HeadlessPlatformTest, FixedSystemFactsUntilATestChangesThem) {
    EXPECT_EQ(platform.drawing().defaultFontMetrics().height, 16);
    EXPECT_EQ(platform.drawing().defaultFontMetrics().averageCharWidth, 7);
    EXPECT_EQ(platform.drawing().verticalDpi(), 96);
    EXPECT_EQ(platform.system().screenHeight(), 768);
    EXPECT_EQ(platform.system().osVersion().major, 6);
    EXPECT_EQ(platform.system().osVersion().minor, 1);
    EXPECT_FALSE(platform.system().bringRunningReaderForward("VRX4korvale"));

    platform.setScreenHeight(600);
    platform.setOsVersion(OsVersion{5, 1});
    platform.setTickCount(123456);
    platform.setRunningReader(true);
    EXPECT_EQ(platform.system().screenHeight(), 600);
    EXPECT_EQ(platform.system().osVersion().major, 5);
    EXPECT_EQ(platform.system().tickCount(), 123456u);
    EXPECT_TRUE(platform.system().bringRunningReaderForward("VRX4korvale"));
}

TEST_F(HeadlessPlatformTest, SelectFontReturnsThePreviousFontAndTextRecordsTheSelectedOne) {
    FontHandle light = platform.drawing().createFont(16, 400);
    FontHandle bold = platform.drawing().createFont(16, 700);
    // Text is recorded when it is drawn on the surface of a paint, so the drawing happens in the
    // paint callback and the records are checked after the window has been shown.
    events.paint = [&] {
        Surface& surface = platform.drawing().beginPaint();
        EXPECT_EQ(surface.selectFont(bold), kDefaultFont);
        surface.drawText("Title", 5, Rect{0, 0, 100, 20}, kTextCenter | kTextSingleLine);
        EXPECT_EQ(surface.selectFont(light), bold);
        // The length of 4 cuts the text, so the record holds "body" and not "body text".
        surface.drawText("body text", 4, Rect{0, 20, 100, 40}, kTextNoPrefix);
        EXPECT_EQ(surface.selectFont(kDefaultFont), light);
        platform.drawing().endPaint();
    };
    platform.window().createMainWindow(MainWindowSettings{});
    platform.window().showMainWindow();

    const std::vector<DrawRecord>& drawn = platform.drawn();
    // The records are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Title");
    EXPECT_EQ(drawn[0].font, bold);
    EXPECT_TRUE(drawn[0].bold);
    EXPECT_EQ(drawn[0].flags, unsigned{kTextCenter | kTextSingleLine});
    EXPECT_EQ(drawn[0].commandId, 0);
    EXPECT_EQ(drawn[1].text, "body");
    EXPECT_EQ(drawn[1].font, light);
    EXPECT_FALSE(drawn[1].bold);
    EXPECT_EQ(drawn[1].rect, (Rect{0, 20, 100, 40}));
    EXPECT_EQ(platform.paintCount(), 1);
}

// The measuring surface accepts drawing calls but leaves no records, so measuring a layout cannot
// mix with what a paint has drawn.
TEST_F(HeadlessPlatformTest, MeasuringSurfaceRecordsNothing) {
    Surface& surface = platform.drawing().measuringSurface();
    surface.drawText("unseen", 6, Rect{0, 0, 50, 20}, 0);
    surface.invertRect(Rect{0, 0, 50, 20});
    EXPECT_THAT(platform.drawn(), IsEmpty());
}

// The last position is maximum - page + 1, and the bar is enabled when that lies above the
// minimum. For 0 to 1000 with a page of 500 it is 501, so 2000 is pulled back to 501.
TEST_F(HeadlessPlatformTest, ScrollPositionIsClampedAndTheBarEnabledOnlyWhenItCanMove) {
    struct Case {
        const char* name;
        unsigned fields;
        ScrollInfo info;  // minimum, maximum, page, position
        int position;
        bool enabled;
    };
    // Each case starts from the state the one before left.
    const Case cases[] = {
        {"content shorter than a page", kScrollAll, {0, 499, 500, 10}, 0, false},
        {"exactly one page", kScrollAll, {0, 499, 500, 0}, 0, false},
        {"one pixel more", kScrollAll, {0, 1000, 500, 0}, 0, true},
        {"last position", kScrollPosition, {0, 0, 0, 501}, 501, true},
        {"past the end", kScrollPosition, {0, 0, 0, 2000}, 501, true},
        {"before the start", kScrollPosition, {0, 0, 0, -16}, 0, true},
        {"range kept when only the position changes", kScrollPosition, {0, 0, 0, 300}, 300, true},
        {"a larger page pulls the position back", kScrollPage, {0, 0, 900, 0}, 101, true},
        {"a page as large as the range", kScrollPage, {0, 0, 1001, 0}, 0, false},
        {"range and page without the position",
         kScrollRange | kScrollPage,
         {0, 1500, 500, 77},
         0,
         true},
        {"minimum above zero", kScrollAll, {10, 20, 5, 3}, 10, true},
        {"minimum above zero, far end", kScrollPosition, {0, 0, 0, 99}, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.scrollBar().setScrollInfo(c.fields, c.info);
        EXPECT_EQ(platform.scrollBar().scrollInfo().position, c.position);
        EXPECT_EQ(platform.scrollBarEnabled(), c.enabled);
    }
    // The last member ends at 10 while the position ends at 16, so it does not follow a change of
    // the position alone.
    EXPECT_EQ(platform.scrollBar().scrollInfo(), (ScrollInfo{10, 20, 5, 16, 10}));
}

TEST_F(HeadlessPlatformTest, DraggingTheThumbSendsTrackThenReleaseThenEnd) {
    platform.scrollBar().setScrollInfo(kScrollAll, ScrollInfo{0, 1000, 500, 0});
    // The track position is read while the track request is being handled, which is when a window
    // has to use it.
    events.scroll = [&](int code) {
        if (code == kScrollThumbTrack) {
            events.log.push_back("track at " +
                                 std::to_string(platform.scrollBar().scrollInfo().trackPosition));
        }
    };
    platform.dragThumb(250);
    platform.dragThumb(9999);
    // Code 5 is the track request, 4 the release and 8 the end of scrolling. The drag to 9999 is
    // clamped to 1000 - 500 + 1 = 501.
    EXPECT_THAT(events.log, ElementsAre("scroll 5", "track at 250", "scroll 4", "scroll 8",
                                        "scroll 5", "track at 501", "scroll 4", "scroll 8"));
}

// Notes the keys it is offered and claims Tab by returning true, so a test can compare a claimed
// key with one that is let through.
class ConsumeTab final : public KeyFilter {
  public:
    std::vector<Key> seen;
    bool filterKey(int, Key key) override {
        seen.push_back(key);
        return key == Key::Tab;
    }
};

TEST_F(HeadlessPlatformTest, KeysOfAControlGoThroughItsFilterAndNoFurther) {
    openWindow();
    ControlHandle box = create(ControlKind::AnswerBox, 4000);
    ConsumeTab first;
    ConsumeTab second;
    EXPECT_EQ(platform.controls().setKeyFilter(box, &first), nullptr);
    // Setting a filter replaces the one before and returns it. The platform does not call the old
    // one as well, which is why `first` sees no key.
    EXPECT_EQ(platform.controls().setKeyFilter(box, &second), &first);

    platform.pressKey(4000, Key::Tab);
    platform.pressKey(4000, Key::PageDown);
    EXPECT_THAT(second.seen, ElementsAre(Key::Tab, Key::PageDown));
    EXPECT_THAT(first.seen, IsEmpty());
    EXPECT_THAT(events.log, IsEmpty()) << "a control's keys never reach the main window";

    platform.pressKey(0, Key::PageDown);
    // Control id 0 stands for the main window, and 34 is the number logged for Key::PageDown.
    EXPECT_THAT(events.log, ElementsAre("key 34"));
}

TEST_F(HeadlessPlatformTest, ClickingACheckBoxTogglesItBeforeTheCommand) {
    openWindow();
    ControlHandle box = create(ControlKind::CheckBox, 211, "Sound");
    // The callback reads the state while the command is being handled, so the log shows that the
    // box has already changed when the command arrives.
    events.command = [&](int) {
        events.log.push_back(platform.controls().checkState(box) ? "checked" : "unchecked");
    };
    EXPECT_TRUE(platform.click(211));
    EXPECT_TRUE(platform.click(211));
    // The box starts unchecked, so the first click logs "checked" and the second "unchecked". The
    // 0 is the notification code of a click.
    EXPECT_THAT(events.log, ElementsAre("command 211 0", "checked", "command 211 0", "unchecked"));
    platform.controls().setCheckState(box, true);
    EXPECT_TRUE(platform.controls().checkState(box));
}

TEST_F(HeadlessPlatformTest, OnlyLiveVisibleEnabledButtonsCanBeClicked) {
    openWindow();
    create(ControlKind::PushButton, 1);
    ControlHandle hidden = create(ControlKind::OwnerDrawnButton, 2);
    ControlHandle disabled = create(ControlKind::BitmapButton, 3);
    ControlHandle gone = create(ControlKind::PushButton, 4);
    create(ControlKind::AnswerBox, 5);
    platform.controls().showControl(hidden, false);
    platform.controls().enableControl(disabled, false);
    platform.controls().destroyControl(gone);

    // One id for each reason to refuse: 2 is hidden, 3 disabled, 4 destroyed, 5 an answer box and
    // so not a button, and 6 was not created at all.
    for (int id : {2, 3, 4, 5, 6}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(platform.click(id));
    }
    EXPECT_TRUE(platform.click(1));
    // A refused click returns false and sends no command, so the log holds the one click that
    // worked.
    EXPECT_THAT(events.log, ElementsAre("command 1 0"));
}

TEST_F(HeadlessPlatformTest, ArmedFailuresMakeTheNextControlsFailWithTheirCode) {
    // Arms two failures with one error code. They are used up in order whatever the kind of
    // control, so the third creation works again.
    platform.failNextControls(2, 0x57);
    EXPECT_EQ(create(ControlKind::PushButton, 1), 0);
    EXPECT_EQ(create(ControlKind::AnswerBox, 4000), 0);
    EXPECT_EQ(platform.controls().lastErrorCode(), 0x57u);
    ControlHandle third = create(ControlKind::PushButton, 2);
    EXPECT_NE(third, 0);
    // A failed creation leaves no record behind, so one control is listed after three attempts.
    EXPECT_EQ(platform.controls().controls().size(), 1u);
    EXPECT_EQ(platform.control(2)->handle, third);
}

TEST_F(HeadlessPlatformTest, ControlRecordsFollowTheCalls) {
    ControlHandle button =
        create(ControlKind::OwnerDrawnButton, 5000, "a hotword", Rect{0, 30, 80, 50});
    ControlHandle box = create(ControlKind::AnswerBox, 4000, "ignored");
    const ControlRecord* record = platform.controlByHandle(button);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text, "a hotword");
    EXPECT_EQ(record->place, (Rect{0, 30, 80, 50}));
    EXPECT_TRUE(record->visible);
    // An answer box starts empty even when its settings carry a text.
    EXPECT_EQ(platform.control(4000)->text, "");

    platform.controls().moveControl(button, Rect{10, 40, 90, 60});
    platform.controls().setFocus(box);
    // The record is looked up again after the calls instead of being read through the earlier
    // pointer.
    EXPECT_EQ(platform.controlByHandle(button)->place, (Rect{10, 40, 90, 60}));
    EXPECT_EQ(platform.controlByHandle(button)->moveCount, 1);
    EXPECT_EQ(platform.focus(), box);

    platform.controls().destroyControl(box);
    // Destroying the control that has the focus resets the focus to 0.
    EXPECT_EQ(platform.focus(), 0);
    // control() looks up live controls by command id and finds nothing now, while
    // controlByHandle() still returns the record of the destroyed one.
    EXPECT_EQ(platform.control(4000), nullptr);
    EXPECT_TRUE(platform.controlByHandle(box)->destroyed);
    platform.controls().moveControl(box, Rect{});  // a destroyed control is left alone
    platform.controls().moveControl(0, Rect{});
    // Neither call counted as a move: a destroyed control and handle 0 are passed over without an
    // error.
    EXPECT_EQ(platform.controlByHandle(box)->moveCount, 0);
}

TEST_F(HeadlessPlatformTest, TypedTextIsCutToTheLimitAndReadBackToTheBuffer) {
    ControlHandle box = create(ControlKind::AnswerBox, 4000);
    platform.controls().setTextLimit(box, 6);
    platform.type(4000, "lantern oil");
    // The limit of 6 keeps "lanter" of the 11 characters typed.
    EXPECT_EQ(platform.control(4000)->text, "lanter");

    struct Case {
        int capacity;
        const char* expected;
    };
    // The capacity includes the terminating zero: 7 just holds the six letters, 4 leaves room for
    // "lan" and 1 for the terminator alone. The returned count leaves the terminator out.
    for (Case c : {Case{10, "lanter"}, Case{7, "lanter"}, Case{4, "lan"}, Case{1, ""}}) {
        SCOPED_TRACE(c.capacity);
        char buffer[16];
        // Filling the buffer with 'x' makes a missing terminator visible, because the string
        // comparison would then run on into the filling.
        std::memset(buffer, 'x', sizeof buffer);
        int copied = platform.controls().controlText(box, buffer, c.capacity);
        EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(HeadlessPlatformTest, MessageBoxesAreAnsweredFromTheScriptThenByDefault) {
    // Answers are taken from the script in order. After these two are used up, a YesNo box is
    // answered Yes and an Ok box Ok.
    platform.scriptMessageBoxAnswers({MessageBoxAnswer::No, MessageBoxAnswer::Ok});
    EXPECT_EQ(platform.dialogs().messageBox("Quit?", "Reader", MessageBoxButtons::YesNo,
                                            MessageBoxOwner::MainWindow),
              MessageBoxAnswer::No);
    EXPECT_EQ(platform.dialogs().messageBox("Saved", "Reader", MessageBoxButtons::Ok,
                                            MessageBoxOwner::MainWindow),
              MessageBoxAnswer::Ok);
    EXPECT_EQ(platform.dialogs().messageBox("Again?", "Reader", MessageBoxButtons::YesNo,
                                            MessageBoxOwner::None),
              MessageBoxAnswer::Yes);
    EXPECT_EQ(platform.dialogs().messageBox("Null Edit Box", nullptr, MessageBoxButtons::Ok,
                                            MessageBoxOwner::None),
              MessageBoxAnswer::Ok);

    const std::vector<MessageBoxRecord>& boxes = platform.messageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Quit?");
    EXPECT_EQ(boxes[0].owner, MessageBoxOwner::MainWindow);
    EXPECT_EQ(boxes[0].answer, MessageBoxAnswer::No);
    EXPECT_EQ(boxes[2].buttons, MessageBoxButtons::YesNo);
    // A null caption is recorded as an empty string.
    EXPECT_EQ(boxes[3].caption, "");
    EXPECT_EQ(boxes[3].owner, MessageBoxOwner::None);
}

TEST_F(HeadlessPlatformTest, TimersFireOnlyWhileSet) {
    EXPECT_FALSE(platform.fireTimer(1));
    platform.window().setTimer(1, 2000);
    // Setting a timer that is already set replaces its interval, so 500 counts and one killTimer()
    // is enough to end it.
    platform.window().setTimer(1, 500);
    EXPECT_EQ(platform.timerInterval(1), 500);
    EXPECT_TRUE(platform.fireTimer(1));
    EXPECT_TRUE(platform.fireTimer(1)) << "a set timer stays set until killed";
    platform.window().killTimer(1);
    EXPECT_FALSE(platform.timerSet(1));
    // Firing a timer that is not set returns false and sends no event, so the log keeps its two
    // entries.
    EXPECT_FALSE(platform.fireTimer(1));
    EXPECT_THAT(events.log, ElementsAre("timer 1", "timer 1"));
}

TEST_F(HeadlessPlatformTest, PostedMessagesRunInOrderWithThosePostedMeanwhile) {
    openWindow();
    // Posts one more message while the queue is being run, which must neither get lost nor
    // overtake the message already waiting.
    events.scroll = [&](int code) {
        if (code == kScrollLineDown) {
            platform.window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollBottom});
        }
    };
    platform.window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollLineDown});
    platform.window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollPageUp});
    EXPECT_THAT(events.log, IsEmpty()) << "nothing runs while posting";
    platform.runPostedMessages();
    // Line down is 1, page up 2 and bottom 7. The bottom request was posted during the first
    // message and so comes behind the second.
    EXPECT_THAT(events.log, ElementsAre("scroll 1", "scroll 2", "scroll 7"));
}

TEST_F(HeadlessPlatformTest, CloseDestroysTheWindowOnlyWhenTheReaderAgrees) {
    openWindow();
    create(ControlKind::PushButton, 1);
    // onClose() decides: a refusal is logged as "close" but leaves the window and its controls in
    // place.
    events.allowClose = false;
    platform.close();
    EXPECT_TRUE(platform.windowExists());

    events.allowClose = true;
    platform.close();
    EXPECT_FALSE(platform.windowExists());
    EXPECT_EQ(platform.control(1), nullptr) << "children go with the window";
    // Both requests are logged as "close", and "destroy" follows only the one that was agreed to.
    EXPECT_THAT(events.log, ElementsAre("close", "close", "destroy"));
}

TEST_F(HeadlessPlatformTest, MessageLoopReturnsTheExitCodeOfQuit) {
    openWindow();
    // Quit is posted from inside the loop, so the loop has to take up messages that arrive while
    // it runs and then return their code, 3.
    events.scroll = [&](int) { platform.window().postMessage(PostedMessage{PostedKind::Quit, 3}); };
    platform.window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollTop});
    EXPECT_EQ(platform.window().runMessageLoop(), 3);
    EXPECT_TRUE(platform.quitPosted());
    EXPECT_EQ(platform.exitCode(), 3);
}

TEST_F(HeadlessPlatformTest, MessageLoopWithNothingPostedReturnsInsteadOfWaiting) {
    openWindow();
    // A test would hang if the loop waited for input here. The 0 alone does not mean that the
    // reader quit, so quitPosted() tells the two apart.
    EXPECT_EQ(platform.window().runMessageLoop(), 0);
    EXPECT_FALSE(platform.quitPosted());
}

TEST_F(HeadlessPlatformTest, ARepaintAskedForInsideAPaintRunsOnceAfterIt) {
    bool repaintWanted = true;
    events.paint = [&] {
        platform.drawing().beginPaint();
        platform.drawing().endPaint();
        // The flag lets the callback ask once; without it every pass would ask for another.
        if (repaintWanted) {
            repaintWanted = false;
            platform.window().invalidateAll();
            // updateNow() does not start a paint inside the running one. It returns first, which
            // is why "first paint ends" stands before the second "paint" in the log.
            platform.window().updateNow();
            events.log.push_back("first paint ends");
        }
    };
    platform.window().createMainWindow(MainWindowSettings{});
    platform.window().showMainWindow();
    EXPECT_THAT(events.log,
                ElementsAre("create", "size 414x552", "paint", "first paint ends", "paint"));
    EXPECT_EQ(platform.paintCount(), 2);

    // The second paint has used up the invalid area, so this call finds no work and the count
    // stays at 2.
    platform.window().updateNow();  // nothing is invalid any more
    EXPECT_EQ(platform.paintCount(), 2);
}

TEST_F(HeadlessPlatformTest, APaintThatAlwaysAsksForMoreStopsAfterTheLastPass) {
    // Each pass makes the window invalid again, so it is the limit on passes that ends the
    // painting.
    events.paint = [&] {
        platform.window().invalidateAll();
        platform.window().updateNow();
    };
    platform.window().createMainWindow(MainWindowSettings{});
    platform.window().showMainWindow();
    // Counts the paint entries only, because the log also holds the create and size entries of the
    // start.
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "paint"),
              HeadlessWindow::kMaxPaintPasses);
}

TEST_F(HeadlessPlatformTest, OwnerDrawnButtonsAreDrawnAfterTheWindowPaint) {
    events.paint = [&] {
        platform.drawing().beginPaint().drawText("page", 4, Rect{0, 0, 28, 20}, 0);
        platform.drawing().endPaint();
    };
    platform.window().createMainWindow(MainWindowSettings{});
    // The controls are made between creating and showing the window, so that the first paint
    // already includes them.
    create(ControlKind::OwnerDrawnButton, 5000, "", Rect{5, 5, 65, 29});
    ControlHandle hidden = create(ControlKind::OwnerDrawnButton, 5001);
    create(ControlKind::PushButton, 100);
    platform.controls().showControl(hidden, false);
    events.drawItem = [&](int, Surface& surface, Rect rect) {
        surface.drawText("word", 4, rect, kTextCenter);
    };
    platform.window().showMainWindow();
    // The hidden button and the plain push button get no drawItem. 60x24 is the size of the
    // rectangle from 5, 5 to 65, 29.
    EXPECT_THAT(events.log, ElementsAre("create", "size 414x552", "paint", "drawItem 5000 60x24"));
    ASSERT_EQ(platform.drawn().size(), 2u);
    EXPECT_EQ(platform.drawn()[0].commandId, 0);
    EXPECT_EQ(platform.drawn()[1].commandId, 5000);
    // A button is drawn in its own coordinates: its rectangle starts at 0, 0 and not at 5, 5.
    EXPECT_EQ(platform.drawn()[1].rect, (Rect{0, 0, 60, 24}));

    platform.window().invalidateAll();
    platform.window().updateNow();
    // The first paint left two records, the page text and the button text, at 0 and 1, so the
    // second paint begins at index 2.
    EXPECT_EQ(platform.lastPaintBegin(), 2u) << "the latest paint starts after the first one";
}

TEST_F(HeadlessPlatformTest, ResizeSendsTheSizeAndRepaintsTheWholeWindow) {
    openWindow();
    platform.resize(500, 300);
    EXPECT_EQ(platform.window().clientRect(), (Rect{0, 0, 500, 300}));
    // The size comes before the paint, so the paint can already use the new layout.
    EXPECT_THAT(events.log, ElementsAre("size 500x300", "paint"));
}

TEST_F(HeadlessPlatformTest, ScrollingMovesTheControlsInTheClipWithoutCountingMoves) {
    openWindow();
    ControlHandle inside = create(ControlKind::AnswerBox, 4000, "", Rect{10, 100, 60, 124});
    ControlHandle straddling = create(ControlKind::PushButton, 1, "", Rect{10, 520, 60, 540});
    // This one starts at 527, the bottom edge of the clip below, and counts as outside because the
    // edge itself does not belong to the rectangle.
    ControlHandle below = create(ControlKind::BitmapButton, 1107, "", Rect{0, 527, 69, 552});
    platform.scrollBar().scrollClientArea(-16, Rect{0, 0, 414, 527});
    platform.window().updateNow();

    EXPECT_EQ(platform.scrolledBy(), -16);
    EXPECT_EQ(platform.controlByHandle(inside)->place, (Rect{10, 84, 60, 108}));
    // A control that lies partly in the clip moves as a whole: 520 to 540 becomes 504 to 524,
    // though its lower part was below 527.
    EXPECT_EQ(platform.controlByHandle(straddling)->place, (Rect{10, 504, 60, 524}));
    EXPECT_EQ(platform.controlByHandle(below)->place, (Rect{0, 527, 69, 552}));
    // moveCount counts calls of moveControl(), so a control carried along by scrolling still has
    // 0.
    EXPECT_EQ(platform.controlByHandle(inside)->moveCount, 0);
    EXPECT_THAT(events.log, ElementsAre("paint")) << "the uncovered strip is repainted";
}

TEST_F(HeadlessPlatformTest, BitmapsAreLoadedByResourceAndCountedUntilReleased) {
    platform.addBitmap(1107, 69, 25);
    // A resource that was not registered gives handle 0.
    EXPECT_EQ(platform.drawing().loadBitmap(9999), 0);
    BitmapHandle first = platform.drawing().loadBitmap(1107);
    BitmapHandle second = platform.drawing().loadBitmap(1107);
    // Loading the same resource twice gives two handles, and each must be released for the count
    // to return to 0.
    EXPECT_NE(first, second);
    EXPECT_EQ(platform.drawing().bitmapSize(first), (Size{69, 25}));
    EXPECT_EQ(platform.liveBitmapCount(), 2);

    events.paint = [&] {
        platform.drawing().beginPaint().drawBitmap(second, 3, 4, 69, 25);
        platform.drawing().endPaint();
    };
    platform.window().createMainWindow(MainWindowSettings{});
    platform.window().showMainWindow();
    ASSERT_EQ(platform.drawn().size(), 1u);
    EXPECT_EQ(platform.drawn()[0].kind, DrawRecord::Kind::Bitmap);
    EXPECT_EQ(platform.drawn()[0].bitmapResource, 1107);
    // The rectangle is the position plus the drawn size: 3 + 69 = 72 and 4 + 25 = 29.
    EXPECT_EQ(platform.drawn()[0].rect, (Rect{3, 4, 72, 29}));

    platform.drawing().releaseBitmap(first);
    platform.drawing().releaseBitmap(second);
    EXPECT_EQ(platform.liveBitmapCount(), 0);
    // The size of a released bitmap is reported as 0 by 0.
    EXPECT_EQ(platform.drawing().bitmapSize(first), (Size{0, 0}));
}

// The default font is not part of the count, which starts at 0 and rises with createFont().
TEST_F(HeadlessPlatformTest, FontsAreCountedUntilDestroyed) {
    FontHandle light = platform.drawing().createFont(16, 400);
    FontHandle bold = platform.drawing().createFont(16, 700);
    EXPECT_EQ(platform.liveFontCount(), 2);
    platform.drawing().destroyFont(light);
    platform.drawing().destroyFont(bold);
    EXPECT_EQ(platform.liveFontCount(), 0);
}

TEST_F(HeadlessPlatformTest, TheWindowKeepsItsOwnCopyOfItsSettings) {
    std::string className = "VRX4korvale";
    std::string caption = "The Keeper";
    std::string itemText = "About";
    MenuItem items[] = {{300, itemText.c_str()}, {301, "Exit"}};
    MainWindowSettings settings;
    settings.className = className.c_str();
    settings.caption = caption.c_str();
    settings.menuTitle = "Options";
    settings.menuItems = items;
    settings.menuItemCount = 2;
    settings.iconResource = 420;
    EXPECT_TRUE(platform.window().createMainWindow(settings));
    // Changes the strings that the settings point to. A window that had kept the pointers would
    // now read other text.
    className.assign("overwritten");
    caption.assign("overwritten");
    itemText.assign("overwritten");

    EXPECT_STREQ(platform.mainWindowSettings().className, "VRX4korvale");
    EXPECT_STREQ(platform.mainWindowSettings().menuItems[0].text, "About");
    EXPECT_EQ(platform.mainWindowSettings().menuItems[1].commandId, 301);
    EXPECT_EQ(platform.mainWindowSettings().iconResource, 420);
    EXPECT_THAT(platform.menuItems(), ElementsAre("About", "Exit"));
    EXPECT_EQ(platform.caption(), "The Keeper");
    platform.window().setCaption("Chapter two");
    EXPECT_EQ(platform.caption(), "Chapter two");
    EXPECT_TRUE(platform.windowExists());
    // Creating the window sends no size and no paint; those come when it is shown.
    EXPECT_THAT(events.log, ElementsAre("create"));
}

TEST_F(HeadlessPlatformTest, SoundsAreRecordedInOrderUnlessRecordingIsOff) {
    platform.sound().playSound("DIGGING");
    platform.sound().stopSound();
    // Turning recording off stops new records but keeps the two already made.
    platform.setRecording(false);
    platform.sound().playSound("UNHEARD");
    ASSERT_EQ(platform.sounds().size(), 2u);
    EXPECT_EQ(platform.sounds()[0].kind, SoundRecord::Kind::Play);
    EXPECT_EQ(platform.sounds()[0].name, "DIGGING");
    EXPECT_EQ(platform.sounds()[1].kind, SoundRecord::Kind::Stop);
}

}  // namespace
}  // namespace velmora

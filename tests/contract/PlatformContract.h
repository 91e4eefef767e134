// The rules every backend of the platform keeps, as one parameterized GoogleTest suite per
// role (WindowContract, ScrollBarContract, ControlsContract, DrawingContract, DialogsContract,
// SoundContract, SystemContract). Metrics differ between backends (the headless one has fixed
// widths, the Qt one real fonts); the rules may not. Each test program that includes this
// header instantiates every suite with its backends:
//
//   INSTANTIATE_PLATFORM_CONTRACT(Headless, ContractBackend{"Headless", &makeHeadless});
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "contract/BackendDriver.h"
#include "contract/BmpFiles.h"
#include "contract/ContractEvents.h"
#include "contract/FixtureFolder.h"
#include "contract/ListeningFilter.h"

namespace velmora::contract {

// Runs one set of behaviour tests against any backend reached through a BackendDriver. For each
// test the fixture has the backend's factory build a driver around an event log, sets the start-up
// events aside and hands over an empty log. A test then acts through the roles, as the program
// would, and through the driver, as the user and the event loop would. It judges by returned
// values, by the state of controls and by the exact sequence of logged events. The suites share
// this fixture and differ in name, so that the macro can instantiate each of them.
inline void PrintTo(const ContractBackend& backend, std::ostream* out) {
    *out << backend.name;
}

// GoogleTest appends this to the test names, so a backend's name must be unique among those
// instantiated together and made of letters and digits, without spaces.
inline std::string contractBackendName(const ::testing::TestParamInfo<ContractBackend>& info) {
    return info.param.name;
}

class PlatformContract : public ::testing::TestWithParam<ContractBackend> {
  protected:
    // A fatal failure here keeps the test body from running, so tests may use `driver` without
    // checking it.
    void SetUp() override {
        driver = GetParam().make(events);
        ASSERT_NE(driver, nullptr);
        // Creating and showing the window has already logged events. They are kept for the one
        // test about start-up, and the log is cleared so that the others can compare it from
        // empty.
        startLog = events.log;
        events.log.clear();
    }
    void TearDown() override { driver.reset(); }

    PlatformRoles roles() { return driver->roles(); }

    // Converts the corners of `place` into the position and size the settings take. The control is
    // created visible; a test that needs a hidden one hides it afterwards or fills in the settings
    // itself.
    ControlHandle create(ControlKind kind, int commandId, Rect place, const char* text = "") {
        ControlSettings settings;
        settings.kind = kind;
        settings.commandId = commandId;
        settings.x = place.left;
        settings.y = place.top;
        settings.width = place.width();
        settings.height = place.height();
        settings.text = text;
        settings.visible = true;
        return roles().controls.createControl(settings);
    }

    // The buffer starts full of 'x', so the terminator found must have been written by
    // controlText. The returned length excludes it: "lante" read with capacity 3 gives "la" and 2.
    // The capacity must be at least 1 here.
    std::string textOf(ControlHandle control, int capacity = 64) {
        std::vector<char> buffer(static_cast<std::size_t>(capacity), 'x');
        const int length = roles().controls.controlText(control, buffer.data(), capacity);
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length));
        return std::string(buffer.data());
    }

    // Declared before the driver, which is built around a reference to it, so it is also destroyed
    // after the driver.
    ContractEvents events;
    std::unique_ptr<BackendDriver> driver;
    std::vector<std::string> startLog;
};

// TEST_P takes its suite's name from a fixture class, so each role needs a class of its own even
// with nothing to add.
class WindowContract : public PlatformContract {};
class ScrollBarContract : public PlatformContract {};
class ControlsContract : public PlatformContract {};
class DrawingContract : public PlatformContract {};
class DialogsContract : public PlatformContract {};
class SoundContract : public PlatformContract {};
class SystemContract : public PlatformContract {};

// Every role's suite, on the backends given.
#define INSTANTIATE_PLATFORM_CONTRACT(Prefix, ...)                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, WindowContract, ::testing::Values(__VA_ARGS__),    \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, ScrollBarContract, ::testing::Values(__VA_ARGS__), \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, ControlsContract, ::testing::Values(__VA_ARGS__),  \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, DrawingContract, ::testing::Values(__VA_ARGS__),   \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, DialogsContract, ::testing::Values(__VA_ARGS__),   \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, SoundContract, ::testing::Values(__VA_ARGS__),     \
                             contractBackendName);                                      \
    INSTANTIATE_TEST_SUITE_P(Prefix, SystemContract, ::testing::Values(__VA_ARGS__),    \
                             contractBackendName)

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_P(WindowContract, ShowingTheWindowReportsItsClientSizeThenPaintsIt) {
    const Rect client = roles().window.clientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_GT(client.width(), 0);
    EXPECT_GT(client.height(), 0);
    // The size logged at start-up must equal the client area asked for now, and one paint follows
    // it. ElementsAre matches the whole log, so a second size or paint event would fail.
    EXPECT_THAT(startLog, ElementsAre("create",
                                      "size " + std::to_string(client.width()) + "x" +
                                          std::to_string(client.height()),
                                      "paint", "paint end"));
    EXPECT_FALSE(roles().window.createMainWindow(contractWindowSettings())) << "one window only";
}

TEST_P(ControlsContract, ClicksReportTheCommandIdOfEachKindOfButton) {
    struct Case {
        ControlKind kind;
        int commandId;
        const char* text;
    };
    const Case cases[] = {
        {ControlKind::PushButton, 600, "Ok"},
        {ControlKind::OwnerDrawnButton, 5000, ""},
        {ControlKind::CheckBox, 518, "Sound"},
        {ControlKind::BitmapButton, 511, "Next"},
    };
    std::vector<ControlHandle> handles;
    int top = 10;
    for (const Case& c : cases) {
        handles.push_back(create(c.kind, c.commandId, Rect{10, top, 110, top + 24}, c.text));
        // A step of 30 with a height of 24 leaves 6 pixels between the buttons, so a click on one
        // cannot land on another.
        top += 30;
    }
    for (std::size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(cases[i].commandId);
        ASSERT_NE(handles[i], 0);
        // Handles are compared with the earlier ones, which covers each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(handles[i], handles[j]);
        }
        events.log.clear();
        EXPECT_TRUE(driver->click(handles[i]));
        // The number after the command id is the notification code, which is 0 for a click on any
        // of these kinds.
        EXPECT_THAT(events.log,
                    ElementsAre("command " + std::to_string(cases[i].commandId) + " 0"));
    }
    EXPECT_EQ(roles().controls.lastErrorCode(), 0u);
}

TEST_P(ControlsContract, CheckBoxTogglesOnClickAndSettingItSendsNothing) {
    const ControlHandle box = create(ControlKind::CheckBox, 518, Rect{10, 10, 130, 34}, "Sound");
    const ControlHandle button = create(ControlKind::PushButton, 519, Rect{10, 40, 80, 64}, "Ok");
    EXPECT_FALSE(roles().controls.checkState(box));
    ASSERT_TRUE(driver->click(box));
    EXPECT_TRUE(roles().controls.checkState(box));
    ASSERT_TRUE(driver->click(box));
    EXPECT_FALSE(roles().controls.checkState(box));
    roles().controls.setCheckState(box, true);
    EXPECT_TRUE(roles().controls.checkState(box));
    // The state changed three times but the log holds two commands: setting it from code reports
    // nothing. The log is compared before the push button is clicked, since that click adds a
    // command of its own.
    EXPECT_THAT(events.log, ElementsAre("command 518 0", "command 518 0"));
    ASSERT_TRUE(driver->click(button));
    EXPECT_FALSE(roles().controls.checkState(button)) << "a push button is never checked";
}

TEST_P(ControlsContract, ControlsMoveShowHideAndGoAway) {
    const ControlHandle button = create(ControlKind::PushButton, 600, Rect{0, 0, 40, 20}, "Go");
    const Rect place{30, 60, 130, 84};
    roles().controls.moveControl(button, place);
    EXPECT_EQ(driver->controlPlace(button), place);
    EXPECT_TRUE(driver->controlShown(button));

    roles().controls.showControl(button, false);
    EXPECT_FALSE(driver->controlShown(button));
    EXPECT_FALSE(driver->click(button)) << "a hidden control cannot be clicked";
    roles().controls.showControl(button, true);
    // The button is shown again first, so that the refused click below can only be due to its
    // being disabled.
    roles().controls.enableControl(button, false);
    EXPECT_FALSE(driver->click(button)) << "nor a disabled one";
    roles().controls.enableControl(button, true);
    EXPECT_TRUE(driver->click(button));

    roles().controls.destroyControl(button);
    EXPECT_FALSE(driver->click(button));
    // A destroyed control still answers with a terminated empty text and length 0, which textOf
    // relies on.
    EXPECT_EQ(textOf(button), "");
    roles().controls.moveControl(button, Rect{0, 0, 10, 10});  // no effect, no crash
    roles().controls.destroyControl(button);
    // Of the clicks above only the one on the visible, enabled button may reach the log.
    EXPECT_THAT(events.log, ElementsAre("command 600 0"));
}

TEST_P(ControlsContract, ControlsCreatedHiddenStayHiddenUntilShown) {
    // Filled in by hand because the fixture's create() makes visible controls.
    ControlSettings settings;
    settings.kind = ControlKind::AnswerBox;
    settings.commandId = 4000;
    settings.width = 100;
    settings.height = 24;
    settings.visible = false;
    const ControlHandle box = roles().controls.createControl(settings);
    ASSERT_NE(box, 0);
    EXPECT_FALSE(driver->controlShown(box));
    roles().controls.showControl(box, true);
    EXPECT_TRUE(driver->controlShown(box));
}

TEST_P(ControlsContract, FocusGoesToAControlAndBackToTheWindow) {
    const ControlHandle first = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 110, 34});
    const ControlHandle second = create(ControlKind::AnswerBox, 4001, Rect{10, 40, 110, 64});
    roles().controls.setFocus(second);
    EXPECT_EQ(driver->focusedControl(), second);
    roles().controls.setFocus(first);
    EXPECT_EQ(driver->focusedControl(), first);
    roles().controls.setFocus(0);
    EXPECT_EQ(driver->focusedControl(), 0);
    // The focus is put back on the control first; otherwise it would already be with the window
    // and destroying the control would show nothing.
    roles().controls.setFocus(first);
    roles().controls.destroyControl(first);
    EXPECT_EQ(driver->focusedControl(), 0) << "the focus does not stay with a destroyed control";
}

TEST_P(ControlsContract, TextLimitCutsWhatIsTypedAndControlTextCopiesAtMostItsCapacity) {
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    EXPECT_EQ(textOf(box), "") << "an answer box starts empty";
    // The limit counts characters, so "lantern" is cut to its first five. The capacity given to
    // controlText includes the terminator: 3 leaves room for "la", and 1 for the terminator alone.
    roles().controls.setTextLimit(box, 5);
    driver->type(box, "lantern");
    EXPECT_EQ(textOf(box), "lante");
    EXPECT_EQ(textOf(box, 3), "la");
    EXPECT_EQ(textOf(box, 1), "");
    char untouched = 'x';
    // With capacity 0 there is no room even for the terminator, so nothing may be written and the
    // length is 0.
    EXPECT_EQ(roles().controls.controlText(box, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

// The label comes back as it was set, with its ampersand neither dropped nor doubled, even if a
// backend has to escape it for display.
TEST_P(ControlsContract, AButtonsTextIsItsLabelAmpersandsIncluded) {
    const ControlHandle button =
        create(ControlKind::PushButton, 600, Rect{10, 10, 110, 34}, "Salt & Pepper");
    EXPECT_EQ(textOf(button), "Salt & Pepper");
}

TEST_P(ControlsContract, AnswerBoxKeysGoThroughItsFilterAndNeverReachTheWindow) {
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    ListeningFilter first;
    ListeningFilter second({Key::Tab, Key::Enter, Key::Up, Key::Down});
    EXPECT_EQ(roles().controls.setKeyFilter(box, &first), nullptr);
    // Setting a filter replaces the one before and returns it, so that a caller can put it back.
    // The first filter must then see no more keys.
    EXPECT_EQ(roles().controls.setKeyFilter(box, &second), &first);
    // The second filter handles the first four keys and declines PageDown and Home. It must be
    // asked about all six, and the two it declines must not go on to the window either.
    for (Key key : {Key::Tab, Key::Enter, Key::Up, Key::Down, Key::PageDown, Key::Home}) {
        driver->pressKey(box, key);
    }
    EXPECT_THAT(second.seen,
                ElementsAre(Key::Tab, Key::Enter, Key::Up, Key::Down, Key::PageDown, Key::Home));
    EXPECT_THAT(first.seen, IsEmpty());
    EXPECT_THAT(events.log, IsEmpty()) << "a control's keys never reach the main window";
}

TEST_P(WindowContract, KeysOfTheMainWindowReachOnKeyDown) {
    for (Key key : {Key::PageUp, Key::PageDown, Key::Home, Key::End, Key::Up, Key::Down}) {
        driver->pressKey(0, key);
    }
    // The log holds the numeric values of Key, so this also pins them to the virtual-key codes of
    // Windows, where Home is 36 and End is 35.
    EXPECT_THAT(events.log,
                ElementsAre("key 33", "key 34", "key 36", "key 35", "key 38", "key 40"));
}

TEST_P(ScrollBarContract, ScrollPositionIsClampedAndTheBarEnabledOnlyWhenItCanMove) {
    struct Case {
        const char* name;
        // A mask that tells which members of `info` count; the others are ignored. That is why the
        // zeros in a row that sets the position alone do not reset the range.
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
        {"only the position changes", kScrollPosition, {0, 0, 0, 300}, 300, true},
        {"a larger page pulls the position back", kScrollPage, {0, 0, 900, 0}, 101, true},
        {"a page as large as the range", kScrollPage, {0, 0, 1001, 0}, 0, false},
        {"range and page, position kept", kScrollRange | kScrollPage, {0, 1500, 500, 77}, 0, true},
        {"a page of 0 counts as 1", kScrollAll, {0, 10, 0, 50}, 10, true},
        {"minimum above zero", kScrollAll, {10, 20, 5, 3}, 10, true},
        {"minimum above zero, far end", kScrollPosition, {0, 0, 0, 99}, 16, true},
    };
    // The last position is maximum - page + 1. With 0 to 1000 and a page of 500 it is 501, so 2000
    // is cut to 501. A page of 900 lowers it to 101 and pulls 300 back, and a page of 1001 lowers
    // it to 0, where the bar is disabled. With 10 to 20 and a page of 5 it is 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roles().scrollBar.setScrollInfo(c.fields, c.info);
        EXPECT_EQ(roles().scrollBar.scrollInfo().position, c.position);
        EXPECT_EQ(driver->scrollBarEnabled(), c.enabled);
    }
    // The last row set the position alone, so the range and page must still be those of the row
    // before it.
    const ScrollInfo last = roles().scrollBar.scrollInfo();
    EXPECT_EQ(last.minimum, 10);
    EXPECT_EQ(last.maximum, 20);
    EXPECT_EQ(last.page, 5);
}

TEST_P(ScrollBarContract, ScrollingTheClientAreaMovesTheControlsOverItOnly) {
    const Rect client = roles().window.clientRect();
    // The area ends 25 pixels above the bottom of the client area, and the "Next" button starts
    // exactly there, so it lies outside and must stay in place.
    const Rect textArea{0, 0, client.right, client.bottom - 25};
    const ControlHandle inside = create(ControlKind::PushButton, 600, Rect{10, 100, 90, 124}, "In");
    const ControlHandle hidden = create(ControlKind::AnswerBox, 4000, Rect{10, 200, 90, 224});
    // A hidden control over the area has to move along as well, or it would turn up at its old
    // place when shown again.
    roles().controls.showControl(hidden, false);
    const ControlHandle below =
        create(ControlKind::BitmapButton, 511, Rect{0, textArea.bottom, 60, client.bottom}, "Next");
    roles().scrollBar.scrollClientArea(-16, textArea);
    EXPECT_EQ(driver->controlPlace(inside), (Rect{10, 84, 90, 108}));
    EXPECT_EQ(driver->controlPlace(hidden), (Rect{10, 184, 90, 208}));
    EXPECT_EQ(driver->controlPlace(below), (Rect{0, textArea.bottom, 60, client.bottom}));
    // A negative amount moves the controls up and a positive one down, counted from where they are
    // now: 100 - 16 = 84, then 84 + 40 = 124.
    roles().scrollBar.scrollClientArea(40, textArea);
    EXPECT_EQ(driver->controlPlace(inside), (Rect{10, 124, 90, 148}));
}

TEST_P(WindowContract, ATimerFiresOnlyWhileItIsSet) {
    EXPECT_FALSE(driver->fireTimer(1));
    roles().window.setTimer(1, 2000);
    EXPECT_TRUE(driver->fireTimer(1));
    EXPECT_TRUE(driver->fireTimer(1)) << "a timer goes on until it is killed";
    roles().window.setTimer(1, 500);  // set again: still one timer
    // One kill is enough although the timer was set twice, since setting an id again replaces its
    // timer and does not add another.
    roles().window.killTimer(1);
    EXPECT_FALSE(driver->fireTimer(1));
    roles().window.killTimer(1);  // killing a timer that is not set does nothing
    EXPECT_THAT(events.log, ElementsAre("timer 1", "timer 1"));
}

TEST_P(WindowContract, PostedMessagesRunAfterTheCurrentHandlerInOrder) {
    const ControlHandle button = create(ControlKind::PushButton, 600, Rect{10, 10, 90, 34}, "Go");
    events.command = [&](int) {
        roles().window.postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollLineDown});
        roles().window.postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollPageDown});
        events.log.push_back("handler done");
    };
    // The first message posts a third while the second is still waiting. The new one goes to the
    // end of the queue, so the codes arrive as 1, 3, 7, within a single call of runPostedMessages.
    events.scroll = [&](int code) {
        if (code == kScrollLineDown) {
            roles().window.postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollBottom});
        }
    };
    ASSERT_TRUE(driver->click(button));
    // Checked before the queue is run: posting inside a handler must return at once and leave the
    // messages for later.
    EXPECT_THAT(events.log, ElementsAre("command 600 0", "handler done"));
    driver->runPostedMessages();
    EXPECT_THAT(events.log,
                ElementsAre("command 600 0", "handler done", "scroll 1", "scroll 3", "scroll 7"));
}

TEST_P(WindowContract, CloseAsksTheReaderAndDestroysTheWindowOnlyWhenItAgrees) {
    // The close request goes through onClose, whose answer decides. A refusal leaves the window
    // standing, and the log shows "destroy" only after the second "close".
    events.allowClose = false;
    roles().window.postMessage(PostedMessage{PostedKind::Close, 0});
    driver->runPostedMessages();
    EXPECT_TRUE(driver->windowExists());
    events.allowClose = true;
    roles().window.postMessage(PostedMessage{PostedKind::Close, 0});
    driver->runPostedMessages();
    EXPECT_FALSE(driver->windowExists());
    EXPECT_THAT(events.log, ElementsAre("close", "close", "destroy"));
}

TEST_P(WindowContract, QuitEndsTheMessageLoopWithItsExitCode) {
    events.command = [&](int) { roles().window.postMessage(PostedMessage{PostedKind::Quit, 3}); };
    const ControlHandle button = create(ControlKind::PushButton, 509, Rect{10, 10, 90, 34}, "Exit");
    // The click posts the quit message before the loop starts. Without it the loop would have
    // nothing to end it and the test would hang.
    ASSERT_TRUE(driver->click(button));
    EXPECT_EQ(roles().window.runMessageLoop(), 3);
}

TEST_P(DrawingContract, MeasuredTextGrowsWithItsLengthAndAnAmpersandIsACharacter) {
    Surface& surface = roles().drawing.measuringSurface();
    const char* text = "Velmora & co";
    int previousWidth = 0;
    const int height = surface.measureText(text, 1).height;
    EXPECT_GT(height, 0);
    // Each longer start of the text must be strictly wider, so the spaces and the ampersand need a
    // width of their own too.
    for (int length = 1; length <= static_cast<int>(std::strlen(text)); ++length) {
        SCOPED_TRACE(length);
        const Size size = surface.measureText(text, length);
        EXPECT_GT(size.width, previousWidth);
        EXPECT_EQ(size.height, height) << "the height is the font's, whatever the text";
        previousWidth = size.width;
    }
    EXPECT_EQ(surface.measureText("", 0).width, 0);
    EXPECT_EQ(surface.measureText("Velmora tales", 7), surface.measureText("Velmora", 7))
        << "only `length` characters count";
    // An ampersand must not be taken as a shortcut mark, which would make "a&b" as wide as "ab"
    // and "&&" as wide as "&".
    EXPECT_GT(surface.measureText("a&b", 3).width, surface.measureText("ab", 2).width);
    EXPECT_GT(surface.measureText("&&", 2).width, surface.measureText("&", 1).width);
}

TEST_P(DrawingContract, FontsGrowWithTheirHeightAndBoldIsWider) {
    const FontHandle small = roles().drawing.createFont(12, 400);
    const FontHandle large = roles().drawing.createFont(30, 400);
    const FontHandle bold = roles().drawing.createFont(30, 700);
    ASSERT_NE(small, kDefaultFont);
    Surface& surface = roles().drawing.measuringSurface();
    // Leaves the measured font selected, which the check of selectFont's return value below
    // depends on.
    auto measure = [&](FontHandle font) {
        surface.selectFont(font);
        return surface.measureText("Hello world", 11);
    };
    EXPECT_LT(measure(small).height, measure(large).height);
    // Measured ahead of the comparison, so that bold is surely the last font selected. As
    // arguments of one macro the two calls could run in either order.
    const int largeWidth = measure(large).width;
    EXPECT_LT(largeWidth, measure(bold).width);
    EXPECT_EQ(surface.selectFont(kDefaultFont), bold) << "selectFont returns the previous font";
    // The default font is selected at this point, so the font destroyed is not the one in use;
    // measuring with its old handle must then fall back to the default.
    roles().drawing.destroyFont(large);
    EXPECT_EQ(measure(large), measure(kDefaultFont)) << "a destroyed font measures as the default";
    const FontMetrics metrics = roles().drawing.defaultFontMetrics();
    EXPECT_GT(metrics.height, 0);
    EXPECT_GT(metrics.averageCharWidth, 0);
    EXPECT_GT(roles().drawing.verticalDpi(), 0);
}

TEST_P(DrawingContract, BitmapsTakeTheSizeOfTheirRegisteredFiles) {
    FixtureFolder folder;
    ASSERT_TRUE(writeBmp(folder.file("next.bmp"), 40, 22, Colour{0, 0, 255}));
    // A width of 3 takes 9 bytes a row and is padded to 12, so the size must come from the header
    // and not from the amount of data.
    ASSERT_TRUE(writeBmp(folder.file("tiny.bmp"), 3, 2, Colour{255, 0, 0}));
    driver->registerBitmap(1111, folder.file("next.bmp"));
    driver->registerBitmap(7, folder.file("tiny.bmp"));

    const BitmapHandle next = roles().drawing.loadBitmap(1111);
    const BitmapHandle tiny = roles().drawing.loadBitmap(7);
    ASSERT_NE(next, 0);
    ASSERT_NE(tiny, 0);
    EXPECT_NE(next, tiny);
    EXPECT_EQ(roles().drawing.bitmapSize(next), (Size{40, 22}));
    EXPECT_EQ(roles().drawing.bitmapSize(tiny), (Size{3, 2}));
    EXPECT_EQ(roles().drawing.loadBitmap(1112), 0) << "not registered";
    // Releasing one bitmap must leave the other usable: the released handle reports an empty size
    // while the second still gives 3 by 2.
    roles().drawing.releaseBitmap(next);
    EXPECT_EQ(roles().drawing.bitmapSize(next), (Size{})) << "a released handle has no size";
    EXPECT_EQ(roles().drawing.bitmapSize(tiny), (Size{3, 2}));
}

TEST_P(WindowContract, UpdateNowPaintsAtOnceAndARepaintAskedInAPaintFollowsIt) {
    roles().window.updateNow();
    EXPECT_THAT(events.log, IsEmpty()) << "nothing is invalid";
    roles().window.invalidateAll();
    roles().window.updateNow();
    EXPECT_THAT(events.log, ElementsAre("paint", "paint end"));

    events.log.clear();
    int paints = 0;
    events.paint = [&] {
        Surface& surface = roles().drawing.beginPaint();
        surface.drawText("Page", 4, Rect{0, 0, 100, 20}, kTextSingleLine | kTextNoPrefix);
        roles().drawing.endPaint();
        // Only the first paint asks again, after its drawing has ended. The inner updateNow must
        // return without painting, so "asked again" comes before "paint end", and the second pass
        // then runs before the outer updateNow returns.
        if (++paints == 1) {
            roles().window.invalidateAll();
            roles().window.updateNow();
            events.log.push_back("asked again");
        }
    };
    roles().window.invalidateAll();
    roles().window.updateNow();
    EXPECT_THAT(events.log, ElementsAre("paint", "asked again", "paint end", "paint", "paint end"));
    // The repaint has been done already, so running the queue must not bring a third one.
    driver->runPostedMessages();
    EXPECT_EQ(paints, 2) << "nothing is left to paint later";
}

// Without a limit on the passes the outer updateNow would not return. The number is the backend's
// choice, as long as the repeated request is honoured at least once and no more than 16 paints
// run.
TEST_P(WindowContract, APaintThatAlwaysAsksForAnotherStopsAfterAFewPasses) {
    int paints = 0;
    events.paint = [&] {
        ++paints;
        roles().window.invalidateAll();
        roles().window.updateNow();
    };
    roles().window.invalidateAll();
    roles().window.updateNow();
    EXPECT_GT(paints, 1);
    EXPECT_LE(paints, 16);
}

TEST_P(DialogsContract, AMessageBoxReturnsTheUsersAnswer) {
    // The answers are lined up beforehand because messageBox returns only once it has one. They
    // are used in order: No for the question, Ok for the box without a caption.
    driver->answerMessageBoxes({MessageBoxAnswer::No, MessageBoxAnswer::Ok});
    EXPECT_EQ(roles().dialogs.messageBox("Again?", "Question", MessageBoxButtons::YesNo,
                                         MessageBoxOwner::MainWindow),
              MessageBoxAnswer::No);
    EXPECT_EQ(
        roles().dialogs.messageBox("Done.", nullptr, MessageBoxButtons::Ok, MessageBoxOwner::None),
        MessageBoxAnswer::Ok);
    EXPECT_THAT(events.log, IsEmpty());
}

TEST_P(SoundContract, PlayingAndStoppingTellTheReaderNothing) {
    // A name that matches no sound must be passed over without an error or an event.
    roles().sound.playSound("NOSUCHSOUND");
    roles().sound.stopSound();
    roles().sound.stopSound();  // nothing plays: stopping again is harmless
    // Runs anything the sound calls may have posted, so that a late notice would show in the log
    // as well.
    driver->runPostedMessages();
    EXPECT_THAT(events.log, IsEmpty());
    EXPECT_TRUE(driver->windowExists());
}

TEST_P(SystemContract, FactsOfTheMachineArePlausible) {
    EXPECT_GT(roles().system.screenHeight(), 0);
    EXPECT_GT(roles().system.osVersion().major, 0);
    const std::uint32_t first = roles().system.tickCount();
    // Equal values are accepted, since both calls may fall within the same tick.
    EXPECT_GE(roles().system.tickCount(), first) << "the tick count never goes back";
}

// With no window of that class running, the search must report false and not bring some other
// window forward.
TEST_P(SystemContract, NoRunningReaderOfAnUnknownClassComesForward) {
    EXPECT_FALSE(roles().system.bringRunningReaderForward("VelmoraContractNobody"));
}

}  // namespace velmora::contract

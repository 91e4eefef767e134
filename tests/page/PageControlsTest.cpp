/*
 * Checks PageControls on the headless backend: how answer boxes and buttons are sized, numbered,
 * placed, drawn and destroyed, and what happens when a control cannot be made. Until its table is
 * full, a call that adds a control fills the next slot for its kind, asks the backend for the
 * control and appends an item to the shared page list; the tests compare these results. Sizes and
 * places depend on the metrics, the bold state of the item list and the line top, which moves down
 * with each added control. Two tests replace one role of the backend, the controls or the drawing,
 * and keep the rest.
 */
#include "page/PageControls.h"
#include "shell/PlatformServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "page/PageItems.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/page/PageTestSupport.h"

namespace velmora {
namespace {

using pagetest::PictureBook;
using pagetest::RecordingWindow;

constexpr int kNormalCharWidth = HeadlessDrawing::kLightCharWidth;  // 7
constexpr int kBoldCharWidth = HeadlessDrawing::kBoldCharWidth;     // 8
// The headless surface measures text 4 pixels higher than its font. A button adds another 4, which
// gives the height of 29 used in the placing and drawing tests.
constexpr int kReaderFontTextHeight = 21 + 4;  // the reader's fonts are 21 high at 96 dpi

// The controls of one page on the headless backend, with the reader's two fonts made and the
// metrics of the default font (line height 16, average width 7).
class PageControlsTest : public ::testing::Test {
  protected:
    // The creation client rectangle is set by hand because answer boxes take their widest size and
    // their provisional origin from it. The two fonts differ in weight, which is how the backend
    // tells bold from normal when it measures.
    PageControlsTest() {
        headless.window().setEventHandler(&window);
        headless.window().createMainWindow(MainWindowSettings{});
        metrics.creationClientRect = Rect{0, 0, 414, 552};
        metrics.boldFont = headless.drawing().createFont(21, 700);
        metrics.normalFont = headless.drawing().createFont(21, 300);
    }

    // Looks up a live control by its command id. When there is none, the expectation records the
    // failure and an empty record is returned, so the calling test goes on to its other checks
    // instead of reading through null.
    const ControlRecord& created(int commandId) {
        const ControlRecord* control = headless.control(commandId);
        EXPECT_NE(control, nullptr) << "no live control " << commandId;
        static const ControlRecord none;
        return control != nullptr ? *control : none;
    }

    // The order of these members matters: they are constructed from top to bottom, and the later
    // ones are built over the earlier ones. controls comes last because controlsOver binds the
    // story, the backend, the items, the metrics and the window.
    PictureBook book;
    StoryDatabase story{book.book};
    HeadlessPlatform headless;
    MessageBoxSink messages{headless.dialogs()};
    PageItemList items{story, messages};
    PageMetrics metrics;
    RecordingWindow window;
    PageControls controls = controlsOver(headless.controls(), headless.drawing());

    // The page's controls over these two roles and the rest of the headless backend.
    PageControls controlsOver(Controls& roleControls, Drawing& drawing) {
        // The result shares items, metrics and window with the fixture's own controls but has
        // tables of its own, so its ids start again at the base. A replacement role must be
        // declared before the result, so that it outlives it.
        return PageControls(story, roleControls, drawing, headless.dialogs(), headless.window(),
                            items, metrics, window);
    }
};

TEST_F(PageControlsTest, AnswerBoxSizeFollowsItsLengthAndTheLineHeight) {
    struct Case {
        int maximumCharacters;
        int lineHeight;
        int expectedWidth;
        int expectedHeight;
    };
    const Case cases[] = {
        {10, 16, 142, 24},                     // 2 × 10 × 7 + 2; 1.5 × 16
        {1, 13, 16, 19},                       // 1.5 × 13 = 19.5 is truncated
        {0, 16, 2, 24},    {29, 16, 408, 24},  // just below the creation width
        {30, 16, 414, 24},                     // 422 is capped at the creation client width
        {-5, 16, 2, 24},                       // a negative count from markup counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximumCharacters);
        // Emptying the tables makes each case use slot 0 and the first id again.
        controls.destroyPageControls();
        metrics.baseLineHeight = c.lineHeight;
        const int id = controls.addAnswerBox(c.maximumCharacters);
        EXPECT_EQ(id, kAnswerBoxIdBase);
        // The size is checked twice, in the table's record and on the backend's control, since the
        // two are stored separately.
        EXPECT_EQ(controls.answerBox(0).width, c.expectedWidth);
        EXPECT_EQ(controls.answerBox(0).height, c.expectedHeight);
        EXPECT_EQ(created(id).place.width(), c.expectedWidth);
        EXPECT_EQ(created(id).place.height(), c.expectedHeight);
    }
}

TEST_F(PageControlsTest, AnswerBoxStartsHiddenAtItsProvisionalPlaceWithLimitAndFilter) {
    // The rectangle does not start at 0, so a place that left out its origin would show. Its width
    // is still 414, which leaves the box width of 142 uncapped.
    metrics.creationClientRect = Rect{3, 10, 417, 562};
    metrics.lineTop = 5;
    EXPECT_EQ(controls.addAnswerBox(10), 4000);
    EXPECT_EQ(controls.addAnswerBox(4), 4001);

    const ControlRecord& first = created(4000);
    EXPECT_EQ(first.settings.kind, ControlKind::AnswerBox);
    EXPECT_FALSE(first.visible);
    // The left edge is that of the client area, and the top is its top plus the line top, 10 + 5 =
    // 15.
    EXPECT_EQ(first.place, (Rect{3, 15, 3 + 142, 15 + 24}));
    EXPECT_EQ(first.textLimit, 10);
    EXPECT_NE(first.keyFilter, nullptr);
    // The second box is placed below the first: line top 5 + 24 + 1.
    EXPECT_EQ(created(4001).place.top, 10 + 30);
    // Each box moves the line top down by its height and 1 pixel more: 5, then 30, then 55.
    EXPECT_EQ(metrics.lineTop, 5 + 25 + 25);
    EXPECT_EQ(controls.answerBox(1).x, 3);
    EXPECT_EQ(controls.answerBox(1).y, 40);
    EXPECT_EQ(controls.answerBox(1).maximumCharacters, 4);

    ASSERT_EQ(items.count(), 2);
    // An item refers to its control by table slot, not by command id: the box with id 4001 is ref
    // 1.
    EXPECT_EQ(items.item(1).kind, PageItemKind::AnswerBox);
    EXPECT_EQ(items.item(1).ref, 1);
    EXPECT_EQ(controls.answerBoxCount(), 2);
}

// A button is as wide as its measured label plus 12. "Gate" gives 4 × 7 + 12 = 40 in the normal
// font and 4 × 8 + 12 = 44 in bold. A plain push button is measured in bold even while bold is
// off, and its record still says not bold.
TEST_F(PageControlsTest, ButtonSizeDependsOnLabelFontAndId) {
    struct Case {
        const char* name;
        std::string label;
        bool boldWhileBuilding;
        int commandId;  // 0: addWordButton
        int expectedWidth;
        bool expectedBold;
    };
    const Case cases[] = {
        {"word in the normal font", "Gate", false, 0, 4 * kNormalCharWidth + 12, false},
        {"word while bold is on", "Gate", true, 0, 4 * kBoldCharWidth + 12, true},
        {"plain push button is measured bold", "Gate", false, 513, 4 * kBoldCharWidth + 12, false},
        {"empty label", "", false, 0, 12, false},
        {"label of 250 is cut to 199", std::string(250, 'x'), false, 0, 199 * kNormalCharWidth + 12,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls.destroyPageControls();
        items.clear();
        // The bold state is set for each case after the list is cleared, so it does not depend on
        // what the case before left behind.
        c.boldWhileBuilding ? items.beginBold() : items.endBold();
        // The caller chooses the id of a plain push button, while a word button gets its id from
        // the table.
        int id = c.commandId;
        if (id == 0) {
            id = controls.addWordButton(c.label.c_str());
        } else {
            controls.addButton(c.label.c_str(), id);
        }
        const ButtonRecord& record = controls.button(0);
        // A label keeps at most 199 characters, and the width follows the shortened text: 199 × 7
        // + 12 = 1405 for the label of 250.
        const int length = std::min<int>(static_cast<int>(c.label.size()), 199);
        EXPECT_EQ(record.width, c.expectedWidth);
        EXPECT_EQ(record.height, kReaderFontTextHeight + 4);
        EXPECT_EQ(record.labelLength, length);
        EXPECT_EQ(std::string(record.label), c.label.substr(0, length));
        EXPECT_EQ(record.bold != 0, c.expectedBold);
        EXPECT_EQ(record.bitmap, 0);
        EXPECT_EQ(created(id).place.width(), c.expectedWidth);
        // Word and plain push buttons are created hidden, as answer boxes are.
        EXPECT_FALSE(created(id).visible);
    }
}

TEST_F(PageControlsTest, PlainPushButtonShowsItsLabelAndWordButtonIsOwnerDrawn) {
    controls.addButton("INSTRUCTIONS", 513);
    // The id is 5000 plus the slot, and both kinds of button share one table. The push button
    // already holds slot 0, so the first word button is 5001.
    EXPECT_EQ(controls.addWordButton("north"), 5001);

    const ControlRecord& push = created(513);
    EXPECT_EQ(push.settings.kind, ControlKind::PushButton);
    EXPECT_TRUE(push.settings.defaultButton);
    EXPECT_EQ(push.text, "INSTRUCTIONS");
    const ControlRecord& word = created(5001);
    EXPECT_EQ(word.settings.kind, ControlKind::OwnerDrawnButton);
    EXPECT_TRUE(word.settings.border);
    EXPECT_EQ(word.text, "north");  // its name for screen readers; the reader draws it
    // Provisional places one below the other: 0, then 29 + 1.
    EXPECT_EQ(push.place.top, 0);
    EXPECT_EQ(word.place.top, 30);
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.item(0).kind, PageItemKind::Button);
    EXPECT_EQ(items.item(1).ref, 1);
}

TEST_F(PageControlsTest, WordButtonIdsCountFromFiveThousandOnEachPage) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(controls.addWordButton("w"), 5000 + i);
    }
    // Destroying the controls sets the count back to 0, and the ids follow the count. Answer boxes
    // count from their own base, whatever the number of buttons.
    controls.destroyPageControls();
    EXPECT_EQ(controls.buttonCount(), 0);
    EXPECT_EQ(controls.addWordButton("again"), 5000);
    EXPECT_EQ(controls.addAnswerBox(3), 4000);
}

TEST_F(PageControlsTest, PictureButtonTakesItsBitmapSizeAndStaysVisible) {
    headless.addBitmap(pagetest::kCoverBitmap, 40, 30);
    // Bold is switched on to show that the record takes it over even for a button without a label,
    // while the size comes from the bitmap alone.
    items.beginBold();
    EXPECT_EQ(controls.addPictureButton(pagetest::kCoverPicture), 5000);

    const ButtonRecord& record = controls.button(0);
    EXPECT_EQ(record.width, 40);
    EXPECT_EQ(record.height, 30);
    EXPECT_EQ(record.labelLength, 0);
    EXPECT_EQ(record.bold, 1);
    EXPECT_NE(record.bitmap, 0);
    EXPECT_EQ(record.picture, pagetest::kCoverPicture);
    const ControlRecord& button = created(5000);
    EXPECT_EQ(button.settings.kind, ControlKind::OwnerDrawnButton);
    EXPECT_FALSE(button.settings.border);
    // Unlike the other controls, a picture button is visible as soon as it is made.
    EXPECT_TRUE(button.visible);
    // The line top moves by the bitmap's height plus 1, 30 + 1.
    EXPECT_EQ(metrics.lineTop, 31);
    EXPECT_EQ(headless.liveBitmapCount(), 1);
}

// A picture shows no label, so its alt text is what a screen reader can call the button.
TEST_F(PageControlsTest, APictureButtonIsNamedByItsPicturesAltText) {
    headless.addBitmap(pagetest::kCoverBitmap, 40, 30);
    headless.addBitmap(pagetest::kMapBitmap, 60, 45);
    // The cases are a picture with alt text, one whose alt text is empty and one without a bitmap.
    // Both of the latter give an empty spoken name.
    const struct {
        int picture;
        const char* spokenName;
    } cases[] = {{pagetest::kCoverPicture, pagetest::kCoverAltText},
                 {pagetest::kMapPicture, ""},
                 {pagetest::kMissingPicture, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const int id = controls.addPictureButton(c.picture);
        EXPECT_EQ(created(id).spokenName, c.spokenName);
        EXPECT_EQ(created(id).text, "") << "it has no label";
    }
}

TEST_F(PageControlsTest, PictureButtonWithoutBitmapTakesTheBooksNominalSize) {
    // No bitmap was added to the backend, so loading gives 0. The button is made all the same, at
    // the 50 × 20 the book states for the picture, and no message is shown.
    EXPECT_EQ(controls.addPictureButton(pagetest::kMissingPicture), 5000);
    EXPECT_EQ(controls.button(0).bitmap, 0);
    EXPECT_EQ(controls.button(0).width, 50);
    EXPECT_EQ(controls.button(0).height, 20);
    EXPECT_TRUE(headless.messageBoxes().empty());
}

TEST_F(PageControlsTest, FailedControlsReportAndStillAppendTheirItems) {
    // Just the next control fails, with the given error code, so each kind of control needs its
    // own call.
    headless.failNextControls(1, 0x5af);
    // The box keeps its slot and its id although its handle is 0. Items and commands that refer to
    // later controls therefore stay in step with the table.
    EXPECT_EQ(controls.addAnswerBox(5), 4000);
    ASSERT_EQ(headless.messageBoxes().size(), 1u);
    EXPECT_EQ(headless.messageBoxes()[0].text, "Null Edit Box");
    EXPECT_EQ(headless.messageBoxes()[0].caption, "Bad Edit Box");
    EXPECT_EQ(headless.messageBoxes()[0].owner, MessageBoxOwner::None);
    EXPECT_EQ(controls.answerBoxHandle(0), 0);

    headless.failNextControls(1, 0x5af);
    EXPECT_EQ(controls.addWordButton("gate"), 5000);
    ASSERT_EQ(headless.messageBoxes().size(), 2u);
    EXPECT_EQ(headless.messageBoxes()[1].text, "Could not create button");
    // The caption ends with the backend's error code in hexadecimal.
    EXPECT_EQ(headless.messageBoxes()[1].caption, " Error 5af");
    EXPECT_EQ(window.closeRequests, 0);  // the close request is posted, not sent
    headless.runPostedMessages();
    // Two controls have failed by now, but only one close request arrives.
    EXPECT_EQ(window.closeRequests, 1);

    headless.failNextControls(1, 0x5af);
    headless.addBitmap(pagetest::kCoverBitmap, 40, 30);
    // The id is 5001 because the word button that failed still occupies slot 0.
    EXPECT_EQ(controls.addPictureButton(pagetest::kCoverPicture), 5001);
    EXPECT_EQ(headless.messageBoxes().size(), 2u);  // no message for a picture button

    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(controls.answerBoxCount(), 1);
    EXPECT_EQ(controls.buttonCount(), 2);
    // Keys for a box that was never made do nothing.
    EXPECT_FALSE(controls.answerBoxKeyFilter(4000, Key::Left));
}

TEST_F(PageControlsTest, KeyFilterSendsAnswersAndScrollsAndPassesOtherKeys) {
    // With two boxes on the page, the commands below must carry the id of the box that got the
    // key, 4001, and not simply that of the first.
    controls.addAnswerBox(5);
    controls.addAnswerBox(5);
    struct Case {
        Key key;
        bool handled;
        std::vector<std::pair<int, int>> commands;
        std::vector<int> scrolls;
    };
    const Case cases[] = {
        {Key::Tab, true, {{4001, 0x501}}, {}}, {Key::Enter, true, {{4001, 0x501}}, {}},
        {Key::Up, true, {}, {kScrollLineUp}},  {Key::Down, true, {}, {kScrollLineDown}},
        {Key::PageDown, false, {}, {}},        {Key::Home, false, {}, {}},
        {Key::Other, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        window.commands.clear();
        window.scrolls.clear();
        // True means that the key was used up here, false that it is left to the control. Tab and
        // Enter both send the answer command; Up and Down scroll the page by a line.
        EXPECT_EQ(controls.answerBoxKeyFilter(4001, c.key), c.handled);
        EXPECT_EQ(window.commands, c.commands);
        EXPECT_EQ(window.scrolls, c.scrolls);
    }
    // The platform routes the box's keys through the filter.
    window.commands.clear();
    headless.pressKey(4000, Key::Enter);
    EXPECT_EQ(window.commands, (std::vector<std::pair<int, int>>{{4000, 0x501}}));
    // Ids of no box on this page are not handled.
    EXPECT_FALSE(controls.answerBoxKeyFilter(4002, Key::Enter));
    // With two boxes the valid ids are 4000 and 4001, so these two calls test just past each end
    // of the range.
    EXPECT_FALSE(controls.answerBoxKeyFilter(3999, Key::Enter));
}

TEST_F(PageControlsTest, KeyFilterHandsOtherKeysToThePreviousFilter) {
    // It claims every key and counts the calls, so a key handed on shows both in the result and in
    // the count.
    struct CountingFilter : KeyFilter {
        bool filterKey(int, Key) override {
            ++calls;
            return true;
        }
        int calls = 0;
    } previous;
    // A backend that already filters the box's keys keeps seeing the keys the reader leaves.
    class PrefilteringControls : public Controls {
      public:
        PrefilteringControls(Controls& inner, KeyFilter& filter) : inner_(inner), filter_(filter) {}
        // Installs the reader's filter in the backend but reports filter_ as the one that was
        // there before. PageControls keeps that answer and offers it the keys it does not use
        // itself.
        KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override {
            inner_.setKeyFilter(control, filter);
            return &filter_;
        }
        // From here on the calls go to the backend unchanged, so the box really exists there.
        ControlHandle createControl(const ControlSettings& settings) override {
            return inner_.createControl(settings);
        }
        void destroyControl(ControlHandle control) override { inner_.destroyControl(control); }
        void moveControl(ControlHandle control, Rect place) override {
            inner_.moveControl(control, place);
        }
        void showControl(ControlHandle control, bool visible) override {
            inner_.showControl(control, visible);
        }
        void enableControl(ControlHandle control, bool enabled) override {
            inner_.enableControl(control, enabled);
        }
        void setFocus(ControlHandle control) override { inner_.setFocus(control); }
        void setTextLimit(ControlHandle control, int maximumCharacters) override {
            inner_.setTextLimit(control, maximumCharacters);
        }
        int controlText(ControlHandle control, char* buffer, int capacity) override {
            return inner_.controlText(control, buffer, capacity);
        }
        bool checkState(ControlHandle control) override { return inner_.checkState(control); }
        void setCheckState(ControlHandle control, bool checked) override {
            inner_.setCheckState(control, checked);
        }
        void setButtonImage(ControlHandle control, BitmapHandle bitmap) override {
            inner_.setButtonImage(control, bitmap);
        }
        void setSpokenName(ControlHandle control, const char* name) override {
            inner_.setSpokenName(control, name);
        }
        std::uint32_t lastErrorCode() override { return inner_.lastErrorCode(); }

      private:
        Controls& inner_;
        KeyFilter& filter_;
    } prefiltering(headless.controls(), previous);
    PageControls withPrevious = controlsOver(prefiltering, headless.drawing());
    withPrevious.addAnswerBox(5);
    EXPECT_TRUE(withPrevious.answerBoxKeyFilter(4000, Key::Left));
    EXPECT_TRUE(withPrevious.answerBoxKeyFilter(4000, Key::Enter));
    // Both keys come back as handled, so only the count tells them apart: Left reached the
    // previous filter, while Enter was used by the reader and not passed on.
    EXPECT_EQ(previous.calls, 1);
}

TEST_F(PageControlsTest, NarrowLabelIsWidenedToThreePixelsPerCharacter) {
    // A font two pixels per character wide, which only this backend offers.
    class NarrowSurface : public Surface {
      public:
        FontHandle selectFont(FontHandle font) override { return font; }
        // Six characters measure 12 pixels, less than the minimum of 3 × 6 = 18, so the minimum
        // decides the width.
        Size measureText(const char*, int length) override { return {2 * length, 10}; }
        void drawText(const char*, int, Rect, unsigned) override {}
        void invertRect(Rect) override {}
        void drawBitmap(BitmapHandle, int, int, int, int) override {}
    };
    // Word buttons only measure; they load no bitmap and make no font.
    class NarrowDrawing : public Drawing {
      public:
        Surface& measuringSurface() override { return surface_; }
        FontHandle createFont(int, int) override { return kDefaultFont; }
        void destroyFont(FontHandle) override {}
        FontMetrics defaultFontMetrics() override { return {10, 2}; }
        int verticalDpi() override { return 96; }
        Surface& beginPaint() override { return surface_; }
        void endPaint() override {}
        BitmapHandle loadBitmap(int) override { return 0; }
        Size bitmapSize(BitmapHandle) override { return {}; }
        void releaseBitmap(BitmapHandle) override {}

      private:
        NarrowSurface surface_;
    } narrowDrawing;
    PageControls narrow = controlsOver(headless.controls(), narrowDrawing);
    narrow.addWordButton("abcdef");
    // The padding of 12 is added after the widening: 18 + 12 = 30, where the measured text alone
    // would give 24. The height is the measured 10 plus 4.
    EXPECT_EQ(narrow.button(0).width, 3 * 6 + 12);
    EXPECT_EQ(narrow.button(0).height, 14);
}

TEST_F(PageControlsTest, DrawButtonDrawsTheLabelOrTheBitmap) {
    headless.addBitmap(pagetest::kCoverBitmap, 40, 30);
    // The buttons take slots 0 to 3 in this order. Bold is switched on after the first one, so the
    // label's font has to come from each button's record and not from the list's state at drawing
    // time.
    controls.addWordButton("A&B");
    items.beginBold();
    controls.addWordButton("bold");
    controls.addPictureButton(pagetest::kCoverPicture);
    controls.addButton("OK", 519);

    Surface& surface = headless.drawing().measuringSurface();
    // selectFont returns the font selected before, which is put back after the drawing.
    const FontHandle before = surface.selectFont(kDefaultFont);
    controls.drawButton(5000, headless.drawing().beginPaint(), Rect{0, 0, 33, 29});
    controls.drawButton(5001, headless.drawing().beginPaint(), Rect{0, 0, 44, 29});
    controls.drawButton(5002, headless.drawing().beginPaint(), Rect{0, 0, 40, 30});
    controls.drawButton(519, headless.drawing().beginPaint(), Rect{0, 0, 28, 29});  // draws itself
    // Four buttons fill slots 0 to 3, so id 5004 lies past the table and draws nothing.
    controls.drawButton(5004, headless.drawing().beginPaint(),
                        Rect{0, 0, 28, 29});  // no such button
    surface.selectFont(before);

    const std::vector<DrawRecord>& drawn = headless.drawn();
    // Five calls leave three records, because the plain push button and the unknown id add none.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, DrawRecord::Kind::Text);
    EXPECT_EQ(drawn[0].text, "A&B");
    EXPECT_EQ(drawn[0].rect, (Rect{0, 0, 33, 29}));
    // The no-prefix flag keeps the "&" of the label an ordinary character instead of a mark for an
    // access key.
    EXPECT_EQ(drawn[0].flags, unsigned{kTextCenter | kTextTop | kTextNoPrefix});
    EXPECT_FALSE(drawn[0].bold);
    EXPECT_EQ(drawn[1].text, "bold");
    EXPECT_TRUE(drawn[1].bold);
    EXPECT_EQ(drawn[2].kind, DrawRecord::Kind::Bitmap);
    EXPECT_EQ(drawn[2].bitmapResource, pagetest::kCoverBitmap);
    EXPECT_EQ(drawn[2].rect, (Rect{0, 0, 40, 30}));
}

TEST_F(PageControlsTest, DrawButtonRestoresTheSelectedFont) {
    controls.addWordButton("x");
    Surface& surface = headless.drawing().beginPaint();
    // The button's label is in the normal font, so drawing it has to switch away from bold.
    // Selecting another font afterwards returns the current one, which shows whether bold was put
    // back.
    surface.selectFont(metrics.boldFont);
    controls.drawButton(5000, surface, Rect{0, 0, 19, 29});
    EXPECT_EQ(surface.selectFont(kDefaultFont), metrics.boldFont);
}

TEST_F(PageControlsTest, DestroyRemovesControlsAndBitmaps) {
    headless.addBitmap(pagetest::kCoverBitmap, 40, 30);
    controls.addAnswerBox(3);
    controls.addWordButton("a");
    controls.addPictureButton(pagetest::kCoverPicture);
    controls.destroyPageControls();

    EXPECT_EQ(controls.answerBoxCount(), 0);
    EXPECT_EQ(controls.buttonCount(), 0);
    EXPECT_EQ(headless.liveBitmapCount(), 0);
    // The backend keeps the records of destroyed controls and marks them, so the loop covers all
    // three that were made.
    for (const ControlRecord& control : headless.controls().controls()) {
        EXPECT_TRUE(control.destroyed) << control.settings.commandId;
    }
}

// The tables hold 99 controls of each kind; one more is refused without touching the page.
TEST_F(PageControlsTest, HundredthControlOfAKindIsRefused) {
    for (int i = 0; i < kMaxControls; ++i) {
        ASSERT_EQ(controls.addAnswerBox(1), 4000 + i);
        ASSERT_EQ(controls.addWordButton("b"), 5000 + i);
    }
    // The list now holds 198 items, 99 of each kind, and must not grow with the refused calls.
    const int items99 = items.count();
    // A refused control is reported as 0, which is no id of either kind.
    EXPECT_EQ(controls.addAnswerBox(1), 0);
    EXPECT_EQ(controls.addWordButton("b"), 0);
    // Picture buttons and plain push buttons share the table of the word buttons, so they are
    // refused as well.
    EXPECT_EQ(controls.addPictureButton(pagetest::kCoverPicture), 0);
    controls.addButton("OK", 519);
    EXPECT_EQ(headless.control(519), nullptr);
    EXPECT_EQ(controls.answerBoxCount(), 99);
    EXPECT_EQ(controls.buttonCount(), 99);
    EXPECT_EQ(items.count(), items99);
    // Slot 99 is one past the last, and asking for its handle gives 0.
    EXPECT_EQ(controls.answerBoxHandle(99), 0);
    EXPECT_EQ(controls.buttonHandle(99), 0);
}

TEST_F(PageControlsTest, AdoptedControlTakesTheNextSlot) {
    controls.addWordButton("first");
    ControlSettings settings;
    settings.kind = ControlKind::CheckBox;
    settings.commandId = 518;
    // The caller makes this control itself and gives its size in the record, so nothing is
    // measured or created by adoptButton.
    const ControlHandle box = headless.controls().createControl(settings);
    ButtonRecord record;
    record.width = 98;
    record.height = 20;
    // The result is the slot, not a command id; the control keeps its own id, 518.
    EXPECT_EQ(controls.adoptButton(box, record), 1);
    EXPECT_EQ(controls.buttonHandle(1), box);
    EXPECT_EQ(controls.button(1).width, 98);
    EXPECT_EQ(items.item(1).kind, PageItemKind::Button);
    EXPECT_EQ(items.item(1).ref, 1);
    controls.destroyPageControls();
    // An adopted control belongs to the page from then on and is destroyed together with the
    // others.
    EXPECT_EQ(headless.control(518), nullptr);
}

}  // namespace
}  // namespace velmora

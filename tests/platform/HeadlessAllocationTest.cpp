// Counts every heap allocation of this test program, to show that a warmed-up headless
// platform with recording off allocates nothing while controls come and go and text is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/RecordingEvents.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/CountingNew.h"

namespace velmora {
namespace {

// Does what a page turn does to the platform: destroys the old controls, creates new ones
// with labels too long for a short-string buffer, lays them out, draws text and a picture,
// and scrolls.
class PageTurn {
  public:
    explicit PageTurn(HeadlessPlatform& platform) : platform_(platform) {}

    void run() {
        for (ControlHandle& handle : handles_) {
            platform_.controls().destroyControl(handle);
        }
        for (int i = 0; i < kControls; ++i) {
            handles_[i] = platform_.controls().createControl(settings(i));
            platform_.controls().moveControl(handles_[i], Rect{i * 10, 40, i * 10 + 60, 64});
            platform_.controls().showControl(handles_[i], true);
        }
        platform_.controls().setTextLimit(handles_[0], 12);
        platform_.controls().setFocus(handles_[0]);
        BitmapHandle picture = platform_.drawing().loadBitmap(1701);
        platform_.window().invalidateAll();
        platform_.window().updateNow();
        platform_.drawing().releaseBitmap(picture);
        platform_.window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollLineDown});
        platform_.runPostedMessages();
        platform_.scrollBar().setScrollInfo(kScrollAll, ScrollInfo{0, 1000, 500, 16});
        platform_.scrollBar().scrollClientArea(-16, Rect{0, 0, 414, 527});
        platform_.sound().playSound("DIGGING");
    }

  private:
    static constexpr int kControls = 10;

    static ControlSettings settings(int i) {
        ControlSettings settings;
        settings.kind = i == 0 ? ControlKind::AnswerBox : ControlKind::OwnerDrawnButton;
        settings.commandId = i == 0 ? 4000 : 5000 + i;
        settings.width = 60;
        settings.height = 24;
        settings.text = "a label longer than any short-string buffer";
        settings.visible = false;
        return settings;
    }

    HeadlessPlatform& platform_;
    ControlHandle handles_[kControls] = {};
};

// Paints fifty texts in three fonts and the picture, measuring each first.
class QuietPainter final : public WindowEvents {
  public:
    explicit QuietPainter(HeadlessPlatform& platform) : platform_(platform) {}

    void onCreate() override {
        light_ = platform_.drawing().createFont(16, 400);
        bold_ = platform_.drawing().createFont(16, 700);
    }
    void onPaint() override {
        Surface& surface = platform_.drawing().beginPaint();
        FontHandle fonts[] = {kDefaultFont, light_, bold_};
        for (int i = 0; i < 50; ++i) {
            FontHandle previous = surface.selectFont(fonts[i % 3]);
            Size size = surface.measureText("It was dark on the rock.", 24);
            surface.drawText("It was dark on the rock.", 24, Rect{0, i * 20, size.width, 20},
                             kTextSingleLine);
            surface.selectFont(previous);
        }
        surface.invertRect(Rect{0, 0, 50, 20});
        surface.drawBitmap(1, 0, 0, 10, 10);
        platform_.drawing().endPaint();
    }
    void onDrawItem(int, Surface& surface, Rect rect) override {
        surface.drawText("word", 4, rect, kTextCenter);
    }
    void onDestroy() override {}
    void onSize(int, int) override {}
    void onKeyDown(Key) override {}
    void onVerticalScroll(int) override {}
    void onCommand(int, int) override {}
    void onTimer(int) override {}
    bool onClose() override { return true; }

  private:
    HeadlessPlatform& platform_;
    FontHandle light_ = 0;
    FontHandle bold_ = 0;
};

TEST(HeadlessAllocationTest, AWarmedUpPageTurnAllocatesNothingWithRecordingOff) {
    HeadlessPlatform platform;
    QuietPainter painter(platform);
    platform.window().setEventHandler(&painter);
    platform.addBitmap(1701, 120, 80);
    platform.window().createMainWindow(MainWindowSettings{});
    platform.window().showMainWindow();
    platform.setRecording(false);
    PageTurn turn(platform);
    turn.run();  // warm-up: the first controls take their slots

    long before = support::allocationCount();
    for (int i = 0; i < 3; ++i) {
        turn.run();
    }
    EXPECT_EQ(support::allocationCount() - before, 0);
    EXPECT_EQ(platform.paintCount(), 5);
    EXPECT_EQ(platform.liveBitmapCount(), 0);
}

TEST(HeadlessAllocationTest, TheCounterSeesAllocations) {
    long before = support::allocationCount();
    HeadlessPlatform platform;  // reserves its lists
    EXPECT_GT(support::allocationCount() - before, 0);
}

}  // namespace
}  // namespace velmora

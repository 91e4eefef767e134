// Counts every heap allocation of the test program, to show that painting a page allocates
// nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "support/CountingNew.h"
#include "tests/page/LayoutTestPage.h"

namespace velmora {
namespace {

using pagetest::LayoutTestPage;

// The constructor shows the page and builds it twice, so that growth on first use falls before a
// test reads its first count.
class LayoutAllocation : public ::testing::Test {
  protected:
    LayoutAllocation() {
        page.platform.addBitmap(pagetest::kCoverBitmap, 120, 80);
        page.platform.addBitmap(pagetest::kMapBitmap, 60, 45);
        // At 7 pixels per character the text is 12,040 pixels long, at least 33 lines of 366
        // pixels. At 25 pixels each they are higher than the 552 of the window, so the page can
        // scroll.
        std::string prose;
        for (int i = 0; i < 40; ++i) {  // 1,720 characters
            prose += "The gate stands open and the road runs on. ";
        }
        // The build step runs again on each rebuild and passes this text by pointer, so it reads a
        // member and not the local string.
        prose_ = prose;
        page.show([this] {
            page.items.addTitleText("The Long Road");
            page.items.setAlignment(1);
            page.items.addPicture(pagetest::kCoverPicture, 0);
            page.items.setAlignment(0);
            page.items.addText(prose_.c_str());
            page.items.addTab();
            page.items.beginBold();
            page.controls.addWordButton("north");
            page.items.endBold();
            page.controls.addPictureButton(pagetest::kMapPicture);
            page.controls.addAnswerBox(12);
            page.items.addParagraphBreak();
            page.items.addText("The end.");
        });
        page.platform.setRecording(false);
        page.repaint();  // warms up the backend's control and bitmap slots
        page.layout.markPageDirty();
        page.repaint();
        page.builder.calls.clear();
        page.builder.calls.reserve(64);  // the test's own record of the rebuild steps
    }

    LayoutTestPage page;
    std::string prose_;
};

TEST_F(LayoutAllocation, LayoutPassAllocatesNothing) {
    const long before = support::allocationCount();
    page.repaint();
    page.scroller.onVerticalScroll(kScrollLineDown);
    EXPECT_EQ(support::allocationCount() - before, 0);
    // The constructor has painted three times, on show and in two repaints, so a higher count
    // proves that the measured pass really painted.
    EXPECT_GT(page.platform.paintCount(), 3);
}

TEST_F(LayoutAllocation, RebuildAllocatesNothing) {
    const long before = support::allocationCount();
    page.layout.markPageDirty();
    page.repaint();
    EXPECT_EQ(support::allocationCount() - before, 0);
    // One word button and one picture button. Four would mean that the rebuild kept the old ones.
    EXPECT_EQ(page.controls.buttonCount(), 2);
    EXPECT_TRUE(page.platform.messageBoxes().empty());
}

}  // namespace
}  // namespace velmora

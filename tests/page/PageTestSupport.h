// Small helpers shared by the page tests: a hand-made book with a few pictures, and a window
// that records what answer boxes send it.
#pragma once

#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/PlatformTypes.h"
#include "story/StoryDatabase.h"
#include "support/EmptyBook.h"

namespace velmora {

// Lets GoogleTest print rectangles in failure messages.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << "}";
}

}  // namespace velmora

namespace velmora::pagetest {

// Picture numbers of PictureBook and the bitmaps they name.
inline constexpr int kCoverPicture = 0;    // bitmap 1200
inline constexpr int kMapPicture = 1;      // bitmap 1201
inline constexpr int kMissingPicture = 2;  // bitmap 1299, never registered; nominal 50 × 20
inline constexpr int kCoverBitmap = 1200;
inline constexpr int kMapBitmap = 1201;
inline constexpr int kMissingBitmap = 1299;
inline constexpr const char* kCoverAltText = "The tower on its hill";  // the others have none

// A book with no text and three pictures, built by hand so that the page tests do not
// depend on the compiler.
struct PictureBook : support::EmptyBook {
    PictureBook() {
        book.pictures = pictures.data();
        book.pictureCount = static_cast<int>(pictures.size());
    }
    std::array<PictureEntry, 3> pictures{
        {{kCoverBitmap, 40, 30, kCoverAltText}, {kMapBitmap, 60, 45}, {kMissingBitmap, 50, 20}}};
};

// A main window that only records the commands and scroll requests it receives.
class RecordingWindow : public WindowEvents {
  public:
    void onCreate() override {}
    void onDestroy() override {}
    void onSize(int, int) override {}
    void onPaint() override {}
    void onDrawItem(int, Surface&, Rect) override {}
    void onKeyDown(Key) override {}
    void onVerticalScroll(int requestCode) override { scrolls.push_back(requestCode); }
    void onCommand(int commandId, int notificationCode) override {
        commands.emplace_back(commandId, notificationCode);
    }
    void onTimer(int) override {}
    bool onClose() override {
        ++closeRequests;
        return false;
    }

    std::vector<std::pair<int, int>> commands;
    std::vector<int> scrolls;
    int closeRequests = 0;
};

}  // namespace velmora::pagetest

// The reader's own resources: the program icon, the navigation-bar bitmaps and the menu.
//
// The pictures are drawn by resources/make_resources.py; the paths below are relative to the
// repository root, where the generated files are committed.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

inline constexpr int kIconResource = 420;

// Navigation-bar buttons, left to right: help, restart, information, return, previous, next.
// Return, previous and next have a greyed variant shown while the button is disabled.
inline constexpr int kRestartBitmap = 1107;
inline constexpr int kInformationBitmap = 1108;
inline constexpr int kReturnBitmap = 1109;
inline constexpr int kPrevBitmap = 1110;
inline constexpr int kNextBitmap = 1111;
inline constexpr int kHelpBitmap = 1112;
inline constexpr int kReturnDisabledBitmap = 1113;
inline constexpr int kPrevDisabledBitmap = 1114;
inline constexpr int kNextDisabledBitmap = 1115;

inline constexpr int kNavigationBitmapWidth = 40, kNavigationBitmapHeight = 22;

struct ProgramBitmap {
    int resourceId;
    const char* file;  // relative to the repository root
    int width;
    int height;
};

inline constexpr ProgramBitmap kProgramBitmaps[] = {
    {kRestartBitmap, "resources/bitmaps/1107.bmp", kNavigationBitmapWidth, kNavigationBitmapHeight},
    {kInformationBitmap, "resources/bitmaps/1108.bmp", kNavigationBitmapWidth,
     kNavigationBitmapHeight},
    {kReturnBitmap, "resources/bitmaps/1109.bmp", kNavigationBitmapWidth, kNavigationBitmapHeight},
    {kPrevBitmap, "resources/bitmaps/1110.bmp", kNavigationBitmapWidth, kNavigationBitmapHeight},
    {kNextBitmap, "resources/bitmaps/1111.bmp", kNavigationBitmapWidth, kNavigationBitmapHeight},
    {kHelpBitmap, "resources/bitmaps/1112.bmp", kNavigationBitmapWidth, kNavigationBitmapHeight},
    {kReturnDisabledBitmap, "resources/bitmaps/1113.bmp", kNavigationBitmapWidth,
     kNavigationBitmapHeight},
    {kPrevDisabledBitmap, "resources/bitmaps/1114.bmp", kNavigationBitmapWidth,
     kNavigationBitmapHeight},
    {kNextDisabledBitmap, "resources/bitmaps/1115.bmp", kNavigationBitmapWidth,
     kNavigationBitmapHeight},
};

// The main window's single pop-up menu.
inline constexpr const char* kMenuName = "MENUVELMORA";
inline constexpr const char* kMenuTitle = "&Menu";
inline constexpr MenuItem kReaderMenu[] = {
    {500, "Start at the &Beginning"},
    {501, "&Information"},
    {502, "&Restart"},
    {503, "&Objective"},
    {504, "&Sounds"},
    {506, "&Hints"},
    {507, "&About ..."},
    {508, "&Credits"},
    {509, "&Exit"},
};

}  // namespace velmora

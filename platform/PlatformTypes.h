// The vocabulary the platform's roles share: geometry, handles, flags and request codes, the
// settings a window or a control is created from, the drawing surface, and WindowEvents, what
// the platform tells the reader.
//
// The roles themselves (Window, ScrollBar, Controls, Drawing, Dialogs, Sound, System) each have
// a header of their own; PlatformRoles.h bundles them for composition roots. Two backends
// implement them: `platform/headless` (deterministic, used by the tests and the author tool) and
// `platform/qt` (the real window).
#pragma once

#include <cstdint>

namespace velmora {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Handles are small positive numbers handed out by the backend; 0 means "none" or "failed".
using ControlHandle = int;
using FontHandle = int;
using BitmapHandle = int;

// Font handle 0 stands for the window's default font.
inline constexpr FontHandle kDefaultFont = 0;

// Flags of Surface::drawText. They combine like the usual text-drawing flags: one horizontal
// alignment, one vertical placement, and the two behaviour switches.
enum TextFlag : unsigned {
    kTextLeft = 0x00,
    kTextCenter = 0x01,
    kTextRight = 0x02,
    kTextTop = 0x00,
    kTextVerticalCenter = 0x04,
    kTextSingleLine = 0x20,
    kTextNoPrefix = 0x800,  // an ampersand is drawn as itself, not as a mnemonic mark
};

// Keys the reader reacts to. Values are the usual virtual-key codes so that logs and
// recordings read the same on every backend.
enum class Key : int {
    Tab = 0x09,
    Enter = 0x0D,
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Other = 0,
};

// Vertical scroll request codes, as the scroll bar, the keyboard mapping and answer boxes send
// them.
enum ScrollRequest : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Notification code an answer box sends with its command when Tab or Enter is pressed.
inline constexpr int kAnswerSubmittedNotification = 0x501;

// A drawing surface: the window during a paint, a control while it is drawn, or a surface
// compatible with the screen used only for measuring. Text is drawn and measured in the font
// currently selected into the surface.
class Surface {
  public:
    virtual ~Surface() = default;

    // Selects a font and returns the one that was selected before.
    virtual FontHandle selectFont(FontHandle font) = 0;
    // Width and height of the first `length` characters of `text` in the selected font.
    virtual Size measureText(const char* text, int length) = 0;
    // Draws the first `length` characters of `text` inside `rect` with TextFlag flags.
    virtual void drawText(const char* text, int length, Rect rect, unsigned flags) = 0;
    // Inverts the pixels of `rect` (light text on a dark band).
    virtual void invertRect(Rect rect) = 0;
    // Copies a `width` × `height` part of a bitmap with its top-left corner at (x, y).
    virtual void drawBitmap(BitmapHandle bitmap, int x, int y, int width, int height) = 0;
};

enum class ControlKind {
    AnswerBox,         // one-line edit box, thin border, scrolls sideways, default font
    OwnerDrawnButton,  // push button drawn by the reader through WindowEvents::onDrawItem
    PushButton,        // standard push button showing its own text
    CheckBox,          // automatic check box showing its own text
    BitmapButton,      // push button showing an image set by setButtonImage
};

struct ControlSettings {
    ControlKind kind = ControlKind::PushButton;
    int commandId = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* text = "";       // shown by push buttons and check boxes; names any control
    bool border = true;          // owner-drawn buttons: thin border or none (picture buttons)
    bool visible = true;         // created shown or hidden
    bool defaultButton = false;  // push buttons: default-button style
};

// Receives the keys of an answer box before the box itself handles them.
class KeyFilter {
  public:
    virtual ~KeyFilter() = default;
    // Returns true when the key was handled and must go no further.
    virtual bool filterKey(int commandId, Key key) = 0;
};

struct ScrollInfo {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int trackPosition = 0;  // position of the thumb while it is dragged
    bool operator==(const ScrollInfo&) const = default;
};

// Which fields of ScrollInfo a call to setScrollInfo changes.
enum ScrollField : unsigned {
    kScrollRange = 0x1,
    kScrollPage = 0x2,
    kScrollPosition = 0x4,
    kScrollAll = 0x7,
};

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Ok, Yes, No };
enum class MessageBoxOwner { None, MainWindow };

struct FontMetrics {
    int height = 0;
    int averageCharWidth = 0;
};

struct OsVersion {
    int major = 0;
    int minor = 0;
};

struct MenuItem {
    int commandId = 0;
    const char* text = "";
};

struct MainWindowSettings {
    const char* className = "";
    const char* caption = "";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int iconResource = 0;
    const char* menuTitle = "";  // the one pop-up of the menu bar
    const MenuItem* menuItems = nullptr;
    int menuItemCount = 0;
};

// Messages the reader posts to itself; they run after the current handler returns.
enum class PostedKind { VerticalScroll, Close, Quit };
struct PostedMessage {
    PostedKind kind = PostedKind::Close;
    int value = 0;  // scroll request code, or the exit code of Quit
};

// What the platform tells the reader. Mirrors the main window procedure: one call per
// message kind.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void onCreate() = 0;
    virtual void onDestroy() = 0;
    virtual void onSize(int clientWidth, int clientHeight) = 0;
    virtual void onPaint() = 0;
    virtual void onDrawItem(int commandId, Surface& surface, Rect rect) = 0;
    virtual void onKeyDown(Key key) = 0;
    virtual void onVerticalScroll(int requestCode) = 0;
    virtual void onCommand(int commandId, int notificationCode) = 0;
    virtual void onTimer(int timerId) = 0;
    // Returns true to let the window close (the usual handling), false to keep it.
    virtual bool onClose() = 0;
};

}  // namespace velmora

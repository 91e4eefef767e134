// Qt key codes to the reader's keys, and back (the tests press the reader's keys).
#pragma once

#include <Qt>

#include "platform/PlatformTypes.h"

namespace velmora {

inline Key keyFromQt(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Shift+Tab is still the Tab key
            return Key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Down:
            return Key::Down;
        default:
            return Key::Other;
    }
}

// Keyboard comforts around the reader's own keys: shortcuts that press the navigation bar's
// buttons, by the command ids those buttons send (the program's resources: Rtrn 510, Next 511,
// Prev 512), and the menu's Exit (509).
struct CommandShortcut {
    int commandId;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
};

inline constexpr CommandShortcut kBarShortcuts[] = {
    {511, Qt::AltModifier, Qt::Key_Right},
    {512, Qt::AltModifier, Qt::Key_Left},
    {510, Qt::AltModifier, Qt::Key_Up},
    {510, Qt::NoModifier, Qt::Key_Backspace},
};

inline constexpr int kExitMenuCommand = 509;
inline constexpr Qt::KeyboardModifiers kExitShortcutModifiers = Qt::ControlModifier;
inline constexpr Qt::Key kExitShortcutKey = Qt::Key_Q;

// The zoom's shortcuts: Ctrl+Plus larger (Ctrl+= too, the same key without the Shift that
// Plus needs on many keyboards), Ctrl+Minus smaller, Ctrl+0 back to 100 %.
inline constexpr Qt::KeyboardModifiers kZoomShortcutModifiers = Qt::ControlModifier;
inline constexpr Qt::Key kZoomInShortcutKeys[] = {Qt::Key_Plus, Qt::Key_Equal};
inline constexpr Qt::Key kZoomOutShortcutKey = Qt::Key_Minus;
inline constexpr Qt::Key kNoZoomShortcutKey = Qt::Key_0;

// The bar command a key press stands for, or 0.
inline int barCommandForKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    for (const CommandShortcut& shortcut : kBarShortcuts) {
        if (shortcut.key == qtKey && shortcut.modifiers == modifiers) {
            return shortcut.commandId;
        }
    }
    return 0;
}

// 1-9 for the keys 1 to 9 pressed alone, else 0.
inline int choiceNumberForKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier || qtKey < Qt::Key_1 || qtKey > Qt::Key_9) {
        return 0;
    }
    return qtKey - Qt::Key_0;
}

// Keys that scroll the page wherever the focus is.
inline bool scrollsPage(Key key) {
    return key == Key::PageUp || key == Key::PageDown || key == Key::Home || key == Key::End ||
           key == Key::Up || key == Key::Down;
}

inline Qt::Key qtKeyFromKey(Key key) {
    switch (key) {
        case Key::Tab:
            return Qt::Key_Tab;
        case Key::Enter:
            return Qt::Key_Return;
        case Key::PageUp:
            return Qt::Key_PageUp;
        case Key::PageDown:
            return Qt::Key_PageDown;
        case Key::End:
            return Qt::Key_End;
        case Key::Home:
            return Qt::Key_Home;
        case Key::Left:
            return Qt::Key_Left;
        case Key::Up:
            return Qt::Key_Up;
        case Key::Right:
            return Qt::Key_Right;
        case Key::Down:
            return Qt::Key_Down;
        case Key::Other:
            break;
    }
    return Qt::Key_X;  // any key without a meaning of its own
}

}  // namespace velmora

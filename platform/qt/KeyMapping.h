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

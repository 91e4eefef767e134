// What the Qt tests read of the backend's widgets that no role hands out: the scroll bar
// widget, and the image the page area shows.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include "platform/qt/PageWidget.h"
#include "platform/qt/QtPlatform.h"

namespace velmora::test {

// The main window's vertical scroll bar, or nullptr without a window.
inline QScrollBar* scrollBarOf(QtPlatform& platform) {
    QWidget* window = platform.window().mainWindow();
    return window != nullptr ? window->findChild<QScrollBar*>() : nullptr;
}

// What the page area shows (its backing image), or nullptr without a window.
inline const QImage* pageImageOf(QtPlatform& platform) {
    auto* page = static_cast<PageWidget*>(platform.window().pageWidget());
    return page != nullptr ? &page->image() : nullptr;
}

}  // namespace velmora::test

// What the Qt backend's roles share: the main window while it exists, the handler its events go
// to, and the object that queued calls and connections hang off.
#pragma once

#include <QObject>

#include "platform/PlatformTypes.h"

namespace velmora {

class MainWindow;

struct QtWindowState {
    // Queued calls and connections made with it as their context die with it: the owner
    // declares the state before anything that posts or connects through it.
    QObject context;
    WindowEvents* events = nullptr;
    MainWindow* window = nullptr;  // owned by QtWindow; handed to deleteLater when destroyed
    // The zoom the window is drawn at, in percent: widgets are this much larger than the
    // rectangles the reader gives them (platform/qt/Zoom.h).
    int zoomPercent = 100;
};

}  // namespace velmora

// The Qt 6 Widgets backend: the reader's real window. One object per role (QtWindow,
// QtScrollBar, QtControls, QtDrawing, QtDialogs, QtSound, QtSystem), handed to the reader
// through roles(); each role's header says how it maps onto Qt.
//
// It needs a QApplication made before it and used on the same thread. The program registers
// its bitmaps, icons and wave sounds by number or name (files, or Qt resource paths ":/...")
// before the reader asks for them.
//
// Text: the reader's 8-bit characters are Windows-1252 (platform/qt/BookText.h). Fonts are DejaVu
// Sans by pixel height; the window font is 14 pixels (16 high, 7 wide on average).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include "platform/PlatformRoles.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtDrawing.h"
#include "platform/qt/QtScrollBar.h"
#include "platform/qt/QtSound.h"
#include "platform/qt/QtSystem.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/QtWindowState.h"

namespace velmora {

class QtPlatform {
  public:
    QtPlatform() = default;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    PlatformRoles roles() {
        return {window_, scrollBar_, controls_, drawing_, dialogs_, sound_, system_};
    }
    QtWindow& window() { return window_; }
    QtScrollBar& scrollBar() { return scrollBar_; }
    QtControls& controls() { return controls_; }
    QtDrawing& drawing() { return drawing_; }
    QtDialogs& dialogs() { return dialogs_; }
    QtSound& sound() { return sound_; }
    QtSystem& system() { return system_; }

    // --- resources ----------------------------------------------------------------------
    // A 24-bit BMP file (any image Qt reads) for a bitmap resource number.
    void registerBitmap(int resourceId, const QString& path) {
        drawing_.bitmaps().registerFile(resourceId, path);
    }
    // An icon file for an icon resource number (see QtWindow::registerIcon).
    void registerIcon(int resourceId, const QString& path) {
        window_.registerIcon(resourceId, path);
    }
    // A wave file for a sound resource name.
    void registerWave(const QString& name, const QString& path) { sound_.registerWave(name, path); }

    // --- driving the window from a program --------------------------------------------------
    // Runs what the event loop has queued (posted messages, scheduled paints, deferred
    // deletions) until nothing of the platform's is left: a bounded number of rounds, never a
    // wait. For programs that drive the window without running its loop: tests, benchmarks,
    // the stress run.
    void runQueuedEvents() {
        constexpr int kRounds = 50;
        for (int round = 0; round < kRounds; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (window_.pendingPostedMessages() == 0 && round > 0) {
                break;
            }
        }
    }

  private:
    // Declared first so that it goes last: what hangs off its context dies with it.
    QtWindowState state_;
    QtDrawing drawing_{state_};
    QtSound sound_;
    QtControls controls_{state_, drawing_};
    QtWindow window_{state_, drawing_, controls_, sound_};
    QtScrollBar scrollBar_{state_, window_, controls_};
    QtDialogs dialogs_{state_};
    QtSystem system_;
};

}  // namespace velmora

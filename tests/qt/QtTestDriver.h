// Drives a QtPlatform as a user would, with QTest's mouse and key events, for the contract
// suite and the Qt backend's own tests.
#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <memory>

#include "contract/BackendDriver.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/QtPlatform.h"

namespace velmora::test {

// Runs what the event loop has queued (posted messages, scheduled paints, deferred deletions)
// until nothing of the platform's is left; a bounded number of rounds, never a wait.
inline void settle(QtPlatform& platform) {
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (platform.pendingPostedMessagesForTest() == 0 && round > 0) {
            break;
        }
    }
}

class QtTestDriver final : public contract::BackendDriver {
  public:
    // With `events` installed and the main window created from `settings` and shown;
    // `prepare` runs first (to register resources).
    QtTestDriver(WindowEvents& events, const MainWindowSettings& settings,
                 const std::function<void(QtPlatform&)>& prepare = {}) {
        if (prepare) {
            prepare(platform_);
        }
        platform_.setEventHandler(&events);
        platform_.createMainWindow(settings);
        platform_.showMainWindow();
        settle(platform_);
    }

    QtPlatform& qt() { return platform_; }
    Platform& platform() override { return platform_; }

    void registerBitmap(int resourceId, const std::string& path) override {
        platform_.registerBitmap(resourceId, QString::fromStdString(path));
    }

    bool click(ControlHandle control) override {
        QWidget* widget = platform_.controlWidgetForTest(control);
        if (widget == nullptr || widget->isHidden() || !widget->isEnabled()) {
            return false;
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, clickPoint(widget));
        return true;
    }

    void type(ControlHandle control, const std::string& text) override {
        if (QWidget* widget = platform_.controlWidgetForTest(control)) {
            QTest::keyClicks(widget, QString::fromStdString(text));
        }
    }

    void pressKey(ControlHandle control, Key key) override {
        QWidget* target =
            control == 0 ? platform_.pageWidgetForTest() : platform_.controlWidgetForTest(control);
        if (target != nullptr) {
            QTest::keyClick(target, qtKeyFromKey(key));
        }
    }

    bool fireTimer(int timerId) override { return platform_.fireTimerForTest(timerId); }
    void runPostedMessages() override { settle(platform_); }

    Rect controlPlace(ControlHandle control) override {
        QWidget* widget = platform_.controlWidgetForTest(control);
        if (widget == nullptr) {
            return Rect{};
        }
        const QRect place = widget->geometry();
        return Rect{place.left(), place.top(), place.left() + place.width(),
                    place.top() + place.height()};
    }

    bool controlShown(ControlHandle control) override {
        QWidget* widget = platform_.controlWidgetForTest(control);
        return widget != nullptr && !widget->isHidden();
    }

    ControlHandle focusedControl() override { return platform_.focusedControlForTest(); }

    bool scrollBarEnabled() override {
        QScrollBar* bar = platform_.scrollBarForTest();
        return bar != nullptr && bar->isEnabled();
    }

    bool windowExists() override { return platform_.mainWindowForTest() != nullptr; }

  private:
    // A check box reacts only to clicks on its box and its label.
    static QPoint clickPoint(QWidget* widget) {
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            return box->style()
                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                .center();
        }
        return widget->rect().center();
    }

    QtPlatform platform_;
};

}  // namespace velmora::test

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

#include "QtBackendProbe.h"
#include "contract/BackendDriver.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/QtPlatform.h"

namespace velmora::test {

// Runs what the event loop has queued, as a person's next look at the window would find it.
inline void settle(QtPlatform& platform) {
    platform.runQueuedEvents();
}

// Owns the platform but not the handler: `events` is passed on by address, so it must outlive the
// driver. A control handle with no widget behind it gives false, an empty Rect or no action at
// all.
class QtTestDriver final : public contract::BackendDriver {
  public:
    // With `events` installed and the main window created from `settings` and shown;
    // `prepare` runs first (to register resources).
    QtTestDriver(WindowEvents& events, const MainWindowSettings& settings,
                 const std::function<void(QtPlatform&)>& prepare = {}) {
        // Resources and the screen's size have to be in place before the window is made, since its
        // icon and its starting zoom depend on them. An empty function skips the step.
        if (prepare) {
            prepare(platform_);
        }
        // Installed before the window is created, because creation already sends the handler an
        // event.
        platform_.window().setEventHandler(&events);
        platform_.window().createMainWindow(settings);
        platform_.window().showMainWindow();
        settle(platform_);
    }

    QtPlatform& qt() { return platform_; }
    PlatformRoles roles() override { return platform_.roles(); }

    void registerBitmap(int resourceId, const std::string& path) override {
        platform_.registerBitmap(resourceId, QString::fromStdString(path));
    }

    bool click(ControlHandle control) override {
        QWidget* widget = platform_.controls().widget(control);
        // A click that a person could not make is refused with false, so a test can tell it from a
        // click that had no effect.
        if (widget == nullptr || widget->isHidden() || !widget->isEnabled()) {
            return false;
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, clickPoint(widget));
        return true;
    }

    void type(ControlHandle control, const std::string& text) override {
        if (QWidget* widget = platform_.controls().widget(control)) {
            QTest::keyClicks(widget, QString::fromStdString(text));
        }
    }

    void pressKey(ControlHandle control, Key key) override {
        // Handle 0 stands for the page itself. The key goes straight to the chosen widget, which
        // need not have the focus.
        QWidget* target =
            control == 0 ? platform_.window().pageWidget() : platform_.controls().widget(control);
        if (target != nullptr) {
            QTest::keyClick(target, qtKeyFromKey(key));
        }
    }

    bool fireTimer(int timerId) override { return platform_.window().fireTimer(timerId); }
    void runPostedMessages() override { settle(platform_); }

    Rect controlPlace(ControlHandle control) override {
        QWidget* widget = platform_.controls().widget(control);
        if (widget == nullptr) {
            return Rect{};
        }
        const QRect place = widget->geometry();
        // Rect's right and bottom lie one past the last pixel, while QRect::right() is the last
        // pixel itself, so the edges are built from the width and height. A widget at (10, 10) of
        // 80 x 24 gives {10, 10, 90, 34}; right() would give 89.
        return Rect{place.left(), place.top(), place.left() + place.width(),
                    place.top() + place.height()};
    }

    bool controlShown(ControlHandle control) override {
        QWidget* widget = platform_.controls().widget(control);
        return widget != nullptr && !widget->isHidden();
    }

    ControlHandle focusedControl() override { return platform_.controls().focusedControl(); }

    bool scrollBarEnabled() override {
        QScrollBar* bar = scrollBarOf(platform_);
        return bar != nullptr && bar->isEnabled();
    }

    bool windowExists() override { return platform_.window().mainWindow() != nullptr; }

    void answerMessageBoxes(std::vector<MessageBoxAnswer> answers) override {
        auto script = std::make_shared<std::vector<MessageBoxAnswer>>(std::move(answers));
        // Answers are used up in order, without a check against the box's buttons. After the last
        // one a YesNo box gets Yes and another box gets Ok, so no box waits for a person: with
        // {No}, two YesNo boxes get No, then Yes.
        platform_.dialogs().setAnswerer(
            [script, next = std::size_t{0}](const char*, const char*,
                                            MessageBoxButtons buttons) mutable {
                if (next < script->size()) {
                    return (*script)[next++];
                }
                return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes
                                                           : MessageBoxAnswer::Ok;
            });
    }

  private:
    // A check box reacts only to clicks on its box and its label.
    static QPoint clickPoint(QWidget* widget) {
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // The style decides where the box is drawn, so it is asked with the widget's present
            // state and size. The middle of a wide check box can lie to the right of a short
            // label, where a click does nothing.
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

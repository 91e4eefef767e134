#include "platform/qt/MainWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/BookText.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/OwnerDrawnButton.h"
#include "platform/qt/PageScrollBar.h"
#include "platform/qt/PageWidget.h"
#include "platform/qt/Zoom.h"

namespace velmora {

MainWindow::MainWindow(const MainWindowSettings& settings, const QFont& font)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      zoom_(kNoZoom) {
    // First, so that the menu bar is measured once, with this font, and no font change goes
    // through the widgets afterwards.
    setFont(font);
    setWindowTitle(fromBookText(settings.caption));
    buildMenu(settings);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    page_ = new PageWidget(central);
    scrollBar_ = new PageScrollBar(central);
    layout->addWidget(page_);
    layout->addWidget(scrollBar_);
    setCentralWidget(central);

    move(settings.x, settings.y);
    setWindowSize(QSize(settings.width, settings.height));
}

void MainWindow::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
    showZoomChoices();
}

// View ▸ Zoom: larger, smaller, and each zoom by name. Shortcuts are the actions' own, so the
// menu shows them and they work wherever the focus is in the window.
void MainWindow::buildZoomMenu() {
    QMenu* zoomMenu = menuBar()->addMenu(QStringLiteral("&View"))->addMenu(QStringLiteral("&Zoom"));
    zoomIn_ = zoomMenu->addAction(QStringLiteral("Zoom &In"));
    QList<QKeySequence> larger;
    for (const Qt::Key key : kZoomInShortcutKeys) {
        larger << QKeySequence(kZoomShortcutModifiers | key);
    }
    zoomIn_->setShortcuts(larger);
    zoomOut_ = zoomMenu->addAction(QStringLiteral("Zoom &Out"));
    zoomOut_->setShortcut(QKeySequence(kZoomShortcutModifiers | kZoomOutShortcutKey));
    connect(zoomIn_, &QAction::triggered, this, [this] {
        if (handlers_.zoomStep) {
            handlers_.zoomStep(true);
        }
    });
    connect(zoomOut_, &QAction::triggered, this, [this] {
        if (handlers_.zoomStep) {
            handlers_.zoomStep(false);
        }
    });
    zoomMenu->addSeparator();
    auto* group = new QActionGroup(zoomMenu);
    for (const int percent : kZoomPercents) {
        QAction* choice = zoomMenu->addAction(QStringLiteral("%1%").arg(percent));
        choice->setCheckable(true);
        group->addAction(choice);
        if (percent == kNoZoom) {
            choice->setShortcut(QKeySequence(kZoomShortcutModifiers | kNoZoomShortcutKey));
        }
        connect(choice, &QAction::triggered, this, [this, percent] {
            if (handlers_.zoomChosen) {
                handlers_.zoomChosen(percent);
            }
            showZoomChoices();  // a refused zoom leaves the tick where it was
        });
        zoomChoices_.emplace_back(percent, choice);
    }
    connect(zoomMenu, &QMenu::aboutToShow, this, &MainWindow::showZoomChoices);
    showZoomChoices();
}

void MainWindow::showZoomChoices() {
    auto fits = [this](int percent) {
        return percent == kNoZoom || !handlers_.zoomFits || handlers_.zoomFits(percent);
    };
    for (const auto& [percent, choice] : zoomChoices_) {
        choice->setChecked(percent == zoom_);
        choice->setEnabled(percent == zoom_ || fits(percent));
    }
    const std::optional<int> larger = neighbourZoom(zoom_, true);
    zoomIn_->setEnabled(larger.has_value() && fits(*larger));
    zoomOut_->setEnabled(neighbourZoom(zoom_, false).has_value());
}

void MainWindow::buildMenu(const MainWindowSettings& settings) {
    QMenu* menu = menuBar()->addMenu(fromBookText(settings.menuTitle));
    for (int i = 0; settings.menuItems != nullptr && i < settings.menuItemCount; ++i) {
        const MenuItem& item = settings.menuItems[i];
        QAction* action = menu->addAction(fromBookText(item.text));
        const int commandId = item.commandId;
        if (commandId == kExitMenuCommand) {
            action->setShortcut(QKeySequence(kExitShortcutModifiers | kExitShortcutKey));
        }
        connect(action, &QAction::triggered, this, [this, commandId] {
            if (handlers_.command) {
                handlers_.command(commandId);
            }
        });
    }
    // A pop-up closed with Escape leaves the menu bar holding the keyboard, its title lit, until
    // a second Escape: that second Escape is given to the bar here, which hands the focus back
    // to the widget that had it.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMenuBar* bar = menuBar();
                if (bar->hasFocus() &&
                    (bar->activeAction() == nullptr || bar->activeAction()->menu() == nullptr ||
                     !bar->activeAction()->menu()->isVisible())) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(bar, &escape);
                }
            },
            Qt::QueuedConnection);
    });
    buildZoomMenu();
}

int MainWindow::shownMenuHeight() const {
    return menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
}

// The page area's size is worked out here rather than left to the layout, so that it is known
// as soon as the window exists, before it is first shown. The window keeps the height it has
// at 100 % (the reader sized it to the screen) and grows only in width: the page keeps its
// width in its own units, so every line breaks where it breaks at 100 %, and shows fewer of
// its own pixels in height.
void MainWindow::setWindowSize(QSize size) {
    logicalSize_ = size;
    if (zoom_ == kNoZoom) {
        menuHeight_ = shownMenuHeight();
    }
    const int barWidth = scrollBar_->sizeHint().width();
    const int pageHeight = zoom_ == kNoZoom ? size.height() - menuHeight_
                                            : unzoomed(size.height() - shownMenuHeight(), zoom_);
    const QSize pageSize(std::max(size.width() - barWidth, 1), std::max(pageHeight, 1));
    page_->setZoomedSize(pageSize, zoom_);
    const QSize shownPage = zoomed(pageSize, zoom_);
    const int shownBar = zoomed(barWidth, zoom_);
    scrollBar_->setFixedSize(shownBar, shownPage.height());
    setFixedSize(shownPage.width() + shownBar, shownPage.height() + shownMenuHeight());
}

// The page's font is the one its controls' widgets inherit (the reader's own text uses the
// font table, in logical units); menus are windows of their own and take it one by one.
void MainWindow::setZoom(int percent) {
    if (percent == zoom_) {
        return;
    }
    zoom_ = percent;
    const QFont shownFont = percent == kNoZoom ? QFont() : zoomedFont(font(), percent);
    page_->setFont(shownFont);
    menuBar()->setFont(shownFont);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        menu->setFont(shownFont);
    }
    scrollBar_->setZoom(percent);
    setWindowSize(logicalSize_);
    showZoomChoices();
}

void MainWindow::watchControl(QWidget* control) {
    control->installEventFilter(this);
}

// Tab and Shift+Tab walk the page's choices as the controls' owner orders them.
bool MainWindow::focusNextPrevChild(bool next) {
    if (handlers_.focusStep && handlers_.focusStep(next)) {
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

// The keys any focus takes: the bar shortcuts and 1-9. True when taken.
bool MainWindow::takeComfortKey(QKeyEvent& event) {
    if (const int command = barCommandForKey(event.key(), event.modifiers()); command != 0) {
        if (handlers_.barCommand) {
            handlers_.barCommand(command);
        }
        return true;
    }
    if (const int number = choiceNumberForKey(event.key(), event.modifiers()); number != 0) {
        if (handlers_.choose) {
            handlers_.choose(number);
        }
        return true;
    }
    return false;
}

// A control's own key handling would move the focus with the arrows, or ignore Return: the
// scroll keys go to the reader wherever the focus is, and Return clicks a focused button.
// Answer boxes keep their keys (their filter is the reader's) but for the bar shortcuts.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Paint && widget->hasFocus() &&
        qobject_cast<OwnerDrawnButton*>(widget) == nullptr) {
        static_cast<QObject*>(widget)->event(
            event);  // the control's own look first, then the ring over it
        QPainter painter(widget);
        drawFocusRing(painter, widget->rect());
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto& keyEvent = *static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr) {
        const int command = barCommandForKey(keyEvent.key(), keyEvent.modifiers());
        if (command != 0 && keyEvent.key() != Qt::Key_Backspace && handlers_.barCommand) {
            handlers_.barCommand(command);
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (takeComfortKey(keyEvent)) {
        return true;
    }
    const Key key = keyFromQt(keyEvent.key());
    if (key == Key::Enter && keyEvent.modifiers() == Qt::NoModifier) {
        button->click();
        return true;
    }
    if (scrollsPage(key) && handlers_.keyDown) {
        handlers_.keyDown(key);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (takeComfortKey(*event)) {
        event->accept();
        return;
    }
    const Key key = keyFromQt(event->key());
    if (key == Key::Other || !handlers_.keyDown) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    handlers_.keyDown(key);
    event->accept();
}

// The wheel over the page turns the scroll bar. A turn the bar does not take (at the end of
// its range, or disabled) comes back up here through its parents and ends here.
void MainWindow::wheelEvent(QWheelEvent* event) {
    if (!forwardingWheel_) {
        forwardingWheel_ = true;
        QCoreApplication::sendEvent(scrollBar_, event);
        forwardingWheel_ = false;
    }
    event->accept();
}

// The window never closes by itself: its owner asks the reader and destroys it.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!handlers_.closeRequested) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    handlers_.closeRequested();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    reportFrame();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    reportFrame();
}

// The window manager's frame becomes known only after the window is shown, often a little
// later, when the frame has been put around it.
void MainWindow::reportFrame() {
    const QSize extra = frameGeometry().size() - geometry().size();
    if (handlers_.frameKnown && (extra.width() > 0 || extra.height() > 0)) {
        handlers_.frameKnown(extra);
    }
}

}  // namespace velmora

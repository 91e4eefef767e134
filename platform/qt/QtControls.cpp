#include "platform/qt/QtControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "platform/qt/AnswerBox.h"
#include "platform/qt/BookText.h"
#include "platform/qt/ControlNames.h"
#include "platform/qt/DefaultLookButton.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/OwnerDrawnButton.h"
#include "platform/qt/PageWidget.h"
#include "platform/qt/PainterSurface.h"
#include "platform/qt/QtDrawing.h"
#include "platform/qt/Zoom.h"

namespace velmora {

namespace {

constexpr int kUnlimitedText = 32767;  // QLineEdit's own maximum

// Whether a widget's place overlaps a rectangle, edges excluded (as two controls side by side
// do not overlap).
bool overlaps(const Rect& place, const Rect& rect) {
    return place.left < rect.right && rect.left < place.right && place.top < rect.bottom &&
           rect.top < place.bottom;
}

// Qt buttons take '&' as a mnemonic mark; the reader's labels show it as it is.
QString withoutMnemonics(QString label) {
    return label.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

QtControls::QtControls(QtWindowState& state, QtDrawing& drawing)
    : state_(state), drawing_(drawing) {}

QtControls::Control* QtControls::findControl(ControlHandle handle) {
    const auto found = controls_.find(handle);
    return found != controls_.end() && found->second.widget != nullptr ? &found->second : nullptr;
}

const QtControls::Control* QtControls::findControl(ControlHandle handle) const {
    return const_cast<QtControls*>(this)->findControl(handle);
}

QWidget* QtControls::widget(ControlHandle control) const {
    const Control* found = findControl(control);
    return found != nullptr ? found->widget.data() : nullptr;
}

ControlHandle QtControls::focusedControl() const {
    QWidget* focused = state_.window != nullptr ? state_.window->focusWidget() : nullptr;
    for (const auto& [handle, control] : controls_) {
        if (focused != nullptr && control.widget == focused) {
            return handle;
        }
    }
    return 0;
}

void QtControls::repaintOwnerDrawn() {
    for (const auto& [handle, control] : controls_) {
        if (control.kind == ControlKind::OwnerDrawnButton && control.widget != nullptr) {
            control.widget->update();
        }
    }
}

void QtControls::moveOverlapping(int dy, Rect clip) {
    for (auto& [handle, control] : controls_) {
        if (control.widget != nullptr && overlaps(control.place, clip)) {
            control.place.top += dy;
            control.place.bottom += dy;
            showAtZoom(control);
        }
    }
}

// At 100 % the widget stands exactly at the reader's place.
void QtControls::showAtZoom(Control& control) {
    const int zoom = state_.zoomPercent;
    control.widget->setGeometry(zoomed(control.place, zoom));
    if (auto* button = qobject_cast<OwnerDrawnButton*>(control.widget)) {
        button->setZoom(QSize(control.place.width(), control.place.height()), zoom);
    }
    auto* pictureButton = qobject_cast<QPushButton*>(control.widget);
    if (pictureButton != nullptr && !control.picture.isNull() &&
        pictureButton->iconSize() != zoomed(control.picture.size(), zoom)) {
        showPicture(control, *pictureButton);
    }
    if (auto* box = qobject_cast<QCheckBox*>(control.widget)) {
        showCheckBoxAtZoom(*box, zoom);
    }
}

// The box a check box ticks is the style's size, whatever the font: zoomed, a style sheet
// gives it the zoomed size (and at 100 % the style's own look is left alone).
void QtControls::showCheckBoxAtZoom(QCheckBox& box, int zoom) {
    if (zoom == kNoZoom) {
        if (!box.styleSheet().isEmpty()) {
            box.setStyleSheet(QString());
        }
        return;
    }
    // The application's style: the box's own, once it has a sheet, answers with the sheet.
    const int side = zoomed(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth), zoom);
    box.setStyleSheet(
        QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
}

void QtControls::applyZoom() {
    for (auto& [handle, control] : controls_) {
        if (control.widget != nullptr) {
            showAtZoom(control);
        }
    }
}

Rect QtControls::place(ControlHandle handle) const {
    const Control* control = findControl(handle);
    return control != nullptr ? control->place : Rect{};
}

// Bar buttons are the only bitmap buttons; every other enabled control is one of the page's.
bool QtControls::isPageChoice(const Control& control) const {
    return control.widget != nullptr && control.kind != ControlKind::BitmapButton &&
           control.widget->isEnabled();
}

std::vector<ControlHandle> QtControls::focusOrder() const {
    std::vector<ControlHandle> page;
    std::vector<ControlHandle> bar;
    for (const auto& [handle, control] : controls_) {
        if (isPageChoice(control)) {
            page.push_back(handle);
        } else if (control.widget != nullptr && control.kind == ControlKind::BitmapButton &&
                   !control.widget->isHidden() && control.widget->isEnabled()) {
            bar.push_back(handle);
        }
    }
    auto readingOrder = [this](ControlHandle a, ControlHandle b) {
        const QRect pa = widget(a)->geometry();
        const QRect pb = widget(b)->geometry();
        return pa.top() != pb.top() ? pa.top() < pb.top() : pa.left() < pb.left();
    };
    std::stable_sort(page.begin(), page.end(), readingOrder);
    std::stable_sort(bar.begin(), bar.end(), readingOrder);
    page.insert(page.end(), bar.begin(), bar.end());
    return page;
}

// A control the layout hid lies below (or above) the text area: the reader is asked to
// scroll a line at a time, as its scroll bar would, until it shows the control. Bounded, in
// case the reader never shows it.
bool QtControls::bringIntoView(ControlHandle handle) {
    constexpr int kMaxScrollLines = 2000;
    for (int line = 0; line < kMaxScrollLines; ++line) {
        QWidget* target = widget(handle);
        if (target == nullptr || state_.events == nullptr) {
            return false;
        }
        if (!target->isHidden()) {
            return true;
        }
        const int before = target->y();
        state_.events->onVerticalScroll(target->y() < 0 ? kScrollLineUp : kScrollLineDown);
        QWidget* moved = widget(handle);
        if (moved == nullptr || (moved->y() == before && moved->isHidden())) {
            return false;  // the page cannot scroll further
        }
    }
    return false;
}

bool QtControls::focusStep(bool forward) {
    const std::vector<ControlHandle> order = focusOrder();
    if (order.empty()) {
        return false;
    }
    const ControlHandle current = focusedControl();
    const auto found = std::find(order.begin(), order.end(), current);
    const int count = static_cast<int>(order.size());
    int index = 0;
    if (found == order.end()) {
        index = forward ? 0 : count - 1;
    } else {
        const int at = static_cast<int>(found - order.begin());
        index = (at + (forward ? 1 : count - 1)) % count;
    }
    const ControlHandle target = order[static_cast<std::size_t>(index)];
    if (bringIntoView(target)) {
        widget(target)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return true;
}

void QtControls::chooseNth(int number) {
    int seen = 0;
    for (const ControlHandle handle : focusOrder()) {
        const Control* control = findControl(handle);
        if (control == nullptr || (control->kind != ControlKind::OwnerDrawnButton &&
                                   control->kind != ControlKind::PushButton)) {
            continue;
        }
        if (++seen == number) {
            if (bringIntoView(handle)) {
                static_cast<QAbstractButton*>(widget(handle))->click();
            }
            return;
        }
    }
}

void QtControls::pressBarButton(int commandId) {
    for (const auto& [handle, control] : controls_) {
        if (control.kind == ControlKind::BitmapButton && control.commandId == commandId &&
            control.widget != nullptr && !control.widget->isHidden() &&
            control.widget->isEnabled()) {
            sendCommand(commandId);
            return;
        }
    }
}

// A new page's controls are being created: once the reader has built the page, its first
// choice takes the focus (so that Return plays it), unless the reader gave the focus to one of
// the page's controls itself (an answer box) or the focus is outside the page and its bar (the
// menu bar).
void QtControls::focusFirstChoiceLater() {
    if (focusFirstPending_) {
        return;
    }
    focusFirstPending_ = true;
    QTimer::singleShot(0, &state_.context, [this] {
        focusFirstPending_ = false;
        if (state_.window == nullptr) {
            return;
        }
        const Control* current = findControl(focusedControl());
        if (current != nullptr && isPageChoice(*current)) {
            return;
        }
        QWidget* focused = state_.window->focusWidget();
        if (current == nullptr && focused != nullptr && focused != &state_.window->page()) {
            return;
        }
        for (const ControlHandle handle : focusOrder()) {
            QWidget* target = widget(handle);
            if (findControl(handle)->kind != ControlKind::BitmapButton && !target->isHidden()) {
                target->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

void QtControls::releaseAll() {
    for (auto& [handle, control] : controls_) {
        if (control.widget != nullptr) {
            QObject::disconnect(control.widget, nullptr, &state_.context, nullptr);
        }
    }
    controls_.clear();
}

void QtControls::sendCommand(int commandId) {
    if (state_.events != nullptr) {
        state_.events->onCommand(commandId, 0);
    }
}

void QtControls::connectClicks(QWidget* widget, int commandId) {
    // Sent while the click is handled, as the reader expects; the reader may destroy the
    // control meanwhile, which destroyControl makes safe.
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                     &state_.context, [this, commandId] { sendCommand(commandId); });
}

void QtControls::drawItem(int commandId, QPainter& painter, Rect rect) {
    if (state_.events == nullptr) {
        return;
    }
    PainterSurface surface(drawing_.fonts(), drawing_.bitmaps());
    surface.begin(&painter);
    state_.events->onDrawItem(commandId, surface, rect);
}

QWidget* QtControls::makeControlWidget(const ControlSettings& settings) {
    QWidget* page = &state_.window->page();
    const QString label = fromBookText(settings.text);
    switch (settings.kind) {
        case ControlKind::AnswerBox: {
            auto* box = new AnswerBox(settings.commandId, page);
            box->setAccessibleName(label.isEmpty() ? QStringLiteral("Answer") : label);
            return box;
        }
        case ControlKind::OwnerDrawnButton: {
            auto* button = new OwnerDrawnButton(
                settings.commandId, settings.border,
                [this](int commandId, QPainter& painter, Rect rect) {
                    drawItem(commandId, painter, rect);
                },
                page);
            button->setAccessibleName(label);
            connectClicks(button, settings.commandId);
            return button;
        }
        case ControlKind::PushButton:
        case ControlKind::BitmapButton: {
            // Plain buttons keep the default look they ask for without claiming to be what
            // Return presses; the navigation bar's picture buttons show only their bitmaps.
            auto* button = new DefaultLookButton(
                settings.defaultButton && settings.kind == ControlKind::PushButton, page);
            if (settings.kind == ControlKind::PushButton) {
                button->setText(withoutMnemonics(label));  // a bitmap button shows no text
            }
            if (settings.kind == ControlKind::BitmapButton) {
                button->setAccessibleName(spokenName(label));
                button->setToolTip(spokenName(label));
            } else {
                button->setAccessibleName(label);
            }
            connectClicks(button, settings.commandId);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(withoutMnemonics(label), page);  // toggles itself
            box->setAccessibleName(label);
            connectClicks(box, settings.commandId);
            return box;
        }
    }
    return nullptr;
}

ControlHandle QtControls::createControl(const ControlSettings& settings) {
    if (state_.window == nullptr) {
        lastError_ = kErrorNoWindow;
        return 0;
    }
    QWidget* widget = makeControlWidget(settings);
    if (widget == nullptr) {
        lastError_ = kErrorNoWindow;
        return 0;
    }
    lastError_ = 0;
    const ControlHandle handle = nextControlHandle_++;
    Control& control = controls_[handle];
    control.widget = widget;
    control.kind = settings.kind;
    control.commandId = settings.commandId;
    control.text = settings.text != nullptr ? settings.text : "";
    control.place =
        Rect{settings.x, settings.y, settings.x + settings.width, settings.y + settings.height};
    showAtZoom(control);
    widget->setVisible(settings.visible);
    state_.window->watchControl(widget);
    if (settings.kind != ControlKind::BitmapButton) {
        focusFirstChoiceLater();
    }
    return handle;
}

// The control may be the one whose click or key is being handled right now: it is hidden and
// cut off at once and deleted when the event loop runs again.
void QtControls::destroyControl(ControlHandle handle) {
    Control* control = findControl(handle);
    if (control == nullptr) {
        return;
    }
    QPointer<QWidget> widget = control->widget;
    controls_.erase(handle);
    if (state_.window != nullptr && state_.window->focusWidget() == widget) {
        state_.window->page().setFocus(Qt::OtherFocusReason);
    }
    QObject::disconnect(widget, nullptr, &state_.context, nullptr);
    if (auto* box = qobject_cast<AnswerBox*>(widget)) {
        box->setKeyFilter(nullptr);
    }
    widget->hide();
    widget->deleteLater();
}

void QtControls::moveControl(ControlHandle handle, Rect place) {
    if (Control* control = findControl(handle)) {
        control->place = place;
        showAtZoom(*control);
    }
}

void QtControls::showControl(ControlHandle handle, bool visible) {
    if (Control* control = findControl(handle)) {
        control->widget->setVisible(visible);
    }
}

void QtControls::enableControl(ControlHandle handle, bool enabled) {
    if (Control* control = findControl(handle)) {
        control->widget->setEnabled(enabled);
    }
}

// Handle 0 gives the focus back to the main window's page area.
void QtControls::setFocus(ControlHandle handle) {
    if (state_.window == nullptr) {
        return;
    }
    if (handle == 0) {
        state_.window->page().setFocus(Qt::OtherFocusReason);
    } else if (Control* control = findControl(handle)) {
        control->widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtControls::setTextLimit(ControlHandle handle, int maximumCharacters) {
    Control* control = findControl(handle);
    if (auto* box = control != nullptr ? qobject_cast<QLineEdit*>(control->widget) : nullptr) {
        box->setMaxLength(maximumCharacters > 0 ? std::min(maximumCharacters, kUnlimitedText)
                                                : kUnlimitedText);
    }
}

int QtControls::controlText(ControlHandle handle, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const Control* control = findControl(handle);
    QByteArray text;
    if (control != nullptr) {
        auto* box = qobject_cast<QLineEdit*>(control->widget);
        text = box != nullptr ? toBookText(box->text()) : QByteArray::fromStdString(control->text);
    }
    const int length = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

bool QtControls::checkState(ControlHandle handle) {
    const Control* control = findControl(handle);
    auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->widget) : nullptr;
    return box != nullptr && box->isChecked();
}

void QtControls::setCheckState(ControlHandle handle, bool checked) {
    Control* control = findControl(handle);
    if (auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->widget) : nullptr) {
        box->setChecked(checked);  // sends no command, as a click would
    }
}

// The button keeps its own copy of the picture, shown the same whether enabled or not: the
// reader gives a disabled button a picture of its own.
void QtControls::setButtonImage(ControlHandle handle, BitmapHandle bitmap) {
    Control* control = findControl(handle);
    auto* button = control != nullptr ? qobject_cast<QPushButton*>(control->widget) : nullptr;
    if (button == nullptr) {
        return;
    }
    const QImage* image = drawing_.bitmaps().image(bitmap);
    if (image == nullptr) {
        control->picture = QPixmap();
        button->setIcon(QIcon());
        return;
    }
    control->picture = QPixmap::fromImage(*image);
    showPicture(*control, *button);
}

// An icon is never drawn larger than its pixmap: zoomed, the picture is scaled first.
void QtControls::showPicture(const Control& control, QPushButton& button) const {
    const QSize size = zoomed(control.picture.size(), state_.zoomPercent);
    const QPixmap pixmap =
        size == control.picture.size()
            ? control.picture
            : control.picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    button.setIcon(icon);
    button.setIconSize(pixmap.size());
}

void QtControls::setSpokenName(ControlHandle handle, const char* name) {
    if (Control* control = findControl(handle)) {
        control->widget->setAccessibleName(fromBookText(name));
    }
}

// Only answer boxes route their keys through a filter; the filter is kept for any control.
KeyFilter* QtControls::setKeyFilter(ControlHandle handle, KeyFilter* filter) {
    Control* control = findControl(handle);
    if (control == nullptr) {
        return nullptr;
    }
    KeyFilter* previous = control->keyFilter;
    control->keyFilter = filter;
    if (auto* box = qobject_cast<AnswerBox*>(control->widget)) {
        box->setKeyFilter(filter);
    }
    return previous;
}

}  // namespace velmora

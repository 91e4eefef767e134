// The Qt controls role: real widgets, children of the page area. Answer boxes are QLineEdits
// that route their keys through the reader's filter, owner-drawn buttons draw through
// WindowEvents::onDrawItem, push and bitmap buttons are QPushButtons and check boxes
// QCheckBoxes. Controls carry their labels as accessible names.
//
// Zoom: each control keeps the place the reader gave it; its widget stands at that place times
// the window's zoom (its font comes zoomed from the page area, a picture button's icon is
// scaled), and the reader hears of nothing but its own places.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/qt/QtWindowState.h"

class QCheckBox;
class QPainter;
class QPushButton;

namespace velmora {

class QtDrawing;

class QtControls final : public Controls {
  public:
    // lastErrorCode after createControl without a main window (the usual "invalid window
    // handle" code).
    static constexpr std::uint32_t kErrorNoWindow = 1400;

    QtControls(QtWindowState& state, QtDrawing& drawing);
    QtControls(const QtControls&) = delete;
    QtControls& operator=(const QtControls&) = delete;

    // The widget of a live control, or nullptr.
    QWidget* widget(ControlHandle control) const;
    // The live control with the focus in the main window; 0 for the page area or none.
    ControlHandle focusedControl() const;

    // The reader's buttons show what the page now says about them: after every page paint.
    void repaintOwnerDrawn();
    // Moves the controls that overlap `clip` by dy, hidden ones too.
    void moveOverlapping(int dy, Rect clip);
    // Keyboard play. The page's choices in reading order (top to bottom, left to right),
    // those the layout hid below the text area's edge too, then the navigation bar's buttons.
    std::vector<ControlHandle> focusOrder() const;
    // Moves the focus to the next or previous control of focusOrder, scrolling a hidden one
    // into view first; false when there is none.
    bool focusStep(bool forward);
    // Clicks the page's n-th word, picture or push button (1 for the first), brought into view.
    void chooseNth(int number);
    // Sends a bar button's command as its click would, when the button is shown and enabled.
    void pressBarButton(int commandId);

    // The window's zoom changed: every widget takes its place at the new zoom.
    void applyZoom();
    // The place the reader gave a live control, in its own units; empty for none.
    Rect place(ControlHandle control) const;

    // The window goes and its widgets with it: every handle is forgotten.
    void releaseAll();

    ControlHandle createControl(const ControlSettings& settings) override;
    void destroyControl(ControlHandle control) override;
    void moveControl(ControlHandle control, Rect place) override;
    void showControl(ControlHandle control, bool visible) override;
    void enableControl(ControlHandle control, bool enabled) override;
    void setFocus(ControlHandle control) override;
    void setTextLimit(ControlHandle control, int maximumCharacters) override;
    int controlText(ControlHandle control, char* buffer, int capacity) override;
    bool checkState(ControlHandle control) override;
    void setCheckState(ControlHandle control, bool checked) override;
    void setButtonImage(ControlHandle control, BitmapHandle bitmap) override;
    void setSpokenName(ControlHandle control, const char* name) override;
    KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override;
    std::uint32_t lastErrorCode() override { return lastError_; }

  private:
    struct Control {
        QPointer<QWidget> widget;
        ControlKind kind = ControlKind::PushButton;
        int commandId = 0;
        std::string text;  // the label as given (push buttons, check boxes, bitmap buttons)
        KeyFilter* keyFilter = nullptr;
        Rect place;       // as the reader gave it
        QPixmap picture;  // a picture button's picture, unzoomed
    };

    Control* findControl(ControlHandle handle);
    const Control* findControl(ControlHandle handle) const;
    QWidget* makeControlWidget(const ControlSettings& settings);
    void connectClicks(QWidget* widget, int commandId);
    void showAtZoom(Control& control);
    void showPicture(const Control& control, QPushButton& button) const;
    static void showCheckBoxAtZoom(QCheckBox& box, int zoom);
    void drawItem(int commandId, QPainter& painter, Rect rect);
    void sendCommand(int commandId);
    bool isPageChoice(const Control& control) const;
    bool bringIntoView(ControlHandle handle);
    void focusFirstChoiceLater();

    QtWindowState& state_;
    QtDrawing& drawing_;
    // By handle, in creation order; handles are never handed out twice.
    std::map<ControlHandle, Control> controls_;
    ControlHandle nextControlHandle_ = 1;
    std::uint32_t lastError_ = 0;
    bool focusFirstPending_ = false;
};

}  // namespace velmora

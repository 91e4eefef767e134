// A push button that may be drawn in the default-button style without being the default
// button. Qt ties the look to QPushButton::isDefault(), which also tells screen readers that
// Return presses the button; on the reader's pages Return presses the focused control, so no
// page button is the default, but plain page buttons keep the style their page asks for.
#pragma once

#include <QPushButton>
#include <QStyleOptionButton>

namespace velmora {

class DefaultLookButton final : public QPushButton {
  public:
    DefaultLookButton(bool defaultLook, QWidget* parent)
        : QPushButton(parent), defaultLook_(defaultLook) {
        setAutoDefault(false);
    }

  protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QPushButton::initStyleOption(option);
        if (defaultLook_) {
            option->features |= QStyleOptionButton::DefaultButton;
        }
    }

  private:
    bool defaultLook_;
};

}  // namespace velmora

// Bringing the reader's window to the front and giving it the keyboard, with the activation
// token the launcher of a second copy handed over, where the window system takes one:
//
// - Wayland: Qt's Wayland plugin hands the compositor (xdg-activation) the token it finds in
//   XDG_ACTIVATION_TOKEN when a window asks to be activated, and clears the variable; Qt 6.4
//   offers no other public way, so the token is put there just before the request.
// - X11: Qt 6.4 has no public way to give a startup id to a window that is already shown, so
//   it is done over the application's own X connection (QNativeInterface::QX11Application):
//   the id becomes the window's _NET_STARTUP_ID, the launch time in it ("_TIME<n>") goes with
//   a _NET_ACTIVE_WINDOW request, so that a window manager's focus-stealing prevention sees
//   the user's launch rather than a program grabbing the focus, and the launch sequence is
//   ended ("remove"), as the copy that was launched never shows a window of its own.
// - Anywhere else, or without a token: Qt's own raise and activation.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class QWidget;

namespace velmora {

// The X server time in a startup id's "_TIME<digits>" part; 0 (the current time) when it has
// none or the digits do not fit 32 bits.
std::uint32_t startupIdTime(QByteArrayView startupId);

// The startup-notification "remove" message that ends the launch of `startupId`, with the
// id's quotes and backslashes escaped.
QByteArray startupRemoveMessage(QByteArrayView startupId);

// Raises `window` (a shown top-level window) and asks for it to be activated with `token`.
void raiseAndActivate(QWidget& window, const QByteArray& token);

}  // namespace velmora

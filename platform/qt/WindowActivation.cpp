/*
 * Raises a window and asks the window system to activate it, picking the route at run time from
 * Qt's platform name. On Wayland the token travels through the environment and Qt makes the
 * request. On X11 Qt's request goes first; then the id is written on the window, an activation
 * message goes to the root window, and a last message ends the launch. The two functions that
 * handle the id's text need no X11 and are built everywhere.
 */
#include "platform/qt/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(VELMORA_WITH_XCB) && QT_CONFIG(xcb)
// QT_CONFIG comes from Qt's headers, so this test has to stay below the Qt includes.
#define VELMORA_X11_ACTIVATION 1
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace velmora {

// The last marker counts, so an id that holds "_TIME" earlier in its text still gives its final
// number: "a_TIME5_TIME123" yields 123.
std::uint32_t startupIdTime(QByteArrayView startupId) {
    const QByteArrayView marker("_TIME");
    const qsizetype at = startupId.lastIndexOf(marker);
    if (at < 0) {
        return 0;
    }
    const QByteArrayView digits = startupId.sliced(at + marker.size());
    // Ten digits are enough for 4294967295, the largest 32-bit value, and the cap keeps the 64-bit
    // sum below from overflowing.
    if (digits.isEmpty() || digits.size() > 10) {
        return 0;
    }
    std::uint64_t time = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        time = time * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still be too large: 4294967296 passes the length check and becomes 0 here.
    return time <= UINT32_MAX ? static_cast<std::uint32_t>(time) : 0;
}

// An id of a"b gives remove: ID=a\"b; the closing zero byte is added only when the message is
// sent.
QByteArray startupRemoveMessage(QByteArrayView startupId) {
    QByteArray message("remove: ID=");
    for (const char c : startupId) {
        if (c == '"' || c == '\\') {
            message += '\\';
        }
        message += c;
    }
    return message;
}

namespace {

#ifdef VELMORA_X11_ACTIVATION

// Creates the atom if the server has none by that name, and waits for the reply. The reply is the
// caller's to free, and freeing a null one does nothing.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The geometry reply names the root of the window's own screen, which need not be the default one.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply != nullptr ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return root;
}

// A startup-notification message goes to the root window in pieces of 20 bytes, the first
// typed _NET_STARTUP_INFO_BEGIN and the rest _NET_STARTUP_INFO, ending with a zero byte.
void broadcastStartupMessage(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                             const QByteArray& message) {
    const xcb_atom_t begin = atomNamed(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atomNamed(connection, "_NET_STARTUP_INFO");
    // The zero counts as a byte of the message: a 20-byte text makes 21 bytes, so a second piece
    // carries the zero alone.
    const QByteArray bytes = message + '\0';
    constexpr qsizetype kPiece = 20;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kPiece) {
        // Zeroed for each piece, so the unused tail of a short last piece holds no stale bytes.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        // Every piece names the same window, which is how a receiver puts the pieces of one
        // message together.
        event.window = window;
        event.type = offset == 0 ? begin : more;
        const qsizetype length = std::min(kPiece, bytes.size() - offset);
        std::memcpy(event.data.data8, bytes.constData() + offset, static_cast<size_t>(length));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

// What a window manager reads to decide whether the activation is the user's.
void activateWithStartupId(xcb_connection_t* connection, xcb_window_t window,
                           const QByteArray& startupId) {
    const xcb_window_t root = rootOf(connection, window);
    if (root == XCB_WINDOW_NONE) {
        return;
    }
    // Set before the activation request is sent, so that the id is already on the window when the
    // request is handled.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atomNamed(connection, "_NET_STARTUP_ID"),
                        atomNamed(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(startupId.size()), startupId.constData());
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atomNamed(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // the request comes from an application
    event.data.data32[1] = startupIdTime(startupId);
    // This event mask selects the clients that manage the root's children, which is where a window
    // manager listens.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    broadcastStartupMessage(connection, window, root, startupRemoveMessage(startupId));
    // XCB buffers what it sends; without the flush the last messages could wait until some later
    // request.
    xcb_flush(connection);
}

#endif

void activateOnX11(QWidget& window, const QByteArray& startupId) {
    window.activateWindow();
#ifdef VELMORA_X11_ACTIVATION
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    // The window handle's id: QWidget::winId can still name the X window Qt replaced when the
    // window was put on top.
    QWindow* handle = window.windowHandle();
    // Without an id, or before the window has a handle, Qt's request above is all that happens.
    if (x11 != nullptr && x11->connection() != nullptr && handle != nullptr &&
        !startupId.isEmpty()) {
        activateWithStartupId(x11->connection(), static_cast<xcb_window_t>(handle->winId()),
                              startupId);
    }
#else
    (void)startupId;  // built without X11: Qt's own activation only
#endif
}

// activateWindow is the window handle's requestActivate, which takes the token.
void activateOnWayland(QWidget& window, const QByteArray& token) {
    if (!token.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    window.activateWindow();
}

}  // namespace

void raiseAndActivate(QWidget& window, const QByteArray& token) {
    window.raise();
    const QString platform = QGuiApplication::platformName();
    // A prefix test, so that variants such as wayland-egl take this route too.
    if (platform.startsWith(QLatin1String("wayland"))) {
        activateOnWayland(window, token);
    } else if (platform == QLatin1String("xcb")) {
        activateOnX11(window, token);
    } else {
        window.activateWindow();
    }
}

}  // namespace velmora

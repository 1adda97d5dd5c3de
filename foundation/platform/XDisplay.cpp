/*
 * Asks the X server two unrelated things over xcb. XResources opens a connection of its own, so it
 * needs no QGuiApplication, and closes it on return. PointerInWindow borrows the connection Qt
 * holds and must leave it open. Both block until the server replies.
 */
#include "foundation/platform/XDisplay.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::optional<std::string> XResources() {
    // xcb_connect returns an object even when it fails, and that too must go to xcb_disconnect, so
    // the deleter is in place before the error check.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    std::string resources;
    // The database lives on the root window of the first screen.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    if (screens.rem > 0) {
        constexpr uint32_t kMaxWords = 1 << 20; // 4 MiB, far beyond any real database
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection.get(), 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER,
                             XCB_ATOM_STRING, 0, kMaxWords);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection.get(), cookie, nullptr), &std::free);
        // A missing property still gives a reply, of length 0, so the text stays empty.
        if (reply)
            resources.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    }
    return resources;
}

std::optional<QPoint> PointerInWindow(const QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // winId() would create a native window for a widget without one, so the handle is checked
    // first.
    if (!x11 || !window->windowHandle()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_query_pointer_cookie_t cookie =
        xcb_query_pointer(connection, static_cast<xcb_window_t>(window->winId()));
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, cookie, nullptr), &std::free);
    // With the pointer on another screen win_x and win_y are 0, which would pass for the window's
    // corner.
    if (!reply || !reply->same_screen) return std::nullopt;
    return QPoint(reply->win_x, reply->win_y);
}

} // namespace Platform

/*
 * Reads one bit of the key map the X server returns, waiting for its reply; without a usable key
 * code, connection or reply it gives nothing.
 */
#include "console/HeldKeys.h"

#include <QGuiApplication>
#include <memory>
#include <xcb/xcb.h>

std::optional<bool> keyHeldOnServer(quint32 nativeScanCode) {
    if (nativeScanCode == 0 || nativeScanCode > 255) return std::nullopt;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const xcb_query_keymap_cookie_t cookie = xcb_query_keymap(connection);
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> reply(
        xcb_query_keymap_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return std::nullopt;
    // Eight key codes to a byte, lowest bit first: code 38 is byte 4, bit 6.
    return ((reply->keys[nativeScanCode / 8] >> (nativeScanCode % 8)) & 1) != 0;
}

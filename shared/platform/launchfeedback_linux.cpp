// X11: freedesktop start-up notification. The launcher listens on the root
// window for messages of the form `remove: ID=TOKEN`, sent as client
// messages of 20 bytes each (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO,
// up to a NUL byte) from a window of the sender's. Qt ends the start itself
// when its first window maps, and never for a start into the tray, so the
// token is taken from it and every start is ended here once it is complete.
// Elsewhere (Wayland) nothing is sent.

#include "shared/platform/launchfeedback.h"

#include "shared/platform/x11_linux.h"

#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace kirimo {

namespace {

// A value of a start-up message, quoted where it holds a blank, a quote or
// a backslash.
QByteArray quoted(const QByteArray &value)
{
    if (value.indexOf(' ') < 0 && value.indexOf('"') < 0 && value.indexOf('\\') < 0)
        return value;
    QByteArray q = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + '"';
}

// The user's time in a token ending in "_TIME<decimal>"; 0 when there is none.
uint32_t userTimeOf(const QByteArray &token)
{
    const qsizetype at = token.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const qulonglong t = token.mid(at + 5).toULongLong(&ok, 10);
    return ok && t <= 0xFFFFFFFFu ? uint32_t(t) : 0;
}

xcb_window_t firstRoot(xcb_connection_t *c)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

void sendStartupMessage(xcb_connection_t *c, const QByteArray &message)
{
    const xcb_window_t root = firstRoot(c);
    if (root == XCB_WINDOW_NONE)
        return;
    // The launcher puts the pieces together by their window: one of our own,
    // for this message only.
    const xcb_window_t sender = xcb_generate_id(c);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const xcb_atom_t begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(c, "_NET_STARTUP_INFO");
    const QByteArray text = message + '\0';
    for (qsizetype sent = 0; sent < text.size(); sent += 20) {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 8;
        ev.window = sender;
        ev.type = sent == 0 ? begin : more;
        std::memcpy(ev.data.data8, text.constData() + sent, size_t(qMin<qsizetype>(20, text.size() - sent)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&ev));
    }
    xcb_destroy_window(c, sender);
    xcb_flush(c);
}

void setCardinal(xcb_connection_t *c, xcb_window_t w, const QByteArray &name, uint32_t value)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, internAtom(c, name), XCB_ATOM_CARDINAL, 32, 1, &value);
}

// Where the window manager reads the window's user time: Qt keeps it on a
// window of its own, named in _NET_WM_USER_TIME_WINDOW.
xcb_window_t userTimeWindow(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, internAtom(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t found = w;
    if (r && r->format == 32 && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r) == 4)
        found = *static_cast<const xcb_window_t *>(xcb_get_property_value(r));
    std::free(r);
    return found;
}

} // namespace

QByteArray takeLaunchToken()
{
    const QByteArray token = qgetenv("DESKTOP_STARTUP_ID");
    qunsetenv("DESKTOP_STARTUP_ID");
    return token;
}

void endLaunchFeedback(const QByteArray &token)
{
    xcb_connection_t *c = x11Connection();
    if (c && !token.isEmpty())
        sendStartupMessage(c, "remove: ID=" + quoted(token));
}

void presentForLaunch(QWidget *window, const QByteArray &token)
{
    xcb_connection_t *c = x11Connection();
    if (!c || token.isEmpty())
        return;
    if (window && window->testAttribute(Qt::WA_WState_Created)) {
        const xcb_window_t w = nativeWindow(window);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, internAtom(c, "_NET_STARTUP_ID"), internAtom(c, "UTF8_STRING"),
                            8, uint32_t(token.size()), token.constData());
        // The click that began the later start is the user's latest action:
        // with its time the window manager lets the window take the focus
        // (Qt asked with the time of the last event it saw here, which may
        // be long ago).
        if (const uint32_t time = userTimeOf(token)) {
            setCardinal(c, userTimeWindow(c, w), "_NET_WM_USER_TIME", time);
            xcb_client_message_event_t ev;
            std::memset(&ev, 0, sizeof ev);
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = internAtom(c, "_NET_ACTIVE_WINDOW");
            ev.data.data32[0] = 1; // from an application
            ev.data.data32[1] = time;
            xcb_send_event(c, 0, firstRoot(c),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
        }
    }
    sendStartupMessage(c, "remove: ID=" + quoted(token));
}

} // namespace kirimo

#pragma once
// The X server, through the connection Qt opened (none on other platforms).

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace kirimo {

inline xcb_connection_t *x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

// The widget's X window as it is now: a change of its flags (the topmost
// band) makes Qt replace the native window, and the widget's winId() may
// still name the old one afterwards; its QWindow's always names the new one.
inline xcb_window_t nativeWindow(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    return xcb_window_t(handle ? handle->winId() : w->winId());
}

inline xcb_atom_t internAtom(xcb_connection_t *c, const QByteArray &name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

} // namespace kirimo

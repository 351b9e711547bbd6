// X11: the _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER states.
// A mapped window asks the window manager for them; an unmapped one carries
// them in its own _NET_WM_STATE, which Qt keeps (it adds its states to what
// it finds there) and which a window manager drops when the window is
// withdrawn, so it is written again before every showing.

#include "shared/platform/taskbar.h"

#include "shared/platform/x11_linux.h"

#include <QEvent>
#include <QVector>
#include <QWidget>

namespace kirimo {

namespace {

const char *const kProperty = "kirimoSkipTaskbar";

struct Atoms {
    xcb_atom_t state, skipTaskbar, skipPager;
};

const Atoms &atoms(xcb_connection_t *c)
{
    static const Atoms a{internAtom(c, "_NET_WM_STATE"), internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                         internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    return a;
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    const xcb_window_t root = g ? g->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(g);
    return root;
}

// The states in the window's own property, before it is mapped.
void writeUnmapped(xcb_connection_t *c, xcb_window_t w, bool skip)
{
    const Atoms &a = atoms(c);
    QVector<xcb_atom_t> states;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, a.state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
        const auto *v = static_cast<const xcb_atom_t *>(xcb_get_property_value(r));
        states = QVector<xcb_atom_t>(v, v + xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t)));
    }
    std::free(r);
    states.removeAll(a.skipTaskbar);
    states.removeAll(a.skipPager);
    if (skip)
        states << a.skipTaskbar << a.skipPager;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.constData());
}

// The window manager's part for a mapped window.
void askManager(xcb_connection_t *c, xcb_window_t w, bool skip)
{
    const Atoms &a = atoms(c);
    xcb_client_message_event_t m = {};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = a.state;
    m.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    m.data.data32[1] = a.skipTaskbar;
    m.data.data32[2] = a.skipPager;
    m.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, rootOf(c, w), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&m));
}

// Writes the states again just before each showing: Qt sends the show event
// before it maps the window. A change of the stay-on-top flag (the topmost
// band) makes Qt replace the X window as it shows it, after that event and
// without another: the new one, mapped by then, is asked for when it is
// first exposed.
class BeforeShow : public QObject
{
public:
    explicit BeforeShow(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        xcb_connection_t *c = x11Connection();
        if (!c || !m_window->isWindow())
            return false;
        if (watched == m_window && event->type() == QEvent::Show && m_window->testAttribute(Qt::WA_WState_Created)) {
            if (QWindow *handle = m_window->windowHandle(); handle && handle != m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
            m_written = nativeWindow(m_window);
            writeUnmapped(c, m_written, skipsTaskbar(m_window));
            xcb_flush(c);
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()
                   && nativeWindow(m_window) != m_written) {
            m_written = nativeWindow(m_window);
            askManager(c, m_written, skipsTaskbar(m_window));
            xcb_flush(c);
        }
        return false;
    }

private:
    QWidget *m_window;
    QWindow *m_handle = nullptr;
    xcb_window_t m_written = XCB_WINDOW_NONE;
};

} // namespace

bool skipsTaskbar(const QWidget *window) { return window && window->property(kProperty).toBool(); }

void setSkipTaskbar(QWidget *window, bool skip)
{
    if (!window)
        return;
    const bool first = !window->property(kProperty).isValid();
    window->setProperty(kProperty, skip);
    if (first)
        new BeforeShow(window);
    xcb_connection_t *c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const xcb_window_t w = nativeWindow(window);
    if (window->isVisible())
        askManager(c, w, skip);
    else
        writeUnmapped(c, w, skip);
    xcb_flush(c);
}

} // namespace kirimo

/*
 * Catches key events with Alt held that X11 delivers to a window of the program that is hidden or
 * no longer exists, and reports each one to the panel's input gate. It then sends a copy, re-aimed
 * at the main window, back through the X server and consumes the original. altKeyWindow picks the
 * events and aimKeyAt rewrites the copy. Both are static, so they work on a raw event without a
 * watch. Off X11 no filter is installed.
 */
#include "shell/gonewindowkeys.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelwindow.h"
#include "link/logtext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Yields null when the application is no QGuiApplication or does not run on the xcb platform.
xcb_connection_t *x11Connection()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11
        = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

GoneWindowKeys::GoneWindowKeys(QWidget *mainWindow, QVantelWindow *panel)
    : QObject(mainWindow)
    , m_window(mainWindow)
    , m_panel(panel)
{
    if (x11Connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GoneWindowKeys::~GoneWindowKeys()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

quint32 GoneWindowKeys::altKeyWindow(const void *event, quint32 mainWindow)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    // The top bit marks an event sent by a client rather than by the server.
    const int type = generic ? generic->response_type & 0x7f : 0;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return 0;
    // A key press and a key release have the same layout.
    const auto *key = static_cast<const xcb_key_press_event_t *>(event);
    // Mod1 is the modifier taken as Alt. For example, a press with Mod1 set for window 7 while
    // mainWindow is 5 returns 7, and the same press for window 5 returns 0.
    if (!(key->state & XCB_MOD_MASK_1) || key->event == mainWindow)
        return 0;
    return key->event;
}

void GoneWindowKeys::aimKeyAt(void *event, quint32 window)
{
    auto *key = static_cast<xcb_key_press_event_t *>(event);
    key->event = window;
    key->child = XCB_NONE;
    key->event_x = key->root_x;
    // The window-relative position is set to the screen position as it stands; no translation into
    // the main window's coordinates is made.
    key->event_y = key->root_y;
}

bool GoneWindowKeys::nativeEventFilter(const QByteArray &eventType,
                                       void *message,
                                       qintptr * /*result*/)
{
    if (!m_window || eventType != "xcb_generic_event_t")
        return false;
    // X11 window ids fit 32 bits.
    const auto main = quint32(m_window->internalWinId());
    const quint32 window = main != 0 ? altKeyWindow(message, main) : 0;
    if (window == 0)
        return false;
    // A window of the program that still shows takes its keys as ever.
    const QWidget *addressee = QWidget::find(WId(window));
    if (addressee && addressee->isVisible())
        return false;
    BusyInputGate *gate = m_panel ? m_panel->inputGate() : nullptr;
    xcb_connection_t *connection = x11Connection();
    if (!gate || !connection)
        return false;
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    logDebug(QStringLiteral("GoneWindowKeys: a key with Alt for a window that has gone goes to "
                            "the main window"));
    // The gate hears of the key now. The resent copy only returns later through the server.
    gate->noteKeyFromGoneWindow(key->detail, key->time);
    // Only the copy is rewritten; the original event is left as delivered.
    xcb_key_press_event_t copy = *key;
    aimKeyAt(&copy, main);
    const bool press = (key->response_type & 0x7f) == XCB_KEY_PRESS;
    // The copy is aimed at the main window, so altKeyWindow returns 0 when it comes back and the
    // filter does not resend it again.
    xcb_send_event(connection,
                   0,
                   main,
                   press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&copy));
    // Flushed so the request leaves at once rather than with the next write on the connection.
    xcb_flush(connection);
    // Qt would hand it to the window gone, or drop it with that window.
    return true;
}

/*
 * Watches the application's X11 events for the window manager's close message aimed at the main
 * window. When a popup of the panel's kind blocks that window, it asks the panel's input gate to
 * hold a window close. The constructor resolves the two atoms once and installs the filter only
 * when both resolve. nativeEventFilter matches each event against them and hands a match to
 * noteCloseRequest, which decides whether to hold it, and isPending reads the gate's state back.
 * The filter itself never consumes an event.
 */
#include "shell/closerequestwatch.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelwindow.h"
#include "link/logtext.h"
#include "widgets/qvantelpopup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// Asks only for an atom that already exists (only_if_exists is 1), so an unknown name yields 0
// rather than a new atom; a failed reply yields 0 as well.
quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const quint32 atom = reply->atom;
    // The reply is allocated by xcb and owned by the caller, so it is freed once the atom is
    // copied out.
    std::free(reply);
    return atom;
}

} // namespace

CloseRequestWatch::CloseRequestWatch(QWidget *mainWindow, QVantelWindow *panel)
    : QObject(mainWindow)
    , m_window(mainWindow)
    , m_panel(panel)
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11
        = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without the X11 interface or its connection the atoms stay 0 and no filter is installed, so
    // nativeEventFilter never runs.
    if (!x11 || !x11->connection())
        return;
    m_protocolsAtom = internAtom(x11->connection(), "WM_PROTOCOLS");
    m_deleteAtom = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (m_protocolsAtom != 0 && m_deleteAtom != 0)
        application->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch()
{
    // The application may already be gone when the watch is destroyed late in teardown.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool CloseRequestWatch::isDeleteRequest(const void *event,
                                        quint32 window,
                                        quint32 protocols,
                                        quint32 deleteWindow)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    // The top bit marks an event sent by another client, as a window manager sends this one.
    if (!generic || (generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = static_cast<const xcb_client_message_event_t *>(event);
    // Format 32 makes the payload five 32-bit words, and the first of them names the protocol
    // asked for.
    return message->format == 32 && message->window == window && message->type == protocols
           && message->data.data32[0] == deleteWindow;
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray &eventType,
                                          void *message,
                                          qintptr * /*result*/)
{
    if (!m_window || eventType != "xcb_generic_event_t")
        return false;
    // The id is 0 until the window has a native handle, and then no event can match.
    const WId window = m_window->internalWinId();
    if (window != 0 && isDeleteRequest(message, quint32(window), m_protocolsAtom, m_deleteAtom))
        noteCloseRequest();
    // Qt goes on with it: delivered when nothing blocks the window, else dropped and kept here.
    return false;
}

bool CloseRequestWatch::isBlockedByPopup() const
{
    QWindow *modal = QGuiApplication::modalWindow();
    const QWindow *window = m_window ? m_window->windowHandle() : nullptr;
    // With no modal window, or the main window itself modal, nothing blocks it.
    if (!modal || !window || modal == window)
        return false;
    const QWidget *modalWidget = QApplication::activeModalWidget();
    // The window's own message keyboard is such a popup too, though a child of the window.
    if (qobject_cast<const QVantelPopup *>(modalWidget))
        return true;
    // Walks up from the active modal widget through its parents, so a modal widget placed anywhere
    // under the panel counts. The walk stops at a widget without a parent, or at once when the
    // panel is gone.
    for (const QWidget *up = modalWidget; up && m_panel; up = up->parentWidget()) {
        if (up == m_panel)
            return true;
    }
    return false;
}

void CloseRequestWatch::noteCloseRequest()
{
    BusyInputGate *gate = m_panel ? m_panel->inputGate() : nullptr;
    if (!m_window || !gate || !isBlockedByPopup())
        return;
    // Logs only when the gate holds no close yet, so a repeated request adds no line.
    if (!gate->holdsWindowClose())
        logDebug(QStringLiteral("CloseRequestWatch: the window is to close once the popup over "
                                "it is gone"));
    gate->holdWindowClose();
}

bool CloseRequestWatch::isPending() const
{
    const BusyInputGate *gate = m_panel ? m_panel->inputGate() : nullptr;
    return gate && gate->holdsWindowClose();
}

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QVantelWindow;
class QWidget;

// Keeps the window system's request to close the main window (a window manager's close button,
// WM_DELETE_WINDOW on X11) that comes while a modal popup of the front panel's kind (a notice,
// keyboard or question of the panel, the window's own message keyboard) blocks the main window. Qt
// drops such a request without a word, so the operator who asked to end the program would see
// nothing happen. The watch hands it to the front panel's input gate, which holds it as the
// window's Close command with the other commands and carries it out, asking whether to exit, in
// the order the commands were made, once nothing of the panel's kind stands and no task lives. A
// request made while a dialog of the main window's own is open (the question whether to exit
// among them) is dropped as Qt drops it: the dialog is the answer to it.
//
// On X11 (the "xcb" platform) the watch reads the window system's messages as a native event
// filter of the application; elsewhere it sees nothing, and noteCloseRequest() is its only way
// in. A child of the main window. GUI thread only.
class CloseRequestWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // panel: the front panel, whose popups (and other QVantelPopups) block the main window, and
    // whose input gate holds the Close.
    CloseRequestWatch(QWidget *mainWindow, QVantelWindow *panel);
    ~CloseRequestWatch() override;
    Q_DISABLE_COPY_MOVE(CloseRequestWatch)

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The window system asked to close the main window: kept when a modal popup of the panel's
    // kind blocks it now (Qt drops the request then); else left to Qt.
    void noteCloseRequest();
    // A request is kept, waiting for the window to be free.
    [[nodiscard]] bool isPending() const;

    // Whether an X11 event (an xcb_generic_event_t) is the window manager's request to close
    // window: a client message of type protocols whose first word is deleteWindow.
    [[nodiscard]] static bool
    isDeleteRequest(const void *event, quint32 window, quint32 protocols, quint32 deleteWindow);

private:
    // Blocked by a popup of the panel's kind (QVantelPopup), or by any modal widget on the panel.
    [[nodiscard]] bool isBlockedByPopup() const;

    QPointer<QWidget> m_window;
    QPointer<QVantelWindow> m_panel;
    // The X11 atoms WM_PROTOCOLS and WM_DELETE_WINDOW; 0 off X11.
    quint32 m_protocolsAtom = 0;
    quint32 m_deleteAtom = 0;
};

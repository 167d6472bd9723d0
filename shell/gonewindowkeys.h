#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QVantelWindow;
class QWidget;

// Keeps a window command's key (Alt+D, Alt+F4) that the window system sent to a popup or dialog
// as it went. While a popup stands it has the keyboard, so the window system sends it the keys
// typed meanwhile; a key typed as it goes may still be on its way once the program has hidden and
// deleted it, and Qt drops a key whose window is gone without a word: the operator who asked to
// disconnect or to close would see nothing happen.
//
// On X11 (the "xcb" platform) the watch reads the keys as a native event filter of the
// application. A key pressed or let go with Alt held, for a window of the program that is hidden
// or gone, is sent again to the main window, which has the keyboard once the popup has gone, and
// the front panel's input gate is told of it: the gate judges it as a key that reached a popup as
// it went, and holds the command it chooses with the window's others. Keys without Alt choose no
// command of the window and stay the popup's. Elsewhere the watch sees nothing.
//
// A child of the main window. GUI thread only.
class GoneWindowKeys : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // panel: the front panel, whose input gate judges the key.
    GoneWindowKeys(QWidget *mainWindow, QVantelWindow *panel);
    ~GoneWindowKeys() override;
    Q_DISABLE_COPY_MOVE(GoneWindowKeys)

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The window of an X11 event (an xcb_generic_event_t) that is a key pressed or let go with
    // Alt held, for a window other than mainWindow; 0 for any other event.
    [[nodiscard]] static quint32 altKeyWindow(const void *event, quint32 mainWindow);
    // The key event, aimed at window as the window system aims a key at it: no child window, the
    // position that of the pointer on the screen.
    static void aimKeyAt(void *event, quint32 window);

private:
    QPointer<QWidget> m_window;
    QPointer<QVantelWindow> m_panel;
};

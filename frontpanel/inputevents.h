#pragma once

#include <QEvent>
#include <QPointF>

#include <memory>

class QObject;
class QWidget;
class QWindow;

// What the input gate needs to know of a user input event: its kind, the widget it is for and
// where it was made, and a copy of it to hand on later. GUI thread only.
namespace inputevents {

// Every kind of input the operator makes: presses, releases, moves, keys, shortcuts, wheel steps,
// touches, tablet, context-menu, input-method and gesture events.
[[nodiscard]] bool isUserInput(QEvent::Type type);
[[nodiscard]] bool isShortcut(QEvent::Type type);
[[nodiscard]] bool isKey(QEvent::Type type);
[[nodiscard]] bool isPress(QEvent::Type type);
// What the operator made happen with it, as opposed to the moves and releases that follow.
[[nodiscard]] bool isAction(QEvent::Type type);
// A key press or release of a modifier alone (Shift, Control, Alt, Meta).
[[nodiscard]] bool isModifier(const QEvent *event);
// The buttons a mouse event is about: the one pressed or released, or those held in a move.
[[nodiscard]] Qt::MouseButtons buttonsOf(const QEvent *event);

// The widget a receiver stands for: a widget itself, a window's widget, or for anything else
// (an action taking a shortcut) its nearest widget ancestor.
[[nodiscard]] QWidget *widgetOf(QObject *receiver);
// The window a receiver lies in: its top-level widget, or the receiver itself when it stands
// for no widget.
[[nodiscard]] QObject *windowOf(QObject *receiver);
// The window-system window of receiver's top-level widget, or receiver when it has none.
[[nodiscard]] QObject *windowHandleOf(QObject *receiver);

// Where a pointer event is, as it comes: the points of a pointer event share their data with
// the points the pointing device keeps up to date, so an event kept for later would take the
// positions of the next one. An event sent to a widget (as tests do) may carry its local
// position for a global one, so the global one is mapped from the widget.
struct PointerPlace
{
    QPointF local;
    QPointF scene;
    QPointF global;
};
[[nodiscard]] PointerPlace placeOf(const QObject *receiver, const QEvent *event);

// The widget an event is for; for a window, the widget the window hands the event to: the mouse
// grabber or the child under the pointer (at global) of the popup shown or the window, the focus
// widget of the popup or the window.
[[nodiscard]] QWidget *targetOf(QObject *receiver, const QEvent *event, const QPointF &global);
// The widget a press on widget gives the focus to, as Qt does for the window system's presses;
// null when the focus stays.
[[nodiscard]] QWidget *clickFocusOf(QWidget *widget);
// The modal window (a dialog or a modal popup) that keeps input from widget, if any.
[[nodiscard]] QWidget *blockingModal(const QWidget *widget);

// The event to hand on: a pointer event made afresh at the place it was made, anything else a
// clone.
[[nodiscard]] std::unique_ptr<QEvent> freshCopy(const QEvent *event, const PointerPlace &place);

} // namespace inputevents

/*
 * Sorts Qt events into kinds of operator input, works out which widget an event is meant for, and
 * builds a copy of it that can be delivered later. Most predicates look only at the event type.
 * isModifier and buttonsOf also read the event itself. widgetOf is the base for windowOf,
 * windowHandleOf and targetOf. placeOf captures a pointer event's positions, and freshCopy builds
 * a new event at those positions. So placeOf has to run while the event is being delivered, and
 * freshCopy can run later with the saved PointerPlace.
 */
#include "frontpanel/inputevents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace inputevents {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool isShortcut(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

bool isKey(QEvent::Type type)
{
    // Shortcut events and input-method text count as key input along with plain key presses and
    // releases.
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || isShortcut(type)
           || type == QEvent::InputMethod;
}

bool isPress(QEvent::Type type)
{
    // A double-click event stands in for the second press of a double click, so it counts as a
    // press.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

bool isAction(QEvent::Type type)
{
    // ShortcutOverride is left out because Qt sends it ahead of the KeyPress or Shortcut of the
    // same keystroke. Counting it would count one keystroke twice.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool isModifier(const QEvent *event)
{
    // Only key presses and releases pass this check, so the static_cast to QKeyEvent below is
    // valid.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

Qt::MouseButtons buttonsOf(const QEvent *event)
{
    // For a press or release, button() is the single button that changed. For a move it is
    // NoButton, so the held set comes from buttons() instead. For example, a drag with the left
    // button held gives LeftButton.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent *>(event)->button();
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->buttons();
    default:
        return Qt::NoButton;
    }
}

QWidget *widgetOf(QObject *receiver)
{
    // A QWindow is matched by handle against the top-level widgets. A window that belongs to no
    // widget gives null.
    if (const auto *window = qobject_cast<const QWindow *>(receiver)) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *widget : topLevels) {
            if (widget->windowHandle() == window)
                return widget;
        }
        return nullptr;
    }
    // The receiver itself is checked first, so a widget returns itself. A null receiver skips the
    // loop and gives null.
    for (QObject *object = receiver; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<QWidget *>(object);
    }
    return nullptr;
}

QObject *windowOf(QObject *receiver)
{
    QWidget *widget = widgetOf(receiver);
    // Never null for a non-null receiver: if the receiver stands for no widget, it is returned
    // unchanged.
    return widget ? static_cast<QObject *>(widget->window()) : receiver;
}

QObject *windowHandleOf(QObject *receiver)
{
    QWidget *widget = widgetOf(receiver);
    // A top-level widget whose native window is not yet created has no handle, so the receiver is
    // returned instead.
    QWindow *handle = widget ? widget->window()->windowHandle() : nullptr;
    return handle ? static_cast<QObject *>(handle) : receiver;
}

PointerPlace placeOf(const QObject *receiver, const QEvent *event)
{
    // Non-pointer events, and pointer events with no points, give a PointerPlace of default
    // points.
    if (!event->isPointerEvent())
        return {};
    const auto *pointer = static_cast<const QPointerEvent *>(event);
    if (pointer->points().isEmpty())
        return {};
    const QEventPoint &point = pointer->points().first();
    PointerPlace place{point.position(), point.scenePosition(), point.globalPosition()};
    // This overrides the event's own global position. For example, with the widget at screen (100,
    // 50) and local (10, 5), global becomes (110, 55).
    if (receiver && receiver->isWidgetType())
        place.global = static_cast<const QWidget *>(receiver)->mapToGlobal(point.position());
    return place;
}

QWidget *targetOf(QObject *receiver, const QEvent *event, const QPointF &global)
{
    QWidget *top = widgetOf(receiver);
    // Only a QWindow receiver needs Qt's dispatch imitated. A widget, or an object under a widget,
    // is already its own target.
    if (!top || !qobject_cast<const QWindow *>(receiver))
        return top;
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *window = popup ? popup : top;
    if (event->isPointerEvent()) {
        // If the grabber is the active popup, the search goes on to the child under the pointer
        // inside that popup.
        if (QWidget *grabber = QWidget::mouseGrabber(); grabber && grabber != popup)
            return grabber;
        // childAt gives null over the window's own area, so the window itself becomes the target.
        if (QWidget *child = window->childAt(window->mapFromGlobal(global.toPoint())))
            return child;
        return window;
    }
    if (QWidget *focus = window->focusWidget())
        return focus;
    return window;
}

QWidget *clickFocusOf(QWidget *widget)
{
    // The nearest enabled one up to its window that takes the focus by a click, unless one on
    // the way has it already.
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        // StrongFocus and WheelFocus include the ClickFocus bit, so they qualify. TabFocus alone
        // does not.
        if (up->isEnabled() && (up->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return up;
        // This is checked after the widget's own policy, so a focused widget that takes click
        // focus returns itself. Reaching a focused widget that does not take it means the focus
        // stays where it is.
        if (up->isWindow() || up->hasFocus())
            return nullptr;
    }
    return nullptr;
}

QWidget *blockingModal(const QWidget *widget)
{
    // With no active modal window, nothing is blocked.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    // A widget that is the modal window, or any widget whose parent chain reaches it, is not
    // blocked. A null widget is always blocked.
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (up == modal)
            return nullptr;
    }
    return modal;
}

std::unique_ptr<QEvent> freshCopy(const QEvent *event, const PointerPlace &place)
{
    // Only mouse and wheel events are rebuilt from the saved place. Every other type, touch and
    // tablet included, is cloned as it is.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        auto copy = std::make_unique<QMouseEvent>(mouse->type(),
                                                  place.local,
                                                  place.scene,
                                                  place.global,
                                                  mouse->button(),
                                                  mouse->buttons(),
                                                  mouse->modifiers(),
                                                  mouse->pointingDevice());
        // The constructor takes no timestamp, so the original time is set afterwards.
        copy->setTimestamp(mouse->timestamp());
        return copy;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<const QWheelEvent *>(event);
        auto copy = std::make_unique<QWheelEvent>(place.local,
                                                  place.global,
                                                  wheel->pixelDelta(),
                                                  wheel->angleDelta(),
                                                  wheel->buttons(),
                                                  wheel->modifiers(),
                                                  wheel->phase(),
                                                  wheel->inverted(),
                                                  wheel->source(),
                                                  wheel->pointingDevice());
        copy->setTimestamp(wheel->timestamp());
        return copy;
    }
    default:
        // clone() returns a new event, which the unique_ptr then owns.
        return std::unique_ptr<QEvent>(event->clone());
    }
}

} // namespace inputevents

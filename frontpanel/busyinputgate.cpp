#include "frontpanel/busyinputgate.h"

#include "frontpanel/droppedinputmark.h"
#include "link/ccom.h"
#include "link/logtext.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpage.h"
#include "widgets/qvantelpagestack.h"
#include "widgets/qvantelpopup.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// How often input that waits for a dialog outside the panel to go looks again.
constexpr int kRetryMs = 100;

bool isShortcut(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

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

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || isShortcut(type)
           || type == QEvent::InputMethod;
}

// What the operator made happen with it, as opposed to the moves and releases that follow.
bool isAction(QEvent::Type type)
{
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

// The widget whose window a window-system window is.
QWidget *widgetOfWindow(const QWindow *window)
{
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// The widget a receiver stands for: a widget itself, a window's widget, or for anything else
// (an action taking a shortcut) its nearest widget ancestor.
QWidget *widgetOf(QObject *receiver)
{
    if (const auto *window = qobject_cast<const QWindow *>(receiver))
        return widgetOfWindow(window);
    for (QObject *object = receiver; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<QWidget *>(object);
    }
    return nullptr;
}

// Where a pointer event is, as it comes: the points of a pointer event share their data with
// the points the pointing device keeps up to date, so an event kept for later would take the
// positions of the next one (a release handed on at the place of the next press misses its
// button). An event sent to a widget (as tests do) may carry its local position for a global one.
struct PointerPlace
{
    QPointF local;
    QPointF scene;
    QPointF global;
};

PointerPlace placeOf(const QObject *receiver, const QEvent *event)
{
    if (!event->isPointerEvent())
        return {};
    const auto *pointer = static_cast<const QPointerEvent *>(event);
    if (pointer->points().isEmpty())
        return {};
    const QEventPoint &point = pointer->points().first();
    PointerPlace place{point.position(), point.scenePosition(), point.globalPosition()};
    if (receiver && receiver->isWidgetType())
        place.global = static_cast<const QWidget *>(receiver)->mapToGlobal(point.position());
    return place;
}

QPointF globalPositionOf(const QObject *receiver, const QEvent *event)
{
    return placeOf(receiver, event).global;
}

// The widget an event is for; for a window, the widget the window hands the event to: the mouse
// grabber or the child under the pointer (at global) of the popup shown or the window, the focus
// widget of the popup or the window.
QWidget *targetOf(QObject *receiver, const QEvent *event, const QPointF &global)
{
    QWidget *top = widgetOf(receiver);
    if (!top || !qobject_cast<const QWindow *>(receiver))
        return top;
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *window = popup ? popup : top;
    if (event->isPointerEvent()) {
        if (QWidget *grabber = QWidget::mouseGrabber(); grabber && grabber != popup)
            return grabber;
        if (QWidget *child = window->childAt(window->mapFromGlobal(global.toPoint())))
            return child;
        return window;
    }
    if (QWidget *focus = window->focusWidget())
        return focus;
    return window;
}

QWidget *targetOf(QObject *receiver, const QEvent *event)
{
    return targetOf(receiver, event, globalPositionOf(receiver, event));
}

// The window a receiver lies in: its top-level widget, or the receiver itself when it stands for
// no widget.
QObject *windowOf(QObject *receiver)
{
    QWidget *widget = widgetOf(receiver);
    return widget ? static_cast<QObject *>(widget->window()) : receiver;
}

// A key press of a modifier alone (Shift, Control, Alt, Meta).
bool isModifier(const QEvent *event)
{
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

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// The buttons a mouse event is about: the one pressed or released, or those held in a move.
Qt::MouseButtons buttonsOf(const QEvent *event)
{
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

// The widget a press on widget gives the focus to, as Qt does for the window system's presses:
// the nearest enabled one up to its window that takes the focus by a click, unless one on the
// way has it already; null when the focus stays.
QWidget *clickFocusOf(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        if (up->isEnabled() && (up->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return up;
        if (up->isWindow() || up->hasFocus())
            return nullptr;
    }
    return nullptr;
}

// The event to hand on: a pointer event made afresh at the place it was made.
std::unique_ptr<QEvent> freshCopy(const QEvent *event, const PointerPlace &place)
{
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
        return std::unique_ptr<QEvent>(event->clone());
    }
}

// The modal window (a dialog or a modal popup) that keeps input from widget, if any.
QWidget *blockingModal(const QWidget *widget)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (up == modal)
            return nullptr;
    }
    return modal;
}

// Where the panel marks a dropped event: where it was made, or for a key the middle of what it
// was aimed at.
QPoint
markPosition(const QEvent *event, const QPointF &global, const QWidget *aim, const QWidget *panel)
{
    if (event->isPointerEvent())
        return global.toPoint();
    const QWidget *where = aim && aim->isVisible() ? aim : panel;
    return where ? where->mapToGlobal(where->rect().center()) : QPoint();
}

} // namespace

BusyInputGate::BusyInputGate(ksm::CCom *client, QWidget *panel)
    : QObject(panel)
    , m_client(client)
    , m_panel(panel)
    , m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &BusyInputGate::scheduleReplay);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    if (client) {
        client->setInputGate(this);
        connect(client, &ksm::CCom::busyStateChanged, this, &BusyInputGate::busyStateChanged);
        connect(client, &ksm::CCom::callStarting, this, &BusyInputGate::handOnBetweenCalls);
        // A Close kept while a task lived goes on once it has ended.
        connect(client, &ksm::CCom::taskEnded, this, [this] {
            if (!m_heldBack.empty())
                scheduleReplay();
        });
    }
}

BusyInputGate::~BusyInputGate()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    if (m_client && m_client->inputGate() == this)
        m_client->setInputGate(nullptr);
}

bool BusyInputGate::holdsInputOffPanel() const
{
    return std::any_of(m_heldBack.cbegin(), m_heldBack.cend(), [](const HeldBack &held) {
        const QEvent::Type type = held.event->type();
        return type != QEvent::MouseMove
               && (!held.onPanel || type == QEvent::Close || type == QEvent::Quit);
    });
}

bool BusyInputGate::holdsOperatorInput() const
{
    return std::any_of(m_heldBack.cbegin(), m_heldBack.cend(), [](const HeldBack &held) {
        return held.event->type() != QEvent::MouseMove;
    });
}

bool BusyInputGate::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the common ones leave at once.
    if (event == m_replayed)
        return false;
    const QEvent::Type type = event->type();
    if (!isShortcut(type) && !event->spontaneous())
        return false;
    const bool waiting = m_client && m_client->isWaitLoopInnermost();
    // The release of a key pressed in another window (Escape or Enter that answered a question,
    // which went with the press) has no press where it arrives: held back, it would pass for
    // input the operator made in the wait (holdsOperatorInput()) and end the program's own work,
    // though the operator did nothing since the question went.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && releasedElsewhere(watched, static_cast<const QKeyEvent *>(event)) && waiting) {
        return true;
    }
    // A question whose answer ends the wait (Yes to Exit closes the link) takes it at once.
    if (waiting && isUserInput(type) && answersDuringWait(watched))
        return false;
    // The request to end the program that comes while a task lives (a pass of the event loop in
    // the middle of a page's build, a dialog it opened) waits as in a wait: its question is asked
    // once no task lives under it.
    if (!waiting && isWindowRequest(watched, type) && m_client && m_client->hasTask()) {
        holdBack(watched, event);
        return true;
    }
    // What an event handed on sets off (the window passes it on to a widget) is part of it.
    if (m_replayDepth > 0 && !waiting)
        return false;
    Verdict verdict = judge(watched, event, waiting);
    // Held-back input for the same window goes first; only the override, which asks whether a
    // key is a shortcut, is answered at once. The moves and the release of a press held for the
    // window are the window's, wherever they arrive.
    QObject *window = (buttonsOf(event) & m_windowButtons) && m_panel
                          ? static_cast<QObject *>(m_panel->window()->windowHandle())
                          : watched;
    if (verdict == Verdict::Pass && !waiting && type != QEvent::ShortcutOverride
        && isUserInput(type) && queuesBehindHeld(window ? window : watched))
        verdict = Verdict::HoldBack;
    // A command of the window that arrives at a popup of the panel is the window's outside a
    // wait too: it is not the popup's to take, and waits until the popup has gone.
    if (verdict == Verdict::Pass && !waiting && isUserInput(type)
        && QApplication::activePopupWidget()
        && windowAimOf(event, targetOf(watched, event), globalPositionOf(watched, event)))
        verdict = Verdict::HoldBack;
    if (type == QEvent::MouseButtonRelease && verdict != Verdict::HoldBack)
        m_windowButtons &= ~buttonsOf(event);
    switch (verdict) {
    case Verdict::Pass:
        return false;
    case Verdict::Drop:
        return true;
    case Verdict::HoldBack:
        holdBack(watched, event);
        return true;
    }
    return false;
}

BusyInputGate::Verdict BusyInputGate::judge(QObject *receiver, QEvent *event, bool waiting)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Left unaccepted, the override of a key on the panel lets it go on as a key press,
        // held back next; elsewhere the focus widget says whether it takes the key itself.
        return waiting && isAimedAtPanel(receiver, event) ? Verdict::Drop : Verdict::Pass;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!waiting) {
            // A new press ends whatever became of the one dropped before.
            m_droppedButtons &= ~static_cast<const QMouseEvent *>(event)->button();
            return Verdict::Pass;
        }
        return Verdict::HoldBack;
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<const QMouseEvent *>(event)->button();
        if (!waiting && (m_droppedButtons & button)) {
            m_droppedButtons &= ~button;
            return Verdict::Drop;
        }
        return waiting ? Verdict::HoldBack : Verdict::Pass;
    }
    case QEvent::MouseMove: {
        const Qt::MouseButtons held = static_cast<const QMouseEvent *>(event)->buttons();
        if (!waiting)
            // A drag whose press was dropped is no drag.
            return (held & m_droppedButtons) ? Verdict::Drop : Verdict::Pass;
        // A drag goes on after the wait, before its release; a hover over the panel counts for
        // nothing.
        if (held == Qt::NoButton)
            return dropOnPanel(receiver, event);
        return Verdict::HoldBack;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (waiting) {
            // The repeats of a key held on the panel would pile up behind the wait.
            if (key->isAutoRepeat() && isAimedAtPanel(receiver, event))
                return Verdict::Drop;
            return Verdict::HoldBack;
        }
        if (!key->isAutoRepeat()) {
            m_droppedKeys.erase(key->key());
            return Verdict::Pass;
        }
        return m_droppedKeys.count(key->key()) != 0 ? Verdict::Drop : Verdict::Pass;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!waiting && m_droppedKeys.count(key->key()) != 0) {
            // A repeat's release comes before the next repeat; the key is still held.
            if (!key->isAutoRepeat())
                m_droppedKeys.erase(key->key());
            return Verdict::Drop;
        }
        return waiting ? Verdict::HoldBack : Verdict::Pass;
    }
    case QEvent::Close:
        // The main window closed by the user asks its questions once the wait is over, not
        // inside it, where they would hold the wait up. Any other window's Close passes: the
        // program's own close of a dialog or popup comes as the same event, and a dialog held
        // open by it would take a late Close for a Cancel.
        return waiting && isMainWindow(receiver) ? Verdict::HoldBack : Verdict::Pass;
    case QEvent::Quit:
        // The window system asking the program to end: its windows' questions come after the
        // wait, too.
        return waiting && receiver == QCoreApplication::instance() ? Verdict::HoldBack
                                                                   : Verdict::Pass;
    default:
        // Shortcuts, wheel steps, touches, tablet, context-menu, input-method and gesture
        // events.
        return waiting && isUserInput(event->type()) ? Verdict::HoldBack : Verdict::Pass;
    }
}

bool BusyInputGate::answersDuringWait(QObject *receiver)
{
    const QWidget *widget = widgetOf(receiver);
    return widget && widget->window()->property(QVantel::kAnswersDuringWaitProperty).toBool();
}

bool BusyInputGate::isMainWindow(const QObject *receiver) const
{
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    return main && receiver && receiver == main->windowHandle();
}

bool BusyInputGate::isWindowRequest(const QObject *receiver, QEvent::Type type) const
{
    return (type == QEvent::Close && isMainWindow(receiver))
           || (type == QEvent::Quit && receiver == QCoreApplication::instance());
}

BusyInputGate::Verdict BusyInputGate::dropOnPanel(QObject *receiver, const QEvent *event)
{
    return isAimedAtPanel(receiver, event) ? Verdict::Drop : Verdict::HoldBack;
}

bool BusyInputGate::isAimedAtPanel(QObject *receiver, const QEvent *event) const
{
    return isPanelWidget(targetOf(receiver, event));
}

bool BusyInputGate::isPanelWidget(const QWidget *widget) const
{
    // Across windows: the panel's popups are windows of their own.
    for (; widget && m_panel; widget = widget->parentWidget()) {
        if (widget == m_panel)
            return true;
    }
    return false;
}

bool BusyInputGate::queuesBehindHeld(QObject *receiver) const
{
    if (m_heldBack.empty() || (m_client && !m_client->isReady()))
        return false;
    const QWidget *window = widgetOf(receiver);
    window = window ? window->window() : nullptr;
    for (const HeldBack &held : m_heldBack) {
        const QWidget *heldWindow = widgetOf(held.receiver);
        if (!heldWindow || !window || heldWindow->window() == window)
            return true;
    }
    return false;
}

bool BusyInputGate::releasedElsewhere(QObject *receiver, const QKeyEvent *key)
{
    if (key->isAutoRepeat())
        return false;
    if (key->type() == QEvent::KeyPress) {
        m_keyPressedIn[key->key()] = windowOf(receiver);
        return false;
    }
    const auto pressed = m_keyPressedIn.find(key->key());
    if (pressed == m_keyPressedIn.end())
        return false;
    const bool elsewhere = pressed->second != windowOf(receiver);
    m_keyPressedIn.erase(pressed);
    return elsewhere;
}

void BusyInputGate::holdBack(QObject *receiver, const QEvent *event)
{
    HeldBack held;
    held.receiver = receiver;
    held.event.reset(event->clone());
    const PointerPlace place = placeOf(receiver, event);
    held.local = place.local;
    held.scene = place.scene;
    held.global = place.global;
    held.aim = targetOf(receiver, event, held.global);
    // A key typed after a press that waits with it goes where that press puts the focus.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        for (auto it = m_heldBack.rbegin(); it != m_heldBack.rend(); ++it) {
            if (!isPress(it->event->type()))
                continue;
            if (QWidget *focus = clickFocusOf(it->aim);
                focus && (!held.aim || focus->window() == held.aim->window()))
                held.aim = focus;
            break;
        }
    }
    aimAtWindow(held);
    held.onPanel = isPanelWidget(held.aim);
    held.windowCommand = isWindowCommand(held);
    held.endsSession = endsSession(held);
    held.popup = QApplication::activePopupWidget();
    held.modal = QApplication::activeModalWidget();
    held.underQuestion = held.modal && answersDuringWait(held.modal);
    if (held.onPanel)
        held.pages = pagesAround(held.aim);
    // A tap that leaves the page: the page being read for, or built, is no longer wanted, so its
    // reads end after the one in flight and the tap is carried out within one answer's time.
    // A command of the window that waits for a popup of the panel to go ends nothing: the task
    // that showed the popup (an Apply) says how it went first.
    if (leavesPage(held) && m_client && m_client->hasTask()
        && !(held.windowCommand && popupStanding())) {
        logDebug(QStringLiteral("BusyInputGate: a tap made while waiting for the device leaves "
                                "the page; its reads end"));
        m_client->endTasks();
    }
    m_heldBack.push_back(std::move(held));
    scheduleReplay();
}

std::optional<BusyInputGate::WindowAim>
BusyInputGate::windowAimOf(const QEvent *event, const QWidget *aim, const QPointF &global) const
{
    QWidget *main = m_panel ? m_panel->window() : nullptr;
    const QWidget *popup = aim ? aim->window() : nullptr;
    if (!main || !main->windowHandle() || !popup || popup == main
        || popup->windowType() != Qt::Popup
        || (!isPanelWidget(popup) && !qobject_cast<const QVantelPopup *>(popup))) {
        return std::nullopt;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        // The key stands for the command it chooses: Qt, finding the popup in front, would not
        // have looked for the window's shortcuts.
        QAction *command = windowCommandOf(event);
        if (!command)
            return std::nullopt;
        QWidget *bar = main->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        return WindowAim{bar, bar, command, {}};
    }
    const Qt::MouseButtons buttons = buttonsOf(event);
    if (buttons == Qt::NoButton)
        return std::nullopt;
    const QPointF at = main->mapFromGlobal(global);
    QWidget *under = main->childAt(at.toPoint());
    if (!under)
        under = main;
    if (isPress(type)) {
        // Made over the popup, or over the panel beside it: the popup's, as a click anywhere is
        // a notice's. Made over the window outside the panel: a command of the window's.
        if (popup->rect().contains(popup->mapFromGlobal(global).toPoint())
            || !main->rect().contains(at.toPoint()) || isPanelWidget(under)) {
            return std::nullopt;
        }
    } else if (!(buttons & m_windowButtons)) {
        return std::nullopt;
    }
    return WindowAim{main->windowHandle(), under, nullptr, at};
}

void BusyInputGate::aimAtWindow(HeldBack &held)
{
    const std::optional<WindowAim> where = windowAimOf(held.event.get(), held.aim, held.global);
    if (!where)
        return;
    const QEvent *event = held.event.get();
    held.receiver = where->receiver;
    held.aim = where->aim;
    if (where->command) {
        held.command = where->command;
        // Its repeats and its release go with it, not to the popup.
        m_droppedKeys.insert(static_cast<const QKeyEvent *>(event)->key());
        return;
    }
    if (isPress(event->type()))
        m_windowButtons |= buttonsOf(event);
    else if (event->type() == QEvent::MouseButtonRelease)
        m_windowButtons &= ~buttonsOf(event);
    held.local = where->local;
    held.scene = where->local;
}

QAction *BusyInputGate::windowCommandOf(const QEvent *event) const
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!m_panel || key->isAutoRepeat() || isModifier(event))
        return nullptr;
    const auto *bar
        = m_panel->window()->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return nullptr;
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction *> actions = bar->actions();
    for (QAction *action : actions) {
        if (action->isVisible() && action->isEnabled()
            && (QKeySequence::mnemonic(action->text()) == pressed
                || action->shortcuts().contains(pressed))) {
            return action;
        }
    }
    return nullptr;
}

bool BusyInputGate::isWindowCommand(const HeldBack &held) const
{
    const QEvent::Type type = held.event->type();
    // Only the main window's Close and the program's quit are held back.
    if (type == QEvent::Close || type == QEvent::Quit)
        return true;
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    if (!main || !held.aim || held.onPanel || held.aim->window() != main)
        return false;
    // A key for the main window itself, where no widget has the focus, is judged as a key on
    // the panel.
    return !(isKey(type) && !isShortcut(type) && held.aim == main);
}

const QWidget *BusyInputGate::popupStanding() const
{
    for (const QWidget *cover : {static_cast<const QWidget *>(QApplication::activePopupWidget()),
                                 static_cast<const QWidget *>(QApplication::activeModalWidget())}) {
        if (cover && (isPanelWidget(cover) || qobject_cast<const QVantelPopup *>(cover)))
            return cover;
    }
    return nullptr;
}

bool BusyInputGate::isAtPopup(const HeldBack &held) const
{
    if (held.windowCommand)
        return false;
    const QWidget *at = held.aim ? held.aim.data() : widgetOf(held.receiver);
    const QWidget *window = at ? at->window() : nullptr;
    return window && window->windowType() == Qt::Popup
           && (isPanelWidget(window) || qobject_cast<const QVantelPopup *>(window));
}

bool BusyInputGate::endsSession(const HeldBack &held)
{
    if (held.command)
        return held.command->property(QVantel::kEndsSessionProperty).toBool();
    switch (held.event->type()) {
    case QEvent::Close:
    case QEvent::Quit:
        // Only the main window's Close and the program's quit are held back.
        return true;
    case QEvent::Shortcut: {
        // A menu bar takes the mnemonics of its commands (Alt+D) itself.
        if (const auto *bar = qobject_cast<const QMenuBar *>(held.receiver.data())) {
            const QKeySequence key = static_cast<const QShortcutEvent *>(held.event.get())->key();
            const QList<QAction *> actions = bar->actions();
            return std::any_of(actions.cbegin(), actions.cend(), [&key](const QAction *action) {
                return QKeySequence::mnemonic(action->text()) == key
                       && action->property(QVantel::kEndsSessionProperty).toBool();
            });
        }
        return held.receiver && held.receiver->property(QVantel::kEndsSessionProperty).toBool();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A command of the menu bar that is no menu of its own acts on its release over it.
        const auto *bar = qobject_cast<const QMenuBar *>(held.aim.data());
        const QAction *action
            = bar ? bar->actionAt(bar->mapFromGlobal(held.global.toPoint())) : nullptr;
        return action && action->property(QVantel::kEndsSessionProperty).toBool();
    }
    default:
        return false;
    }
}

void BusyInputGate::dropSupersededInput()
{
    // A Close or a Disconnect made after other input in the same wait is the operator's last
    // word: whatever the answer to its question, the input before it is not carried out, minutes
    // later, on a page the operator has stopped looking at.
    const auto last
        = std::find_if(m_heldBack.crbegin(), m_heldBack.crend(), [](const HeldBack &held) {
              return held.endsSession && held.receiver;
          });
    if (last == m_heldBack.crend())
        return;
    // The input held before it.
    std::ptrdiff_t superseded = std::distance(last, m_heldBack.crend()) - 1;
    if (superseded <= 0)
        return;
    logDebug(QStringLiteral("BusyInputGate: input made before a Close or Disconnect while waiting "
                            "for the device dropped: the question supersedes it"));
    for (; superseded > 0; --superseded) {
        HeldBack held = std::move(m_heldBack.front());
        m_heldBack.pop_front();
        // The modifier held for the command's own key (the Alt of Alt+D) goes without a mark;
        // its release, which would open the menu bar, follows it.
        if (held.event->type() == QEvent::KeyPress && isModifier(held.event.get())) {
            m_droppedKeys.insert(static_cast<const QKeyEvent *>(held.event.get())->key());
            continue;
        }
        noteDrop(held);
        // A release dropped here ends its button, whether its press was dropped here or not.
        const QEvent *event = held.event.get();
        if (event->type() == QEvent::MouseButtonRelease)
            m_droppedButtons &= ~static_cast<const QMouseEvent *>(event)->button();
        if (event->type() == QEvent::KeyRelease
            && !static_cast<const QKeyEvent *>(event)->isAutoRepeat())
            m_droppedKeys.erase(static_cast<const QKeyEvent *>(event)->key());
    }
}

bool BusyInputGate::opensPage(const QWidget *aim)
{
    for (const QWidget *widget = aim; widget; widget = widget->parentWidget()) {
        if (widget->property(QVantel::kLeavesPageProperty).toBool())
            return true;
        if (const auto *row = qobject_cast<const QVantelMenuItem *>(widget))
            return row->kind() == QVantelMenuItem::Navigation;
    }
    return false;
}

bool BusyInputGate::followsPages(const QWidget *aim)
{
    for (const QWidget *widget = aim; widget; widget = widget->parentWidget()) {
        if (widget->property(kFollowsPagesProperty).toBool())
            return true;
    }
    return false;
}

bool BusyInputGate::leavesPage(const HeldBack &held)
{
    switch (held.event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    default:
        return false;
    }
    for (const QWidget *widget = held.aim; widget; widget = widget->parentWidget()) {
        if (widget->property(QVantel::kLeavesPageProperty).toBool())
            return true;
    }
    return false;
}

BusyInputGate::Fate BusyInputGate::fateOf(HeldBack &held)
{
    if (!held.receiver)
        return held.onPanel ? Fate::Drop : Fate::DropQuietly;
    const QEvent *event = held.event.get();
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<const QMouseEvent *>(event)->button();
        if (m_droppedButtons & button) {
            m_droppedButtons &= ~button;
            return Fate::DropQuietly;
        }
        // Whatever took the press takes its release, wherever it is now.
        return Fate::HandOn;
    }
    case QEvent::MouseMove: {
        const Qt::MouseButtons buttons = static_cast<const QMouseEvent *>(event)->buttons();
        if (buttons & m_droppedButtons)
            return Fate::DropQuietly;
        if (buttons != Qt::NoButton)
            return Fate::HandOn;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key that chose a command of the window is judged as that command.
        if (held.command)
            break;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (m_droppedKeys.count(key->key()) != 0) {
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                m_droppedKeys.erase(key->key());
            return Fate::DropQuietly;
        }
        if (event->type() == QEvent::KeyRelease)
            return Fate::HandOn;
        break;
    }
    case QEvent::Quit:
        return (m_client && m_client->hasTask()) || popupStanding() ? Fate::Wait : Fate::HandOn;
    default:
        break;
    }

    const bool close = event->type() == QEvent::Close;
    // The question whether to exit is never asked inside a task that would go on under it (a
    // page's build, whose next read would go out while the question stands, and whose stack an
    // answer would return into): the Close waits until no task lives. A task that only reads is
    // ended at its next call (endTasksForHeldRequest()); an Apply runs to its end, so that the
    // operator learns whether it was taken.
    if (close && m_client && m_client->hasTask())
        return Fate::Wait;
    // A Close that came while the question whether to exit stood (the window, in its close,
    // lets the window system's next Close through) is that question's: once it has been
    // answered, the Close asks nothing again.
    if (close && held.underQuestion
        && (!held.modal || held.modal != QApplication::activeModalWidget()))
        return Fate::DropQuietly;
    // A dialog outside the panel that opened since (the question of a Close handed on
    // meanwhile) keeps the input waiting until it is gone.
    QWidget *modal = blockingModal(held.aim && !close ? held.aim.data() : widgetOf(held.receiver));
    if (modal && modal != held.modal && !isPanelWidget(modal))
        return Fate::Wait;
    if (held.windowCommand) {
        // A popup of the panel's kind (a progress message, the notice a refused write or a
        // failed read ended with, a keyboard, a question) would take a click on the menu bar or
        // the window's buttons for its own, and a Close or a shortcut would act from under it,
        // whether it opened before the command or since: the command waits until the popup has
        // gone and what the operator applied has said how it went, and is carried out then,
        // whatever became of the wait.
        const bool writing = m_client && m_client->hasWritingTask();
        return popupStanding() || writing ? Fate::Wait : Fate::HandOn;
    }
    // A key for the main window itself, where no widget has the focus, is judged as a key on
    // the panel is: a keyboard that opened since takes it, anything else that did replaced
    // what it was aimed at.
    const bool keyForMainWindow = isKey(event->type()) && !isShortcut(event->type()) && m_panel
                                  && held.aim == m_panel->window();
    if (!held.onPanel && !keyForMainWindow) {
        // Input for a window of its own (a dialog outside the panel) waits, likewise, for a
        // popup of the panel that opened since.
        return popupOpenedSince(held) ? Fate::Wait : Fate::HandOn;
    }
    return fateOnPanel(held);
}

const QWidget *BusyInputGate::popupOpenedSince(const HeldBack &held) const
{
    for (const QWidget *cover : {static_cast<const QWidget *>(QApplication::activePopupWidget()),
                                 static_cast<const QWidget *>(QApplication::activeModalWidget())}) {
        if (cover && cover != held.popup && cover != held.modal && isPanelWidget(cover))
            return cover;
    }
    return nullptr;
}

BusyInputGate::Fate BusyInputGate::fateOnPanel(HeldBack &held) const
{
    const QEvent *event = held.event.get();
    const bool key = isKey(event->type());
    // Where the window system would take it now: a widget receiver stands for its window.
    QWidget *receiverWidget = widgetOf(held.receiver);
    QObject *window = receiverWidget && receiverWidget->window()->windowHandle()
                          ? static_cast<QObject *>(receiverWidget->window()->windowHandle())
                          : held.receiver.data();
    // A popup that only shows progress and goes by itself, opened since, replaces nothing:
    // the input waits until it has gone and the task that showed it (an Apply) has ended, then
    // is judged as any other.
    if (progressOver(held)) {
        held.waitedForProgress = true;
        return Fate::Wait;
    }
    if (held.waitedForProgress && m_client && m_client->hasTask())
        return Fate::Wait;
    QWidget *now = targetOf(window, event, held.global);
    if (key && now != held.aim) {
        // A keyboard that opened meanwhile, for the tap that asked for it, takes the typing.
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && popup != held.popup && qobject_cast<QVantelVirtual *>(popup)
            && isPanelWidget(popup)) {
            held.receiver = popup->windowHandle() ? static_cast<QObject *>(popup->windowHandle())
                                                  : static_cast<QObject *>(popup);
            return Fate::HandOn;
        }
        return Fate::Drop;
    }
    // Gone, hidden, covered by a popup or a page the wait put there, or no longer under the
    // pointer: the wait replaced what the input was aimed at.
    if (!held.aim || !held.aim->isVisible() || now != held.aim)
        return Fate::Drop;
    QWidget *modal = blockingModal(held.aim);
    if (modal && modal != held.modal)
        return Fate::Drop;
    // The page it was aimed at gave way to another (a header button means something else over
    // the page the wait opened).
    for (const auto &[stack, state] : held.pages) {
        if (!stack || !(pageStateOf(stack) == state))
            return Fate::Drop;
    }
    return Fate::HandOn;
}

const QWidget *BusyInputGate::progressOver(const HeldBack &held) const
{
    const auto *message = qobject_cast<const QVantelMessage *>(popupOpenedSince(held));
    if (!message || !message->showsProgress())
        return nullptr;
    // A progress message that neither its timer nor a task at work will close stands as a
    // notice does.
    const bool goes = message->autoCloseTimer()->isActive() || message->autoCloseMs() > 0
                      || (m_client && m_client->hasTask());
    return goes ? message : nullptr;
}

std::vector<std::pair<QPointer<QObject>, BusyInputGate::PageState>>
BusyInputGate::pagesAround(const QWidget *widget) const
{
    // A stack holds what the input was aimed at when it lies on one of the stack's pages, or in
    // a widget beside the stack that acts on the page shown (the menu's header); the menu's
    // column of sections means the same whatever page the menu shows.
    std::vector<std::pair<QPointer<QObject>, PageState>> pages;
    const QWidget *below = nullptr;
    bool followsPages = false;
    for (const QWidget *up = widget; up && isPanelWidget(up); below = up, up = up->parentWidget()) {
        const QList<QLayout *> layouts = up->findChildren<QLayout *>();
        for (QLayout *layout : layouts) {
            if (layout->parentWidget() != up
                || (!qobject_cast<QVantelPageStack *>(layout)
                    && !qobject_cast<QStackedLayout *>(layout)))
                continue;
            if (followsPages || (below && layout->indexOf(const_cast<QWidget *>(below)) >= 0))
                pages.emplace_back(layout, pageStateOf(layout));
        }
        followsPages = followsPages || up->property(kFollowsPagesProperty).toBool();
    }
    return pages;
}

BusyInputGate::PageState BusyInputGate::pageStateOf(const QObject *stack)
{
    if (const auto *menuStack = qobject_cast<const QVantelPageStack *>(stack))
        return {menuStack->currentWidget(), menuStack->changes()};
    if (const auto *panelStack = qobject_cast<const QStackedLayout *>(stack))
        return {panelStack->currentWidget(), 0};
    return {};
}

bool BusyInputGate::goesOnBetweenCalls(const HeldBack &held) const
{
    const QEvent::Type type = held.event->type();
    // The request to end the program goes on between the calls of a run that is no task (the
    // set-up pass reading the unit), so that its question does not wait for the run's end; a
    // task's it ends (endTasksForHeldRequest()), and goes on from the event loop once the task
    // has returned.
    if (type == QEvent::Close || type == QEvent::Quit)
        return !(m_client && m_client->hasTask());
    if (held.onPanel)
        return false;
    // What the operator applied (a task that wrote, an Apply, or the call right after a write:
    // its read-back) says how it went first: a command of the menu bar, clicked or chosen by its
    // key, waits for the event loop, where it follows the notice a refused or failed write ends
    // with, as the window's Close does.
    if (m_client && (m_client->hasWritingTask() || m_client->lastCallWrote()))
        return false;
    if (held.event->isPointerEvent())
        return true;
    // A key outside the panel chooses a menu command (the menu bar's shortcuts, keys on the menu
    // bar or in an open menu) or answers a dialog: it goes on as a click there would, so that a
    // Disconnect is asked within one answer, not after a page's whole build. A key for the main
    // window itself, where no widget has the focus, waits for the event loop: a keyboard it is
    // typed for may still be opening.
    if (isShortcut(type))
        return true;
    return isKey(type) && held.aim && (!m_panel || held.aim != m_panel->window());
}

void BusyInputGate::noteDrop(const HeldBack &held)
{
    const QEvent::Type type = held.event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        m_droppedButtons |= static_cast<const QMouseEvent *>(held.event.get())->button();
    if (type == QEvent::KeyPress)
        m_droppedKeys.insert(static_cast<const QKeyEvent *>(held.event.get())->key());
    if (!isAction(type))
        return;
    const QWidget *aim = held.aim;
    logDebug(QStringLiteral("BusyInputGate: an input made while waiting for the device dropped "
                            "(event %1 for %2): what it was aimed at was replaced or removed")
                 .arg(int(type))
                 .arg(aim ? QString::fromLatin1(aim->metaObject()->className())
                          : QStringLiteral("a widget since deleted")));
    const QPoint position = markPosition(held.event.get(), held.global, aim, m_panel);
    if (m_panel)
        DroppedInputMark::show(m_panel, position);
    emit inputDropped(position);
}

void BusyInputGate::deliver(HeldBack held)
{
    // What the input sets off is the operator's own new task, not part of a task it interrupts.
    const ksm::CallScope apart(m_client);
    const QPointer<BusyInputGate> self(this);
    const std::unique_ptr<QEvent> event
        = freshCopy(held.event.get(), {held.local, held.scene, held.global});
    // A press handed on is not the window system's own, so Qt gives no focus for it: the widget
    // it lands on takes the focus as it would have, for the keys typed after it.
    if (isPress(event->type()) && held.receiver) {
        if (QWidget *focus = clickFocusOf(targetOf(held.receiver, event.get(), held.global)))
            focus->setFocus(Qt::MouseFocusReason);
    }
    // A key handed on is pressed (or comes up) where it lands, which may be another window than
    // it came to (a keyboard that opened meanwhile).
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && held.receiver) {
        releasedElsewhere(held.receiver, static_cast<const QKeyEvent *>(event.get()));
    }
    const QEvent *outer = m_replayed;
    m_replayed = event.get();
    ++m_replayDepth;
    // What a tap on a page button, a section or a navigation row sets off builds a page.
    const ksm::CallScope *outerOpening = m_pageOpening;
    if (opensPage(held.aim))
        m_pageOpening = &apart;
    if (held.command) {
        // The command a key chose at a popup, carried out as the window's shortcut would: a
        // menu of the menu bar opens, any other command is triggered.
        auto *bar = qobject_cast<QMenuBar *>(held.receiver.data());
        if (held.command->isEnabled() && bar && held.command->menu())
            bar->setActiveAction(held.command);
        else if (held.command->isEnabled())
            held.command->activate(QAction::Trigger);
    } else {
        QCoreApplication::sendEvent(held.receiver, event.get());
    }
    if (!self)
        return;
    m_pageOpening = outerOpening;
    --m_replayDepth;
    m_replayed = outer;
}

void BusyInputGate::scheduleReplay()
{
    if (m_replayScheduled)
        return;
    m_replayScheduled = true;
    QMetaObject::invokeMethod(this, &BusyInputGate::replayNext, Qt::QueuedConnection);
}

void BusyInputGate::replayNext()
{
    m_replayScheduled = false;
    // A wait running now keeps everything until it is over; its end asks again.
    if (m_client && !m_client->isReady())
        return;
    dropSupersededInput();
    while (!m_heldBack.empty()) {
        auto turn = m_heldBack.begin();
        Fate fate = fateOf(*turn);
        // A command of the window waits for the popup of the panel in front of it to go. The
        // input made after it at such a popup (a tap on it) goes on meanwhile: it is what makes
        // the popup go, and fresh input for the popup queues behind it.
        while (fate == Fate::Wait && turn->windowCommand) {
            turn = std::find_if(std::next(turn), m_heldBack.end(), [this](const HeldBack &held) {
                return isAtPopup(held);
            });
            if (turn == m_heldBack.end())
                break;
            fate = fateOf(*turn);
        }
        if (turn == m_heldBack.end() || fate == Fate::Wait) {
            m_retry->start();
            return;
        }
        HeldBack next = std::move(*turn);
        m_heldBack.erase(turn);
        if (fate == Fate::Drop || fate == Fate::DropQuietly) {
            noteDrop(next);
            continue;
        }
        // The rest follows on later passes, after whatever this one sets off: a handler that
        // opens a dialog gets its input from the dialog's loop, as from the window system.
        if (!m_heldBack.empty())
            scheduleReplay();
        const QPointer<BusyInputGate> self(this);
        deliver(std::move(next));
        if (self && m_heldBack.empty())
            emit heldInputHandedOn();
        return;
    }
    emit heldInputHandedOn();
}

void BusyInputGate::handOnBetweenCalls()
{
    // A call made while the link is not up is not sent and keeps nothing waiting: the program
    // is in the middle of its own work (the link closing, the model reset with it, a reconnect),
    // where a command handed on would find the session neither open nor closed (a Disconnect
    // taken for a Connect). The input goes on from the event loop instead.
    if (m_client && m_client->state() != RpcConnection::Connected)
        return;
    dropSupersededInput();
    endTasksForHeldRequest();
    // A tap outside the panel that leaves the page (the window's headphone and phone buttons)
    // is handed on here, before the call: the build it leaves ends first, so that the call is
    // not sent.
    endTasksLeftByHeldTap();
    // Each pass hands on one event and starts over: what it sets off may change the queue.
    bool handedOn = true;
    while (handedOn) {
        handedOn = false;
        // Pointer input keeps its order: behind a press that waits, its release waits too.
        bool pointerWaits = false;
        for (auto it = m_heldBack.begin(); it != m_heldBack.end(); ++it) {
            if (!goesOnBetweenCalls(*it))
                continue;
            const bool pointer = it->event->isPointerEvent();
            if (pointer && pointerWaits)
                continue;
            const Fate fate = fateOf(*it);
            if (fate == Fate::Wait) {
                pointerWaits = pointerWaits || pointer;
                continue;
            }
            HeldBack next = std::move(*it);
            m_heldBack.erase(it);
            if (fate == Fate::HandOn) {
                const QPointer<BusyInputGate> self(this);
                deliver(std::move(next));
                if (!self)
                    return;
            } else {
                noteDrop(next);
            }
            handedOn = true;
            break;
        }
    }
    endTasksLeftByHeldTap();
}

void BusyInputGate::endTasksForHeldRequest()
{
    if (!m_client || !m_client->hasTask() || m_client->hasWritingTask())
        return;
    const bool requestHeld
        = std::any_of(m_heldBack.cbegin(), m_heldBack.cend(), [](const HeldBack &held) {
              const QEvent::Type type = held.event->type();
              return held.receiver && (type == QEvent::Close || type == QEvent::Quit);
          });
    if (!requestHeld)
        return;
    // The operator asked to end the program while a page was read for: that page is no longer
    // wanted, so its reads end before this one is sent, and the question is asked as soon as the
    // build has returned. Nothing of the build goes out while the question stands, and an answer
    // of Cancel finds the program idle, as before the build began.
    logDebug(QStringLiteral("BusyInputGate: the program's close, asked for while waiting for the "
                            "device, ends the reads of the task it interrupted"));
    m_client->endTasks();
}

void BusyInputGate::endTasksLeftByHeldTap()
{
    // A task that lives now while a tap that leaves the page is still held began after the tap
    // (the tasks before it were ended when it was held). When input held with it and handed on
    // first opened a page (a page button or a section tapped just before another), the task is
    // that page's build, and the later tap leaves the page it builds: the task ends before this
    // call is sent, and the tap is carried out once it has returned, on the page it was made on.
    // The tap may sit outside the panel (the window's headphone and phone buttons, which show
    // another page of it). Other tasks (an Apply tapped before a section) are the operator's
    // too and run to their end. A Back, which leaves whatever page it finds, ends nothing here:
    // it is judged against the page shown when it is handed on. Nor does a tap the wait has
    // already replaced what it was aimed at: it will be dropped.
    const ksm::CallScope *task = m_client ? m_client->scope() : nullptr;
    while (task && task->isNeutral())
        task = task->outer();
    if (!task || !task->stillWanted() || !m_pageOpening)
        return;
    bool opened = false;
    for (const ksm::CallScope *scope = task; scope && !opened; scope = scope->outer())
        opened = scope == m_pageOpening;
    if (!opened)
        return;
    for (HeldBack &held : m_heldBack) {
        if (leavesPage(held) && !followsPages(held.aim) && fateOf(held) == Fate::HandOn) {
            logDebug(QStringLiteral("BusyInputGate: a tap held behind other input leaves the "
                                    "page that input opens; its reads end"));
            m_client->endTasks();
            return;
        }
    }
}

void BusyInputGate::busyStateChanged(bool busy)
{
    // Handed on after the caller of the call has gone on; a wait it starts straight away keeps
    // them until it is over.
    if (!busy && !m_heldBack.empty())
        scheduleReplay();
}

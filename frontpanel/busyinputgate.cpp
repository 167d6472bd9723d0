#include "frontpanel/busyinputgate.h"

#include "frontpanel/droppedinputmark.h"
#include "frontpanel/inputevents.h"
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
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>

using namespace inputevents;

namespace {

// How often input that waits for a popup or a dialog to go looks again.
constexpr int kRetryMs = 100;
// How many of the keys that came to a window gone are remembered: a press and a release each.
constexpr std::size_t kGoneWindowKeys = 8;

// The gesture an event is part of: its mouse button (a move follows the lowest one held), as a
// negative number, or its key; none for any other event.
std::optional<int> gestureIdOf(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const int buttons = int(buttonsOf(event));
        if (buttons == 0)
            return std::nullopt;
        return -(buttons & -buttons);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return static_cast<const QKeyEvent *>(event)->key();
    default:
        return std::nullopt;
    }
}

bool isRepeat(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return (type == QEvent::KeyPress || type == QEvent::KeyRelease)
           && static_cast<const QKeyEvent *>(event)->isAutoRepeat();
}

// The press or key that ends a gesture.
bool endsGesture(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
           || (event->type() == QEvent::KeyRelease && !isRepeat(event));
}

// Whether widget, or a widget it lies in, has property set.
bool marked(const QWidget *widget, const char *property)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(property).toBool())
            return true;
    }
    return false;
}

} // namespace

BusyInputGate::BusyInputGate(ksm::CCom *client, QWidget *panel)
    : QObject(panel)
    , m_client(client)
    , m_panel(panel)
    , m_answersSeen(QVantelPopup::answersEnded())
    , m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &BusyInputGate::scheduleReplay);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    if (client) {
        client->setInputGate(this);
        connect(client, &ksm::CCom::callStarting, this, &BusyInputGate::handOnBetweenCalls);
        // Handed on after the caller of the call has gone on, and a command held while a task
        // lived once it has ended.
        const auto lookAgain = [this] {
            if (!m_held.empty())
                scheduleReplay();
        };
        connect(client, &ksm::CCom::busyStateChanged, this, [lookAgain](bool busy) {
            if (!busy)
                lookAgain();
        });
        connect(client, &ksm::CCom::taskEnded, this, lookAgain);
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
    return std::any_of(m_held.cbegin(), m_held.cend(), [](const Held &held) {
        return held.command != Command::None
               || (held.event->type() != QEvent::MouseMove && !held.onPanel);
    });
}

bool BusyInputGate::holdsOperatorInput() const
{
    return std::any_of(m_held.cbegin(), m_held.cend(), [](const Held &held) {
        return held.command != Command::None || held.event->type() != QEvent::MouseMove;
    });
}

void BusyInputGate::holdWindowClose()
{
    holdCommand({Command::Close, nullptr}, nullptr);
}

bool BusyInputGate::holdsWindowClose() const
{
    return holdsCommand(Command::Close, nullptr);
}

bool BusyInputGate::holdsEndOfProgram() const
{
    return holdsCommand(Command::Close, nullptr) || holdsCommand(Command::Quit, nullptr);
}

void BusyInputGate::noteKeyFromGoneWindow(quint32 nativeScanCode, quint64 timestamp)
{
    m_goneWindowKeys.emplace_back(nativeScanCode, timestamp);
    if (m_goneWindowKeys.size() > kGoneWindowKeys)
        m_goneWindowKeys.pop_front();
}

bool BusyInputGate::holdsCommand(std::optional<Command> command, const QAction *action) const
{
    return std::any_of(m_held.cbegin(), m_held.cend(), [command, action](const Held &held) {
        return command ? held.command == *command && held.action == action
                       : held.command != Command::None;
    });
}

bool BusyInputGate::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the common ones leave at once.
    if (event == m_replayed)
        return false;
    const QEvent::Type type = event->type();
    // A popup or dialog that goes, however it was closed (its timer, a call, a key a tool sent),
    // may be what held input or a command waits for: the queue looks again at once, rather than
    // at its next retry. A modal dialog is hidden as it goes, also when deleted, so its hiding
    // tells of the windows it unblocks too.
    if (type == QEvent::Hide && !m_held.empty() && watched->isWidgetType()
        && static_cast<const QWidget *>(watched)->isWindow()) {
        scheduleReplay();
        return false;
    }
    if (!isShortcut(type) && !event->spontaneous())
        return false;
    const bool request = (type == QEvent::Close && isMainWindow(watched))
                         || (type == QEvent::Quit && watched == QCoreApplication::instance());
    if (!request && !isUserInput(type))
        return false;
    const bool waiting = m_client && m_client->isWaitLoopInnermost();

    // The main window's Close and the request to quit ask their questions once the wait is
    // over and no task lives under them (a task would go on under the question and return into
    // an answered close), after the commands made before them and with no popup of the panel's
    // kind over the window. One made while a command's dialog stands (again, under the question
    // whether to exit) is that dialog's; one made as the dialog goes, before the command has
    // returned, queues as any other.
    if (request) {
        const bool commandsDialog = m_commandRunning && QApplication::activeModalWidget();
        const bool hold = waiting || (m_client && m_client->hasTask())
                          || (!commandsDialog && (holdsCommand() || popupStanding()));
        if (hold)
            holdCommand({type == QEvent::Close ? Command::Close : Command::Quit, nullptr}, event);
        return hold;
    }

    // What an event handed on sets off (its window passing it on to a widget) is part of it. The
    // window system's own input reaches a window first, and is judged as ever.
    if (m_replayDepth > 0 && !waiting && !qobject_cast<const QWindow *>(watched))
        return false;

    // A press begins a gesture of its button (a double click goes on with the press before
    // it), a key that is no repeat one of its key; anything else of the button or key goes on
    // with it. The gate forgets a gesture at its release.
    std::shared_ptr<Gesture> gesture;
    bool begins = false;
    if (const std::optional<int> id = gestureIdOf(event)) {
        const auto found = m_gestures.find(*id);
        begins = type == QEvent::MouseButtonPress
                 || (type == QEvent::MouseButtonDblClick && found == m_gestures.end())
                 || (type == QEvent::KeyPress && !isRepeat(event));
        if (begins) {
            gesture = std::make_shared<Gesture>();
            gesture->window = windowOf(watched);
            m_gestures[*id] = gesture;
        } else if (found != m_gestures.end()) {
            gesture = found->second;
            if (endsGesture(event))
                m_gestures.erase(found);
        }
    }
    if (gesture && !begins) {
        switch (gesture->fate) {
        case Gesture::Fate::Dropped:
        case Gesture::Fate::Command:
            return true;
        case Gesture::Fate::Held:
            if (isRepeat(event))
                break;
            holdBack(watched, event, gesture, false);
            return true;
        case Gesture::Fate::Passed:
        case Gesture::Fate::HandedOn:
            // A key let go in another window than its press (Escape or Enter that answered a
            // question, which went with the press): nothing waits for it here, and held it
            // would pass for input the operator made in the wait.
            if (waiting && endsGesture(event) && isKey(type)
                && windowOf(watched) != gesture->window)
                return true;
            break;
        }
    }

    // A question whose answer ends the wait (Yes to Exit closes the link) takes it at once.
    if (waiting && answersDuringWait(watched))
        return false;
    switch (judge(watched, event, waiting, gesture.get())) {
    case Verdict::Pass:
        return false;
    case Verdict::Drop:
        if (gesture && begins)
            gesture->fate = Gesture::Fate::Dropped;
        return true;
    case Verdict::HoldBack:
        if (gesture && begins)
            gesture->fate = Gesture::Fate::Held;
        holdBack(watched, event, gesture, begins);
        return true;
    case Verdict::Command:
        if (gesture)
            gesture->fate = Gesture::Fate::Command;
        holdCommand(commandOf(watched, event), event);
        return true;
    }
    return false;
}

BusyInputGate::Verdict
BusyInputGate::judge(QObject *receiver, QEvent *event, bool waiting, const Gesture *gesture)
{
    const QEvent::Type type = event->type();
    const QPointF global = placeOf(receiver, event).global;
    QWidget *target = targetOf(receiver, event, global);
    // Left unaccepted, the override of a key on the panel lets it go on as a key press, held
    // next; elsewhere the focus widget says whether it takes the key itself.
    if (type == QEvent::ShortcutOverride)
        return waiting && isPanelWidget(target) ? Verdict::Drop : Verdict::Pass;
    const bool atWindow = gesture && gesture->atWindow;
    // A loop that input handed on started (a dialog's, a message box's), outside a wait: input
    // for a window of its own is that loop's, as for a dialog opened in a wait. Nothing held can
    // go before the loop ends anyway. Input for the main window is judged as ever: its dialog
    // may have gone already, the loop not yet ended, and a command made then queues behind the
    // ones held. So is input for the dialog as it goes: hidden, it takes nothing more, and a
    // command's key that still reached it is the window's.
    const QWidget *targetWindow = target ? target->window() : nullptr;
    if (!waiting && m_replayDepth > 0 && QThread::currentThread()->loopLevel() > m_deliverLoopLevel
        && targetWindow && !(m_panel && targetWindow == m_panel->window())
        && !isGoing(receiver, event))
        return Verdict::Pass;
    Verdict verdict = Verdict::Pass;
    if (waiting) {
        // A hover and the repeats of a key held on the panel would pile up behind the wait.
        const bool hover = type == QEvent::MouseMove && buttonsOf(event) == Qt::NoButton;
        verdict = (hover || isRepeat(event)) && isPanelWidget(target) ? Verdict::Drop
                                                                      : Verdict::HoldBack;
    } else if (queuesBehindHeld(atWindow && m_panel ? m_panel->window()->windowHandle() : receiver,
                                event)) {
        verdict = Verdict::HoldBack;
    } else if (QApplication::activePopupWidget()
               && (windowAimOf(event, target, global, atWindow)
                   || commandOf(receiver, event).command != Command::None)) {
        // Made at the main window outside the panel while a popup of the panel's kind has the
        // pointer and the keyboard: the window's, not the popup's; it waits for the popup to go.
        verdict = Verdict::HoldBack;
    } else if ((isGoing(receiver, event) || reachesInactiveMainWindow(receiver, event))
               && commandOf(receiver, event).command != Command::None) {
        // A command's key that reached a popup as it went is not lost with it, nor one that
        // reached the main window as it took the keyboard back, before the program heard that
        // it is active: none of its shortcuts take a key until then.
        verdict = Verdict::HoldBack;
    }
    return verdict == Verdict::HoldBack && commandOf(receiver, event).command != Command::None
               ? Verdict::Command
               : verdict;
}

bool BusyInputGate::isGoing(QObject *receiver, const QEvent *event) const
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::ShortcutOverride) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const std::pair<quint32, quint64> made{key->nativeScanCode(), key->timestamp()};
        if (std::find(m_goneWindowKeys.cbegin(), m_goneWindowKeys.cend(), made)
            != m_goneWindowKeys.cend())
            return true;
    }
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    if (const auto *handle = qobject_cast<const QWindow *>(receiver)) {
        if (main && handle == main->windowHandle())
            return false;
        const QWidget *window = widgetOf(receiver);
        return !handle->isVisible() || !window || !window->isVisible();
    }
    const QWidget *widget = widgetOf(receiver);
    return widget && widget->window() != main && !widget->window()->isVisible();
}

bool BusyInputGate::reachesInactiveMainWindow(QObject *receiver, const QEvent *event) const
{
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    const QWidget *widget = widgetOf(receiver);
    return event->type() == QEvent::KeyPress && main && widget && widget->window() == main
           && !main->isActiveWindow();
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

bool BusyInputGate::isPanelWidget(const QWidget *widget) const
{
    // Across windows: the panel's popups are windows of their own.
    for (; widget && m_panel; widget = widget->parentWidget()) {
        if (widget == m_panel)
            return true;
    }
    return false;
}

bool BusyInputGate::isPanelKindPopup(const QWidget *window) const
{
    return window && window->windowType() == Qt::Popup
           && (isPanelWidget(window) || qobject_cast<const QVantelPopup *>(window));
}

const QWidget *BusyInputGate::popupStanding(const Held *since) const
{
    for (const QWidget *cover : {static_cast<const QWidget *>(QApplication::activePopupWidget()),
                                 static_cast<const QWidget *>(QApplication::activeModalWidget())}) {
        const bool counts
            = since ? cover != since->popup && cover != since->modal && isPanelWidget(cover)
                    : isPanelWidget(cover) || qobject_cast<const QVantelPopup *>(cover);
        if (cover && counts)
            return cover;
    }
    return nullptr;
}

bool BusyInputGate::queuesBehindHeld(QObject *receiver, const QEvent *event) const
{
    if (m_held.empty() || (m_client && !m_client->isReady()))
        return false;
    const QWidget *window = widgetOf(receiver);
    window = window ? window->window() : nullptr;
    // A button is pressed again only once its last press and release have gone on, in whatever
    // window they were made; a tap on a popup of the panel's kind is the popup's, as ever.
    const QWidget *at = targetOf(receiver, event, placeOf(receiver, event).global);
    const Qt::MouseButtons pressed
        = isPress(event->type()) && !(at && isPanelKindPopup(at->window())) ? buttonsOf(event)
                                                                            : Qt::NoButton;
    return std::any_of(m_held.cbegin(), m_held.cend(), [window, pressed](const Held &held) {
        const QWidget *heldWindow = widgetOf(held.receiver);
        return !heldWindow || !window || heldWindow->window() == window
               || (held.event && (buttonsOf(held.event.get()) & pressed));
    });
}

std::optional<BusyInputGate::WindowAim> BusyInputGate::windowAimOf(const QEvent *event,
                                                                   const QWidget *aim,
                                                                   const QPointF &global,
                                                                   bool pressedThere) const
{
    QWidget *main = m_panel ? m_panel->window() : nullptr;
    const QWidget *popup = aim ? aim->window() : nullptr;
    if (!main || !main->windowHandle() || popup == main || !isPanelKindPopup(popup)
        || buttonsOf(event) == Qt::NoButton) {
        return std::nullopt;
    }
    const QPointF at = main->mapFromGlobal(global);
    QWidget *under = main->childAt(at.toPoint());
    if (!under)
        under = main;
    // A press over the popup, or over the panel beside it, is the popup's, as a click anywhere
    // is a notice's; one over the window outside the panel is the window's, and so are the
    // moves and the release of a press that was.
    if (isPress(event->type())) {
        if (popup->rect().contains(popup->mapFromGlobal(global).toPoint())
            || !main->rect().contains(at.toPoint()) || isPanelWidget(under)) {
            return std::nullopt;
        }
    } else if (!pressedThere) {
        return std::nullopt;
    }
    return WindowAim{under, at};
}

QMenuBar *BusyInputGate::menuBar() const
{
    return m_panel ? m_panel->window()->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

BusyInputGate::Chosen BusyInputGate::commandOf(QObject *receiver, const QEvent *event) const
{
    QMenuBar *bar = menuBar();
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    if (!bar)
        return {};
    const auto action = [](QAction *chosen) {
        return chosen ? Chosen{Command::Action, chosen} : Chosen{};
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Made over an entry of the menu bar, also where a popup of the panel had the pointer.
        const QPointF global = placeOf(receiver, event).global;
        QWidget *target = targetOf(receiver, event, global);
        const std::optional<WindowAim> where = windowAimOf(event, target, global, false);
        if ((where ? where->aim : target) != bar)
            return {};
        QAction *entry = bar->actionAt(bar->mapFromGlobal(global.toPoint()));
        return action(entry && entry->isEnabled() && !entry->isSeparator() ? entry : nullptr);
    }
    case QEvent::KeyPress: {
        // Typed into the main window or a popup of the panel's kind, which Qt hands the keys
        // to without looking for the window's shortcuts, nor the window manager for its own.
        const auto *key = static_cast<const QKeyEvent *>(event);
        const QWidget *target = targetOf(receiver, event, {});
        const QWidget *window = target ? target->window() : nullptr;
        // Typed as a popup went (hidden, or deleted with its window): the keyboard is the main
        // window's again.
        if (isGoing(receiver, event))
            window = main;
        if (key->isAutoRepeat() || isModifier(event)
            || (window != main && !isPanelKindPopup(window)))
            return {};
        const QKeySequence pressed(key->keyCombination());
        if (pressed == QKeySequence(Qt::ALT | Qt::Key_F4))
            return {Command::Close, nullptr};
        return action(commandOfKey(pressed));
    }
    case QEvent::Shortcut: {
        // The menu bar takes the mnemonics of its entries (Alt+D) itself.
        if (receiver == bar)
            return action(commandOfKey(static_cast<const QShortcutEvent *>(event)->key()));
        auto *entry = qobject_cast<QAction *>(receiver);
        return action(entry && bar->actions().contains(entry) ? entry : nullptr);
    }
    default:
        return {};
    }
}

QAction *BusyInputGate::commandOfKey(const QKeySequence &key) const
{
    const QMenuBar *bar = menuBar();
    const QList<QAction *> actions = bar ? bar->actions() : QList<QAction *>();
    for (QAction *action : actions) {
        if (action->isVisible() && action->isEnabled()
            && (QKeySequence::mnemonic(action->text()) == key || action->shortcuts().contains(key)))
            return action;
    }
    return nullptr;
}

void BusyInputGate::holdBack(QObject *receiver,
                             const QEvent *event,
                             std::shared_ptr<Gesture> gesture,
                             bool begins)
{
    Held held;
    held.receiver = receiver;
    held.event.reset(event->clone());
    const PointerPlace place = placeOf(receiver, event);
    held.local = place.local;
    held.scene = place.scene;
    held.global = place.global;
    held.aim = targetOf(receiver, event, held.global);
    const QEvent::Type type = event->type();
    // A key typed after a press that waits with it goes where that press puts the focus.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto press = std::find_if(m_held.crbegin(), m_held.crend(), [](const Held &earlier) {
            return earlier.event && isPress(earlier.event->type());
        });
        QWidget *focus = press != m_held.crend() ? clickFocusOf(press->aim) : nullptr;
        if (focus && (!held.aim || focus->window() == held.aim->window()))
            held.aim = focus;
    }
    // Made at a popup over the window outside the panel: aimed where it was made.
    if (const std::optional<WindowAim> where
        = windowAimOf(event, held.aim, held.global, gesture && gesture->atWindow)) {
        aimAtMainWindow(held, where->aim);
        if (gesture && isPress(type))
            gesture->atWindow = true;
    } else if (begins && isPress(type) && held.aim && isPassingProgress(held.aim->window())) {
        // A popup that only shows progress covers nothing: what lies under it now is what the
        // tap is for, should the popup go before the tap is judged.
        const QWidget *main = m_panel->window();
        const QPoint at = main->mapFromGlobal(held.global).toPoint();
        if (main->rect().contains(at)) {
            held.madeAtProgress = true;
            held.progress = held.aim->window();
            held.beneath = main->childAt(at);
            if (!held.beneath)
                held.beneath = m_panel->window();
            if (isPanelWidget(held.beneath))
                held.beneathPages = pagesAround(held.beneath);
        }
    }
    held.onPanel = isPanelWidget(held.aim);
    const QWidget *main = m_panel ? m_panel->window() : nullptr;
    // A key for the main window itself, where no widget has the focus, is judged as a key on
    // the panel, which a popup of the panel takes or replaces.
    held.forWindow = main && held.aim && !held.onPanel && held.aim->window() == main
                     && !(isKey(type) && !isShortcut(type) && held.aim == main);
    held.begins = begins;
    held.gesture = std::move(gesture);
    held.popup = QApplication::activePopupWidget();
    held.modal = QApplication::activeModalWidget();
    held.underQuestion = held.modal && answersDuringWait(held.modal);
    if (held.onPanel)
        held.pages = pagesAround(held.aim);
    // A tap that leaves the page: the page being read for, or built, is no longer wanted, so its
    // reads end after the one in flight and the tap is carried out within one answer's time.
    // Input for the window that waits for a popup of the panel to go ends nothing: the task that
    // showed the popup (an Apply) says how it went first.
    if (leavesPage(held) && m_client && m_client->hasTask()
        && !(held.forWindow && popupStanding())) {
        logDebug(QStringLiteral("BusyInputGate: a tap made while waiting for the device leaves "
                                "the page; its reads end"));
        m_client->endTasks();
    }
    m_held.push_back(std::move(held));
    scheduleReplay();
}

void BusyInputGate::holdCommand(Chosen chosen, const QEvent *madeBy)
{
    QWindow *window = m_panel ? m_panel->window()->windowHandle() : nullptr;
    if (chosen.command == Command::None || (chosen.command == Command::Close && !window))
        return;
    const QEvent::Type type = madeBy ? madeBy->type() : QEvent::None;
    // A Shortcut has no key press of its own: its key's release goes with it.
    if (type == QEvent::Shortcut) {
        const QKeySequence key = static_cast<const QShortcutEvent *>(madeBy)->key();
        if (!key.isEmpty()) {
            auto gesture = std::make_shared<Gesture>();
            gesture->fate = Gesture::Fate::Command;
            m_gestures[key[0].key()] = gesture;
        }
    }
    // The modifiers held for the command's key (the Alt of Alt+D) go with it, unmarked: their
    // release would open the menu bar.
    if (isKey(type)) {
        for (auto it = m_held.begin(); it != m_held.end();) {
            const QWidget *aimWindow = it->aim ? it->aim->window() : nullptr;
            if (it->event && it->event->type() == QEvent::KeyPress && isModifier(it->event.get())
                && it->gesture
                && (isMainWindow(windowHandleOf(it->aim)) || isPanelKindPopup(aimWindow))) {
                it->gesture->fate = Gesture::Fate::Dropped;
                it = m_held.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A repeat of a command still held counts once.
    if (holdsCommand(chosen.command, chosen.action))
        return;
    Held held;
    held.command = chosen.command;
    held.action = chosen.action;
    switch (chosen.command) {
    case Command::Action:
        held.receiver = chosen.action;
        break;
    case Command::Close:
        held.receiver = window;
        held.event = std::make_unique<QCloseEvent>();
        break;
    default:
        held.receiver = QCoreApplication::instance();
        held.event = std::make_unique<QEvent>(QEvent::Quit);
        break;
    }
    held.modal = QApplication::activeModalWidget();
    held.underQuestion = held.modal && answersDuringWait(held.modal);
    held.endsSession = chosen.command != Command::Action
                       || chosen.action->property(QVantel::kEndsSessionProperty).toBool();
    m_held.push_back(std::move(held));
    scheduleReplay();
}

BusyInputGate::Pages BusyInputGate::pagesAround(const QWidget *widget) const
{
    // A stack holds what the input was aimed at when it lies on one of the stack's pages, or in
    // a widget beside the stack that acts on the page shown (the menu's header); the menu's
    // column of sections means the same whatever page the menu shows.
    Pages pages;
    const QWidget *below = nullptr;
    bool follows = false;
    for (const QWidget *up = widget; up && isPanelWidget(up); below = up, up = up->parentWidget()) {
        const QList<QLayout *> layouts = up->findChildren<QLayout *>();
        for (QLayout *layout : layouts) {
            if (layout->parentWidget() != up
                || (!qobject_cast<QVantelPageStack *>(layout)
                    && !qobject_cast<QStackedLayout *>(layout)))
                continue;
            if (follows || (below && layout->indexOf(const_cast<QWidget *>(below)) >= 0))
                pages.emplace_back(layout, pageStateOf(layout));
        }
        follows = follows || up->property(kFollowsPagesProperty).toBool();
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

bool BusyInputGate::leavesPage(const Held &held)
{
    const QEvent::Type type = held.event ? held.event->type() : QEvent::None;
    return (isPress(type) || type == QEvent::TouchBegin || type == QEvent::TabletPress)
           && marked(held.aim, QVantel::kLeavesPageProperty);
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

bool BusyInputGate::isAtPopup(const Held &held) const
{
    if (held.command != Command::None || held.forWindow)
        return false;
    const QWidget *at = held.aim ? held.aim.data() : widgetOf(held.receiver);
    return at && isPanelKindPopup(at->window());
}

bool BusyInputGate::waitsForItsPress(const Held &held)
{
    return held.gesture && !held.begins && held.gesture->fate == Gesture::Fate::Held;
}

bool BusyInputGate::goesOnBetweenCalls(const Held &held) const
{
    // Nothing goes before a write: the operator's change (what an OK or an Apply asked for) is
    // sent first.
    if (!m_client || m_client->callStartingWrites())
        return false;
    // The Close and the request to quit go on between the calls of a run that is no task (the
    // set-up pass reading the unit), so that the question does not wait for the run's end; a
    // task's they end (endTasksForHeldRequest()), and go on from the event loop once it has
    // returned.
    if (held.command == Command::Close || held.command == Command::Quit)
        return !m_client->hasTask();
    if (held.onPanel)
        return false;
    // What the operator applied says how it went first: its read-back, and the notice a refused
    // write ends with.
    if (m_client->hasWritingTask() || m_client->lastCallWrote())
        return false;
    if (held.command == Command::Action || held.event->isPointerEvent())
        return true;
    // A key outside the panel chooses a menu command or answers a dialog, as a click there
    // would. A key for the main window itself, where no widget has the focus, waits for the
    // event loop: a keyboard it is typed for may still be opening.
    const QEvent::Type type = held.event->type();
    return isShortcut(type)
           || (isKey(type) && held.aim && (!m_panel || held.aim != m_panel->window()));
}

BusyInputGate::Fate BusyInputGate::fateOf(Held &held, bool betweenCalls)
{
    if (held.command != Command::None)
        return fateOfCommand(held, betweenCalls);
    // The moves and release of a press the main window took go there, wherever they came (a
    // popup that opened since grabbed the pointer).
    if (held.gesture && !held.begins
        && (held.gesture->atWindow
            || (held.event && held.event->isPointerEvent() && m_panel
                && held.gesture->window == m_panel->window()
                && windowOf(held.receiver) != m_panel->window())))
        aimAtMainWindow(held);
    // Made at a popup that only shows progress, which has gone since: the tap is for what lay
    // under it, and is judged as if it had been made there, once the task that showed the popup
    // has ended. While the popup stands, the tap is the popup's.
    if (held.madeAtProgress && (!held.progress || !held.progress->isVisible())) {
        held.madeAtProgress = false;
        held.aim = held.beneath;
        if (!held.aim)
            return Fate::Drop;
        aimAtMainWindow(held);
        held.onPanel = isPanelWidget(held.aim);
        held.forWindow = !held.onPanel && held.aim->window() == m_panel->window();
        held.pages = held.beneathPages;
        held.popup = nullptr;
        held.modal = nullptr;
        held.waitedForProgress = true;
        if (held.gesture)
            held.gesture->atWindow = true;
    }
    if (!held.receiver)
        return Fate::Drop;
    // A move, repeat or release goes with its press or key: dropped with it, else to whatever
    // took it, wherever that is now.
    if (held.gesture && !held.begins) {
        switch (held.gesture->fate) {
        case Gesture::Fate::Dropped:
        case Gesture::Fate::Command:
            return Fate::DropQuietly;
        case Gesture::Fate::Held:
            return Fate::Wait;
        case Gesture::Fate::Passed:
        case Gesture::Fate::HandedOn:
            return Fate::HandOn;
        }
    }
    const QEvent::Type type = held.event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease
        || (type == QEvent::MouseMove && buttonsOf(held.event.get()) != Qt::NoButton))
        return Fate::HandOn;
    // A dialog outside the panel that opened since (the question of a command handed on
    // meanwhile) keeps the input waiting until it is gone; a popup of the panel's kind is judged
    // below, as one over the panel.
    QWidget *modal = blockingModal(held.aim ? held.aim.data() : widgetOf(held.receiver));
    if (modal && modal != held.modal && !isPanelWidget(modal)
        && !qobject_cast<const QVantelPopup *>(modal))
        return Fate::Wait;
    if (held.forWindow) {
        const bool writing = m_client && m_client->hasWritingTask();
        return popupStanding() || writing ? Fate::Wait : Fate::HandOn;
    }
    // A key for the main window itself, where no widget has the focus, is judged as a key on
    // the panel is: a keyboard that opened since takes it, anything else that did replaced
    // what it was aimed at.
    const bool keyForMainWindow
        = isKey(type) && !isShortcut(type) && m_panel && held.aim == m_panel->window();
    if (!held.onPanel && !keyForMainWindow) {
        // Input for a window of its own (a dialog outside the panel) waits, likewise, for a
        // popup of the panel that opened since.
        return popupStanding(&held) ? Fate::Wait : Fate::HandOn;
    }
    return fateOnPanel(held);
}

BusyInputGate::Fate BusyInputGate::fateOfCommand(const Held &held, bool betweenCalls)
{
    // An entry gone, or a Disconnect whose session is over already (it would be taken for a
    // Connect).
    if (held.command == Command::Action
        && (!held.action
            || (held.endsSession
                && !held.action->property(QVantel::kEndsSessionProperty).toBool())))
        return Fate::DropQuietly;
    // A Close made while the question whether to exit stood (the window, in its close for the
    // question, lets the window system's next Close through) is that question's: once it has
    // been answered, the Close asks nothing again.
    if (held.underQuestion && (!held.modal || held.modal != QApplication::activeModalWidget()))
        return Fate::DropQuietly;
    // A popup of the panel's kind would take a click on the menu bar for its own, and a Close or
    // a shortcut would act from under it; a dialog (the question of the command before) is
    // answered first.
    if (m_commandRunning || popupStanding() || QApplication::activeModalWidget())
        return Fate::Wait;
    if (betweenCalls)
        return Fate::HandOn;
    if (!m_client || !m_client->isReady() || m_client->hasTask() || QVantelPopup::isAnswerRunning())
        return Fate::Wait;
    // What a popup's answer posted runs first, in the pass of the event loop before this.
    if (m_answersSeen != QVantelPopup::answersEnded()) {
        m_answersSeen = QVantelPopup::answersEnded();
        scheduleReplay();
        return Fate::Wait;
    }
    return Fate::HandOn;
}

const QWidget *BusyInputGate::progressOver(const Held &held) const
{
    const QWidget *popup = popupStanding(&held);
    return isPassingProgress(popup) ? popup : nullptr;
}

bool BusyInputGate::isPassingProgress(const QWidget *window) const
{
    const auto *message = qobject_cast<const QVantelMessage *>(window);
    if (!message || !message->showsProgress())
        return false;
    // A progress message that neither its timer nor a task at work will close stands as a
    // notice does.
    return message->autoCloseTimer()->isActive() || message->autoCloseMs() > 0
           || (m_client && m_client->hasTask());
}

void BusyInputGate::aimAtMainWindow(Held &held, QWidget *aim) const
{
    QWidget *main = m_panel ? m_panel->window() : nullptr;
    if (!main || !main->windowHandle())
        return;
    const QPointF at = main->mapFromGlobal(held.global);
    held.receiver = main->windowHandle();
    held.local = at;
    held.scene = at;
    if (aim)
        held.aim = aim;
}

BusyInputGate::Fate BusyInputGate::fateOnPanel(Held &held) const
{
    const QEvent *event = held.event.get();
    // A popup that only shows progress and goes by itself, opened since, replaces nothing:
    // the input waits until it has gone and the task that showed it (an Apply) has ended, then
    // is judged as any other.
    if (progressOver(held)) {
        held.waitedForProgress = true;
        return Fate::Wait;
    }
    if (held.waitedForProgress && m_client && m_client->hasTask())
        return Fate::Wait;
    // Where the window system would take it now: a widget receiver stands for its window.
    QWidget *now = targetOf(windowHandleOf(held.receiver), event, held.global);
    if (isKey(event->type()) && now != held.aim) {
        // A keyboard that opened meanwhile, for the tap that asked for it, takes the typing.
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && popup != held.popup && qobject_cast<QVantelVirtual *>(popup)
            && isPanelWidget(popup)) {
            held.receiver = windowHandleOf(popup);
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

void BusyInputGate::settle(const Held &held, Fate fate)
{
    if (held.gesture && held.begins) {
        held.gesture->fate
            = fate == Fate::HandOn ? Gesture::Fate::HandedOn : Gesture::Fate::Dropped;
    }
    if (fate == Fate::Drop)
        noteDrop(held);
}

void BusyInputGate::noteDrop(const Held &held)
{
    const QEvent *event = held.event.get();
    if (!event || !isAction(event->type()) || isModifier(event))
        return;
    const QWidget *aim = held.aim;
    logDebug(QStringLiteral("BusyInputGate: an input made while waiting for the device dropped "
                            "(event %1 for %2): what it was aimed at was replaced or removed")
                 .arg(int(event->type()))
                 .arg(aim ? QString::fromLatin1(aim->metaObject()->className())
                          : QStringLiteral("a widget since deleted")));
    // Where it was made, or for a key the middle of what it was aimed at.
    const QWidget *where = aim && aim->isVisible() ? aim : m_panel.data();
    QPoint position = held.global.toPoint();
    if (!event->isPointerEvent() && where)
        position = where->mapToGlobal(where->rect().center());
    if (m_panel)
        DroppedInputMark::show(m_panel, position);
    emit inputDropped(position);
}

void BusyInputGate::deliver(Held held)
{
    // What the input sets off is the operator's own new task, not part of a task it interrupts.
    const ksm::CallScope apart(m_client);
    const QPointer<BusyInputGate> self(this);
    const bool outerCommand = std::exchange(m_commandRunning, held.command != Command::None);
    const QEvent *outerReplayed = m_replayed;
    const ksm::CallScope *outerOpening = m_pageOpening;
    const int outerLoopLevel
        = std::exchange(m_deliverLoopLevel, QThread::currentThread()->loopLevel());
    ++m_replayDepth;
    if (held.command == Command::Action) {
        // Carried out as the menu bar does: a menu of its own opens, any other entry acts.
        QMenuBar *bar = menuBar();
        if (held.action->isEnabled() && bar && held.action->menu())
            bar->setActiveAction(held.action);
        else if (held.action->isEnabled())
            held.action->activate(QAction::Trigger);
    } else {
        const std::unique_ptr<QEvent> event
            = freshCopy(held.event.get(), {held.local, held.scene, held.global});
        // A press handed on is not the window system's own, so Qt gives no focus for it: the
        // widget it lands on takes the focus as it would have, for the keys typed after it.
        if (isPress(event->type()) && held.receiver) {
            if (QWidget *focus = clickFocusOf(targetOf(held.receiver, event.get(), held.global)))
                focus->setFocus(Qt::MouseFocusReason);
        }
        // A key handed on is pressed where it lands, which may be another window than it came
        // to (a keyboard that opened meanwhile).
        if (event->type() == QEvent::KeyPress && held.gesture)
            held.gesture->window = windowOf(held.receiver);
        m_replayed = event.get();
        // What a tap on a page button, a section or a navigation row sets off builds a page.
        if (opensPage(held.aim))
            m_pageOpening = &apart;
        QCoreApplication::sendEvent(held.receiver, event.get());
    }
    if (!self)
        return;
    m_pageOpening = outerOpening;
    m_deliverLoopLevel = outerLoopLevel;
    m_replayed = outerReplayed;
    --m_replayDepth;
    m_commandRunning = outerCommand;
    // What the input set off may have run a loop (a command's dialog) in which the queue looked
    // and found this command running: it looks again now that it has ended.
    if (!m_held.empty())
        scheduleReplay();
}

void BusyInputGate::askSessionEndFirst()
{
    // A Close or a Disconnect made after other input in the same wait is the operator's last
    // word, and only its Yes ends anything: it is asked before the input made before it, which
    // waits for the answer. After Yes that input finds what it was aimed at gone with the session
    // and is dropped with its marks; after Cancel it is carried out, in the order made. The
    // commands before it keep their order, and the moves and releases of a gesture whose press
    // was handed on follow that press.
    const auto last = std::find_if(m_held.rbegin(), m_held.rend(), [](const Held &held) {
        return held.endsSession && held.receiver;
    });
    if (last == m_held.rend())
        return;
    const auto end = last.base();
    std::stable_partition(m_held.begin(), end, [](const Held &held) {
        return held.command != Command::None
               || (held.gesture && !held.begins
                   && (held.gesture->fate == Gesture::Fate::Passed
                       || held.gesture->fate == Gesture::Fate::HandedOn));
    });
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
    askSessionEndFirst();
    while (!m_held.empty()) {
        auto turn = m_held.begin();
        Fate fate = fateOf(*turn, false);
        // A command, or input for the window, waits for the popup of the panel in front of it to
        // go. The input made after it at such a popup (a tap on it) goes on meanwhile: it is what
        // makes the popup go, and fresh input for the popup queues behind it. The release of a
        // press that waits (the popup grabbed the pointer as it came) waits with its press, and
        // the taps after it go on.
        while (fate == Fate::Wait
               && (turn->command != Command::None || turn->forWindow || waitsForItsPress(*turn))) {
            turn = std::find_if(std::next(turn), m_held.end(), [this](const Held &held) {
                return isAtPopup(held);
            });
            if (turn == m_held.end())
                break;
            fate = fateOf(*turn, false);
        }
        if (turn == m_held.end() || fate == Fate::Wait) {
            m_retry->start();
            return;
        }
        Held next = std::move(*turn);
        m_held.erase(turn);
        settle(next, fate);
        if (fate != Fate::HandOn)
            continue;
        // The rest follows on later passes, after whatever this one sets off: a handler that
        // opens a dialog gets its input from the dialog's loop, as from the window system.
        if (!m_held.empty())
            scheduleReplay();
        const QPointer<BusyInputGate> self(this);
        deliver(std::move(next));
        if (self && m_held.empty())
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
    if (!m_client || m_client->state() != RpcConnection::Connected)
        return;
    askSessionEndFirst();
    endTasksForHeldRequest();
    // A tap outside the panel that leaves the page (the window's headphone and phone buttons)
    // is handed on here, before the call: the build it leaves ends first, so that the call is
    // not sent.
    endTasksLeftByHeldTap();
    // Each pass hands on one event and starts over: what it sets off may change the queue.
    // Pointer input keeps its order, and so do the commands.
    for (bool handedOn = true; handedOn;) {
        handedOn = false;
        bool pointerWaits = false;
        bool commandWaits = false;
        for (auto it = m_held.begin(); it != m_held.end(); ++it) {
            const bool command = it->command != Command::None;
            const bool pointer = !command && it->event->isPointerEvent();
            const bool waits = (pointer && pointerWaits) || (command && commandWaits);
            const Fate fate = waits || !goesOnBetweenCalls(*it) ? Fate::Wait : fateOf(*it, true);
            if (fate == Fate::Wait) {
                pointerWaits = pointerWaits || pointer;
                commandWaits = commandWaits || command;
                continue;
            }
            Held next = std::move(*it);
            m_held.erase(it);
            settle(next, fate);
            if (fate == Fate::HandOn) {
                const QPointer<BusyInputGate> self(this);
                deliver(std::move(next));
                if (!self)
                    return;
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
    const bool requestHeld = std::any_of(m_held.cbegin(), m_held.cend(), [](const Held &held) {
        return held.command == Command::Close || held.command == Command::Quit;
    });
    if (!requestHeld)
        return;
    // The operator asked to end the program while a page was read for: that page is no longer
    // wanted, so its reads end before this one is sent, and the question is asked as soon as the
    // build has returned, with nothing of it going out under the question.
    logDebug(QStringLiteral("BusyInputGate: the program's close, asked for while waiting for the "
                            "device, ends the reads of the task it interrupted"));
    m_client->endTasks();
}

void BusyInputGate::endTasksLeftByHeldTap()
{
    // A task living while a tap that leaves the page is still held began after the tap. When
    // input handed on before the tap opened a page (a page button tapped just before another),
    // the task is that page's build, which the tap leaves: it ends before this call is sent. A
    // Back, which leaves whatever page it finds, and a tap that will be dropped end nothing.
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
    for (Held &held : m_held) {
        if (leavesPage(held) && !marked(held.aim, kFollowsPagesProperty)
            && fateOf(held, false) == Fate::HandOn) {
            logDebug(QStringLiteral("BusyInputGate: a tap held behind other input leaves the "
                                    "page that input opens; its reads end"));
            m_client->endTasks();
            return;
        }
    }
}

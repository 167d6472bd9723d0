#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QTimer;
class QWidget;
namespace ksm {
class CCom;
class CallScope;
} // namespace ksm

// Judges the user input made while the protocol client waits for the unit.
//
// Every synchronous device call runs a nested event loop. Input carried out inside it would run
// its handlers in the middle of the call's caller; input carried out blindly after it would land
// on whatever the wait put on screen by then. The gate makes the client let that input through
// (ksm::CCom::setInputGate()) and, as an event filter of the application, keeps it:
// - every press, double click, wheel step, key, shortcut, touch, tablet, context-menu and gesture
//   event, every release and drag move, the Close of the main window (the window of the panel's
//   top-level widget) and the window system's request to quit that reach the wait's own loop
//   are held back, each with the widget it was aimed at (the widget under the pointer or the
//   mouse grabber; for keys the active popup or the focus widget);
// - only a hover over the panel, the repeats of a key held on the panel, and the release of a key
//   pressed in another window count for nothing and are dropped: a key that answered a question
//   (Escape, Enter) comes up once the question has gone, in the window that has the keyboard
//   then, where nothing waits for it.
// Once the client is ready again, what was held back is handed on in the order it came, exactly
// once: one event per pass of the event loop, and, at the start of every further synchronous
// call, the window-level requests (Close, quit) and the pointer input and keys aimed outside the
// panel (the menu bar and its shortcuts, dialogs, the message keyboard), so that none of them
// waits for the end of a long run of calls. Not while a task that wrote lives, though (an Apply:
// its read-back, its next write): what became of the operator's change comes first, and the
// pointer input and keys outside the panel go on from the event loop, after the notice a refused
// or failed write ends with. Input on the panel waits for a pass of the event loop: its handlers
// are not run in the middle of another task's calls. The window-level requests are never carried
// out while a task lives (ksm::CCom::hasTask()), in a wait, between its calls or in a pass of the
// event loop inside it: the question whether to exit would stand in the middle of the task, which
// would send its next read under it and return into an answered close. They are held instead,
// and at the start of the next call of a task that only reads (a page's build) they end it
// (ksm::CCom::endTasks()), so that the question is asked within one answer's time, from the event
// loop, with nothing under it. A task that wrote runs to its end and says how it went first.
//
// A tap held back on a control that leaves the page shown (a page button, the menu's column of
// sections, its Back, and outside the panel the window's headphone and phone buttons, which show
// another page of it: QVantel::kLeavesPageProperty) ends the tasks the wait interrupted
// (ksm::CCom::endTasks()): the page being read for is left, so no further read of it is sent and
// the tap is carried out within one answer's time. The same holds for a page's build that input
// held with the tap, and handed on before it, starts (a page button tapped just before another):
// at the start of each of its calls the held tap ends it, unless the tap will be dropped or is a
// Back, which acts on the page it finds.
//
// Input is dropped only where the wait replaced or removed what it was aimed at: a press, wheel
// step or touch on the panel whose widget is gone, hidden, covered by a popup the panel opened
// meanwhile (a question or a notice: one that only shows progress and goes by itself, such as
// "Applying changes...", covers nothing, and the input waits until it has gone and the task
// that showed it has ended) or no longer under the pointer, input on the panel whose page gave way
// to another (a page stack that holds what it was aimed at shows another page: the header's Back
// means something else over the page a wait opened), and a key whose target changed, unless the
// change is a keyboard that opened meanwhile, which then takes the key, as the operator who tapped
// for it expects. Several controls touched in one wait are each carried out: every event keeps the
// positions it was made at, a press handed on gives the focus as the window system's own would, and
// a key typed after a press that waits with it is aimed where that press puts the focus. A dropped
// press takes the moves and the release of its button with it, a dropped key its repeats and
// release. Each drop is logged and marked on the panel (inputDropped(), the mark the panel shows).
// A request to end the session (the Close of the main window, the window system's request to quit,
// a press or shortcut on a command marked QVantel::kEndsSessionProperty: the menu's Disconnect)
// supersedes the input held back before it: as soon as held input is handed on again, that input
// is dropped with its marks, so that whatever the answer to its question, nothing made before it
// is carried out after it. Input for a window that a dialog outside the panel blocks now (the
// question of a Close handed on meanwhile) waits until the dialog is gone. Input that comes while
// something aimed at the same window is still held back queues behind it. Input that reaches an
// event loop started inside the wait (a modal dialog's) passes: it is the dialog's to take. Only
// the window system's (spontaneous) events are judged, apart from the shortcut events that the
// program derives from key presses; what an event handed on sets off passes. Input for a window
// marked QVantel::kAnswersDuringWaitProperty (the question whether to exit or to disconnect,
// standing below a wait that began while it was open) passes in a wait too: its answer is what ends
// the wait. A Close of the main window held while such a question stood (the window, in its close
// for the question whether to exit, lets the window system's next Close through) is answered by
// it: once the question has gone, that Close is dropped, and asks nothing again.
//
// Two rules keep a command of the operator's from being lost or changed when a wait ends in a
// failure. A command of the window (input aimed at the main window outside the panel: its menu
// bar, the menu bar's keys, the window's bar of buttons; the window's Close and the request to
// quit) waits while a popup of the panel's kind stands (a progress message such as "Applying
// changes...", the notice a refused write or a read given up on ended with, a keyboard, a
// question), whenever it opened: such a popup would take a click for its own, and a Close or a
// shortcut would act from under it. The command is carried out once the popup has gone and the
// task that showed it has ended, whatever the wait's outcome. It is the window's even where it
// arrives at such a popup, as it does while one has the pointer and the keyboard (a notice grabs
// both): a press, its moves and its release over the window outside the panel are aimed where
// they were made, and a key that chooses a command of the window (a mnemonic of its menu bar,
// Alt+D for Disconnect) stands for that command (carried out as the window's shortcut would).
// This holds outside a wait too: such input is held back as in one, and the popup does not take
// it (a click anywhere closes a notice, but not a click on the window's commands). Input made
// after it at the popup goes on meanwhile: it is what makes the popup go. A tap on the panel
// itself, or on the popup, stays the popup's; a key for the main window itself,
// where no widget has the focus, is judged as a key on the panel, which such a popup takes or
// replaces. And a call made while the link is closing or down is not sent and hands nothing on:
// the program is then in the middle of its own work (the model reset with the link, a reconnect),
// where a Disconnect would find the session neither open nor closed and be taken for a Connect;
// the input goes on from the event loop.
//
// The gate is a child of the panel; it sets itself as the client's gate and clears that again
// when it is destroyed. It owns the events it holds back. GUI thread only.
class BusyInputGate : public QObject
{
    Q_OBJECT

public:
    BusyInputGate(ksm::CCom *client, QWidget *panel);
    ~BusyInputGate() override;
    Q_DISABLE_COPY_MOVE(BusyInputGate)

    // Input held back now.
    [[nodiscard]] int heldBackCount() const { return int(m_heldBack.size()); }
    // Input held back that the panel does not take: a command of the menu bar, a button of the
    // window's bar, a dialog's, the main window's Close or the request to quit. Moves of the
    // pointer do not count.
    [[nodiscard]] bool holdsInputOffPanel() const;
    // Input the operator made held back: a press, key, wheel step, touch, the Close or the request
    // to quit. Moves of the pointer do not count: one rests over the menu bar during a wait.
    [[nodiscard]] bool holdsOperatorInput() const;

signals:
    // A press, wheel step, touch or key made during a wait was dropped; globalPosition is where
    // the panel marks it (for a key, the middle of what it was aimed at).
    void inputDropped(const QPoint &globalPosition);
    // The last input held back has been handed on or dropped: nothing is held any more.
    void heldInputHandedOn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Verdict { Pass, Drop, HoldBack };
    // What becomes of an event held back, judged when it is its turn.
    enum class Fate { HandOn, Drop, DropQuietly, Wait };

    // What a page stack shows: its top page and how often it changed.
    struct PageState
    {
        const QWidget *page = nullptr;
        int changes = 0;
        bool operator==(const PageState &other) const
        {
            return page == other.page && changes == other.changes;
        }
    };

    struct HeldBack
    {
        QPointer<QObject> receiver;
        // For a pointer event only its kind and buttons are used: its positions in the receiver,
        // the window and on the screen are kept apart, as the event's own follow the pointer.
        std::unique_ptr<QEvent> event;
        QPointF local;
        QPointF scene;
        QPointF global;
        // The widget it would have reached when it came, and whether that is on the panel.
        QPointer<QWidget> aim;
        bool onPanel = false;
        // The popup that was active when it came.
        QPointer<QWidget> popup;
        // The modal window that was active when it came, and whether it was a question whose
        // answer ends the wait (QVantel::kAnswersDuringWaitProperty).
        QPointer<QWidget> modal;
        bool underQuestion = false;
        // The pages shown, when it came, by the page stacks that hold what it was aimed at.
        std::vector<std::pair<QPointer<QObject>, PageState>> pages;
        // A popup that only shows progress came over it since: it waits for the task that
        // showed the popup, too.
        bool waitedForProgress = false;
        // It asks whether to end the session (endsSession()), judged when it came.
        bool endsSession = false;
        // A command of the window (isWindowCommand()), judged when it came.
        bool windowCommand = false;
        // The command of the window a key chose while a popup had the keyboard: carried out as
        // the window's shortcut would be, in place of the key.
        QPointer<QAction> command;
    };

    Verdict judge(QObject *receiver, QEvent *event, bool waiting);
    // Dropped in a wait when aimed at the panel, else held back.
    Verdict dropOnPanel(QObject *receiver, const QEvent *event);
    [[nodiscard]] bool isAimedAtPanel(QObject *receiver, const QEvent *event) const;
    [[nodiscard]] bool isPanelWidget(const QWidget *widget) const;
    // Whether receiver lies in a window that takes its input during a wait
    // (QVantel::kAnswersDuringWaitProperty).
    [[nodiscard]] static bool answersDuringWait(QObject *receiver);
    // Whether receiver is the window-system window of the panel's top-level widget.
    [[nodiscard]] bool isMainWindow(const QObject *receiver) const;
    // The Close of the main window or the request to quit the program.
    [[nodiscard]] bool isWindowRequest(const QObject *receiver, QEvent::Type type) const;
    void holdBack(QObject *receiver, const QEvent *event);
    // Notes the window a key press reached (receiver's); for a release, whether its key was
    // pressed in another window, the note being taken.
    bool releasedElsewhere(QObject *receiver, const QKeyEvent *key);
    // Where input that arrived at a popup of the panel's kind was made, when that is at the main
    // window outside the panel (see the class comment): the receiver and widget it is for there,
    // the command a key chose, and the position in the window of a pointer event.
    struct WindowAim
    {
        QObject *receiver = nullptr;
        QWidget *aim = nullptr;
        QAction *command = nullptr;
        QPointF local;
    };
    [[nodiscard]] std::optional<WindowAim>
    windowAimOf(const QEvent *event, const QWidget *aim, const QPointF &global) const;
    // Aims held input that windowAimOf() finds made at the window where it was made, and keeps
    // the buttons it pressed there.
    void aimAtWindow(HeldBack &held);
    // The command of the main window a key press chooses (a mnemonic of its menu bar, a shortcut
    // of one of its actions); null when it chooses none.
    [[nodiscard]] QAction *windowCommandOf(const QEvent *event) const;
    // Input aimed at the main window outside the panel, or the window's Close or the request to
    // quit.
    [[nodiscard]] bool isWindowCommand(const HeldBack &held) const;
    // Input aimed at a popup of the panel's kind, not at the window behind it.
    [[nodiscard]] bool isAtPopup(const HeldBack &held) const;
    // A popup of the panel's kind that stands now: one of the panel's popups or modal windows,
    // or a QVantelPopup of the window's own (its message keyboard); null when there is none.
    [[nodiscard]] const QWidget *popupStanding() const;
    // Whether fresh input for receiver must queue behind input held back for the same window.
    [[nodiscard]] bool queuesBehindHeld(QObject *receiver) const;
    // The Close of the main window, the request to quit, or a press or shortcut on a command
    // that asks whether to end the session (QVantel::kEndsSessionProperty).
    [[nodiscard]] static bool endsSession(const HeldBack &held);
    // Drops, with their marks, the input held back before the last request to end the session
    // still held: that request supersedes it.
    void dropSupersededInput();
    // A tap on a control that leaves the page shown (QVantel::kLeavesPageProperty).
    [[nodiscard]] static bool leavesPage(const HeldBack &held);
    // Input on aim opens a page: a control that leaves the page shown, or a navigation row.
    [[nodiscard]] static bool opensPage(const QWidget *aim);
    // aim acts on whatever page the page stack next to it shows (kFollowsPagesProperty).
    [[nodiscard]] static bool followsPages(const QWidget *aim);
    Fate fateOf(HeldBack &held);
    [[nodiscard]] Fate fateOnPanel(HeldBack &held) const;
    // A popup of the panel shown now that was not there when held came (a notice, a keyboard,
    // a question or a progress message); null when there is none.
    [[nodiscard]] const QWidget *popupOpenedSince(const HeldBack &held) const;
    // The popup over the panel that opened since held came and only shows progress, going by
    // itself (QVantelMessage::showsProgress(), its timer running or a task at work that will
    // close it); null when there is none.
    [[nodiscard]] const QWidget *progressOver(const HeldBack &held) const;
    // The page stacks that hold widget on the panel (a menu's, the panel's own), and what each
    // shows now.
    [[nodiscard]] std::vector<std::pair<QPointer<QObject>, PageState>>
    pagesAround(const QWidget *widget) const;
    [[nodiscard]] static PageState pageStateOf(const QObject *stack);
    // Input that may be handed on at the start of a synchronous call.
    [[nodiscard]] bool goesOnBetweenCalls(const HeldBack &held) const;
    void noteDrop(const HeldBack &held);
    void deliver(HeldBack held);
    // Hands on the first event held back that is due, when the client is ready, and asks for
    // another pass for the rest.
    void replayNext();
    void scheduleReplay();
    // At the start of a synchronous call: hands on the window-level requests and the pointer
    // input aimed outside the panel.
    void handOnBetweenCalls();
    // At the start of a synchronous call of a task that only reads: ends it while the Close of
    // the main window or the request to quit is held, so that the question is asked once the
    // task has returned, not inside it.
    void endTasksForHeldRequest();
    // At the start of a synchronous call of a task: ends the task when it builds a page that
    // input handed on opened and a tap that leaves that page waits behind the input.
    void endTasksLeftByHeldTap();
    void busyStateChanged(bool busy);

    QPointer<ksm::CCom> m_client;
    QPointer<QWidget> m_panel;
    Qt::MouseButtons m_droppedButtons;
    // The buttons pressed at a popup over the window outside the panel (aimAtWindow()): their
    // moves and releases are the window's too.
    Qt::MouseButtons m_windowButtons;
    std::set<int> m_droppedKeys;
    // The window (top-level widget) each key was last pressed in, by the window system or by a
    // press handed on.
    std::map<int, QPointer<QObject>> m_keyPressedIn;
    std::deque<HeldBack> m_heldBack;
    // The event being handed on, and how many are on the stack (a handler may run a loop).
    const QEvent *m_replayed = nullptr;
    int m_replayDepth = 0;
    bool m_replayScheduled = false;
    // The scope of input being handed on that opens a page (opensPage()); null when none is.
    const ksm::CallScope *m_pageOpening = nullptr;
    // Retries input that waits for a dialog to go.
    QTimer *m_retry = nullptr;
};

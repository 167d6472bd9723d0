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
#include <utility>
#include <vector>

class QAction;
class QKeySequence;
class QMenuBar;
class QTimer;
class QWidget;
namespace ksm {
class CCom;
class CallScope;
} // namespace ksm

// Judges the user input made while the program waits for the unit, and the main window's
// commands. A synchronous device call runs a nested event loop; the gate, an event filter of the
// application and the client's input gate (ksm::CCom::setInputGate()), sees what the operator does
// meanwhile: the window system's events and the shortcuts. What an event handed on sets off
// passes, and so does input for a question that takes its answer in a wait
// (QVantel::kAnswersDuringWaitProperty) or for a loop started inside the wait (a dialog's); in a
// loop that input handed on started, input for a window of its own passes, the main window's is
// judged as ever.
//
// - A gesture (a press with its moves and release, a key press with its repeats and release) gets
//   one fate when it begins: it passes, it is held back or it is dropped. Its moves and release
//   follow that fate wherever they arrive; the gate forgets the gesture at its release.
// - In a wait all input is held back; outside one, input queues behind what is held for its
//   window. Once the client is ready, held input is handed on in order, once, one event per pass
//   of the event loop (off the panel also before a call that does not write), where it was made.
//   Input on the panel is dropped with its mark (inputDropped()) where the wait replaced or removed
//   what it was aimed at. A popup that only shows progress and goes by itself covers nothing: the
//   input waits for it to go, and a tap made on it while it stood is, once it has gone, a tap on
//   what lay under it. A tap on any other popup is the popup's; a hover and a key's repeats on the
//   panel count for nothing; a keyboard that opened meanwhile takes the keys typed for it. The
//   queue looks again as soon as a popup or dialog goes, however it was closed.
// - A window command (an entry of the menu bar clicked, a mnemonic or shortcut of its actions, the
//   main window's Close, Alt+F4, the request to quit) that would be held is turned into that
//   command where it is made, whatever popup got the input, and queued with the input. Each is
//   carried out once, in the order made (a repeat of one still queued counts once), from the event
//   loop once no popup of the panel's kind stands, no task lives, no other command runs and a
//   popup's answer has run to its end, with what it posted; or before the next read of a run of
//   reads (a page's build), unless a task wrote or that call or the one before writes. A Close or
//   quit ends a task that only reads and is asked once the task has returned (the window builds
//   the page afresh after Cancel).
// - A command that ends the session (Close, quit, QVantel::kEndsSessionProperty) is asked before
//   the input held before it, which waits for the answer: after Yes it finds its aim gone and is
//   dropped with its marks, after Cancel it is carried out. A tap that leaves the page
//   (QVantel::kLeavesPageProperty) ends the reads of the page it leaves, also of one that input
//   handed on before it starts to build.
//
// A child of the panel; it sets itself as the client's gate and clears that when destroyed.
// GUI thread only.
class BusyInputGate : public QObject
{
    Q_OBJECT

public:
    BusyInputGate(ksm::CCom *client, QWidget *panel);
    ~BusyInputGate() override;
    Q_DISABLE_COPY_MOVE(BusyInputGate)

    // Input and commands held back now.
    [[nodiscard]] int heldBackCount() const { return int(m_held.size()); }
    // A command held, or input held that the panel does not take. Moves do not count.
    [[nodiscard]] bool holdsInputOffPanel() const;
    // Anything the operator did held back: moves of the pointer do not count.
    [[nodiscard]] bool holdsOperatorInput() const;
    // Nothing is held back and no gesture is under way: the gate keeps nothing.
    [[nodiscard]] bool isIdle() const { return m_held.empty() && m_gestures.empty(); }

    // The window system asked to close the main window while a popup of the panel's kind blocks
    // it (Qt drops such a request): the Close is queued as a command.
    void holdWindowClose();
    [[nodiscard]] bool holdsWindowClose() const;
    // The main window's Close or the request to quit is held.
    [[nodiscard]] bool holdsEndOfProgram() const;
    // The window system sent a key to a window that has gone (a popup, as the key came), and it
    // comes again to the main window: it is judged as a key that reached a popup as it went.
    void noteKeyFromGoneWindow(quint32 nativeScanCode, quint64 timestamp);

signals:
    // A press, wheel step, touch or key made during a wait was dropped; globalPosition is where
    // the panel marks it (for a key, the middle of what it was aimed at).
    void inputDropped(const QPoint &globalPosition);
    // The last input held back has been handed on or dropped: nothing is held any more.
    void heldInputHandedOn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Verdict { Pass, Drop, HoldBack, Command };
    enum class Fate { HandOn, Drop, DropQuietly, Wait };
    enum class Command { None, Action, Close, Quit };

    struct Gesture
    {
        enum class Fate { Passed, Held, HandedOn, Dropped, Command } fate = Fate::Passed;
        // The window its press went to.
        QPointer<QObject> window;
        // Pressed at a popup of the panel's kind over the main window outside the panel: its
        // moves and release are the window's too.
        bool atWindow = false;
    };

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
    using Pages = std::vector<std::pair<QPointer<QObject>, PageState>>;

    struct Held
    {
        QPointer<QObject> receiver;
        // The event, or for a command of the window's actions none.
        std::unique_ptr<QEvent> event;
        QPointF local;
        QPointF scene;
        QPointF global;
        // The widget it would have reached when it came, and whether that is on the panel.
        QPointer<QWidget> aim;
        bool onPanel = false;
        // The popup and the modal window active when it came, and whether that modal window was
        // a question whose answer ends the wait.
        QPointer<QWidget> popup;
        QPointer<QWidget> modal;
        bool underQuestion = false;
        // The pages shown, when it came, by the page stacks that hold what it was aimed at.
        Pages pages;
        // A popup that only shows progress came over it since: it waits for its task too.
        bool waitedForProgress = false;
        // Made at a popup that only shows progress and goes by itself (madeAtProgress): once
        // that popup has gone, it is input for what lay under it then (beneath, with the pages
        // shown around that), as if the popup had never been there.
        bool madeAtProgress = false;
        QPointer<QWidget> progress;
        QPointer<QWidget> beneath;
        Pages beneathPages;
        // Input at the main window outside the panel (its bar of buttons): it waits while a
        // popup of the panel's kind stands.
        bool forWindow = false;
        std::shared_ptr<Gesture> gesture;
        // It began its gesture, whose fate it settles.
        bool begins = false;
        Command command = Command::None;
        QPointer<QAction> action;
        bool endsSession = false;
    };

    // Whether command, chosen by action, is held; without command, whether any is.
    [[nodiscard]] bool holdsCommand(std::optional<Command> command = {},
                                    const QAction *action = nullptr) const;
    Verdict judge(QObject *receiver, QEvent *event, bool waiting, const Gesture *gesture);
    [[nodiscard]] bool isPanelWidget(const QWidget *widget) const;
    [[nodiscard]] bool isMainWindow(const QObject *receiver) const;
    [[nodiscard]] static bool answersDuringWait(QObject *receiver);
    // Whether receiver is a window other than the main one that is hidden or being deleted (a
    // popup going as a key comes to it), or event a key that came to such a window first.
    [[nodiscard]] bool isGoing(QObject *receiver, const QEvent *event) const;
    // A key pressed in the main window while it is not the active window: the window system gave
    // it the keyboard back (a popup gone) and the program has not yet heard so.
    [[nodiscard]] bool reachesInactiveMainWindow(QObject *receiver, const QEvent *event) const;
    // Whether fresh input for receiver must queue behind input held back for the same window, or
    // behind a held press or release of the button it presses.
    [[nodiscard]] bool queuesBehindHeld(QObject *receiver, const QEvent *event) const;
    // A popup of the panel's kind that stands now: one of the panel's popups or modal windows,
    // or a QVantelPopup of the window's own (its message keyboard); for since, one of the
    // panel's that opened after it came. Null when there is none.
    [[nodiscard]] const QWidget *popupStanding(const Held *since = nullptr) const;
    [[nodiscard]] bool isPanelKindPopup(const QWidget *window) const;
    // The command of the main window an event chooses: a press on an entry of its menu bar, a
    // key that is a mnemonic or shortcut of one, a shortcut event for one, or the window
    // manager's close key (Alt+F4, which reaches the program while a popup has the keyboard).
    struct Chosen
    {
        Command command = Command::None;
        QAction *action = nullptr;
    };
    [[nodiscard]] Chosen commandOf(QObject *receiver, const QEvent *event) const;
    [[nodiscard]] QAction *commandOfKey(const QKeySequence &key) const;
    // Where input that arrived at a popup of the panel's kind was made, when that is the main
    // window outside the panel: the widget there and the position in the window.
    struct WindowAim
    {
        QWidget *aim = nullptr;
        QPointF local;
    };
    [[nodiscard]] std::optional<WindowAim> windowAimOf(const QEvent *event,
                                                       const QWidget *aim,
                                                       const QPointF &global,
                                                       bool pressedThere) const;
    [[nodiscard]] QMenuBar *menuBar() const;
    void
    holdBack(QObject *receiver, const QEvent *event, std::shared_ptr<Gesture> gesture, bool begins);
    // Queues the command chosen by madeBy (null when the window system's request has no event
    // here), unless it is queued already.
    void holdCommand(Chosen chosen, const QEvent *madeBy);
    [[nodiscard]] Pages pagesAround(const QWidget *widget) const;
    [[nodiscard]] static PageState pageStateOf(const QObject *stack);
    [[nodiscard]] static bool leavesPage(const Held &held);
    [[nodiscard]] static bool opensPage(const QWidget *aim);
    [[nodiscard]] bool isAtPopup(const Held &held) const;
    // A move, repeat or release whose press or key is still held back.
    [[nodiscard]] static bool waitsForItsPress(const Held &held);
    // Whether input off the panel and commands may go on at the start of the call about to be
    // sent: neither that call nor the last one writes, and no task that wrote lives.
    [[nodiscard]] bool goesOnBetweenCalls(const Held &held) const;
    Fate fateOf(Held &held, bool betweenCalls);
    Fate fateOfCommand(const Held &held, bool betweenCalls);
    [[nodiscard]] Fate fateOnPanel(Held &held) const;
    [[nodiscard]] const QWidget *progressOver(const Held &held) const;
    // Whether window is a popup that only shows progress and goes by itself (its timer, or the
    // task at work, closes it).
    [[nodiscard]] bool isPassingProgress(const QWidget *window) const;
    // Aims held at the main window where it was made: at the widget there, or at aim.
    void aimAtMainWindow(Held &held, QWidget *aim = nullptr) const;
    // Settles what becomes of held: its gesture takes the fate; a drop is marked.
    void settle(const Held &held, Fate fate);
    void noteDrop(const Held &held);
    void deliver(Held held);
    void askSessionEndFirst();
    void replayNext();
    void scheduleReplay();
    void handOnBetweenCalls();
    void endTasksForHeldRequest();
    void endTasksLeftByHeldTap();

    QPointer<ksm::CCom> m_client;
    QPointer<QWidget> m_panel;
    // The gestures under way, by mouse button (negative) or key.
    std::map<int, std::shared_ptr<Gesture>> m_gestures;
    std::deque<Held> m_held;
    // The event being handed on, and how many are on the stack (a handler may run a loop).
    const QEvent *m_replayed = nullptr;
    int m_replayDepth = 0;
    // The thread's loop level where the innermost input handed on went: a loop deeper than that
    // was started by what it set off.
    int m_deliverLoopLevel = 0;
    bool m_replayScheduled = false;
    // A command is being carried out: the next waits for its end.
    bool m_commandRunning = false;
    // The answers of popups that ended before the last look: a command waits one pass of the
    // event loop after an answer, for what it posted.
    quint64 m_answersSeen = 0;
    // The scope of input being handed on that opens a page (opensPage()); null when none is.
    const ksm::CallScope *m_pageOpening = nullptr;
    // Looks again at input that waits for a popup or dialog to go.
    QTimer *m_retry = nullptr;
    // The last keys that came to a window gone, by native scan code and time stamp.
    std::deque<std::pair<quint32, quint64>> m_goneWindowKeys;
};

#pragma once

#include "link/rpcconnection.h"
#include "link/rpcmessage.h"
#include "model/audiosettings.h"
#include "model/comdevice.h"
#include "model/heldmessagequeue.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpage.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <set>

class BusyInputGate;
namespace ksm {
class CallScope;
} // namespace ksm
class IVantelSettingsPage;
class IVantelStatusPanel;
class QEvent;
class QKeyEvent;
class QStackedLayout;
class QTimer;
class QVantelConnectionPage;
class QVantelLoginPage;
class QVantelMainPage;
class QVantelMenuItem;
class QVantelMenuWidget;
class TComAudioConnection;
class TComBaseConnection;
class TComController;
class TComDataConnection;

// The on-screen copy of the device's front panel: a fixed 800 x 480 frameless widget holding
// the front-panel pages in a stack (index = QVantel::Page number 0 to 11), and the session
// logic of the connected device: login completion, device initialisation, controller set-up,
// keep-alive, and the handling of the device's INFO, EVENT and level messages.
//
// Pages. The login (0), main (1) and connection (2) pages are the window's own. The other slots
// are filled by the page factories registered with setPageFactory(); the higher
// layers (audio and headphone pages, settings menu) register theirs before the window is built,
// through registerPage<Page>() (registerHeadphonePage<Page>() for headphone pages 1 and 2), which
// connects the page's signals to the window by type.
// A slot without a factory stays empty and asking for its page does nothing.
// Only the login page is built with the window. The others are built together, in slot order and
// with the model's change signals blocked, right after the window's first frame, or earlier when
// anything asks for one of them (the accessors below, a device message, a page change). The
// settings page (11) must implement IVantelSettingsPage: the login checks passwords against its
// cache, and without it no login succeeds.
//
// Input: the window keeps a BusyInputGate on the client while it lives, so that user input made
// on the panel while a synchronous device call waits is dropped rather than carried out
// afterwards; input elsewhere waits for the call to end.
//
// Ownership: pages, timers and the message popup are children of the window. The shared model
// objects (comClient(), the controllers) are not owned; the window connects to them at
// construction and disconnects the client at destruction.
//
// Signals: loginClicked(name) once per completed login, with the device's tab name (empty when
// the device has none).
//
// Model events: the window follows TComDevice's device-state and connection signals, writing
// call progress into the connection page's panels and the main page's banner and pushing link
// state, codec mode and quality into the page shown (never into the settings page); the
// settings page's call hooks get every call change.
//
// Device messages: INFO and EVENT messages from the client are queued and handled one at a time,
// in arrival order, only while no synchronous device call and no task of the client
// (ksm::CallScope: a step of the settings menu, the login) runs (one posted QVantelEvent per
// message, or a drain right after a call completes or a task ends); level reports are handled at
// once. What waits is bounded (HeldMessageQueue): a state report replaces an older one of its
// kind that it covers, and past the bound the oldest are dropped, with one warning, and what they
// concern is read afresh once the rest is handled; dropped call news has every call the program
// holds read afresh too (the unit reports the calls it holds; one it no longer reports has ended).
// A page that re-reads the unit on its news asks the settings page for it
// (IVantelSettingsPage::runDueRereads()): the window runs that one re-read once nothing waits, no
// task runs and no input is held, so that any number of reports cost one re-read after them, and
// the operator's input comes first. A read afresh and a re-read are the program's own work: input
// held during one ends it after the answer in flight (what is left stays due), and the next one
// starts only once the program has been idle at least as long as the last one took.
// Controller set-up is never re-entered: a set-up or initialisation asked for while one runs, or
// while another synchronous call runs, is remembered and run from the event loop once that has
// finished. A tick of the set-up timer that comes meanwhile is let go, and the timer counts its
// interval from the end of each pass, so the program always returns to its event loop between
// two passes, however late the unit answers.
// The reconnect after a failed keep-alive probe yields to the operator: while a command held
// during the probe (the menu bar's, the window's Close) is still to be carried out, or the
// question whether to disconnect or to exit stands, it waits, so that the command finds the
// session it was chosen for and no new connection is made behind the question; once the
// operator has closed the link it does not happen at all.
//
// GUI thread only.
class QVantelWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 12;
    // Cached level values, in this order: txL, txR, rxL, rxR, in1 .. in11, ou1, ou2.
    static constexpr int kLevelCount = 17;
    // A cached level that means "no reading".
    static constexpr int kNoLevel = 99;
    // A flood of messages is over once, for this long, none was dropped and the unit sent fewer
    // than the held queue holds (HeldMessageQueue::kCountLimit), and the held queue has run empty
    // since the last drop.
    static constexpr int kFloodQuietMs = 10000;
    // How long after its answer to the request for its calls the unit's reports of them count.
    static constexpr int kCallReportGraceMs = 2000;
    enum LevelIndex : int {
        TxLeft = 0,
        TxRight = 1,
        RxLeft = 2,
        RxRight = 3,
        Input1 = 4,
        Output1 = 15,
        Output2 = 16,
    };

    // Builds the page of one stack slot, with the window as parent, and connects it to the
    // window.
    using PageFactory = QWidget *(*)(QVantelWindow *window);
    // Registers the factory of a stack slot 3 to 11 (null clears it); other pages are ignored.
    // Only windows built afterwards use it. A factory set here connects nothing by itself; the
    // pages of the higher layers register through registerPage() or registerHeadphonePage().
    static void setPageFactory(QVantel::Page page, PageFactory factory);
    [[nodiscard]] static PageFactory pageFactory(QVantel::Page page);

    // Registers Page (constructible from the window) for a stack slot 3 to 11: each window built
    // afterwards creates one and connects its pageActivated(QVantel::Page) to pageActivated().
    // The connection is made by type, so a page without that signal does not compile.
    template<typename Page>
    static void registerPage(QVantel::Page slot)
    {
        setPageFactory(
            slot, +[](QVantelWindow *window) -> QWidget * {
                auto *page = new Page(window);
                connect(page, &Page::pageActivated, window, &QVantelWindow::pageActivated);
                return page;
            });
    }
    // The same for headphone pages 1 and 2, which also ask for copies of their monitoring mix:
    // copySettingsClicked(int) reaches copyMonitoringClicked() with the page as source.
    template<typename Page>
    static void registerHeadphonePage(QVantel::Page slot)
    {
        setPageFactory(
            slot, +[](QVantelWindow *window) -> QWidget * {
                auto *page = new Page(window);
                connect(page, &Page::pageActivated, window, &QVantelWindow::pageActivated);
                connect(page, &Page::copySettingsClicked, window, [window, page](int target) {
                    window->copyMonitoringClicked(target, page);
                });
                return page;
            });
    }

    // The session's timer intervals; tests shorten them.
    struct Timing
    {
        int startDelayMs = 100;          // connected state to startInitialization()
        int setupIntervalMs = 5000;      // period of the controller set-up
        int keepAliveIntervalMs = 15000; // period of the keep-alive probe
    };

    explicit QVantelWindow(QWidget *parent = nullptr);
    ~QVantelWindow() override;
    Q_DISABLE_COPY_MOVE(QVantelWindow)

    [[nodiscard]] const Timing &timing() const { return m_timing; }
    void setTiming(const Timing &timing);

    // The page last shown through pageActivated() (an opened settings entry counts as 11).
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    // The page the headphone and phone keys return to.
    [[nodiscard]] int previousPage() const { return m_previousPage; }
    // The page of a stack slot; null for an empty slot or an index outside 0 to 11.
    [[nodiscard]] QWidget *page(int index) const;
    // The slot of the page the stack shows.
    [[nodiscard]] int shownPage() const;
    [[nodiscard]] QVantelLoginPage *loginPage() const;
    [[nodiscard]] QVantelMainPage *mainPage() const
    {
        ensurePages();
        return m_mainPage;
    }
    [[nodiscard]] QVantelConnectionPage *connectionPage() const
    {
        ensurePages();
        return m_connectionPage;
    }
    // The settings page as a menu and as the window's view of it; null when there is none.
    [[nodiscard]] QVantelMenuWidget *settingsPage() const;
    [[nodiscard]] IVantelSettingsPage *settings() const
    {
        ensurePages();
        return m_settings;
    }
    // The open message popup, null when none.
    [[nodiscard]] QVantelMessage *messagePopup() const { return m_messagePopup; }
    // The gate of the input made while the program waits for the unit, and of the main window's
    // commands held meanwhile.
    [[nodiscard]] BusyInputGate *inputGate() const;

    // 0 while the device's recorder plays or is paused, -1 otherwise.
    [[nodiscard]] int soundIdPlayerState() const { return m_soundIdPlayerState; }
    [[nodiscard]] const std::array<int, kLevelCount> &cachedLevels() const
    {
        return m_cachedLevels;
    }
    [[nodiscard]] int deferredMessageCount() const { return m_deferredMessages.size(); }
    [[nodiscard]] QTimer *setupTimer() const { return m_setupTimer; }
    [[nodiscard]] QTimer *keepAliveTimer() const { return m_keepAliveTimer; }

    // Shows text in the window's one message popup (a message without buttons, closed by a
    // click), or replaces the text of the popup already open. autoCloseMs 0 keeps it open.
    void showMessagePopup(const QString &text, int autoCloseMs);

    // Status of the page shown (page is its stack slot, never 11): the cached levels, the whole
    // status from the model, or only the sound-ID state.
    void pushCachedLevels(int page, bool immediate);
    void refreshCurrentPage(int page);
    void refreshSoundIdState(int page);
    void refreshLinkStatus(IVantelStatusPanel *panel, int link);
    // SIP button state of link 1 or 2: 1 registered (IP link), 2 registered (other link),
    // 3 failed, 0 none.
    [[nodiscard]] int sipState(int link) const;

    // The dispatchers of queued device messages.
    void handleInfoMessage(const RpcMessage &message);
    void handleEventMessage(const RpcMessage &message);
    void handleRemoteNumbers(const RpcMessage &message);

    // Records a remote number of a link under its address kind (0 IP, 1 ISDN, 2 voice; -1 does
    // nothing): a one-way INFO "remote_numbers" to the device, and the banner's link detail.
    void storeRemoteNumber(int link, const QString &number, int kind);

    // The steps after a successful login: identify to the device's database, report the tab
    // name through loginClicked(), reset the pages and start the initialisation.
    void completeLogin();

signals:
    void loginClicked(const QString &name);

public slots:
    // Shows a page; the page shown already, a page whose slot is empty, and any page but the
    // login page while the client is not connected, do nothing.
    void pageActivated(QVantel::Page page);
    void audioControllerStateChanged(TComController *controller);
    void audioControllerParamChanged(TComController *controller, TAudioSettings::CtlrParam param);
    void messagePopupClosed();
    void setupControllers();
    void sendSyncMsgCompleted();
    void processDeferredMessages();
    void keepAliveEvent();
    void startInitialization();
    void stateChanged(RpcConnection::ConnectionState state);
    void messageReceived(const RpcMessage &message);
    void deviceStateChanged(TComDevice::DeviceState state);
    // Makes the headphone page of position target (1 to 4) copy the monitoring mix of source;
    // other positions do nothing.
    void copyMonitoringClicked(int target, QWidget *source);
    void menuItemChanges(QVantelMenuItem *item, int code);
    void connectionAdded(TComBaseConnection *connection);
    void connectionRemoved(TComBaseConnection *connection);
    void dataConnectionStateChanged(TComDataConnection *connection);
    void audioConnectionStateChanged(TComAudioConnection *connection);
    void audioCallStatusChanged(TComAudioConnection *connection);
    void audioCallStatisticChanged(TComAudioConnection *connection);
    void audioCallRelayChanged(TComAudioConnection *connection);

protected:
    bool event(QEvent *event) override;
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void createPages();
    // Builds every page but the login page, once.
    void ensurePages() const;
    void buildPages();
    void showPage(int page);
    bool showsSettingsPage() const;
    IVantelStatusPanel *currentStatusPanel() const;
    // The page shown as a status panel, null while the settings page shows.
    IVantelStatusPanel *statusPageShown() const;
    // refreshCurrentPage() of the page shown, unless it is the settings page.
    void refreshShownPage();
    // refreshSoundIdState() of the page shown, unless it is the settings page.
    void refreshShownSoundIdState();
    // The remote address the connection page remembers for link under its current transport.
    QString rememberedAddress(int link) const;
    void disableLink(IVantelStatusPanel *panel, int link, const TComAudioConnection *call);
    int soundIdState(int page) const;
    void handleLevels(const ksm::CMsg &body);
    void handleModuleReport(const ksm::CMsg &body);
    // Hands the first queued message on, unless a synchronous call or another message's
    // handling is in progress; true when one was handled.
    bool dispatchNext();
    void dispatch(const RpcMessage &message);
    void scheduleDrain();
    void runPending();
    // Whether a drain has something to do: messages held, a set-up asked for, or the work below.
    [[nodiscard]] bool hasWorkToDrain() const;
    // What the drain runs once every held message is handled: a page's re-read for the unit's
    // news, and the reads of what dropped messages concerned.
    [[nodiscard]] bool hasWorkAfterMessages() const;
    // Whether that work may run now: nothing waits, no call, task or set-up runs, the operator's
    // input held during a wait has been handed on, and no question whether to end the session
    // stands.
    [[nodiscard]] bool isIdleForWorkAfterMessages() const;
    // The question whether to exit or to disconnect stands (a window that answers during a
    // wait, QVantel::kAnswersDuringWaitProperty): the operator is asked, and the program's own
    // reads wait for the answer.
    [[nodiscard]] static bool sessionQuestionStands();
    void runWorkAfterMessages();
    // Notes what the messages dropped from the held queue concerned, and warns once per flood.
    void noteDropped(const std::vector<HeldMessageQueue::Entry> &dropped);
    // Notes a message that came from the unit and was held without a drop: it tells whether a
    // flood goes on.
    void noteHeldWhole();
    // Reads afresh what the Afresh flags what name, as long as own is still wanted; returns the
    // flags left undone.
    int readAfresh(int what, const ksm::CallScope &own);
    // Asks the unit to report the calls it holds. Whether the unit sends its reports before or
    // after its answer is not known: a call the program holds that the unit has not reported
    // kCallReportGraceMs after the answer was handled has ended, and its end is queued behind the
    // news held by then. Data links take no part: the unit is not known to report them here.
    void readCallsAfresh();
    // Notes a call the unit reports while it is asked for its calls (arrival as signalArrival()).
    void noteCallReport(const ksm::CMsg &body, qint64 arrival);
    // The grace after the answer is over: queues the end of each call not reported.
    void endUnreportedCalls();
    // The set-up timer's tick: a pass, unless one or another device call is running or the
    // question whether to end the session stands.
    void setupTimerFired();
    void setupPass();
    void frontPanelSetup();
    void resetModel();
    // Closes the link and connects again to the same unit after a failed keep-alive probe, or
    // waits (reconnectTimer) while the operator's command or question comes first.
    void reconnectAfterFailedProbe();

    int m_soundIdPlayerState = -1;
    int m_currentPage = QVantel::LoginPage;
    int m_previousPage = QVantel::LoginPage;
    QTimer *m_setupTimer = nullptr;
    std::array<int, kLevelCount> m_cachedLevels{};
    QTimer *m_keepAliveTimer = nullptr;
    // Retries a reconnect that waits for the operator (reconnectAfterFailedProbe()).
    QTimer *m_reconnectTimer = nullptr;
    // The device messages waiting to be handled, each with its number in the order the unit's
    // messages arrived (ksm::CCom::signalArrival()): handled, it is said to be that old, so that
    // news it carries never passes for newer than the answer of a call that came after it.
    HeldMessageQueue m_deferredMessages;
    // What dropped messages concerned (Afresh flags), read afresh once the rest is handled.
    int m_readAfresh = 0;
    // When a flood last showed: held messages were dropped, or the unit sent as many messages as
    // the held queue holds within kFloodQuietMs. The drop warning is logged once per flood, that
    // is again only after kFloodQuietMs without either, and once what the flood left held has
    // been handled (m_floodLeftHeld): between its own reads the program keeps up with a flood and
    // drops nothing, so the lack of drops alone does not end it. Invalid before the first drop of
    // a session.
    QElapsedTimer m_floodSeen;
    // The messages held since the flood last showed.
    int m_floodMessages = 0;
    // Messages were dropped, and the held queue has not run empty since: what the flood left
    // still waits, however long ago the unit went quiet, and a message queued behind it that
    // pushes out one more (the end of a call the program queues itself) is no new flood.
    bool m_floodLeftHeld = false;
    // The calls held when the unit was asked for the calls it holds, the arrival numbers of the
    // messages that came from the request (exclusive) to its answer (inclusive; 0 until it came),
    // the newest message since the request that reached the queue, and the calls the unit
    // reported since the request.
    struct CallCensus
    {
        std::set<int> held;
        qint64 from = 0;
        qint64 to = 0;
        qint64 seen = 0;
        std::set<int> reported;
    };
    std::optional<CallCensus> m_callCensus;
    // Runs from when the answer and every message before it have been handled: reports that come
    // meanwhile still count, as a unit may send them after its answer.
    QTimer *m_callCensusTimer = nullptr;
    // How long the program's own last work (a read afresh, a re-read) took, and since when it is
    // over: the next starts only after as long again.
    qint64 m_ownWorkMs = 0;
    QElapsedTimer m_ownWorkEnded;
    QTimer *m_paceTimer = nullptr;
    QPointer<BusyInputGate> m_inputGate;
    QStackedLayout *m_pageStack = nullptr;
    std::array<QWidget *, kPageCount> m_pages{};
    // The page factories registered when the window was made.
    std::array<PageFactory, kPageCount> m_factories{};
    IVantelSettingsPage *m_settings = nullptr;
    QVantelMainPage *m_mainPage = nullptr;
    QVantelConnectionPage *m_connectionPage = nullptr;
    QPointer<QVantelMessage> m_messagePopup;

    Timing m_timing;
    bool m_initialised = false;
    bool m_pagesBuilt = false;
    bool m_pageBuildQueued = false;
    bool m_destroying = false;
    bool m_dispatching = false;
    bool m_drainScheduled = false;
    bool m_inSetup = false;
    bool m_setupPending = false;
    bool m_initPending = false;
    // Settings entries being opened now (their pages built, the window not yet showing them).
    int m_entriesOpening = 0;
    // A page the operator asked for whose build the program's close ended: only Yes ends
    // anything, so once the question has been answered otherwise it is built afresh and shown.
    int m_pageDue = -1;
};

// The operator's input while the program waits for the unit, as seeded random runs through the
// real main window against the demo unit. A run mixes taps on the controls of the page shown and
// of the window's bar, the window's commands (the menu bar's "?" and Disconnect, Alt+D, the title
// bar's Close), answers to the popups (the message keyboard's keys and its OK or Cancel, taps on
// notices), an Apply the unit takes or refuses, pages replaced under held taps, and answers of
// the unit at once or late. Each step comes at a random moment: at once, while the unit answers
// the next request, a little later, or once the popup standing has gone. After each run, whatever
// the order, the test checks that:
// - each command of the window was carried out once, in the order made, never while a popup of
//   the panel's kind stood or a task that wrote lived, and only once the message that a keyboard's
//   OK sends had been sent and answered;
// - each tap's press and release reached what it was aimed at (or the popup that stood when it
//   was made), or the tap was dropped with its mark;
// - every write the unit received was asked for by an OK or an Apply of the run;
// - once the program is idle and every button and key is up, the gate holds nothing.
//
// The default run plays seeds 1 to kDefaultSequences, kSequencesPerRow of them a row of the
// test's data, each row in one session (so that the test can run as several entries); after a run
// that fails, the next starts from a session of its own. TALLYDESK_GATE_SEQUENCES=N asks for seeds
// 1 to N in one row, and TALLYDESK_GATE_SEED=S replays seed S alone, with the program's debug log
// and the run's steps as they are made. A run that fails prints its seed, what went wrong, and its
// steps.

#include "demosessionfixture.h"
#include "dialogscript.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "settings/settingsids.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpopup.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kDefaultSequences = 180;
constexpr int kSequencesPerRow = 45;
// Steps a run makes after its opening.
constexpr int kLeastSteps = 2;
constexpr int kMostSteps = 5;
// How long the program must stay idle with nothing held and nothing standing before a run counts
// as settled; how long it may stay idle with nothing changing before what is left undone counts
// as left for good.
constexpr int kSettledMs = 20;
constexpr int kStuckMs = 1500;
// A step armed for the next wait comes anyway once the program has been idle this long (after the
// program's own keep-alive probe has been given the chance to make a wait).
constexpr int kNoWaitMs = 16;
// A command held behind a dialog runs in the pass of the event loop after the dialog has gone
// (or the one after, once what the dialog's answer posted has run); this many passes with nothing
// in its way and the gate's queue still, it waits for something else.
constexpr int kHeldCommandPasses = 8;
// The keys of the message keyboard.
constexpr int kLastLetterKey = 25;
constexpr int kCancelKey = 28;
constexpr int kOkKey = 31;

// The click guard of the panel's notices reads this clock; the test moves it on to tap a notice
// as an operator who has read it.
qint64 s_clockSkew = 0;

qint64 skewedClock()
{
    static QElapsedTimer started;
    if (!started.isValid())
        started.start();
    return started.elapsed() + s_clockSkew;
}

void passClickGuard()
{
    s_clockSkew += QVantelMessage::kClickGuardMs + 100;
}

// Many runs keep the warnings only, without the offscreen platform's and QTest's own about
// popups and clicks outside a popup's window.
QtMessageHandler s_nextHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg
        || text.startsWith(QLatin1String("This plugin does not support"))
        || (text.startsWith(QLatin1String("Mouse event at "))
            && text.contains(QLatin1String("occurs outside target window")))) {
        return;
    }
    if (s_nextHandler)
        s_nextHandler(type, context, text);
}

enum class Command { About, Disconnect, Exit };

QString commandName(Command command)
{
    switch (command) {
    case Command::About:
        return QStringLiteral("About");
    case Command::Disconnect:
        return QStringLiteral("Disconnect");
    case Command::Exit:
        return QStringLiteral("Exit");
    }
    return {};
}

// The command whose dialog has this title; empty for any other dialog.
std::optional<Command> commandOfTitle(const QString &title)
{
    if (title.startsWith(QLatin1String("About")))
        return Command::About;
    if (title == QLatin1String("Disconnect"))
        return Command::Disconnect;
    if (title == QLatin1String("Exit application"))
        return Command::Exit;
    return std::nullopt;
}

// A request that sets something on the unit or makes it act.
bool isWrite(const FakeRequest &request)
{
    const QString type = request.typeWord();
    if (type == QLatin1String("PARAM"))
        return request.gets().isEmpty() && request.lists().isEmpty();
    if (type == QLatin1String("DO")) {
        const QString action = request.action();
        return action != QLatin1String("subscribe") && action != QLatin1String("unsubscribe")
               && action != QLatin1String("open");
    }
    return false;
}

bool isDisplayOf(const FakeRequest &request, const QString &text)
{
    return request.isCommand(QStringLiteral("display"))
           && request.value(QStringLiteral("message")) == text;
}

// The write of an Apply on the first LAN: its link mode and nothing else.
bool isLinkModeWrite(const FakeRequest &request)
{
    if (!isWrite(request) || request.typeWord() != QLatin1String("PARAM"))
        return false;
    bool linkMode = false;
    for (const auto &pair : request.message.params) {
        if (pair.first == QLatin1String("link_mode"))
            linkMode = true;
        else if (pair.first != QLatin1String("target") && pair.first != QLatin1String("network"))
            return false;
    }
    return linkMode;
}

QString describeRequest(const FakeRequest &request)
{
    return QString::fromUtf8(request.body).simplified().left(90);
}

// QTest's clock for mouse events: the press of the next click comes after it, and the press of
// every later click after that. A press handed on later keeps its time.
quint64 mouseClockNow()
{
    return quint64(QTest::lastMouseTimestamp);
}

// Whether widget is outer or lies inside it, across windows.
bool isWithin(const QWidget *widget, const QWidget *outer)
{
    if (!outer)
        return false;
    for (; widget; widget = widget->parentWidget()) {
        if (widget == outer)
            return true;
    }
    return false;
}

QString describeWidget(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("a widget since deleted");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(widget->objectName());
    if (const auto *message = qobject_cast<const QVantelMessage *>(widget))
        text += QStringLiteral(" \"%1\"").arg(message->text().simplified());
    return text;
}

// What the gate still holds once every button and key is up and the program is idle; empty when
// it holds nothing, as it must.
QString gateLeftovers(const BusyInputGate *gate)
{
    if (!gate)
        return QStringLiteral("the panel has no input gate");
    if (gate->heldBackCount() != 0)
        return QStringLiteral("the gate still holds %1 events").arg(gate->heldBackCount());
    // Every button and key is up: no gesture may be left either.
    if (!gate->isIdle())
        return QStringLiteral("the gate still keeps a gesture with every button and key up");
    return {};
}

} // namespace

class TestInputGateModel : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void randomSequences_data();
    void randomSequences();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The steps a run opens with, as its start asks: the first LAN's Apply; the message keyboard
    // and a letter in it; a page button of the main page with, in a wait of the page's build, a
    // Close, or "?" and a Disconnect right after it.
    enum class Opening {
        Apply,
        MessageButton,
        Letter,
        PageButton,
        CloseInWait,
        AboutInWait,
        DisconnectAtOnce,
    };

    // A tap the run made: on a control of the panel or of the window's bar, on a popup's
    // control, or on an entry of the menu bar.
    struct Tap
    {
        QString what;
        QPoint global;
        QPointer<QWidget> aim;
        // The popup that stood when it was made, which had the pointer: the tap is its.
        QPointer<QWidget> popup;
        bool popupStood = false;
        // Made while a notice that only shows progress and goes by itself stood: once it has
        // gone, the tap is for what lay under it (beneath), on the pages shown then.
        QPointer<QWidget> progress;
        QPointer<QWidget> beneath;
        int shownPage = -1;
        QPointer<QWidget> menuPage;
        bool landedBeneath = false;
        // A page button of the main page: the page it opens (shown, and the settings section
        // shown then, or -1).
        int opensPage = -1;
        int opensSection = -1;
        // QTest's mouse clock when it was made: its press and release carry a later time, and
        // the next tap's a later one still.
        quint64 madeAt = 0;
        // The widget that took its press first, which takes its release; the widgets its press
        // and its release reached last, as they go on to the ancestors.
        QPointer<QWidget> taker;
        QPointer<QWidget> pressedOn;
        QPointer<QWidget> releasedOn;
        bool pressed = false;
        bool released = false;
    };

    struct Dialog
    {
        QString title;
        int step = 0;
        QStringList problems;
    };

    // A message keyboard the run opened, and how it closed.
    struct Keyboard
    {
        QPointer<QVantelVirtual> keyboard;
        bool closed = false;
        bool ok = false;
        QString text;
    };

    // What a run made and saw.
    struct Run
    {
        quint32 seed = 0;
        QStringList setting;
        QStringList steps;
        std::deque<Opening> opening;
        int stepCount = 0;
        int stepsStarted = 0;
        int stepsRunning = 0;
        // How the unit answers: the share of reads and writes answered late, and how late at
        // most; how soon a notice that goes by itself goes.
        int lateReads = 0;
        int mostReadMs = 0;
        int lateWrites = 0;
        int mostWriteMs = 0;
        int noticeMs = 0;
        int firstRequest = 0;
        int firstDialog = 0;
        std::vector<Tap> taps;
        std::vector<Command> made;
        std::vector<Dialog> dialogs;
        std::vector<Keyboard> keyboards;
        QList<QPoint> marks;
        QStringList misaimed;
        int applyTaps = 0;
        // The About box is run as a dialog of its own, closed without the operator's input.
        bool realAbout = false;
    };

    // A session logged in, the window active, every dialog seen and answered.
    [[nodiscard]] bool openSession();
    void closeSession();
    // Plays one seeded run and returns what went wrong; empty when nothing did.
    QStringList runSequence(quint32 seed);
    // The state a run starts from: nothing standing or held, the main page shown, or the first
    // LAN's page with its link mode changed and not applied; the unit answering at once.
    [[nodiscard]] bool prepare(bool onFirstLan);
    void resetUnit();
    // Sets how late the unit answers the request it has just received.
    void answerLate(const FakeRequest &request);

    // Chooses when the next step comes and arms it; true when it comes right after this one.
    bool armNextStep();
    void disarm();
    [[nodiscard]] QString popupGoneMoment(const QString &popup) const;
    void runNextStep(const QString &moment);
    void makeStep(int index, const QString &moment, std::optional<Opening> opening);
    void note(const QString &line) const;

    // Steps.
    void tapControl(QWidget *control, const QString &what);
    void clickCommand(const QString &actionName, Command command);
    void makeCommand(Command command, bool byKey);
    // Controls with what the steps call them.
    using Controls = std::vector<std::pair<QWidget *, QString>>;
    [[nodiscard]] Controls panelControls() const;
    [[nodiscard]] bool isTappable(QWidget *control) const;
    [[nodiscard]] QVantelVirtual *messageKeyboard() const;
    [[nodiscard]] QVantelMessage *noticeShown() const;

    // What is seen.
    int answerDialog(QDialog &dialog);
    [[nodiscard]] QWidget *panelPopupStanding() const;
    // A modal dialog of the shell (not a popup of the panel's kind) stands.
    [[nodiscard]] static bool dialogStanding();
    [[nodiscard]] QStringList unansweredWrites() const;
    [[nodiscard]] Tap *tapOf(const QMouseEvent *event);
    void notePress(QWidget *receiver, const QMouseEvent *press);
    void noteRelease(QWidget *receiver, const QMouseEvent *release);
    void noteKeyboard(QVantelVirtual *keyboard);
    void noteDropUnderProgress(const QPoint &at);
    // Runs the About box as a real dialog that a timer closes (a synthetic Escape a tool sends,
    // or a call): a command held behind it must not wait for further input.
    int runAboutClosedByItself(QDialog &dialog);
    void watchHeldCommands(int round);
    [[nodiscard]] bool isPending(Command command) const;
    [[nodiscard]] bool isIdle() const;
    [[nodiscard]] BusyInputGate *gate() const;

    // Answers what stands and waits until the program is idle with nothing held, or stays so.
    void settle();
    QStringList checkRun() const;
    [[nodiscard]] QString report(const QStringList &problems) const;

    int pick(int least, int most) { return std::uniform_int_distribution(least, most)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::mt19937 m_random;
    // The unit's delays come from a stream of their own, so that the steps chosen do not depend
    // on how many requests went.
    std::mt19937 m_unitRandom;
    bool m_replay = false;
    // Many runs keep the program's log and the platform's chatter out (quietHandler()).
    bool m_quiet = false;
    std::unique_ptr<DialogScript> m_script;
    // The dialogs the script had seen when the last run was judged.
    int m_dialogsJudged = 0;
    std::unique_ptr<Run> m_run;
    bool m_recording = false;
    // What the next step is armed on.
    QTimer m_laterTimer;
    QTimer m_watchTimer;
    QMetaObject::Connection m_arm;
    QPointer<QWidget> m_armedPopup;
    QString m_armedPopupName;
    QElapsedTimer m_idleFor;
    bool m_probed = false;
    // Once a dialog has closed by itself, no step comes until the commands held behind it have
    // run, or have stood with nothing in their way for kHeldCommandPasses passes of the event
    // loop.
    bool m_watchingHeld = false;
    // The command whose key is being typed.
    std::optional<Command> m_typing;
    // Each watch counts its own passes: one posted for a watch since ended does not count.
    int m_watchRound = 0;
    QElapsedTimer m_heldWatchFor;
    int m_passesFree = 0;
    // What the gate held at the last pass: while it hands input on, one event a pass, the queue
    // moves, and the command behind that input waits its turn.
    int m_heldAtPass = -1;
};

void TestInputGateModel::initTestCase()
{
    // Installed before any window, and so before the panel's gate: it sees what the gate lets
    // through, as the widgets do.
    qApp->installEventFilter(this);
    QVantelMessage::setClock(&skewedClock);
    m_laterTimer.setSingleShot(true);
    connect(&m_laterTimer, &QTimer::timeout, this, [this] {
        runNextStep(comClient()->isReady() ? QStringLiteral("a little later")
                                           : QStringLiteral("a little later, in a wait"));
    });
    // Watches a step armed for the next wait or for a popup to go, when neither comes.
    m_watchTimer.setInterval(kNoWaitMs / 2);
    connect(&m_watchTimer, &QTimer::timeout, this, [this] {
        if (!m_armedPopupName.isEmpty()) {
            if (!m_armedPopup || !m_armedPopup->isVisible()) {
                runNextStep(popupGoneMoment(m_armedPopupName));
                return;
            }
        }
        // A popup that goes by itself is waited for.
        const auto *message = qobject_cast<const QVantelMessage *>(m_armedPopup.data());
        if (!isIdle() || (message && message->autoCloseTimer()->isActive())) {
            m_idleFor.invalidate();
            return;
        }
        if (!m_idleFor.isValid()) {
            m_idleFor.start();
            return;
        }
        if (m_idleFor.elapsed() < kNoWaitMs)
            return;
        if (!m_armedPopupName.isEmpty()) {
            runNextStep(QStringLiteral("while %1 stood").arg(m_armedPopupName));
            return;
        }
        // Nothing of the operator's waits for the unit: the program's own probe does.
        if (!m_probed) {
            m_probed = true;
            m_idleFor.invalidate();
            QTimer::singleShot(0, m_window->frontPanel(), &QVantelWindow::keepAliveEvent);
            return;
        }
        runNextStep(QStringLiteral("no wait came"));
    });
}

void TestInputGateModel::cleanupTestCase()
{
    QVantelMessage::setClock(nullptr);
    qApp->removeEventFilter(this);
}

void TestInputGateModel::init()
{
    QVERIFY(startSession());
}

void TestInputGateModel::cleanup()
{
    closeSession();
    if (m_quiet) {
        qInstallMessageHandler(s_nextHandler);
        setLogDebugWritten(true);
        m_quiet = false;
    }
}

bool TestInputGateModel::openSession()
{
    if (!openAndLogIn())
        return false;
    BusyInputGate *inputGate = gate();
    if (!inputGate)
        return false;
    connect(inputGate, &BusyInputGate::inputDropped, this, [this](const QPoint &at) {
        if (m_recording && m_run) {
            m_run->marks << at;
            noteDropUnderProgress(at);
        }
    });
    // Before any step armed on a request: the step sees the delay set.
    connect(m_fake.get(), &FakeQuorix::requestReceived, this, &TestInputGateModel::answerLate);
    // One answer always waits, so that every dialog is seen.
    m_script = std::make_unique<DialogScript>();
    m_script->then([this](QDialog &dialog) { return answerDialog(dialog); });
    m_dialogsJudged = 0;
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window.get());
}

void TestInputGateModel::closeSession()
{
    disarm();
    m_recording = false;
    m_script.reset();
    endSession();
}

BusyInputGate *TestInputGateModel::gate() const
{
    return m_window ? m_window->frontPanel()->findChild<BusyInputGate *>() : nullptr;
}

bool TestInputGateModel::isIdle() const
{
    const ksm::CCom *client = comClient();
    return client->isReady() && !client->hasTask();
}

// Seeded runs of taps, commands, popups and waits: each command once and in order, each tap
// where it was aimed or dropped with its mark, no write nobody asked for, nothing left held.
void TestInputGateModel::randomSequences_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    if (qEnvironmentVariableIsSet("TALLYDESK_GATE_SEED")) {
        const int seed = qEnvironmentVariableIntValue("TALLYDESK_GATE_SEED");
        QTest::addRow("seed %d", seed) << seed << seed;
    } else if (qEnvironmentVariableIsSet("TALLYDESK_GATE_SEQUENCES")) {
        const int count = qEnvironmentVariableIntValue("TALLYDESK_GATE_SEQUENCES");
        QTest::addRow("seeds 1 to %d", count) << 1 << count;
    } else {
        for (int first = 1; first <= kDefaultSequences; first += kSequencesPerRow) {
            const int last = std::min(first + kSequencesPerRow - 1, kDefaultSequences);
            QTest::addRow("seeds %d to %d", first, last) << first << last;
        }
    }
}

void TestInputGateModel::randomSequences()
{
    QFETCH(int, first);
    QFETCH(int, last);
    std::vector<quint32> seeds;
    for (int seed = first; seed <= last; ++seed)
        seeds.push_back(quint32(seed));
    m_replay = seeds.size() == 1;
    if (!m_replay) {
        setLogDebugWritten(false);
        s_nextHandler = qInstallMessageHandler(&quietHandler);
        m_quiet = true;
    }

    QVERIFY(openSession());
    QStringList failed;
    QString firstReport;
    for (const quint32 seed : seeds) {
        const QStringList problems = runSequence(seed);
        if (problems.isEmpty()) {
            if (m_replay)
                qInfo().noquote() << report(problems);
            continue;
        }
        failed << QString::number(seed);
        const QString text = report(problems);
        if (firstReport.isEmpty())
            firstReport = text;
        else
            qWarning().noquote() << text;
        // The next run starts from a session of its own, as its replay would.
        closeSession();
        QVERIFY(startSession());
        QVERIFY(openSession());
    }
    if (!failed.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("%1 of %2 runs failed, seeds %3. The first:\n%4")
                             .arg(failed.size())
                             .arg(seeds.size())
                             .arg(failed.join(QStringLiteral(", ")), firstReport)));
    }
}

void TestInputGateModel::resetUnit()
{
    m_fake->setReadDelay(0);
    m_fake->setWriteDelay(0);
    m_fake->setReplyDelay(0);
    m_fake->acceptKey(QStringLiteral("link_mode"));
}

void TestInputGateModel::answerLate(const FakeRequest &request)
{
    if (!m_recording || !m_run)
        return;
    const auto late = [this](int percent, int mostMs) {
        if (std::uniform_int_distribution(1, 100)(m_unitRandom) > percent)
            return 0;
        return std::uniform_int_distribution(10, std::max(10, mostMs))(m_unitRandom);
    };
    m_fake->setReplyDelay(isWrite(request) ? late(m_run->lateWrites, m_run->mostWriteMs)
                                           : late(m_run->lateReads, m_run->mostReadMs));
}

bool TestInputGateModel::prepare(bool onFirstLan)
{
    resetUnit();
    QVantelWindow *panel = m_window->frontPanel();
    const auto settled = [this] {
        return QTest::qWaitFor(
            [this] {
                const BusyInputGate *inputGate = gate();
                return isIdle() && !panelPopupStanding() && inputGate
                       && inputGate->heldBackCount() == 0;
            },
            5000);
    };
    if (!settled() || !comClient()->isEngaged() || panel->currentPage() == QVantel::LoginPage)
        return false;
    if (panel->currentPage() != QVantel::MainPage) {
        panel->pageActivated(QVantel::MainPage);
        if (!QTest::qWaitFor([panel] { return panel->shownPage() == QVantel::MainPage; }, 5000)
            || !settled())
            return false;
    }
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            return false;
    }
    if (!onFirstLan)
        return true;

    panel->pageActivated(QVantel::SettingsNetwork);
    QVantelMenuWidget *settings = panel->settingsPage();
    const auto shows = [settings](int pageId) {
        return QTest::qWaitFor(
            [settings, pageId] {
                return settings->isVisible() && settings->currentPage()
                       && settings->currentPage()->id() == pageId;
            },
            5000);
    };
    if (!shows(kPageNetwork) || !settled())
        return false;
    QVantelMenuItem *lan = settings->currentPage()->findItem(kPageEthernetFirst);
    if (!isTappable(lan))
        return false;
    tap(lan);
    if (!shows(kPageEthernetFirst) || !settled())
        return false;
    QVantelMenuItem *linkMode = settings->currentPage()->findItem(kRowEthernetLinkMode);
    if (!linkMode || !linkMode->currentValue())
        return false;
    std::vector<int> others;
    const QList<QVantelMenuItem::Value> values = linkMode->values();
    for (const QVantelMenuItem::Value &value : values) {
        if (value.value != linkMode->currentValue()->value)
            others.push_back(value.value);
    }
    if (others.empty())
        return false;
    linkMode->selectValue(others.at(size_t(pick(0, int(others.size()) - 1))), true, false);
    settings->itemCommitted(linkMode);
    return settings->header()->applyIcon()->isVisible();
}

QStringList TestInputGateModel::runSequence(quint32 seed)
{
    m_random.seed(seed);
    m_unitRandom.seed(~seed);
    m_run = std::make_unique<Run>();
    Run &run = *m_run;
    run.seed = seed;

    // The main page; the first LAN's page with a change, the run opening with its Apply; or the
    // main page, the run opening with the message keyboard and a letter typed in it.
    const int start = pick(1, 100);
    const bool onFirstLan = start > 30 && start <= 70;
    if (onFirstLan)
        run.opening = {Opening::Apply};
    else if (start > 70)
        run.opening = {Opening::MessageButton, Opening::Letter};
    else if (start > 20)
        run.opening = {Opening::PageButton, Opening::CloseInWait};
    else if (start > 10)
        run.opening = {Opening::PageButton, Opening::AboutInWait, Opening::DisconnectAtOnce};
    run.realAbout = start <= 20 || chance(30);
    if (!prepare(onFirstLan))
        return {QStringLiteral("the run could not reach its start")};

    run.lateReads = pick(0, 40);
    run.mostReadMs = pick(10, 120);
    run.lateWrites = pick(50, 100);
    run.mostWriteMs = pick(60, 250);
    run.noticeMs = pick(30, 150);
    const bool refused = onFirstLan && chance(35);
    if (refused)
        m_fake->refuseKey(QStringLiteral("link_mode"), QStringLiteral("015-not allowed"));
    run.setting << (onFirstLan ? QStringLiteral("starts on Settings > Network > LAN 1 with the "
                                                "link mode changed, not applied")
                               : QStringLiteral("starts on the main page"));
    run.setting << QStringLiteral("the unit answers %1% of the reads up to %2 ms late and %3% "
                                  "of the writes up to %4 ms late%5")
                       .arg(run.lateReads)
                       .arg(run.mostReadMs)
                       .arg(run.lateWrites)
                       .arg(run.mostWriteMs)
                       .arg(refused ? QStringLiteral(", and refuses the link mode") : QString());
    run.setting
        << QStringLiteral("a notice that goes by itself goes after %1 ms").arg(run.noticeMs);

    run.stepCount = pick(kLeastSteps, kMostSteps) + int(run.opening.size());
    run.firstRequest = m_fake->requestCount();
    run.firstDialog = int(m_script->titles().size());
    QStringList problems;
    // A command of the run before, carried out once that run was judged.
    if (run.firstDialog != m_dialogsJudged) {
        problems << QStringLiteral("%1 dialogs came after the run before was over: %2")
                        .arg(run.firstDialog - m_dialogsJudged)
                        .arg(m_script->titles().mid(m_dialogsJudged).join(QStringLiteral(", ")));
    }
    m_recording = true;
    runNextStep(QStringLiteral("at the start"));
    const bool allMade = QTest::qWaitFor(
        [&run] { return run.stepsStarted >= run.stepCount && run.stepsRunning == 0; }, 20000);
    disarm();
    if (!allMade)
        problems << QStringLiteral("the steps were not all made within 20 s");
    settle();
    m_recording = false;
    problems << checkRun();
    m_dialogsJudged = int(m_script->titles().size());
    resetUnit();
    return problems;
}

bool TestInputGateModel::armNextStep()
{
    const Run &run = *m_run;
    if (run.stepsStarted >= run.stepCount)
        return false;
    QWidget *popup = panelPopupStanding();
    int moment = 0;
    if (!run.opening.empty()) {
        const Opening next = run.opening.front();
        if (next != Opening::CloseInWait && next != Opening::AboutInWait)
            return true;
        // In the next wait: of the page's build the run opened with.
        moment = 50;
    } else {
        // A notice that goes by itself is often waited out.
        const auto *message = qobject_cast<const QVantelMessage *>(popup);
        const bool goesByItself = message && message->showsProgress();
        moment = pick(1, goesByItself ? 160 : 100);
        if (moment > 85 && !popup)
            moment = pick(1, 85);
    }
    if (moment <= 30)
        return true;
    if (moment <= 65) {
        // While the unit answers the next request: the step is input made during that wait.
        m_arm = connect(
            m_fake.get(), &FakeQuorix::requestReceived, this, [this](const FakeRequest &request) {
                const QString moment
                    = QStringLiteral("while the unit answers %1%2")
                          .arg(describeRequest(request),
                               m_probed ? QStringLiteral(", the probe's") : QString());
                if (!comClient()->isReady()) {
                    runNextStep(moment);
                    return;
                }
                // Sent without a wait: the step comes from the event loop, not from inside the
                // unit's handling of the request.
                disarm();
                QTimer::singleShot(0, this, [this, moment] {
                    runNextStep(moment + QStringLiteral(" (not waited for)"));
                });
            });
        m_idleFor.invalidate();
        m_probed = false;
        m_watchTimer.start();
        return false;
    }
    if (moment <= 85) {
        m_laterTimer.start(pick(0, 60));
        return false;
    }
    // Once the popup standing has gone: by its timer, by an answer, or by the program.
    m_armedPopup = popup;
    m_armedPopupName = describeWidget(popup);
    if (auto *panelPopup = qobject_cast<QVantelPopup *>(popup)) {
        m_arm = connect(panelPopup, &QVantelPopup::popupClosed, this, [this] {
            const QString name = m_armedPopupName;
            disarm();
            QTimer::singleShot(0, this, [this, name] { runNextStep(popupGoneMoment(name)); });
        });
    }
    m_idleFor.invalidate();
    m_watchTimer.start();
    return false;
}

QString TestInputGateModel::popupGoneMoment(const QString &popup) const
{
    return QStringLiteral("once %1 had gone%2")
        .arg(popup, comClient()->isReady() ? QString() : QStringLiteral(", in a wait"));
}

void TestInputGateModel::disarm()
{
    if (m_arm)
        disconnect(m_arm);
    m_arm = {};
    m_armedPopup = nullptr;
    m_armedPopupName.clear();
    m_laterTimer.stop();
    m_watchTimer.stop();
}

void TestInputGateModel::runNextStep(const QString &moment)
{
    disarm();
    if (!m_recording || !m_run || m_run->stepsStarted >= m_run->stepCount)
        return;
    // The operator's hand still holds the button of a tap whose press the program is carrying
    // out (a page it opens being read): the next step comes once the button is up.
    if (m_buttonDown) {
        QTimer::singleShot(10, this, [this, moment] {
            runNextStep(moment + QStringLiteral(", once the button was up"));
        });
        return;
    }
    // A dialog stands over the window and takes no taps of the run; once it has closed by
    // itself, the commands held behind it come before anything more of the operator's.
    if (dialogStanding() || m_watchingHeld) {
        const QString later = QStringLiteral(", once the dialog had gone");
        QTimer::singleShot(10, this, [this, moment, later] {
            runNextStep(moment.endsWith(later) ? moment : moment + later);
        });
        return;
    }
    Run &run = *m_run;
    const int index = ++run.stepsStarted;
    ++run.stepsRunning;
    std::optional<Opening> opening;
    if (!run.opening.empty()) {
        opening = run.opening.front();
        run.opening.pop_front();
    }
    // Armed before the step is made: the step may wait for the unit itself, and the next one
    // then comes inside that wait.
    const bool atOnce = armNextStep();
    makeStep(index, moment, opening);
    if (m_run)
        --m_run->stepsRunning;
    if (atOnce)
        runNextStep(QStringLiteral("at once"));
}

void TestInputGateModel::note(const QString &line) const
{
    if (m_replay)
        qDebug().noquote() << "TestInputGateModel:" << line;
}

TestInputGateModel::Controls TestInputGateModel::panelControls() const
{
    Controls controls;
    const auto add = [this, &controls](QWidget *control, const QString &what) {
        if (isTappable(control))
            controls.emplace_back(control, what);
    };
    QVantelWindow *panel = m_window->frontPanel();
    switch (panel->shownPage()) {
    case QVantel::MainPage: {
        QVantelMainPage *main = panel->mainPage();
        add(main->settingsButton(), QStringLiteral("the main page's Settings"));
        add(main->statusButton(), QStringLiteral("the main page's Status"));
        add(main->mixingButton(), QStringLiteral("the main page's Mixing"));
        break;
    }
    case QVantel::SettingsPage: {
        // The sections and rows that only read the unit, and the header's Back.
        QVantelMenuWidget *settings = panel->settingsPage();
        for (const int id : {kEntryExit, kPageNetwork, kPageCoding, kPageStatus}) {
            QVantelMenuEntry *entry = settings->entries()->findEntry(id);
            if (entry && entry->state() != QVantelMenuEntry::Disabled)
                add(entry, QStringLiteral("the section \"%1\"").arg(entry->titleLabel()->text()));
        }
        add(settings->header()->backIcon(), QStringLiteral("the header's Back"));
        if (QVantelMenuItems *page = settings->currentPage()) {
            const QList<QVantelMenuItem *> rows = page->findChildren<QVantelMenuItem *>();
            for (QVantelMenuItem *row : rows) {
                if (row->kind() == QVantelMenuItem::Navigation && !row->isReadOnly())
                    add(row, QStringLiteral("the row \"%1\"").arg(row->titleText()));
            }
        }
        break;
    }
    default:
        break;
    }
    return controls;
}

bool TestInputGateModel::isTappable(QWidget *control) const
{
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    // Shown where a tap at its middle reaches it: not scrolled away, not under a sibling.
    QWidget *window = control->window();
    return isWithin(window->childAt(control->mapTo(window, control->rect().center())), control);
}

QVantelVirtual *TestInputGateModel::messageKeyboard() const
{
    auto *keyboard = qobject_cast<QVantelVirtual *>(QApplication::activePopupWidget());
    return keyboard && keyboard->isVisible()
                   && keyboard->objectName() == QLatin1String("messageKeyboard")
               ? keyboard
               : nullptr;
}

QVantelMessage *TestInputGateModel::noticeShown() const
{
    auto *message = qobject_cast<QVantelMessage *>(QApplication::activePopupWidget());
    return message && message->isVisible() ? message : nullptr;
}

void TestInputGateModel::tapControl(QWidget *control, const QString &what)
{
    Tap tap;
    tap.what = what;
    tap.aim = control;
    tap.global = control->mapToGlobal(control->rect().center());
    QWidget *popup = QApplication::activePopupWidget();
    tap.popupStood = popup != nullptr;
    if (popup && !isWithin(control, popup))
        tap.popup = popup;
    if (auto *notice = qobject_cast<QVantelMessage *>(popup);
        notice && notice->showsProgress()
        && (notice->autoCloseTimer()->isActive() || comClient()->hasTask())) {
        tap.progress = notice;
        tap.beneath = m_window->childAt(m_window->mapFromGlobal(tap.global));
        tap.shownPage = m_window->frontPanel()->shownPage();
        tap.menuPage = m_window->frontPanel()->settingsPage()->currentPage();
    }
    QVantelMainPage *main = m_window->frontPanel()->mainPage();
    if (control == main->statusButton()) {
        tap.opensPage = QVantel::SettingsPage;
        tap.opensSection = kPageStatus;
    } else if (control == main->settingsButton()) {
        tap.opensPage = QVantel::SettingsPage;
        tap.opensSection = kPageNetwork;
    } else if (control == main->mixingButton()) {
        tap.opensPage = QVantel::AudioPage;
    }
    // A dialog standing over the window takes the tap, as a popup would.
    if (dialogStanding())
        tap.popupStood = true;
    tap.madeAt = mouseClockNow();
    m_run->taps.push_back(tap);
    // A popup standing has grabbed the pointer: the window system hands it the tap, wherever
    // the tap is made.
    clickAt(control->window(), tap.global);
}

void TestInputGateModel::clickCommand(const QString &actionName, Command command)
{
    // A command, not a tap: it is judged by what it asks (checkRun()), however the click that
    // chose it is handed on.
    m_run->made.push_back(command);
    clickMenu(actionName);
}

void TestInputGateModel::makeCommand(Command command, bool byKey)
{
    // Made when its key goes down: what the Alt sets off may come before it. A step that comes
    // meanwhile (in a wait the Alt sets off) does not make the same command again: the gate
    // would count the two as one.
    if (byKey) {
        m_typing = command;
        typeKey(Qt::Key_D, Qt::AltModifier, [this, command] { m_run->made.push_back(command); });
        m_typing.reset();
        return;
    }
    m_run->made.push_back(command);
    closeByTitleBar();
}

void TestInputGateModel::makeStep(int index, const QString &moment, std::optional<Opening> opening)
{
    Run &run = *m_run;
    QString what;
    std::vector<std::pair<int, std::function<void()>>> choices;
    const auto choose = [&choices](int weight, std::function<void()> act) {
        choices.emplace_back(weight, std::move(act));
    };
    QVantelVirtual *keyboard = messageKeyboard();
    const auto typeLetter = [&, keyboard] {
        const int key = pick(0, kLastLetterKey);
        what = QStringLiteral("tap key \"%1\" of the message keyboard")
                   .arg(keyboard->key(key)->text());
        tapControl(keyboard->key(key), what);
    };
    QWidget *apply = m_window->frontPanel()->settingsPage()->header()->applyIcon();
    const auto tapApply = [&, apply] {
        what = QStringLiteral("tap the header's Apply");
        ++run.applyTaps;
        tapControl(apply, what);
    };
    auto *messageButton = m_window->findChild<QVantelButton *>(QStringLiteral("messageButton"));

    // The run's opening, where it can still be made.
    if (opening == Opening::Apply && isTappable(apply))
        choose(1, tapApply);
    if (opening == Opening::MessageButton && isTappable(messageButton)) {
        choose(1, [&, messageButton] {
            what = QStringLiteral("tap the window's messageButton");
            tapControl(messageButton, what);
        });
    }
    if (opening == Opening::Letter && keyboard)
        choose(1, typeLetter);
    const Controls pageButtons
        = opening == Opening::PageButton && m_window->frontPanel()->shownPage() == QVantel::MainPage
              ? panelControls()
              : Controls();
    if (!pageButtons.empty()) {
        choose(1, [&] {
            const auto &[button, name]
                = pageButtons.at(size_t(pick(0, int(pageButtons.size()) - 1)));
            what = QStringLiteral("tap %1").arg(name);
            tapControl(button, what);
        });
    }
    if (opening == Opening::CloseInWait) {
        choose(1, [&] {
            what = QStringLiteral("the title bar's Close");
            makeCommand(Command::Exit, false);
        });
    }
    if (opening == Opening::AboutInWait) {
        choose(1, [&] {
            what = QStringLiteral("click \"?\" in the menu bar");
            clickCommand(QStringLiteral("aboutAction"), Command::About);
        });
    }
    if (opening == Opening::DisconnectAtOnce) {
        choose(1, [&] {
            what = QStringLiteral("Alt+D");
            makeCommand(Command::Disconnect, true);
        });
    }

    // Else anything the operator could do now.
    const bool open = choices.empty();
    const Controls controls = open ? panelControls() : Controls();
    if (!controls.empty()) {
        choose(keyboard ? 10 : 30, [&] {
            const auto &[control, name] = controls.at(size_t(pick(0, int(controls.size()) - 1)));
            what = QStringLiteral("tap %1").arg(name);
            tapControl(control, what);
        });
    }
    if (open && isTappable(apply))
        choose(20, tapApply);
    Controls bar;
    for (const char *name : {"headphoneButton", "phoneButton", "messageButton"}) {
        auto *button = m_window->findChild<QVantelButton *>(QLatin1String(name));
        if (open && isTappable(button))
            bar.emplace_back(button, QString::fromLatin1(name));
    }
    if (!bar.empty()) {
        choose(14, [&] {
            const auto &[button, name] = bar.at(size_t(pick(0, int(bar.size()) - 1)));
            what = QStringLiteral("tap the window's %1").arg(name);
            tapControl(button, what);
        });
    }
    // A command is not made again while it waits to be carried out.
    if (open && !isPending(Command::About)) {
        choose(8, [&] {
            what = QStringLiteral("click \"?\" in the menu bar");
            clickCommand(QStringLiteral("aboutAction"), Command::About);
        });
    }
    if (open && !isPending(Command::Disconnect)) {
        choose(5, [&] {
            what = QStringLiteral("click Disconnect in the menu bar");
            clickCommand(QStringLiteral("connectAction"), Command::Disconnect);
        });
        choose(5, [&] {
            what = QStringLiteral("Alt+D");
            makeCommand(Command::Disconnect, true);
        });
    }
    if (open && !isPending(Command::Exit)) {
        choose(5, [&] {
            what = QStringLiteral("the title bar's Close");
            makeCommand(Command::Exit, false);
        });
    }
    if (open && keyboard) {
        choose(40, [&, keyboard] {
            const int roll = pick(1, 10);
            if (roll <= 4) {
                typeLetter();
                return;
            }
            const bool ok = roll <= 8;
            what = ok ? QStringLiteral("tap OK of the message keyboard (text \"%1\")")
                            .arg(keyboard->lineEdit()->text())
                      : QStringLiteral("tap Cancel of the message keyboard");
            tapControl(keyboard->key(ok ? kOkKey : kCancelKey), what);
        });
    }
    // A notice over the panel draws taps, the more while the program is busy under it.
    if (QVantelMessage *notice = noticeShown(); open && notice) {
        choose(comClient()->isReady() ? 30 : 60, [&, notice] {
            const bool read = chance(70);
            what = QStringLiteral("tap the notice \"%1\"%2")
                       .arg(notice->text().simplified(),
                            read ? QString() : QStringLiteral(" as soon as it shows"));
            if (read)
                passClickGuard();
            tapControl(notice, what);
        });
    }
    if (open) {
        choose(4, [&] {
            what = QStringLiteral("the keep-alive probe");
            QTimer::singleShot(0, m_window->frontPanel(), &QVantelWindow::keepAliveEvent);
        });
    }

    int total = 0;
    for (const auto &choice : choices)
        total += choice.first;
    int roll = pick(1, total);
    for (const auto &choice : choices) {
        roll -= choice.first;
        if (roll > 0)
            continue;
        // Its line is kept before the step is made: the step may wait for the unit, and later
        // steps come inside that wait.
        const int line = int(run.steps.size());
        run.steps << QString();
        choice.second();
        const QString text = QStringLiteral("%1. [%2] %3").arg(index).arg(moment, what);
        if (m_run)
            m_run->steps[line] = text;
        note(text);
        return;
    }
}

bool TestInputGateModel::isPending(Command command) const
{
    if (m_typing == command)
        return true;
    const Run &run = *m_run;
    const auto made = std::count(run.made.cbegin(), run.made.cend(), command);
    const auto done
        = std::count_if(run.dialogs.cbegin(), run.dialogs.cend(), [command](const Dialog &dialog) {
              return commandOfTitle(dialog.title) == command;
          });
    return made > done;
}

int TestInputGateModel::answerDialog(QDialog &dialog)
{
    m_script->then([this](QDialog &next) { return answerDialog(next); });
    if (m_recording && m_run) {
        Dialog seen;
        seen.title = dialog.windowTitle();
        seen.step = m_run->stepsStarted;
        if (QWidget *popup = panelPopupStanding())
            seen.problems << QStringLiteral("asked over %1").arg(describeWidget(popup));
        if (comClient()->hasWritingTask())
            seen.problems << QStringLiteral("asked while a task that wrote lived");
        seen.problems << unansweredWrites();
        m_run->dialogs.push_back(seen);
        note(QStringLiteral("dialog \"%1\"").arg(seen.title));
    }
    // Every question cancelled, so that the session goes on.
    if (qobject_cast<QMessageBox *>(&dialog))
        return int(QMessageBox::Cancel);
    if (m_recording && m_run && m_run->realAbout
        && commandOfTitle(dialog.windowTitle()) == Command::About)
        return runAboutClosedByItself(dialog);
    return int(QDialog::Accepted);
}

int TestInputGateModel::runAboutClosedByItself(QDialog &dialog)
{
    const int closeMs = pick(5, 80);
    const bool byKey = chance(60);
    m_run->steps << QStringLiteral("then: the About box closes after %1 ms, by %2")
                        .arg(closeMs)
                        .arg(byKey ? QStringLiteral("an Escape a tool sends to it")
                                   : QStringLiteral("a call"));
    QTimer::singleShot(closeMs, &dialog, [&dialog, byKey] {
        if (!byKey) {
            dialog.done(QDialog::Accepted);
            return;
        }
        // Sent to the dialog, as remote-control and accessibility tools send keys: not through
        // the window system.
        QCoreApplication::postEvent(
            &dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(
            &dialog, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    });
    // A box that takes no input is closed in the end, so that the run can be judged.
    bool tookNoInput = false;
    QTimer::singleShot(3000, &dialog, [&dialog, &tookNoInput] {
        tookNoInput = true;
        dialog.done(QDialog::Rejected);
    });
    const int result = dialog.exec();
    // The window manager gives the keyboard back to the main window once the box has gone.
    m_window->activateWindow();
    if (m_run) {
        if (tookNoInput)
            m_run->misaimed << QStringLiteral("the About box took no Escape and no call");
        m_heldWatchFor.start();
        m_passesFree = 0;
        m_heldAtPass = -1;
        m_watchingHeld = true;
        // Counted in passes of the event loop, not in time: a slow machine makes no difference.
        const int round = ++m_watchRound;
        QTimer::singleShot(0, this, [this, round] { watchHeldCommands(round); });
    }
    return result;
}

void TestInputGateModel::watchHeldCommands(int round)
{
    if (!m_watchingHeld || round != m_watchRound)
        return;
    const auto stop = [this] {
        m_watchingHeld = false;
        m_heldWatchFor.invalidate();
    };
    if (!m_recording || !m_run) {
        stop();
        return;
    }
    std::vector<Command> held;
    for (const Command command : {Command::About, Command::Disconnect, Command::Exit}) {
        if (isPending(command))
            held.push_back(command);
    }
    if (held.empty() || m_heldWatchFor.elapsed() > 5000) {
        stop();
        return;
    }
    QTimer::singleShot(0, this, [this, round] { watchHeldCommands(round); });
    const int heldNow = gate() ? gate()->heldBackCount() : -1;
    const bool moving = std::exchange(m_heldAtPass, heldNow) != heldNow;
    if (moving || !isIdle() || panelPopupStanding() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget()) {
        m_passesFree = 0;
        return;
    }
    if (++m_passesFree < kHeldCommandPasses)
        return;
    QStringList names;
    for (const Command command : held)
        names << commandName(command);
    m_run->misaimed << QStringLiteral("%1, held once the About box had closed by itself, waited "
                                      "for further input with nothing in its way")
                           .arg(names.join(QStringLiteral(", ")));
    stop();
}

bool TestInputGateModel::dialogStanding()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && !qobject_cast<QVantelPopup *>(modal);
}

QWidget *TestInputGateModel::panelPopupStanding() const
{
    QWidget *panel = m_window ? m_window->frontPanel() : nullptr;
    for (QWidget *cover : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
        if (cover && (qobject_cast<QVantelPopup *>(cover) || isWithin(cover, panel)))
            return cover;
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->isVisible() && qobject_cast<QVantelPopup *>(top))
            return top;
    }
    return nullptr;
}

QStringList TestInputGateModel::unansweredWrites() const
{
    // The messages sent and answered: a call still waiting is the newest request.
    const QList<FakeRequest> requests = m_fake->requests();
    const int answered = int(requests.size()) - (comClient()->isReady() ? 0 : 1);
    std::vector<bool> counted(size_t(requests.size()), false);
    QStringList problems;
    for (const Keyboard &entry : m_run->keyboards) {
        bool ok = entry.closed && entry.ok;
        QString text = entry.text;
        // Its OK is being carried out now: the keyboard has closed, and is not yet told so.
        if (!entry.closed && entry.keyboard && !entry.keyboard->isVisible()
            && !entry.keyboard->isCancelled()) {
            ok = true;
            text = entry.keyboard->lineEdit()->text();
        }
        if (!ok || text.isEmpty())
            continue;
        bool sent = false;
        for (int i = m_run->firstRequest; i < answered && !sent; ++i) {
            if (!counted[size_t(i)] && isDisplayOf(requests.at(i), text)) {
                counted[size_t(i)] = true;
                sent = true;
            }
        }
        if (!sent) {
            problems << QStringLiteral("asked before the message \"%1\" its keyboard's OK sends "
                                       "was sent and answered")
                            .arg(text);
        }
    }
    return problems;
}

bool TestInputGateModel::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_recording || !m_run)
        return false;
    // A click on the menu bar chooses a command, which checkRun() judges by what it asks.
    if (m_window && watched == m_window->menuBar())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType())
            notePress(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType())
            noteRelease(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Show:
        if (auto *message = qobject_cast<QVantelMessage *>(watched)) {
            // A notice that goes by itself goes sooner, before its show starts its timer: a
            // run stays short, and the notice may go in the middle of a wait.
            if (message->autoCloseMs() >= 1)
                message->setAutoCloseMs(m_run->noticeMs);
        } else if (auto *keyboard = qobject_cast<QVantelVirtual *>(watched)) {
            noteKeyboard(keyboard);
        }
        break;
    default:
        break;
    }
    return false;
}

void TestInputGateModel::noteDropUnderProgress(const QPoint &at)
{
    // A progress notice covers nothing: a tap made on it and dropped once it had gone must have
    // found what lay under it replaced, covered or on another page.
    QVantelWindow *panel = m_window->frontPanel();
    for (const Tap &tap : m_run->taps) {
        if (!tap.beneath || tap.pressed || tap.global != at || tap.progress)
            continue;
        const bool stillThere
            = tap.beneath->isVisible()
              && isWithin(m_window->childAt(m_window->mapFromGlobal(at)), tap.beneath)
              && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()
              && panel->shownPage() == tap.shownPage
              && panel->settingsPage()->currentPage() == tap.menuPage;
        if (stillThere) {
            m_run->misaimed << QStringLiteral("\"%1\", made while a progress notice stood, was "
                                              "dropped once the notice had gone, though %2 was "
                                              "still there")
                                   .arg(tap.what, describeWidget(tap.beneath));
        }
    }
}

void TestInputGateModel::noteKeyboard(QVantelVirtual *keyboard)
{
    if (keyboard->objectName() != QLatin1String("messageKeyboard")
        || std::any_of(m_run->keyboards.cbegin(),
                       m_run->keyboards.cend(),
                       [keyboard](const Keyboard &entry) { return entry.keyboard == keyboard; }))
        return;
    const size_t index = m_run->keyboards.size();
    m_run->keyboards.push_back({keyboard, false, false, {}});
    // Told after the window, which sends the message from its own slot.
    connect(keyboard, &QVantelPopup::popupClosed, this, [this, keyboard, index] {
        if (!m_run || index >= m_run->keyboards.size())
            return;
        Keyboard &entry = m_run->keyboards[index];
        entry.closed = true;
        entry.ok = !keyboard->isCancelled();
        entry.text = keyboard->lineEdit()->text();
    });
}

TestInputGateModel::Tap *TestInputGateModel::tapOf(const QMouseEvent *event)
{
    const auto tap = std::find_if(m_run->taps.rbegin(), m_run->taps.rend(), [event](const Tap &t) {
        return t.madeAt < event->timestamp();
    });
    return tap == m_run->taps.rend() ? nullptr : &*tap;
}

void TestInputGateModel::notePress(QWidget *receiver, const QMouseEvent *press)
{
    Tap *tap = tapOf(press);
    note(QStringLiteral("press of %1 reaches %2")
             .arg(tap ? tap->what : QStringLiteral("no tap"), describeWidget(receiver)));
    if (!tap) {
        m_run->misaimed
            << QStringLiteral("a press that no tap made reached %1").arg(describeWidget(receiver));
        return;
    }
    // The press going on to the ancestors of the widget that left it.
    if (tap->pressedOn && isWithin(tap->pressedOn, receiver)) {
        tap->pressedOn = receiver;
        return;
    }
    // A press that comes soon after another at the same place comes once more as a double
    // click.
    const bool again = tap->pressed && press->type() != QEvent::MouseButtonDblClick;
    if (!tap->pressed)
        tap->taker = receiver;
    tap->pressed = true;
    tap->pressedOn = receiver;
    // Made at a progress notice, and not the notice's: it landed where it was made, on what lay
    // under the notice (its release follows it there).
    const bool beneath = tap->beneath && !isWithin(receiver, tap->progress)
                         && (isWithin(receiver, tap->beneath) || isWithin(receiver, tap->aim));
    if (!again && beneath)
        tap->landedBeneath = true;
    if (again) {
        m_run->misaimed << QStringLiteral("the press of \"%1\" came twice, the second time to %2")
                               .arg(tap->what, describeWidget(receiver));
    } else if (!beneath && !isWithin(receiver, tap->aim) && !isWithin(receiver, tap->popup)) {
        m_run->misaimed << QStringLiteral("the press of \"%1\" reached %2, not %3")
                               .arg(tap->what, describeWidget(receiver), describeWidget(tap->aim));
    }
}

void TestInputGateModel::noteRelease(QWidget *receiver, const QMouseEvent *release)
{
    Tap *tap = tapOf(release);
    // A popup that stood took the press; a popup that closes on a press outside it leaves the
    // release to the window system.
    if (!tap || (tap->popupStood && !tap->landedBeneath))
        return;
    if (tap->releasedOn && isWithin(tap->releasedOn, receiver)) {
        tap->releasedOn = receiver;
        return;
    }
    const bool again = tap->released;
    tap->released = true;
    tap->releasedOn = receiver;
    if (again) {
        m_run->misaimed << QStringLiteral("the release of \"%1\" came twice, the second time to %2")
                               .arg(tap->what, describeWidget(receiver));
    } else if (!tap->pressed || receiver != tap->taker) {
        m_run->misaimed << QStringLiteral("the release of \"%1\" reached %2, its press %3")
                               .arg(tap->what,
                                    describeWidget(receiver),
                                    tap->pressed ? describeWidget(tap->taker)
                                                 : QStringLiteral("nothing"));
    }
}

void TestInputGateModel::settle()
{
    // Each popup left standing is answered once, as the operator would: a keyboard cancelled, a
    // notice tapped away once read.
    std::vector<QPointer<QWidget>> answered;
    const auto answerOnce = [&answered](QWidget *popup) {
        if (std::find(answered.cbegin(), answered.cend(), popup) != answered.cend())
            return false;
        answered.emplace_back(popup);
        return true;
    };
    const auto answer = [this](QWidget *control, const QString &what) {
        m_run->steps << QStringLiteral("then: %1").arg(what);
        note(what);
        tapControl(control, what);
    };
    QElapsedTimer calm;
    QElapsedTimer still;
    QString lastState;
    QElapsedTimer overall;
    overall.start();
    while (overall.elapsed() < 10000) {
        QTest::qWait(5);
        // The commands held behind a dialog that closed by itself come before any answer.
        if (m_watchingHeld)
            continue;
        if (isIdle()) {
            if (QVantelVirtual *keyboard = messageKeyboard(); keyboard && answerOnce(keyboard)) {
                answer(keyboard->key(kCancelKey),
                       QStringLiteral("tap Cancel of the message keyboard"));
                continue;
            }
            QVantelMessage *notice = noticeShown();
            if (notice && (!notice->showsProgress() || !notice->autoCloseTimer()->isActive())
                && answerOnce(notice)) {
                passClickGuard();
                answer(notice,
                       QStringLiteral("tap the notice \"%1\"").arg(notice->text().simplified()));
                continue;
            }
        }
        const BusyInputGate *inputGate = gate();
        const bool done
            = isIdle() && !panelPopupStanding() && inputGate && inputGate->heldBackCount() == 0
              && !m_window->closeRequestWatch()->isPending()
              && std::none_of(m_run->made.cbegin(), m_run->made.cend(), [this](Command command) {
                     return isPending(command);
                 });
        if (!done) {
            calm.invalidate();
        } else if (!calm.isValid()) {
            calm.start();
        } else if (calm.elapsed() >= kSettledMs) {
            return;
        }
        // Idle, and nothing moves any more: what is left undone stays so.
        const QString state = QStringLiteral("%1 %2 %3")
                                  .arg(inputGate ? inputGate->heldBackCount() : -1)
                                  .arg(m_run->dialogs.size())
                                  .arg(quintptr(panelPopupStanding()));
        if (done || !isIdle() || state != lastState) {
            lastState = state;
            still.invalidate();
        } else if (!still.isValid()) {
            still.start();
        } else if (still.elapsed() >= kStuckMs) {
            return;
        }
    }
}

QStringList TestInputGateModel::checkRun() const
{
    const Run &run = *m_run;
    QStringList problems;

    // Each command once, in the order made, and only where it may be asked.
    QStringList made;
    for (const Command command : run.made)
        made << commandName(command);
    QStringList done;
    for (const Dialog &dialog : run.dialogs) {
        const std::optional<Command> command = commandOfTitle(dialog.title);
        done << (command ? commandName(*command) : QStringLiteral("\"%1\"").arg(dialog.title));
    }
    if (done != made) {
        const QString none = QStringLiteral("none");
        problems << QStringLiteral("commands made: %1; carried out: %2")
                        .arg(made.isEmpty() ? none : made.join(QStringLiteral(", ")),
                             done.isEmpty() ? none : done.join(QStringLiteral(", ")));
    }
    const int late = int(m_script->titles().size()) - run.firstDialog - int(run.dialogs.size());
    if (late != 0)
        problems << QStringLiteral("%1 dialogs came once the run was over").arg(late);
    for (const Dialog &dialog : run.dialogs) {
        for (const QString &problem : dialog.problems) {
            problems << QStringLiteral("\"%1\" (after step %2) %3")
                            .arg(dialog.title)
                            .arg(dialog.step)
                            .arg(problem);
        }
    }

    // Each tap carried out where it was aimed, whole, or dropped with its mark. A tap made while
    // a popup stood is the popup's, which may have gone with it.
    problems << run.misaimed;
    QList<QPoint> marks = run.marks;
    for (const Tap &tap : run.taps) {
        if (tap.popupStood && !tap.beneath)
            continue;
        // A press that left its page (a row that opens another) leaves its release nowhere
        // to go.
        if (tap.pressed && !tap.released && tap.taker && tap.taker->isVisible()) {
            problems << QStringLiteral("\"%1\" was pressed on %2, and its release was lost")
                            .arg(tap.what, describeWidget(tap.taker));
        }
        if (!tap.pressed && !marks.removeOne(tap.global)) {
            problems << QStringLiteral("\"%1\" was neither carried out nor dropped with its mark")
                            .arg(tap.what);
        }
    }

    // Every write asked for: a message a keyboard's OK sent, or an Apply.
    QStringList texts;
    for (const Keyboard &entry : run.keyboards) {
        if (entry.closed && entry.ok && !entry.text.isEmpty())
            texts << entry.text;
    }
    int applies = run.applyTaps;
    const QList<FakeRequest> requests = m_fake->requests();
    for (int i = run.firstRequest; i < requests.size(); ++i) {
        const FakeRequest &request = requests.at(i);
        if (!isWrite(request))
            continue;
        if (request.isCommand(QStringLiteral("display"))
            && texts.removeOne(request.value(QStringLiteral("message"))))
            continue;
        if (isLinkModeWrite(request) && applies > 0) {
            --applies;
            continue;
        }
        problems << QStringLiteral("a write no input asked for: %1").arg(describeRequest(request));
    }

    // Only Yes ends anything: the page button tapped last on the window has its page shown,
    // whatever was asked and cancelled while the page was built.
    const Tap *last = nullptr;
    for (const Tap &tap : run.taps) {
        if (tap.pressed && (!tap.taker || tap.taker->window() == m_window.get()))
            last = &tap;
    }
    if (last && last->opensPage >= 0 && last->released && last->taker
        && isWithin(last->taker, last->aim)) {
        QVantelWindow *panel = m_window->frontPanel();
        const QVantelMenuItems *section = panel->settingsPage()->currentPage();
        const int sectionId = section ? section->id() : -1;
        if (panel->shownPage() != last->opensPage
            || (last->opensSection >= 0 && sectionId != last->opensSection)) {
            problems << QStringLiteral("\"%1\" was carried out, and its page is not shown (page "
                                       "%2 is, section %3)")
                            .arg(last->what)
                            .arg(panel->shownPage())
                            .arg(sectionId);
        }
    }

    const QString leftovers = gateLeftovers(gate());
    if (!leftovers.isEmpty())
        problems << leftovers;
    return problems;
}

QString TestInputGateModel::report(const QStringList &problems) const
{
    const Run &run = *m_run;
    QString text = problems.isEmpty() ? QStringLiteral("Seed %1 passed.\n").arg(run.seed)
                                      : QStringLiteral("Seed %1 failed:\n").arg(run.seed);
    for (const QString &problem : problems)
        text += QStringLiteral("  - %1\n").arg(problem);
    text += QStringLiteral("The run (TALLYDESK_GATE_SEED=%1 replays it):\n").arg(run.seed);
    for (const QString &line : run.setting)
        text += QStringLiteral("  %1\n").arg(line);
    for (const QString &step : run.steps)
        text += QStringLiteral("  %1\n").arg(step);
    for (const Dialog &dialog : run.dialogs) {
        text += QStringLiteral("  dialog \"%1\" seen after step %2\n")
                    .arg(dialog.title)
                    .arg(dialog.step);
    }
    return text;
}

QTEST_MAIN(TestInputGateModel)
#include "tst_inputgatemodel.moc"

#include "tests/settings/demowindow.h"

#include "frontpanel/qvantelmainpage.h"
#include "link/logtext.h"
#include "model/comaudioconnection.h"
#include "model/comdevice.h"
#include "model/heldmessagequeue.h"
#include "settings/settingsids.h"
#include "tests/support/demounit.h"
#include "tests/support/logcounter.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

const QString kGeneral = QStringLiteral("general");

} // namespace

// The window in front of a unit that reports more than the program can follow: many reports cost
// one re-read after them, what waits is bounded, and the operator's taps come first.
class TestUnitNews : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        f.stop();
        qunsetenv("FAKE_QUORIX_CALLS_AFTER_ANSWER");
    }

    void reportsFasterThanReadsCostOneReread();
    void sectionTappedDuringTheReportsOpens();
    void heldMessagesStayBounded();
    void floodWarnsOnce();
    void floodOutlivingItsReadAfreshWarnsOnce();
    void ownCallEndBehindAFloodWarnsOnce();
    void droppedCallEndIsReadAfresh();
    void callsReportedAfterTheAnswerStay();
    void tapDuringReadAfreshWaitsOneAnswer();
    void rereadsLeaveTheProgramIdleBetween();

private:
    // Logs in as Administrator on the demo unit, with no set-up pass or keep-alive between the
    // menu's own requests, and opens the Status section; null when it fails.
    QVantelSettingsPage *openStatus();
    // The requests of the Status page's re-reads among requests, from index from on: each
    // re-read ends with the read of the remote access state.
    static int statusRereads(const QList<FakeRequest> &requests, int from);
    // Sends the unit's default-network report every intervalMs until stopped.
    void startReports(int intervalMs);
    // While one call waits for the unit, hands the window first the messages given, then more
    // relay reports than it holds: the given ones are dropped and read afresh.
    void flood(const QList<ksm::CMsg> &first = {});
    // Logged in: on the main page, dials a call that runs through to active (its id in running),
    // has the unit report call 77 proceeding, and floods the window so that call 77's end is
    // dropped; returns once the program has asked the unit for its calls.
    void dropACallsEnd(int &running);
    // Once the flood is handled: call 77 is gone, the running call is active.
    void waitForTheDroppedEnd(int running);

    WindowFixture f;
    QTimer m_reports;
};

QVantelSettingsPage *TestUnitNews::openStatus()
{
    QVantelSettingsPage *menu = logInToTheDemo(f);
    if (!menu)
        return nullptr;
    f.window->pageActivated(QVantel::SettingsStatus);
    if (!menu->currentPage() || menu->currentPage()->id() != kPageStatus)
        return nullptr;
    return menu;
}

int TestUnitNews::statusRereads(const QList<FakeRequest> &requests, int from)
{
    return int(std::count_if(requests.begin() + from, requests.end(), [](const FakeRequest &r) {
        return r.isGetOf(QStringLiteral("remote_access_status"));
    }));
}

void TestUnitNews::startReports(int intervalMs)
{
    // The network the unit already calls on: the report changes nothing but asks for re-reads.
    const QString network = QString::fromStdString(comDevice()->defaultNetwork());
    m_reports.disconnect();
    connect(&m_reports, &QTimer::timeout, this, [this, network] {
        (void)f.fake->pushEvent(QStringLiteral("default_network"),
                                {{QStringLiteral("network"), network}});
    });
    m_reports.start(intervalMs);
}

void TestUnitNews::flood(const QList<ksm::CMsg> &first)
{
    f.fake->setReplyDelay(200);
    QTimer::singleShot(20, this, [this, first] {
        for (const ksm::CMsg &message : first)
            f.window->messageReceived(RpcMessage::signal(message));
        for (int i = 0; i < HeldMessageQueue::kCountLimit + 10; ++i) {
            ksm::CMsg relay(ksm::CMsg::Event);
            relay.setParam("event_type", "relay_in");
            relay.setParam("config1", std::to_string(i));
            f.window->messageReceived(RpcMessage::signal(relay));
        }
    });
    ksm::CMsg query(ksm::CMsg::Param);
    query.setParam("target", "general");
    query.addGet("device");
    QCOMPARE(comClient()->sendSyncMsg(query, query, 0, 5000), 0);
    f.fake->setReplyDelay(0);
}

// The unit reports its default network many times while each re-read of the Status page takes
// several slow answers: the reports wait folded into one, at most one re-read is due at a time,
// and once the reports stop the page reads at most twice more (the re-read running and the one
// due), then the program is idle, showing what the unit holds last.
void TestUnitNews::reportsFasterThanReadsCostOneReread()
{
    QVantelSettingsPage *menu = openStatus();
    QVERIFY(menu);
    f.fake->setReadDelay(60);
    int mostHeld = 0;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] {
        mostHeld = std::max(mostHeld, f.window->deferredMessageCount());
    });
    sample.start(5);
    // A program that never becomes idle again would keep the test in its loop without end: the
    // unit leaves after far longer than the test takes, and the test fails instead. The timer
    // ends with the test, so that it cannot take the unit away from the tests after it.
    bool unitLeft = false;
    QTimer leave;
    leave.setSingleShot(true);
    connect(&leave, &QTimer::timeout, this, [&] {
        unitLeft = true;
        m_reports.stop();
        f.fake->close();
    });
    leave.start(60000);
    startReports(20);
    // Waits are bounded in real time: a whole re-read may run inside one pass of the loop, so a
    // count of passes would not bound them.
    QVERIFY(QTest::qWaitFor([&] { return statusRereads(f.fake->requests(), 0) >= 3; }, 20000));

    // The unit's newest state, then its last report.
    f.fake->setValue(QStringLiteral("remote_access"), QStringLiteral("on"), kGeneral);
    m_reports.stop();
    const int stopped = int(f.fake->requests().size());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return comClient()->isReady() && f.window->deferredMessageCount() == 0
                   && !menu->hasDueRereads();
        },
        20000));
    // Idle: nothing more is asked of the unit.
    const int idle = int(f.fake->requests().size());
    QTest::qWait(300);
    QCOMPARE(int(f.fake->requests().size()), idle);
    QVERIFY(!unitLeft);
    QVERIFY2(statusRereads(f.fake->requests(), stopped) <= 2,
             qPrintable(QString::number(statusRereads(f.fake->requests(), stopped))));
    QVERIFY2(mostHeld <= 3, qPrintable(QString::number(mostHeld)));
    QCOMPARE(menu->currentPage()->findItem(kRowStatusRemoteAccess)->valueText(),
             QStringLiteral("Connection Established"));
}

// A section tapped while the reports keep the Status page re-reading opens within one answer:
// no further read of the Status page goes out after the one in flight.
void TestUnitNews::sectionTappedDuringTheReportsOpens()
{
    QVantelSettingsPage *menu = openStatus();
    QVERIFY(menu);
    f.fake->setReadDelay(60);
    startReports(20);
    QVERIFY(QTest::qWaitFor([&] { return statusRereads(f.fake->requests(), 0) >= 2; }, 20000));

    // Tapped while a re-read waits for the unit: when the unit receives its read of the AoIP
    // controller's protocol, the first of a re-read.
    QWidget *window = f.window->window();
    QLabel *coding = menu->entries()->findEntry(kPageCoding)->titleLabel();
    int tapped = -1;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(f.fake.get(),
                          &FakeQuorix::requestReceived,
                          this,
                          [&, connection](const FakeRequest &request) {
                              if (!request.isGetOf(QStringLiteral("audio_mode")))
                                  return;
                              disconnect(*connection);
                              tapped = int(f.fake->requests().size());
                              QTest::mouseClick(window->windowHandle(),
                                                Qt::LeftButton,
                                                {},
                                                coding->mapTo(window, coding->rect().center()));
                          });
    QVERIFY(QTest::qWaitFor([&] { return menu->currentEntry == kPageCoding; }, 10000));
    m_reports.stop();
    QVERIFY(QTest::qWaitFor(
        [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; }, 10000));
    QCOMPARE(menu->currentPage()->id(), int(kPageCoding));
    // At most the read in flight was the Status page's.
    const QList<FakeRequest> requests = f.fake->requests();
    int statusReads = 0;
    for (int i = tapped; i < requests.size(); ++i) {
        const FakeRequest &r = requests.at(i);
        statusReads += r.isGetOf(QStringLiteral("remote_access_status"))
                               || r.isGetOf(QStringLiteral("audio_mode"))
                               || r.isGetOf(QStringLiteral("link_mode_neg"))
                           ? 1
                           : 0;
    }
    QVERIFY2(statusReads <= 1, qPrintable(QString::number(statusReads)));
}

// Thousands of the unit's messages while one call waits: the reports of a state fold into the
// newest, the others are held up to the bound, the oldest are dropped with one warning, and what
// they concerned is read afresh once the rest is handled.
void TestUnitNews::heldMessagesStayBounded()
{
    QVantelSettingsPage *menu = openStatus();
    QVERIFY(menu);
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    const LogLineCounter droppedWarnings(QStringLiteral("the oldest are dropped"));

    const int count = HeldMessageQueue::kCountLimit + 500;
    int mostHeld = 0;
    QStringList configs;
    QObject context;
    connect(
        comDevice(), &TComDevice::deviceStateChanged, &context, [&](TComDevice::DeviceState state) {
            if (state == TComDevice::RelayInputsState)
                configs << QString::fromStdString(comDevice()->relayInput1().config);
        });
    f.fake->setReplyDelay(200);
    QTimer::singleShot(20, this, [&] {
        for (int i = 0; i < count; ++i) {
            ksm::CMsg relay(ksm::CMsg::Event);
            relay.setParam("event_type", "relay_in");
            relay.setParam("config1", std::to_string(i));
            f.window->messageReceived(RpcMessage::signal(relay));
            ksm::CMsg battery(ksm::CMsg::Info);
            battery.setParam("info_type", "battery_level");
            battery.setParam("level", std::to_string(i % 100));
            f.window->messageReceived(RpcMessage::signal(battery));
            mostHeld = std::max(mostHeld, f.window->deferredMessageCount());
        }
    });
    f.fake->clearLog();
    ksm::CMsg query(ksm::CMsg::Param);
    query.setParam("target", "general");
    query.addGet("device");
    QCOMPARE(comClient()->sendSyncMsg(query, query, 0, 5000), 0);
    f.fake->setReplyDelay(0);

    QCOMPARE(mostHeld, HeldMessageQueue::kCountLimit);
    QCOMPARE(droppedWarnings.count(), 1);
    // What the dropped reports concerned is read afresh: the device's state.
    QVERIFY(f.fake->waitForRequest(
        [](const FakeRequest &r) { return r.isListOf(QStringLiteral("network")); }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; }, 10000));
    // The oldest were dropped, the newest handled, in order; the battery reports folded.
    QVERIFY(!configs.isEmpty());
    QVERIFY(configs.size() < HeldMessageQueue::kCountLimit);
    QVERIFY(configs.first().toInt() > 0);
    QCOMPARE(configs.last(), QString::number(count - 1));
    for (int i = 1; i < configs.size(); ++i)
        QCOMPARE(configs.at(i).toInt(), configs.at(i - 1).toInt() + 1);
}

// Two waves of a flood, the queue emptied between them: one warning.
void TestUnitNews::floodWarnsOnce()
{
    QVERIFY(openStatus());
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    const LogLineCounter droppedWarnings(QStringLiteral("the oldest are dropped"));
    for (int wave = 0; wave < 2; ++wave) {
        flood();
        QVERIFY(QTest::qWaitFor(
            [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; },
            20000));
    }
    QCOMPARE(droppedWarnings.count(), 1);
}

// The unit goes on reporting, faster than the held queue holds in the quiet time, while the
// program reads afresh what a wave of the flood dropped and then keeps up for longer than the
// quiet time: a later wave is the same flood and logs nothing more. Once the unit has been quiet
// for the quiet time, a wave is a new flood and warns again.
void TestUnitNews::floodOutlivingItsReadAfreshWarnsOnce()
{
    QVERIFY(openStatus());
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    const LogLineCounter droppedWarnings(QStringLiteral("the oldest are dropped"));
    QTimer stamps;
    int stamp = 0;
    connect(&stamps, &QTimer::timeout, this, [&] {
        for (int i = 0; i < 2; ++i) {
            (void)f.fake->pushEvent(QStringLiteral("time_stamp"),
                                    {{QStringLiteral("time"), QString::number(++stamp)}});
        }
    });
    const auto wave = [&] {
        flood();
        return QTest::qWaitFor(
            [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; }, 20000);
    };
    stamps.start(5);

    f.fake->clearLog();
    QVERIFY(wave());
    QVERIFY(f.fake->waitForRequest(
        [](const FakeRequest &r) { return r.isListOf(QStringLiteral("network")); }, 5000));
    QTest::qWait(QVantelWindow::kFloodQuietMs + 1000);
    QVERIFY(stamp > HeldMessageQueue::kCountLimit);
    QVERIFY(wave());
    QCOMPARE(droppedWarnings.count(), 1);

    stamps.stop();
    QTest::qWait(QVantelWindow::kFloodQuietMs + 1000);
    QVERIFY(wave());
    QCOMPARE(droppedWarnings.count(), 2);
}

// The unit stops flooding while the program reads afresh, slowly, what the flood's first wave
// dropped: the rest of the flood waits behind the reads for longer than the quiet time, and the
// end of a call the first wave dropped, which the program then queues itself, pushes out one more
// of it. What the flood left is not handled yet, so it is still the same flood: one warning.
void TestUnitNews::ownCallEndBehindAFloodWarnsOnce()
{
    QVERIFY(openStatus());
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    const std::string network = comDevice()->defaultNetwork();
    QVERIFY(f.fake->pushEvent(QStringLiteral("0100-call proceeding"),
                              {{QStringLiteral("id"), QStringLiteral("77")},
                               {QStringLiteral("network"), QString::fromStdString(network)}}));
    QTRY_VERIFY(comDevice()->connection(77));
    const LogLineCounter droppedWarnings(QStringLiteral("the oldest are dropped"));

    // The first wave drops the call's end and a change of the audio settings, so that the read
    // afresh reads the audio settings after it has asked the unit for its calls.
    QList<ksm::CMsg> first;
    for (const char *type : {"1200-call disconnected", "1900-call released"}) {
        ksm::CMsg event(ksm::CMsg::Event);
        event.setParam("event_type", type);
        event.setParam("id", "77");
        event.setParam("network", network);
        first << event;
    }
    ksm::CMsg gain(ksm::CMsg::Info);
    gain.setParam("info_type", "audio_changeset");
    gain.setParam("info_source", "aic");
    gain.setParam("input1_gain", "12");
    first << gain;
    // The last wave comes from the unit once the read afresh has begun, and is the flood's end.
    // The read afresh then takes longer than the quiet time before it asks for the calls, and
    // its next read longer than the grace the unit has to report them.
    constexpr int kLastWave = 10000;
    bool waved = false;
    int sinceCalls = -1;
    QObject context;
    connect(f.fake.get(), &FakeQuorix::requestReceived, &context, [&](const FakeRequest &r) {
        if (!waved && r.isListOf(QStringLiteral("device_opts"))) {
            waved = true;
            for (int i = 0; i < HeldMessageQueue::kCountLimit + 10; ++i) {
                (void)f.fake->pushEvent(
                    QStringLiteral("relay_in"),
                    {{QStringLiteral("config1"), QString::number(kLastWave + i)}});
            }
        } else if (r.isCommand(QStringLiteral("request"))
                   && r.value(QStringLiteral("event_type")) == QLatin1String("comm_events")) {
            sinceCalls = 0;
            f.fake->setReadDelay(3000);
        } else if (sinceCalls >= 0 && ++sinceCalls == 2) {
            f.fake->setReadDelay(0);
        }
    });
    QStringList configs;
    connect(
        comDevice(), &TComDevice::deviceStateChanged, &context, [&](TComDevice::DeviceState state) {
            if (state == TComDevice::RelayInputsState)
                configs << QString::fromStdString(comDevice()->relayInput1().config);
        });
    f.fake->setReadDelay(1000);
    flood(first);

    QTRY_VERIFY_WITH_TIMEOUT(!comDevice()->connection(77), 60000);
    f.fake->setReadDelay(0);
    QVERIFY(QTest::qWaitFor(
        [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; }, 20000));
    // Ten of the last wave were dropped as it came, and one more for the call's end.
    QVERIFY(waved);
    const auto lastWave = std::find_if(
        configs.begin(), configs.end(), [](const QString &c) { return c.toInt() >= kLastWave; });
    QVERIFY(lastWave != configs.end());
    QCOMPARE(*lastWave, QString::number(kLastWave + 11));
    QCOMPARE(configs.last(), QString::number(kLastWave + HeldMessageQueue::kCountLimit + 9));
    QCOMPARE(droppedWarnings.count(), 1);
}

void TestUnitNews::dropACallsEnd(int &running)
{
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    const std::string network = comDevice()->defaultNetwork();
    QVERIFY(!network.empty());

    // A call the unit keeps: dialled on the unit, it runs through to synchronised.
    ksm::CMsg dial(ksm::CMsg::Do);
    dial.setParam("action", "con");
    dial.setParam("comm_link", "audio");
    dial.setParam("remote_addr", "sip:studio@127.0.0.1");
    dial.setParam("network", network);
    ksm::CMsg dialled;
    QCOMPARE(comClient()->sendSyncMsg(dial, dialled, 0, 5000), 0);
    running = std::stoi(*dialled.param("id"));
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->connection(running)
                                 && comDevice()->connection(running)->state()
                                        == TComAudioConnection::StateActive,
                             10000);

    // A call the unit reported proceeding, then ended: its end is lost in the flood.
    const QString ended = QStringLiteral("77");
    const QString net = QString::fromStdString(network);
    QVERIFY(f.fake->pushEvent(QStringLiteral("0100-call proceeding"),
                              {{QStringLiteral("id"), ended}, {QStringLiteral("network"), net}}));
    QTRY_VERIFY(comDevice()->connection(77));
    QCOMPARE(comDevice()->connection(77)->state(), int(TComAudioConnection::StateSettingUp));
    QList<ksm::CMsg> end;
    for (const char *type : {"1200-call disconnected", "1900-call released"}) {
        ksm::CMsg event(ksm::CMsg::Event);
        event.setParam("event_type", type);
        event.setParam("id", "77");
        event.setParam("network", network);
        end << event;
    }
    f.fake->clearLog();
    flood(end);

    QVERIFY(f.fake->waitForRequest(
        [](const FakeRequest &r) {
            return r.isCommand(QStringLiteral("request"))
                   && r.value(QStringLiteral("event_type")) == QLatin1String("comm_events");
        },
        20000));
}

void TestUnitNews::waitForTheDroppedEnd(int running)
{
    QVERIFY(QTest::qWaitFor(
        [&] { return comClient()->isReady() && f.window->deferredMessageCount() == 0; }, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(!comDevice()->connection(77), 20000);
    QVERIFY(comDevice()->connection(running));
    QCOMPARE(comDevice()->connection(running)->state(), int(TComAudioConnection::StateActive));
}

// A flood drops the end of a call the unit has released: read afresh, the unit reports the calls
// it holds, the released call is gone, and the call still running stays as the unit holds it. A
// data link, which the unit does not report there, stays too.
void TestUnitNews::droppedCallEndIsReadAfresh()
{
    QVERIFY(openStatus());
    const QString net = QString::fromStdString(comDevice()->defaultNetwork());
    QVERIFY(f.fake->pushEvent(
        QStringLiteral("data connected"),
        {{QStringLiteral("id"), QStringLiteral("88")}, {QStringLiteral("network"), net}}));
    QTRY_VERIFY(comDevice()->connection(88));
    QVERIFY(!comDevice()->connection(88)->isAudio());
    int running = -1;
    dropACallsEnd(running);
    if (QTest::currentTestFailed())
        return;
    waitForTheDroppedEnd(running);
    QVERIFY(comDevice()->connection(88));
}

// A unit that answers the request for its calls first and reports them after: the running call is
// never taken for ended on the way, and the call whose end was dropped still goes.
void TestUnitNews::callsReportedAfterTheAnswerStay()
{
    qputenv("FAKE_QUORIX_CALLS_AFTER_ANSWER", "300");
    QVERIFY(openStatus());
    int removedRunning = 0;
    int running = -1;
    const QMetaObject::Connection watch
        = connect(comDevice(), &TComDevice::connectionRemoved, this, [&](TComBaseConnection *c) {
              if (running > 0 && c->id() == running)
                  ++removedRunning;
          });
    dropACallsEnd(running);
    if (!QTest::currentTestFailed())
        waitForTheDroppedEnd(running);
    disconnect(watch);
    QCOMPARE(removedRunning, 0);
}

// A tap on the main page made while the unit is read afresh slowly: the read afresh ends after
// the answer in flight, the tap shows its page, and what was left is read once the program is
// idle again.
void TestUnitNews::tapDuringReadAfreshWaitsOneAnswer()
{
    QVERIFY(openStatus());
    f.window->pageActivated(QVantel::MainPage);
    QTRY_VERIFY(comClient()->isReady());
    QWidget *window = f.window->window();
    QWidget *button = f.window->mainPage()->settingsButton();
    const auto isAfreshRead = [](const FakeRequest &r) {
        return r.isListOf(QStringLiteral("device_opts"))
               || r.isGetOf(QStringLiteral("default_network"))
               || r.isGetOf(QStringLiteral("aoip_version"))
               || r.isGetOf(QStringLiteral("aes67_reset"));
    };
    f.fake->setReadDelay(700);
    // Tapped when the unit receives the first read of the read afresh.
    int tapped = -1;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(f.fake.get(),
                          &FakeQuorix::requestReceived,
                          this,
                          [&, connection](const FakeRequest &request) {
                              if (!request.isListOf(QStringLiteral("device_opts")))
                                  return;
                              disconnect(*connection);
                              tapped = int(f.fake->requests().size());
                              QTest::mouseClick(window->windowHandle(),
                                                Qt::LeftButton,
                                                {},
                                                button->mapTo(window, button->rect().center()));
                          });
    f.fake->clearLog();
    flood();
    QVERIFY(
        QTest::qWaitFor([&] { return f.window->currentPage() == QVantel::SettingsPage; }, 30000));
    QVERIFY(tapped > 0);
    const QList<FakeRequest> untilShown = f.fake->requests();
    const int afreshAfterTap
        = int(std::count_if(untilShown.begin() + tapped, untilShown.end(), isAfreshRead));
    QVERIFY2(afreshAfterTap == 0, qPrintable(QString::number(afreshAfterTap)));
    // What was left stays due: the rest of the read afresh follows once the program is idle.
    QVERIFY(f.fake->waitForRequest(
        [](const FakeRequest &r) { return r.isGetOf(QStringLiteral("aes67_reset")); }, 60000));
    f.fake->setReadDelay(0);
}

// Reports that ask for re-reads of the Status page faster than a re-read takes: between two
// re-reads the program is idle at least about as long as the last one took, so the unit is read
// at most about half the time and the program's own loop gets control after each re-read.
void TestUnitNews::rereadsLeaveTheProgramIdleBetween()
{
    QVantelSettingsPage *menu = openStatus();
    QVERIFY(menu);
    f.fake->setReadDelay(80);
    // When each re-read's first read (the AoIP protocol) and last read (the remote access state)
    // reached the unit.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> starts;
    QList<qint64> ends;
    QObject context;
    connect(f.fake.get(), &FakeQuorix::requestReceived, &context, [&](const FakeRequest &r) {
        if (r.isGetOf(QStringLiteral("audio_mode")))
            starts << clock.elapsed();
        else if (r.isGetOf(QStringLiteral("remote_access_status")) && !starts.isEmpty())
            ends << clock.elapsed();
    });
    startReports(20);
    QVERIFY(QTest::qWaitFor([&] { return ends.size() >= 4 && starts.size() >= 5; }, 60000));
    m_reports.stop();
    for (int i = 1; i + 1 < starts.size() && i < ends.size(); ++i) {
        // The re-read from starts[i] to the answer of its last read, then the idle time.
        const qint64 took = ends.at(i) + 80 - starts.at(i);
        const qint64 idle = starts.at(i + 1) - (ends.at(i) + 80);
        QVERIFY2(
            idle * 2 >= took,
            qPrintable(
                QStringLiteral("re-read %1 took %2 ms, idle %3 ms").arg(i).arg(took).arg(idle)));
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return comClient()->isReady() && f.window->deferredMessageCount() == 0
                   && !menu->hasDueRereads();
        },
        20000));
}

QTEST_MAIN(TestUnitNews)
#include "tst_unitnews.moc"

#include "tests/settings/demowindow.h"

#include "link/logtext.h"
#include "model/comdevice.h"
#include "model/heldmessagequeue.h"
#include "settings/settingsids.h"
#include "tests/support/demounit.h"
#include "tests/support/logcounter.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"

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
    void cleanup() { f.stop(); }

    void reportsFasterThanReadsCostOneReread();
    void sectionTappedDuringTheReportsOpens();
    void heldMessagesStayBounded();

private:
    // Logs in as Administrator on the demo unit, with no set-up pass or keep-alive between the
    // menu's own requests, and opens the Status section; null when it fails.
    QVantelSettingsPage *openStatus();
    // The requests of the Status page's re-reads among requests, from index from on: each
    // re-read ends with the read of the remote access state.
    static int statusRereads(const QList<FakeRequest> &requests, int from);
    // Sends the unit's default-network report every intervalMs until stopped.
    void startReports(int intervalMs);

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
    // unit leaves after far longer than the test takes, and the test fails instead.
    bool unitLeft = false;
    QTimer::singleShot(60000, this, [&] {
        unitLeft = true;
        m_reports.stop();
        f.fake->close();
    });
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

QTEST_MAIN(TestUnitNews)
#include "tst_unitnews.moc"

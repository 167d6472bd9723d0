/*
 * Checks that TComDevice's front-panel reads and writes, TComAudioConnection's bit-rate send and
 * TComRavennaController's start report failure when no client is linked, when the fake answers
 * with an error or the link drops, when a key or command is refused, or when the arguments are
 * rejected. conversations() wraps each device call in a named lambda that returns only its bool,
 * so the first two tests can sweep every call. init opens the DeviceFixture before each test and
 * cleanup closes it. Each test scripts the fake through m_fx.fake() before it calls the code under
 * test.
 */
#include "model/comravennacontroller.h"
#include "model/modelkeys.h"
#include "tests/model/devicefixture.h"

#include <QtTest>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Reply text given to refuseKey and refuseCommand; every refusal in this file uses this same
// string.
const QString kRefused = QStringLiteral("015-not allowed");

// Every front-panel conversation of the device, each reduced to its result.
std::vector<std::pair<const char *, std::function<bool(TComDevice &)>>> conversations()
{
    // The output variables inside the lambdas are thrown away; only the returned bool is checked.
    // A call added here is swept by both loops below, and a one-way call also needs the skip in
    // failedCallsReportFailure.
    return {
        {"identity",
         [](TComDevice &d) {
             TComDevice::Identity identity;
             return d.readIdentity(identity);
         }},
        {"tab name",
         [](TComDevice &d) {
             std::string name;
             return d.readTabName(name);
         }},
        {"panel record",
         [](TComDevice &d) {
             TComDevice::PanelRecord record;
             return d.readPanelRecord(record);
         }},
        {"store number", [](TComDevice &d) { return d.storeRemoteNumber(1, "10.0.0.5", 0); }},
        {"recorder",
         [](TComDevice &d) {
             bool playing = false;
             return d.readRecorderPlaying(playing);
         }},
        {"levels", [](TComDevice &d) { return d.subscribeAudioLevels(150); }},
        {"comm events", [](TComDevice &d) { return d.requestCommEvents(); }},
        {"read auto redial",
         [](TComDevice &d) {
             std::optional<bool> link1;
             std::optional<bool> link2;
             return d.readAutoRedial(link1, link2);
         }},
        {"set auto redial", [](TComDevice &d) { return d.setAutoRedial(2, true); }},
        {"history",
         [](TComDevice &d) {
             std::vector<std::string> entries;
             return d.readAddressHistory(false, entries);
         }},
        {"panel keys",
         [](TComDevice &d) {
             std::map<std::string, std::string> values;
             return d.readPanelKeys(values);
         }},
        {"write key", [](TComDevice &d) { return d.writePanelKey("softkey1", "C06F01B03"); }},
        {"display", [](TComDevice &d) { return d.displayMessage("hello"); }},
    };
}

} // namespace

// What the front panel's conversations with the device report when they cannot take place or
// the device refuses them.
class tst_ComDeviceFrontPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void withoutClientNothingSucceeds();
    void failedCallsReportFailure();
    void refusedKeysLeaveOutputsAlone();
    void badKeysAndKindsAreNotSent();
    void bitRateOfACallWithoutIdOrRefused();
    void ravennaIdentityOnlyAfterAStart();

private:
    // Opened in init and closed in cleanup around each test; device is the TComDevice under test,
    // fake() reaches the scripted FakeQuorix and com() reaches the link.
    DeviceFixture m_fx;
};

void tst_ComDeviceFrontPanel::init()
{
    QVERIFY(m_fx.open());
}

void tst_ComDeviceFrontPanel::cleanup()
{
    m_fx.close();
}

void tst_ComDeviceFrontPanel::withoutClientNothingSucceeds()
{
    // Built on a null client, so every conversation must fail without a link to send through.
    TComDevice unlinked(nullptr);
    for (const auto &[name, conversation] : conversations())
        QVERIFY2(!conversation(unlinked), name);
}

void tst_ComDeviceFrontPanel::failedCallsReportFailure()
{
    // From here on, every request gets an error code of -1 instead of an answer, until
    // clearErrorReply.
    m_fx.fake()->replyWithErrorCode(-1);
    for (const auto &[name, conversation] : conversations()) {
        // The INFO that stores a number is one-way: the device's answer is never awaited.
        if (qstrcmp(name, "store number") == 0)
            continue;
        QVERIFY2(!conversation(*m_fx.device), name);
    }

    // The auto-redial switches are unset when nothing came back.
    std::optional<bool> link1 = true;
    std::optional<bool> link2 = true;
    QVERIFY(!m_fx.device->readAutoRedial(link1, link2));
    QVERIFY(!link1);
    QVERIFY(!link2);

    // A lost link fails the one-way send too.
    m_fx.fake()->clearErrorReply();
    m_fx.com()->disconnect();
    QVERIFY(!m_fx.device->storeRemoteNumber(1, "10.0.0.5", 0));
}

void tst_ComDeviceFrontPanel::refusedKeysLeaveOutputsAlone()
{
    FakeQuorix *fake = m_fx.fake();
    const QString general = QStringLiteral("general");
    // Two identity keys answer and version is refused. identity.device stays "before", so an
    // identity read that is not whole writes nothing into the struct, not even the keys that came
    // back.
    fake->setValue(QStringLiteral("device"), QStringLiteral("vantel"), general);
    fake->setValue(QStringLiteral("builddate"), QStringLiteral("2024-05-01"), general);
    fake->refuseKey(QStringLiteral("version"), kRefused);
    TComDevice::Identity identity;
    identity.device = "before";
    QVERIFY(!m_fx.device->readIdentity(identity));
    QCOMPARE(identity.device, std::string("before"));

    // One of the eleven soft-key and label keys refused: the read is not whole, and the ten
    // others are handed out, each the unit's.
    for (int n = 1; n <= 7; ++n)
        fake->setValue(QStringLiteral("softkey%1").arg(n), QStringLiteral("C06F01B03"), general);
    for (const char *label : {"info_label1", "info_label2", "contact_label1"})
        fake->setValue(QLatin1String(label), QStringLiteral("Door"), general);
    fake->refuseKey(QStringLiteral("contact_label2"), kRefused);
    std::map<std::string, std::string> values;
    // Unlike readIdentity, this read still fills the map when it fails: 7 soft keys plus 3 labels
    // give the 10 entries, and contact_label2 is absent.
    QVERIFY(!m_fx.device->readPanelKeys(values));
    QCOMPARE(values.size(), std::size_t(10));
    QCOMPARE(values.count("contact_label2"), std::size_t(0));
    QCOMPARE(values.at("softkey7"), std::string("C06F01B03"));

    fake->refuseKey(QStringLiteral("rec_status"), kRefused);
    bool playing = true;
    // playing enters as true and must stay true when rec_status is refused.
    QVERIFY(!m_fx.device->readRecorderPlaying(playing));
    QVERIFY(playing);

    fake->refuseKey(QStringLiteral("auto_redial_link2"), kRefused);
    // Writing link 2 goes through auto_redial_link2, so refusing that key fails the setter.
    QVERIFY(!m_fx.device->setAutoRedial(2, true));

    // A refused relay key still hands out the numbers that came back.
    fake->setValue(
        QStringLiteral("remote_aoip1"), QStringLiteral("10.0.0.5"), QStringLiteral("ui"));
    fake->refuseKey(QStringLiteral("relay1_in"), kRefused);
    TComDevice::PanelRecord record;
    QVERIFY(!m_fx.device->readPanelRecord(record));
    // The record is partly filled despite the failure: its 5 number slots are present, the first
    // taken from remote_aoip1 of the ui target, while relay input 0 stays unset.
    QCOMPARE(record.numbers.size(), size_t(5));
    QCOMPARE(record.numbers.front().number, std::string("10.0.0.5"));
    QVERIFY(!record.relayInputs[0].has_value());
}

void tst_ComDeviceFrontPanel::badKeysAndKindsAreNotSent()
{
    // The request count is taken first, so the final compare proves that none of the rejected
    // calls below reached the fake.
    const int before = int(m_fx.fake()->requests().size());
    for (const char *key :
         {"softkey0", "softkey8", "info_label3", "contact_label", "password_al", "softkey10"}) {
        // Each key name is rejected before anything is sent.
        QVERIFY2(!m_fx.device->writePanelKey(key, "x"), key);
    }
    // A number with transport TComNetworkIds::TransportNone and one with kind 3 are both rejected
    // without being sent.
    QVERIFY(!m_fx.device->storeRemoteNumber(1, "1234", TComNetworkIds::TransportNone));
    QVERIFY(!m_fx.device->storeRemoteNumber(2, "1234", 3));
    // Lets queued events run, so a request posted asynchronously would show in the log before the
    // count is compared.
    QTest::qWait(0);
    QCOMPARE(int(m_fx.fake()->requests().size()), before);
}

void tst_ComDeviceFrontPanel::bitRateOfACallWithoutIdOrRefused()
{
    // A connection with a client that was never attached fails, and so does an attached one with a
    // null client; the empty request log shows that neither sent anything.
    TComAudioConnection unattached(m_fx.com(), TComBaseConnection::AudioLink1);
    QVERIFY(!unattached.sendTxBitRate(64000));
    TComAudioConnection unlinked(nullptr, TComBaseConnection::AudioLink1);
    QVERIFY(unlinked.attach(0, 7, "eth.0"));
    QVERIFY(!unlinked.sendTxBitRate(64000));
    QVERIFY(m_fx.fake()->requests().isEmpty());

    TComAudioConnection call(m_fx.com(), TComBaseConnection::AudioLink1);
    QVERIFY(call.attach(0, 7, "eth.0"));
    // Attached and with a client, the send still fails when the fake refuses the send_user_info
    // command.
    m_fx.fake()->refuseCommand(QStringLiteral("send_user_info"), kRefused);
    QVERIFY(!call.sendTxBitRate(64000));
}

void tst_ComDeviceFrontPanel::ravennaIdentityOnlyAfterAStart()
{
    TComRavennaController ravenna(m_fx.com());
    // With the firmware key refused, the start fails after one request, and that request is not
    // the get of rav_device_name: the name is asked for only after a start that succeeded.
    m_fx.fake()->refuseKey(QStringLiteral("rav_firmware_rev"), kRefused);
    QVERIFY(!ravenna.startWithIdentity());
    const QList<FakeRequest> sent = m_fx.fake()->requests();
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.front().isGetOf(QStringLiteral("rav_device_name")));
}

QTEST_GUILESS_MAIN(tst_ComDeviceFrontPanel)
#include "tst_comdevicefrontpanel.moc"

// Keys a unit sent once and then leaves out of its answers: every controller that keeps which
// keys it holds from the unit no longer holds such a key after a read that asked for it and did
// not get it, a status key as much as a setting, and holds it again once a later read brings it.
// A read the unit refuses as a whole tells nothing of any key: every key stays held.

#include "model/audiosettings.h"
#include "model/comaoipcontroller.h"
#include "model/comethernetcontroller.h"
#include "model/comisdncontroller.h"
#include "model/commobilecontroller.h"
#include "model/comravennacontroller.h"
#include "model/comwificontroller.h"
#include "model/matrixsettings.h"

#include "tests/model/linkedfake.h"

#include <QSet>
#include <QtTest>

#include <memory>
#include <string>

namespace {

enum Kind { Aoip, Ethernet, Isdn, Mobile, Wifi, Ravenna, Audio, Matrix };

// The controller of kind, attached to its interface when it has one.
std::unique_ptr<TComController> makeController(int kind, ksm::CCom *com)
{
    std::unique_ptr<TComNetworkController> network;
    switch (kind) {
    case Aoip:
        network = std::make_unique<TComAoIPController>(com);
        return network->setNetwork("aoip", 0, false) ? std::move(network) : nullptr;
    case Ethernet:
        network = std::make_unique<TComEthernetController>(com);
        return network->setNetwork("eth.0", 0, false) ? std::move(network) : nullptr;
    case Isdn:
        network = std::make_unique<TComIsdnController>(com);
        return network->setNetwork("isdn.0", 0, false) ? std::move(network) : nullptr;
    case Mobile:
        network = std::make_unique<TComMobileController>(com);
        return network->setNetwork("mobile.0", 0, false) ? std::move(network) : nullptr;
    case Wifi:
        network = std::make_unique<TComWifiController>(com);
        return network->setNetwork("wifi.0", 0, false) ? std::move(network) : nullptr;
    case Audio:
        return std::make_unique<TAudioSettings>(com);
    case Matrix:
        return std::make_unique<TMatrixSettings>(com);
    default:
        return std::make_unique<TComRavennaController>(com);
    }
}

// Whether the controller of kind holds key as the unit's: the audio settings keep it per
// parameter, the matrix per row.
bool isKnown(int kind, TComController &controller, const std::string &key)
{
    switch (kind) {
    case Audio:
        return static_cast<TAudioSettings &>(controller).isKnown(TAudioSettings::paramOfKey(key));
    case Matrix: {
        const std::optional<TMatrixSettings::RowId> id = TMatrixSettings::rowOfKey(key);
        return id && static_cast<TMatrixSettings &>(controller).isRowKnown(id->row, id->index);
    }
    default:
        return static_cast<TComKeyedController &>(controller).isKnown(key);
    }
}

// "target/network/name=value" into the fake's store.
void store(FakeQuorix &fake, const QString &setting)
{
    const QStringList scope = setting.section(QLatin1Char('='), 0, 0).split(QLatin1Char('/'));
    fake.setValue(scope.at(2), setting.section(QLatin1Char('='), 1), scope.at(0), scope.at(1));
}

QString nameOf(const QString &setting)
{
    return setting.section(QLatin1Char('='), 0, 0).section(QLatin1Char('/'), 2);
}

} // namespace

class tst_UnansweredKeys : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_link.start()); }
    void cleanup() { m_link.stop(); }

    void keyLeftOutIsForgotten_data();
    void keyLeftOutIsForgotten();
    void readRefusedAsWholeForgetsNothing_data() { keyLeftOutIsForgotten_data(); }
    void readRefusedAsWholeForgetsNothing();
    void singleKeyReadLeftOut();
    void aoipVersionLeftOut();

private:
    // From now on the fake leaves the names of *leftOut out of every answer to a read.
    void leaveOut(const std::shared_ptr<QSet<QString>> &leftOut)
    {
        FakeQuorix *fake = m_link.fake.get();
        fake->setReplyHook(
            [fake, leftOut](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
                if (request.message.type != FakeMessage::Param || request.gets().isEmpty())
                    return std::nullopt;
                QList<FakeReply> replies = fake->defaultReplies(request);
                for (FakeReply &reply : replies) {
                    for (const QString &key : std::as_const(*leftOut))
                        reply.body.remove(key);
                }
                return replies;
            });
    }

    LinkedFake m_link;
};

void tst_UnansweredKeys::keyLeftOutIsForgotten_data()
{
    QTest::addColumn<int>("kind");
    // The key the unit stops sending, and one it goes on sending in the same read.
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("kept");

    QTest::newRow("AoIP public IP (status)") << int(Aoip) << "network//public_addr=203.0.113.7"
                                             << "network/aoip/audio_mode=RTP";
    QTest::newRow("AoIP NAT type (status)") << int(Aoip) << "network//stun_nat_type=nat-open"
                                            << "network/aoip/audio_mode=RTP";
    QTest::newRow("AoIP setting") << int(Aoip) << "network/aoip/stun_server=stun.example"
                                  << "network/aoip/audio_mode=RTP";
    QTest::newRow("AoIP account") << int(Aoip) << "network/aoip/sip_user=alice"
                                  << "network/aoip/audio_mode=RTP";
    QTest::newRow("Ethernet address") << int(Ethernet) << "network/eth.0/local_addr=10.0.0.5"
                                      << "network/eth.0/mode=dhcp";
    QTest::newRow("Ethernet hardware address (reported)")
        << int(Ethernet) << "network/eth.0/hw_addr=00:11:22:33:44:55"
        << "network/eth.0/mode=dhcp";
    QTest::newRow("ISDN protocol") << int(Isdn) << "network/isdn.0/protocol=isdn_etsi"
                                   << "network/isdn.0/spid=123";
    QTest::newRow("ISDN 5AS (audio target)") << int(Isdn) << "audio//5as=on"
                                             << "network/isdn.0/spid=123";
    QTest::newRow("Mobile technology (status)") << int(Mobile) << "network/mobile.0/technology=lte"
                                                << "network/mobile.0/apn=internet";
    QTest::newRow("Mobile operator (status)")
        << int(Mobile) << "network/mobile.0/operator_long=Demo Mobile"
        << "network/mobile.0/apn=internet";
    QTest::newRow("Wi-Fi address (status)") << int(Wifi) << "network/wifi.0/local_addr=10.0.1.5"
                                            << "network/wifi.0/ssid=studio";
    QTest::newRow("Wi-Fi signal (status)") << int(Wifi) << "network/wifi.0/signal_quality_dbm=-60"
                                           << "network/wifi.0/ssid=studio";
    QTest::newRow("RAVENNA address") << int(Ravenna) << "audio//rav_ip_addr=192.168.1.20"
                                     << "audio//rav_device_name=Module";
    QTest::newRow("RAVENNA sync state (status)") << int(Ravenna) << "audio//rav_sync_state=1"
                                                 << "audio//rav_device_name=Module";
    QTest::newRow("Audio input gain") << int(Audio) << "audio//input1_gain=12"
                                      << "audio//line_output_level=20";
    QTest::newRow("Audio wave file") << int(Audio) << "audio//wave_file=jingle.wav"
                                     << "audio//input2_power=48V";
    QTest::newRow("Matrix input row") << int(Matrix) << "audio//matrix_in2=0021,Line"
                                      << "audio//matrix_opt=00000000";
    QTest::newRow("Matrix master gain word") << int(Matrix) << "audio//matrix_mgn=80800000"
                                             << "audio//matrix_in1=0020,Mic";
}

// A first read with the key, a second without it, a third with it again.
void tst_UnansweredKeys::keyLeftOutIsForgotten()
{
    QFETCH(int, kind);
    QFETCH(QString, dropped);
    QFETCH(QString, kept);

    store(*m_link.fake, dropped);
    store(*m_link.fake, kept);
    const std::unique_ptr<TComController> controller = makeController(kind, m_link.com.get());
    QVERIFY(controller);
    const std::string droppedKey = nameOf(dropped).toStdString();
    const std::string keptKey = nameOf(kept).toStdString();
    const std::vector<std::string> keys = {keptKey, droppedKey};

    QVERIFY(controller->read(keys));
    QVERIFY(isKnown(kind, *controller, droppedKey));
    QVERIFY(isKnown(kind, *controller, keptKey));

    auto leftOut = std::make_shared<QSet<QString>>(QSet<QString>{nameOf(dropped)});
    leaveOut(leftOut);
    controller->read(keys);
    QVERIFY(!isKnown(kind, *controller, droppedKey));
    QVERIFY(isKnown(kind, *controller, keptKey));

    leftOut->clear();
    QVERIFY(controller->read(keys));
    QVERIFY(isKnown(kind, *controller, droppedKey));
}

// Keys read, then two reads the unit refuses as a whole ("return" "ERROR" naming no key): every
// key stays held.
void tst_UnansweredKeys::readRefusedAsWholeForgetsNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, dropped);
    QFETCH(QString, kept);

    store(*m_link.fake, dropped);
    store(*m_link.fake, kept);
    const std::unique_ptr<TComController> controller = makeController(kind, m_link.com.get());
    QVERIFY(controller);
    const std::vector<std::string> keys
        = {nameOf(kept).toStdString(), nameOf(dropped).toStdString()};
    QVERIFY(controller->read(keys));

    m_link.fake->setReplyHook([](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (request.message.type != FakeMessage::Param || request.gets().isEmpty())
            return std::nullopt;
        return QList<FakeReply>{FakeReply::reply(FakeMessage(
            FakeMessage::Param, {{QStringLiteral("return"), QStringLiteral("ERROR")}}))};
    });
    const qsizetype before = m_link.fake->requests().size();
    controller->read(keys);
    controller->read(keys);
    QVERIFY(m_link.fake->requests().size() >= before + 2);
    for (const std::string &key : keys)
        QVERIFY2(isKnown(kind, *controller, key), key.c_str());
}

// A read of the one key: left out, it is no value (false) and no longer known.
void tst_UnansweredKeys::singleKeyReadLeftOut()
{
    // The single read addresses the network, as the bulk read of the status keys does not.
    m_link.fake->setValue(
        QStringLiteral("public_addr"), QStringLiteral("203.0.113.7"), "network", "aoip");
    TComAoIPController aoip(m_link.com.get());
    QVERIFY(aoip.setNetwork("aoip", 0, false));
    QVERIFY(aoip.readPublicAddr());
    QVERIFY(aoip.isKnown("public_addr"));
    QCOMPARE(aoip.publicAddr(), std::string("203.0.113.7"));

    auto leftOut = std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("public_addr")});
    leaveOut(leftOut);
    QVERIFY(!aoip.readPublicAddr());
    QVERIFY(!aoip.isKnown("public_addr"));

    leftOut->clear();
    QVERIFY(aoip.readPublicAddr());
    QVERIFY(aoip.isKnown("public_addr"));
}

// The module's version is a text without a known mark: an answer without it leaves none, so
// that no earlier version is shown as the unit's.
void tst_UnansweredKeys::aoipVersionLeftOut()
{
    m_link.fake->setValue(QStringLiteral("aoip_version"), QStringLiteral("2.1 (b7)"), "network");
    m_link.fake->setValue(QStringLiteral("sip_state"), QStringLiteral("registered"), "network");
    TComAoIPController aoip(m_link.com.get());
    QVERIFY(aoip.setNetwork("aoip", 0, false));
    QVERIFY(aoip.read({"aoip_version", "sip_state"}));
    QCOMPARE(aoip.aoipVersion(), std::string("2.1 (b7)"));

    auto leftOut = std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("aoip_version")});
    leaveOut(leftOut);
    QVERIFY(aoip.read({"aoip_version", "sip_state"}));
    QCOMPARE(aoip.aoipVersion(), std::string());

    leftOut->clear();
    QVERIFY(aoip.read({"aoip_version"}));
    QCOMPARE(aoip.aoipVersion(), std::string("2.1 (b7)"));
}

QTEST_GUILESS_MAIN(tst_UnansweredKeys)
#include "tst_unansweredkeys.moc"

/*
 * Exercises the controller C against a fake device link. It covers how received text becomes typed
 * fields, what wire text each setter sends and under which key, and batched write and read. It
 * also covers list queries, start and reset, and the shared instance. Table-driven tests pair a
 * _data function with a test that looks up a lambda by row text in intFields or setterCases. Tests
 * that need the device start m_link first and build C on its client, while tests built on nullptr
 * only apply values or use setters with send off. cleanup runs after every test function and stops
 * the link, drops shared objects and restores the global firmware version.
 */
#include "model/comravennacontroller.h"
#include "model/firmwareversion.h"

#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "tests/model/linkedfake.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using C = TComRavennaController;
using StringMap = std::map<std::string, std::string>;

// Target of every request the controller sends; tests compare request.target() against it.
const QString kAudio = QStringLiteral("audio");

// Sets only id, channel and name, so status and status2 keep the StreamRef defaults; tests rely on
// that when comparing with sameStream or reading status.
C::StreamRef streamRef(int id, int channel, const std::string &name)
{
    C::StreamRef ref;
    ref.id = id;
    ref.channel = channel;
    ref.name = name;
    return ref;
}

// Integer views of the fields that received values feed.
const std::map<QString, std::function<int(const C &)>> &intFields()
{
    // Keyed by the received parameter name, each entry reads back the field that key feeds, as an
    // int with enums and flags converted. applyValues looks its row's key up with at(), so a row
    // naming a key missing here throws.
    static const std::map<QString, std::function<int(const C &)>> fields = {
        {"rav_if_count", [](const C &c) { return c.ifCount(); }},
        {"rav_net_mode", [](const C &c) { return c.netMode(); }},
        {"rav_sample_rate", [](const C &c) { return c.sampleRate(); }},
        {"rav_resolution", [](const C &c) { return c.resolution(); }},
        {"rav_delay_in", [](const C &c) { return c.delayIn(); }},
        {"rav_delay_max_in", [](const C &c) { return c.delayMaxIn(); }},
        {"rav_mode_ou", [](const C &c) { return int(c.modeOu()); }},
        {"rav_ch_count_ou", [](const C &c) { return c.chCountOu(); }},
        {"rav_sync_state", [](const C &c) { return c.syncState(); }},
        {"rav_lock_state", [](const C &c) { return c.lockState(); }},
        {"rav_dhcp", [](const C &c) { return c.netInterface(0).dhcp; }},
        {"rav_dhcp1", [](const C &c) { return c.netInterface(1).dhcp; }},
        {"rav_vlan_id1", [](const C &c) { return c.netInterface(1).vlanId; }},
        {"rav_link_state", [](const C &c) { return int(c.netInterface(0).linkState); }},
        {"rav_ptp_state1", [](const C &c) { return c.netInterface(1).ptpState; }},
        {"rav_autoconf_ou1", [](const C &c) { return int(c.txDestination(1).autoconf); }},
        {"rav_mc_port_ou1", [](const C &c) { return c.txDestination(1).mcPort; }},
    };
    return fields;
}

// One setter call with send on, and what must hold afterwards.
struct SetterCase
{
    // Runs the setter with send on and returns its result; some cases first chain a send-off
    // setter or applyParams to put C into the state the case needs.
    std::function<bool(C &)> call;
    // Checked after call whatever call returned, so it must hold for refused and unsent cases too.
    std::function<bool(const C &)> stored;
};

// Keyed by the setter column of setterWireForm_data, whose texts must match these keys exactly.
const std::map<QString, SetterCase> &setterCases()
{
    static const std::map<QString, SetterCase> cases = {
        {"sample rate",
         {[](C &c) { return c.setSampleRate(44100, true); },
          [](const C &c) { return c.sampleRate() == 44100; }}},
        {"resolution",
         {[](C &c) { return c.setResolution(16, true); },
          [](const C &c) { return c.resolution() == 16; }}},
        {"ptp domain",
         {[](C &c) { return c.setPtpDomain(5, true); },
          [](const C &c) { return c.ptpDomain() == 5; }}},
        {"vlan of interface 1",
         {[](C &c) { return c.setVlanId(1, 20, true); },
          [](const C &c) { return c.netInterface(1).vlanId == 20; }}},
        {"delay",
         {[](C &c) { return c.setDelayIn(600, true); },
          [](const C &c) { return c.delayIn() == 600; }}},
        {"transmit interface",
         {[](C &c) { return c.setNetifOu(1, true); }, [](const C &c) { return c.netifOu() == 1; }}},
        {"port, interface number 3",
         {[](C &c) { return c.setMcPortOu(3, 6000, true); },
          [](const C &c) {
              // Interface number 3 lands in slot 1 and is sent as rav_mc_port_ou1, while slot 0
              // keeps its default 5004.
              return c.txDestination(1).mcPort == 6000 && c.txDestination(0).mcPort == 5004;
          }}},
        {"port 0 stored unsent",
         {[](C &c) { return c.setMcPortOu(0, 0, true); },
          [](const C &c) { return c.txDestination(0).mcPort == 0; }}},
        {"device name",
         {[](C &c) { return c.setDeviceName("Kr\xe4n", true); },
          [](const C &c) { return c.deviceName() == "Kr\xe4n"; }}},
        {"empty device name stored unsent",
         {[](C &c) { return c.setDeviceName("x", false) && c.setDeviceName("", true); },
          [](const C &c) { return c.deviceName().empty(); }}},
        {"redundancy",
         {[](C &c) { return c.setNetMode(1, true); }, [](const C &c) { return c.netMode() == 1; }}},
        {"other net mode",
         {[](C &c) { return c.setNetMode(5, true); }, [](const C &c) { return c.netMode() == 5; }}},
        {"dhcp off",
         {[](C &c) { return c.setDhcp(0, false, true); },
          [](const C &c) { return c.netInterface(0).dhcp == 0; }}},
        {"dhcp on over zeroconf",
         {[](C &c) {
              // Zeroconf already counts as on, so asking for on changes nothing: dhcp stays 2 and
              // no request goes out.
              return c.applyParams({{"rav_dhcp", "zeroconf"}}) && c.setDhcp(0, true, true);
          },
          [](const C &c) { return c.netInterface(0).dhcp == 2; }}},
        {"address under dhcp stored unsent",
         {[](C &c) { return c.setIpAddr(0, "10.0.0.5", true); },
          [](const C &c) { return c.netInterface(0).ipAddr == "10.0.0.5"; }}},
        {"address when manual",
         {[](C &c) { return c.setDhcp(1, false, false) && c.setIpAddr(1, "10.0.0.6", true); },
          [](const C &c) { return c.netInterface(1).ipAddr == "10.0.0.6"; }}},
        {"subnet under zeroconf stored unsent",
         {[](C &c) {
              // With interface 0 under zeroconf the subnet is stored but held back.
              return c.applyParams({{"rav_dhcp", "zeroconf"}})
                     && c.setSubnet(0, "255.255.0.0", true);
          },
          [](const C &c) { return c.netInterface(0).subnet == "255.255.0.0"; }}},
        {"empty gateway when manual",
         {[](C &c) {
              // The first two calls send nothing; they switch to manual and hold a non-empty
              // gateway, so the final empty gateway is a change and is sent, where an equal value
              // would not be.
              return c.setDhcp(0, false, false) && c.setGateway(0, "10.0.0.1", false)
                     && c.setGateway(0, "", true);
          },
          [](const C &c) { return c.netInterface(0).gateway.empty(); }}},
        {"stream",
         {[](C &c) { return c.setStreamIn(4, streamRef(7, 2, "Br\xfc"), true); },
          [](const C &c) { return c.streamIn(4).sameStream(streamRef(7, 2, "Br\xfc")); }}},
        {"stream 6",
         {[](C &c) { return c.setStreamIn(6, streamRef(7, 2, "x"), true); },
          [](const C &c) { return c.streamIn(5).id == C::NoStream; }}},
        {"stream -1",
         {[](C &c) { return c.setStreamIn(-1, streamRef(7, 2, "x"), true); },
          [](const C &c) { return c.streamIn(0).id == C::NoStream; }}},
        {"transmit on",
         {[](C &c) { return c.setModeOu(true, true); }, [](const C &c) { return c.modeOu(); }}},
        {"transmit name",
         {[](C &c) { return c.setNameOu("Out", true); },
          [](const C &c) { return c.nameOu() == "Out"; }}},
        {"autoconf of interface 1",
         {[](C &c) { return c.setAutoconfOu(1, true, true); },
          [](const C &c) { return c.txDestination(1).autoconf; }}},
        {"multicast address",
         {[](C &c) { return c.setMcAddrOu(0, "239.1.1.1", true); },
          [](const C &c) { return c.txDestination(0).mcAddr == "239.1.1.1"; }}},
        {"unchanged",
         {[](C &c) { return c.setSampleRate(48000, true); },
          [](const C &c) { return c.sampleRate() == 48000; }}},
    };
    return cases;
}

} // namespace

// Each slot is one test function; m_link is a member, so every test that starts it relies on
// cleanup to stop it again.
class tst_ComRavennaController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void constructionDefaults();
    void streamReference_data();
    void streamReference();
    void streamStatus_data();
    void streamStatus();
    void applyValues_data();
    void applyValues();
    void applyTextsAndEdges();
    void setterWireForm_data();
    void setterWireForm();
    void setterRefusalKeepsValue();
    void newStreamClearsStatus();
    void writeShape();
    void writeRefusals();
    void readAllKeys_data();
    void readAllKeys();
    void readAppliesAndFails();
    void listOperations();
    void startAndReset();
    void sharedInstance();

private:
    // Fake device plus the client wired to it: com is handed to the controller, and fake records
    // requests and holds the values, lists and refusals the device answers with.
    LinkedFake m_link;
};

void tst_ComRavennaController::cleanup()
{
    m_link.stop();
    // Drops the shared controller and client so sharedInstance and later tests begin without them.
    destroySharedObjects();
    // firmwareVersion is global and readAllKeys sets it; putting back unknown keeps later reads at
    // the full 31-key list.
    firmwareVersion = kFirmwareVersionUnknown;
}

void tst_ComRavennaController::constructionDefaults()
{
    // Built without a client, which is enough since nothing here is sent.
    const C c(nullptr);
    QCOMPARE(c.type(), int(TComController::GeneralController));
    QCOMPARE(c.state(), int(TComController::StateUnknown));
    QCOMPARE(c.ifCount(), 1);
    QCOMPARE(c.sampleRate(), 48000);
    QCOMPARE(c.resolution(), 24);
    QCOMPARE(c.delayMaxIn(), 24000);
    QCOMPARE(c.delayIn(), 512);
    QCOMPARE(c.chCountOu(), 2);
    QCOMPARE(c.ptimeOu(), 1.0F);
    QCOMPARE(c.netInterface(1).dhcp, 1);
    QCOMPARE(c.netInterface(1).ptpState, -1);
    QCOMPARE(c.txDestination(1).mcPort, 5004);
    // Runs from -1 up to StreamCount inclusive, one past each end, so out-of-range indexes must
    // also yield the empty reference with id 65535, status -1 and name None.
    for (int n = -1; n <= C::StreamCount; ++n) {
        QCOMPARE(c.streamIn(n).id, 65535);
        QCOMPARE(c.streamIn(n).status, -1);
        QCOMPARE(c.streamIn(n).name, std::string("None"));
    }
}

void tst_ComRavennaController::streamReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("name");

    // Wire text is id/channel/name; a failing row expects the slot to keep its default id 65535,
    // channel 0 and name None.
    QTest::newRow("full") << "12/3/Studio" << true << 12 << 3 << QByteArray("Studio");
    QTest::newRow("empty name") << "12/3/" << true << 12 << 3 << QByteArray();
    QTest::newRow("no name") << "12/3" << true << 12 << 3 << QByteArray();
    // Only the first two slashes split; the rest, slash included, is the name.
    QTest::newRow("slash in name") << "1/2/a/b" << true << 1 << 2 << QByteArray("a/b");
    // The wire name is UTF-8 while the stored name holds a single byte for that character, as the
    // two-byte input and one-byte expectation show.
    QTest::newRow("utf-8 name") << QString::fromUtf8("1/2/St\xc3\xbc") << true << 1 << 2
                                << QByteArray("St\xfc");
    // Non-numeric id and channel still parse, as 0, as long as each field is present.
    QTest::newRow("words read as 0") << "x/y/z" << true << 0 << 0 << QByteArray("z");
    // An id past int range clamps to 2147483647 instead of failing.
    QTest::newRow("huge id saturates")
        << "99999999999/1/n" << true << 2147483647 << 1 << QByteArray("n");
    // An empty id or channel field, or a missing channel, rejects the whole reference.
    QTest::newRow("no id") << "/3/x" << false << 65535 << 0 << QByteArray("None");
    QTest::newRow("nothing after slash") << "12/" << false << 65535 << 0 << QByteArray("None");
    QTest::newRow("empty channel") << "12//x" << false << 65535 << 0 << QByteArray("None");
    QTest::newRow("no slash") << "12" << false << 65535 << 0 << QByteArray("None");
    QTest::newRow("empty") << "" << false << 65535 << 0 << QByteArray("None");
}

void tst_ComRavennaController::streamReference()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(QByteArray, name);

    C c(nullptr);
    // Status words go in first so every row can show that setting the stream, good or bad, leaves
    // status 4 and status2 1 untouched.
    QVERIFY(c.applyParams({{"rav_status_in2", "receiving,idle"}}));
    const std::string utf8 = text.toUtf8().toStdString();
    // The sample rate rides in the same map to show that one bad key makes applyParams return
    // false without stopping the others.
    QCOMPARE(c.applyParams({{"rav_stream_in2", utf8}, {"rav_sample_rate", "96000"}}), ok);
    // The other keys of the same map are applied either way, the status words stay.
    QCOMPARE(c.sampleRate(), 96000);
    const C::StreamRef &stream = c.streamIn(2);
    QCOMPARE(stream.id, id);
    QCOMPARE(stream.channel, channel);
    QCOMPARE(QByteArray::fromStdString(stream.name), name);
    QCOMPARE(stream.status, 4);
    QCOMPARE(stream.status2, 1);

    // The list parse agrees with the map parse.
    C::StreamRef listed;
    // A StreamRef parsed on its own must give the same verdict as the map path.
    QCOMPARE(listed.parse(utf8), ok);
}

void tst_ComRavennaController::streamStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("status2");

    // Text is status word, comma, second word. Per the rows, receiving gives 4, idle 1, receiving
    // sync err 7, not enough dec 9 and addr collision 8.
    QTest::newRow("two words") << "receiving,idle" << true << 4 << 1;
    // A missing second word sets status2 to 0.
    QTest::newRow("one word") << "receiving" << true << 4 << 0;
    // A trailing comma fails, but the first word is already stored: status becomes 4 while status2
    // keeps the 9 seeded before.
    QTest::newRow("comma last") << "receiving," << false << 4 << 9;
    // An unknown or empty first word gives -1 and is still accepted.
    QTest::newRow("unknown word") << "bogus" << true << -1 << 0;
    QTest::newRow("empty") << "" << true << -1 << 0;
    QTest::newRow("empty first") << ",not enough dec" << true << -1 << 9;
    QTest::newRow("all words") << "receiving sync err,addr collision" << true << 7 << 8;
}

void tst_ComRavennaController::streamStatus()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, status);
    QFETCH(int, status2);

    C c(nullptr);
    // Seeds status 1 and status2 9 so rows that leave a field alone show the kept value.
    QVERIFY(c.applyParams({{"rav_status_in5", "idle,not enough dec"}}));
    QCOMPARE(c.applyParams({{"rav_status_in5", text.toStdString()}}), ok);
    QCOMPARE(c.streamIn(5).status, status);
    QCOMPARE(c.streamIn(5).status2, status2);
    // Status keys never touch the stream reference itself.
    QCOMPARE(c.streamIn(5).id, 65535);
}

void tst_ComRavennaController::applyValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // An interface count below 1, or one that is not a number, falls back to 1.
    QTest::newRow("if count 2") << "rav_if_count"
                                << "2" << 2;
    QTest::newRow("if count 0") << "rav_if_count"
                                << "0" << 1;
    QTest::newRow("if count -4") << "rav_if_count"
                                 << "-4" << 1;
    QTest::newRow("if count word") << "rav_if_count"
                                   << "two" << 1;
    QTest::newRow("if count empty") << "rav_if_count"
                                    << "" << 1;
    QTest::newRow("redundancy") << "rav_net_mode"
                                << "redund" << 1;
    // Words match case-sensitively: only redund gives 1, Redund gives 0, and the same holds for on
    // and the ptp words.
    QTest::newRow("net mode other") << "rav_net_mode"
                                    << "Redund" << 0;
    QTest::newRow("rate") << "rav_sample_rate"
                          << "44100" << 44100;
    QTest::newRow("rate empty") << "rav_sample_rate"
                                << "" << 48000;
    // A non-numeric rate becomes 0, unlike the interface count, which stays at least 1.
    QTest::newRow("rate word") << "rav_sample_rate"
                               << "48k" << 0;
    QTest::newRow("resolution empty") << "rav_resolution"
                                      << "" << 24;
    QTest::newRow("delay") << "rav_delay_in"
                           << "700" << 700;
    QTest::newRow("delay empty keeps") << "rav_delay_in"
                                       << "" << 512;
    QTest::newRow("delay max empty keeps") << "rav_delay_max_in"
                                           << "" << 24000;
    QTest::newRow("transmit on") << "rav_mode_ou"
                                 << "on" << 1;
    QTest::newRow("transmit On") << "rav_mode_ou"
                                 << "On" << 0;
    QTest::newRow("channels empty") << "rav_ch_count_ou"
                                    << "" << 2;
    QTest::newRow("sync") << "rav_sync_state"
                          << "3" << 3;
    // Lock words: locked gives 3, locking 2, and anything else 0.
    QTest::newRow("locked") << "rav_lock_state"
                            << "locked" << 3;
    QTest::newRow("locking") << "rav_lock_state"
                             << "locking" << 2;
    QTest::newRow("lock unknown") << "rav_lock_state"
                                  << "lost" << 0;
    QTest::newRow("dhcp on") << "rav_dhcp"
                             << "on" << 1;
    QTest::newRow("dhcp zeroconf") << "rav_dhcp1"
                                   << "zeroconf" << 2;
    // For dhcp, on gives 1, zeroconf 2, and any other word or empty text 0.
    QTest::newRow("dhcp other") << "rav_dhcp1"
                                << "auto" << 0;
    QTest::newRow("dhcp empty") << "rav_dhcp"
                                << "" << 0;
    QTest::newRow("vlan empty") << "rav_vlan_id1"
                                << "" << 0;
    QTest::newRow("link") << "rav_link_state"
                          << "on" << 1;
    QTest::newRow("ptp slave") << "rav_ptp_state1"
                               << "slave" << 9;
    QTest::newRow("ptp pre master") << "rav_ptp_state1"
                                    << "pre master" << 5;
    // An unknown ptp word gives -1; slave is 9 and pre master 5.
    QTest::newRow("ptp unknown") << "rav_ptp_state1"
                                 << "SLAVE" << -1;
    QTest::newRow("autoconf") << "rav_autoconf_ou1"
                              << "on" << 1;
    QTest::newRow("port") << "rav_mc_port_ou1"
                          << "5008" << 5008;
    // Empty text restores the default 5004 rather than keeping the seeded 7000, as empty rate,
    // resolution, channel count and vlan also return to their defaults.
    QTest::newRow("port empty") << "rav_mc_port_ou1"
                                << "" << 5004;
}

void tst_ComRavennaController::applyValues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, expected);

    C c(nullptr);
    // Non-default values first, so that an empty text shows what it does.
    QVERIFY(c.applyParams({{"rav_mc_port_ou1", "7000"},
                           {"rav_ch_count_ou", "8"},
                           {"rav_resolution", "16"},
                           {"rav_sample_rate", "96000"},
                           {"rav_vlan_id1", "9"},
                           {"rav_if_count", "2"}}));
    // Applies the row's single key on top of the seeds; it must be accepted even when the text is
    // empty or a word.
    QVERIFY(c.applyParams({{key.toStdString(), text.toStdString()}}));
    // Reads the field back through intFields, so the row's key must be listed there.
    QCOMPARE(intFields().at(key)(c), expected);
}

void tst_ComRavennaController::applyTextsAndEdges()
{
    C c(nullptr);
    // An empty map counts as failure.
    QVERIFY(!c.applyParams({}));
    // rav_stream_in without an index and an unknown key are accepted but change no field.
    QVERIFY(c.applyParams({{"rav_stream_in", "1/1/x"}, {"rav_bogus", "1"}}));
    QCOMPARE(c.streamIn(0).id, 65535);
    QCOMPARE(c.sampleRate(), 48000);

    // Text fields arrive in UTF-8; names are stored with one byte per such character, while the
    // revision texts below stay byte for byte.
    QVERIFY(c.applyParams({{"rav_manufacturer", "M\xc3\xa9rging"},
                           {"rav_hardware_name", "Horus"},
                           {"rav_device_name", "Kr\xc3\xa4n"},
                           {"rav_name_ou", "Out \xc3\xa9"},
                           {"rav_ip_addr1", "10.1.1.1"},
                           {"rav_hw_addr", "00:11:22:33:44:55"},
                           {"rav_mc_addr_ou", "239.0.0.1"},
                           {"rav_ptime_ou", "0.125"},
                           {"rav_firmware_ver", "\xc3\xa9"},
                           {"rav_rescueos_rev", "r9"}}));
    QCOMPARE(c.manufacturer(), std::string("M\xe9rging"));
    QCOMPARE(c.hardwareName(), std::string("Horus"));
    QCOMPARE(c.deviceName(), std::string("Kr\xe4n"));
    QCOMPARE(c.nameOu(), std::string("Out \xe9"));
    QCOMPARE(c.netInterface(1).ipAddr, std::string("10.1.1.1"));
    // rav_hw_addr without a suffix feeds interface 0, and a suffix of 1 feeds interface 1.
    QCOMPARE(c.netInterface(0).hwAddr, std::string("00:11:22:33:44:55"));
    QCOMPARE(c.txDestination(0).mcAddr, std::string("239.0.0.1"));
    QCOMPARE(c.ptimeOu(), 0.125F);
    // Revision texts are kept as received.
    QCOMPARE(c.firmwareVer(), std::string("\xc3\xa9"));
    QCOMPARE(c.rescueosRev(), std::string("r9"));

    // Empty ptime restores 1.0.
    QVERIFY(c.applyParams({{"rav_ptime_ou", ""}}));
    QCOMPARE(c.ptimeOu(), 1.0F);
}

void tst_ComRavennaController::setterWireForm_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("wire"); // null: nothing is sent

    // A null wire means the setter must send nothing; an empty but non-null one means an empty
    // value is sent.
    QTest::newRow("sample rate") << "sample rate" << true << "rav_sample_rate"
                                 << "44100";
    QTest::newRow("resolution") << "resolution" << true << "rav_resolution"
                                << "16";
    QTest::newRow("ptp domain") << "ptp domain" << true << "rav_ptp_domain"
                                << "5";
    QTest::newRow("vlan") << "vlan of interface 1" << true << "rav_vlan_id1"
                          << "20";
    QTest::newRow("delay") << "delay" << true << "rav_delay_in"
                           << "600";
    QTest::newRow("netif") << "transmit interface" << true << "rav_netif_ou"
                           << "1";
    QTest::newRow("port iface 3") << "port, interface number 3" << true << "rav_mc_port_ou1"
                                  << "6000";
    // Port 0 and an empty device name are stored but not sent.
    QTest::newRow("port 0") << "port 0 stored unsent" << true << "" << QString();
    QTest::newRow("device name") << "device name" << true << "rav_device_name"
                                 << QString::fromUtf8("Kr\xc3\xa4n");
    QTest::newRow("empty device name")
        << "empty device name stored unsent" << true << "" << QString();
    QTest::newRow("redund") << "redundancy" << true << "rav_net_mode"
                            << "redund";
    // A net mode other than 1, here 5, goes out as switch.
    QTest::newRow("switch") << "other net mode" << true << "rav_net_mode"
                            << "switch";
    // dhcp off goes out as the word off, not a number.
    QTest::newRow("dhcp off") << "dhcp off" << true << "rav_dhcp"
                              << "off";
    // Address and subnet are sent when the interface is manual and held back under dhcp or
    // zeroconf.
    QTest::newRow("dhcp zeroconf") << "dhcp on over zeroconf" << true << "" << QString();
    QTest::newRow("address dhcp") << "address under dhcp stored unsent" << true << "" << QString();
    QTest::newRow("address manual") << "address when manual" << true << "rav_ip_addr1"
                                    << "10.0.0.6";
    QTest::newRow("subnet zeroconf")
        << "subnet under zeroconf stored unsent" << true << "" << QString();
    // Sent under the key without suffix, as interface 0 keys are.
    QTest::newRow("empty gateway") << "empty gateway when manual" << true << "rav_gateway"
                                   << "";
    QTest::newRow("stream") << "stream" << true << "rav_stream_in4"
                            << QString::fromUtf8("7/2/Br\xc3\xbc");
    // Indexes 6 and -1 are refused: false and no request.
    QTest::newRow("stream 6") << "stream 6" << false << "" << QString();
    QTest::newRow("stream -1") << "stream -1" << false << "" << QString();
    QTest::newRow("transmit") << "transmit on" << true << "rav_mode_ou"
                              << "on";
    QTest::newRow("transmit name") << "transmit name" << true << "rav_name_ou"
                                   << "Out";
    QTest::newRow("autoconf") << "autoconf of interface 1" << true << "rav_autoconf_ou1"
                              << "on";
    QTest::newRow("mc address") << "multicast address" << true << "rav_mc_addr_ou"
                                << "239.1.1.1";
    // Setting the value already held returns true without a request.
    QTest::newRow("unchanged") << "unchanged" << true << "" << QString();
}

void tst_ComRavennaController::setterWireForm()
{
    QFETCH(QString, setter);
    QFETCH(bool, result);
    QFETCH(QString, key);
    QFETCH(QString, wire);

    // Gives the controller a live client to send on.
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    const SetterCase &setterCase = setterCases().at(setter);
    QCOMPARE(setterCase.call(c), result);
    QVERIFY(setterCase.stored(c));
    // Processes events for 20 ms so a send delivered late would still be counted before asserting
    // none arrived.
    if (wire.isNull()) {
        QTest::qWait(20);
        QCOMPARE(m_link.fake->requestCount(), 0);
        return;
    }
    QCOMPARE(m_link.fake->requestCount(), 1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.typeWord(), QStringLiteral("PARAM"));
    // Two params: the target and the one key.
    QCOMPARE(request.message.params.size(), 2);
    QCOMPARE(request.target(), kAudio);
    QVERIFY(request.has(key));
    QCOMPARE(request.value(key), wire);
}

void tst_ComRavennaController::setterRefusalKeepsValue()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // The fake answers these keys with that error code.
    m_link.fake->refuseKey(QStringLiteral("rav_sample_rate"), QStringLiteral("015-not allowed"));
    m_link.fake->refuseKey(QStringLiteral("rav_stream_in0"), QStringLiteral("015-not allowed"));
    // Seeds status 1 on stream 0 to show a refused stream set keeps it.
    QVERIFY(c.applyParams({{"rav_status_in0", "idle"}}));

    // A refused send returns false and the old value stays, so the value is stored after the
    // device accepts, not before.
    QVERIFY(!c.setSampleRate(44100, true));
    QCOMPARE(c.sampleRate(), 48000);
    QVERIFY(!c.setStreamIn(0, streamRef(1, 1, "x"), true));
    QCOMPARE(c.streamIn(0).id, 65535);
    QCOMPARE(c.streamIn(0).status, 1);
    // Sending off stores without asking.
    QVERIFY(c.setSampleRate(44100, false));
    QCOMPARE(c.sampleRate(), 44100);
}

void tst_ComRavennaController::newStreamClearsStatus()
{
    C c(nullptr);
    // Stream and status set together; setting the same stream again keeps both status words.
    QVERIFY(c.applyParams({{"rav_stream_in1", "3/1/A"}, {"rav_status_in1", "receiving,idle"}}));
    QVERIFY(c.setStreamIn(1, streamRef(3, 1, "A"), false));
    QCOMPARE(c.streamIn(1).status, 4);
    QCOMPARE(c.streamIn(1).status2, 1);

    // A different channel counts as a new stream: both status words reset to -1, even though the
    // passed reference carries status 4.
    C::StreamRef other = streamRef(3, 2, "A");
    other.status = 4;
    QVERIFY(c.setStreamIn(1, other, false));
    QCOMPARE(c.streamIn(1).channel, 2);
    QCOMPARE(c.streamIn(1).status, -1);
    QCOMPARE(c.streamIn(1).status2, -1);
}

void tst_ComRavennaController::writeShape()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // Zeroconf would hold back setIpAddr, but write still sends the stored address.
    QVERIFY(c.applyParams({{"rav_dhcp", "zeroconf"},
                           {"rav_ip_addr", "10.0.0.9"},
                           {"rav_stream_in1", "12/3/St\xc3\xbc"},
                           {"rav_device_name", "D\xc3\xa9v"}}));
    // A negative port is stored without a send, as port 0 is; write then sends the stored -2.
    QVERIFY(c.setMcPortOu(1, -2, true));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Sample rate is listed twice but goes once, and rav_bogus and rav_hw_addr are dropped. That
    // leaves 7 keys plus the target, the 8 params checked below.
    QVERIFY(c.write({"rav_sample_rate",
                     "rav_sample_rate",
                     "rav_ip_addr",
                     "rav_hw_addr",
                     "rav_bogus",
                     "rav_stream_in1",
                     "rav_dhcp",
                     "rav_mc_port_ou1",
                     "rav_device_name",
                     "rav_gateway1"}));
    QCOMPARE(m_link.fake->requestCount(), 1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.message.params.size(), 8);
    QCOMPARE(request.target(), kAudio);
    QCOMPARE(request.value(QStringLiteral("rav_sample_rate")), QStringLiteral("48000"));
    QCOMPARE(request.value(QStringLiteral("rav_ip_addr")), QStringLiteral("10.0.0.9"));
    QCOMPARE(request.value(QStringLiteral("rav_stream_in1")), QString::fromUtf8("12/3/St\xc3\xbc"));
    // Zeroconf is written as on.
    QCOMPARE(request.value(QStringLiteral("rav_dhcp")), QStringLiteral("on"));
    QCOMPARE(request.value(QStringLiteral("rav_mc_port_ou1")), QStringLiteral("-2"));
    QCOMPARE(request.value(QStringLiteral("rav_device_name")), QString::fromUtf8("D\xc3\xa9v"));
    QVERIFY(request.has(QStringLiteral("rav_gateway1")));
    // A gateway never set is still written, as empty text.
    QVERIFY(request.value(QStringLiteral("rav_gateway1")).isEmpty());
    QVERIFY(!request.has(QStringLiteral("rav_hw_addr")));
}

void tst_ComRavennaController::writeRefusals()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // An empty list fails before any request.
    QVERIFY(!c.write({}));
    // rav_hw_addr, rav_ch_count_ou and rav_status_in0 are not writable and rav_stream_in lacks an
    // index, so a list of only these fails without a request.
    QVERIFY(!c.write({"rav_hw_addr", "rav_ch_count_ou", "rav_status_in0", "rav_stream_in"}));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Stores 16 unsent so only the write carries it.
    QVERIFY(c.setResolution(16, false));
    m_link.fake->refuseKey(QStringLiteral("rav_ptp_domain"), QStringLiteral("015-not allowed"));
    // One refused key fails the whole write, yet the accepted key reaches the device and the
    // stored value stays.
    QVERIFY(!c.write({"rav_resolution", "rav_ptp_domain"}));
    QCOMPARE(c.resolution(), 16);
    QCOMPARE(m_link.fake->value(QStringLiteral("rav_resolution"), kAudio), QStringLiteral("16"));
}

void tst_ComRavennaController::readAllKeys_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    // Versions pack major, minor and patch into successive bytes, as the row names show. Below 1.7
    // the list starts at rav_device_name with 28 keys. From 1.7 it starts at rav_manufacturer with
    // 30, and from 1.10 it holds 31 including rav_if_count. Unknown gets the full list.
    QTest::newRow("1.6.0") << quint32(0x10600) << 28 << "rav_device_name";
    QTest::newRow("1.6.255") << quint32(0x106ff) << 28 << "rav_device_name";
    QTest::newRow("1.7.0") << quint32(0x10700) << 30 << "rav_manufacturer";
    QTest::newRow("1.9.255") << quint32(0x109ff) << 30 << "rav_manufacturer";
    QTest::newRow("1.10.0") << quint32(0x10a00) << 31 << "rav_manufacturer";
    QTest::newRow("unknown") << kFirmwareVersionUnknown << 31 << "rav_manufacturer";
}

void tst_ComRavennaController::readAllKeys()
{
    QFETCH(quint32, version);
    QFETCH(int, count);
    QFETCH(QString, first);

    QVERIFY(m_link.start());
    // Set after the link starts; cleanup restores it.
    firmwareVersion = version;
    // An empty stream reference counts as malformed, so the device has to hold both.
    m_link.fake->setValue(QStringLiteral("rav_stream_in0"), QStringLiteral("1/1/A"), kAudio);
    m_link.fake->setValue(QStringLiteral("rav_stream_in1"), QStringLiteral("1/2/A"), kAudio);
    C c(m_link.com.get());
    QVERIFY(c.readAll());
    // All keys go out in one request.
    QCOMPARE(m_link.fake->requestCount(), 1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.target(), kAudio);
    QCOMPARE(request.gets().size(), count);
    QCOMPARE(request.gets().first(), first);
    QCOMPARE(request.gets().last(), QStringLiteral("rav_firmware_rev"));
    // rav_if_count is requested only when the list has 31 keys.
    QCOMPARE(request.gets().contains(QStringLiteral("rav_if_count")), count == 31);
}

void tst_ComRavennaController::readAppliesAndFails()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // An empty key list fails without a request.
    QVERIFY(!c.read({}));
    QCOMPARE(m_link.fake->requestCount(), 0);

    m_link.fake->setValue(QStringLiteral("rav_resolution"), QStringLiteral("16"), kAudio);
    m_link.fake->setValue(QStringLiteral("rav_stream_in0"), QStringLiteral("5/1/Mic"), kAudio);
    // Stores 96000 unsent; the read then replaces it because the fake holds no rav_sample_rate.
    QVERIFY(c.setSampleRate(96000, false));
    // A key the device does not hold arrives empty and takes its empty-text value.
    QVERIFY(c.read({"rav_resolution", "rav_stream_in0", "rav_sample_rate"}));
    QCOMPARE(c.resolution(), 16);
    QCOMPARE(c.streamIn(0).name, std::string("Mic"));
    QCOMPARE(c.sampleRate(), 48000);

    // A malformed stream makes the read fail; the other values are applied.
    m_link.fake->setValue(QStringLiteral("rav_stream_in0"), QStringLiteral("5//Mic"), kAudio);
    m_link.fake->setValue(QStringLiteral("rav_resolution"), QStringLiteral("20"), kAudio);
    QVERIFY(!c.read({"rav_resolution", "rav_stream_in0"}));
    QCOMPARE(c.resolution(), 20);
    // The stream keeps the name from the earlier successful read.
    QCOMPARE(c.streamIn(0).name, std::string("Mic"));

    // Nothing readable: false and nothing changes.
    m_link.fake->refuseKey(QStringLiteral("rav_resolution"), QStringLiteral("015-not allowed"));
    QVERIFY(!c.read({"rav_resolution"}));
    QCOMPARE(c.resolution(), 20);
}

void tst_ComRavennaController::listOperations()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // The entries bad, empty and 3//x are malformed and dropped, leaving two streams.
    m_link.fake->setList(
        QStringLiteral("rav_stream_in"), {"1/1/A", "bad", "", "2/2/B\xc3\xbc", "3//x"}, kAudio);
    m_link.fake->setList(QStringLiteral("rav_sample_rate"), {"44100", "48000", "96000"}, kAudio);
    m_link.fake->setList(QStringLiteral("rav_resolution"), {"16", "24", "x"}, kAudio);

    // Sized 3 beforehand to show the call replaces the contents rather than appending.
    std::vector<C::StreamRef> streams(3);
    QVERIFY(c.listStreamsIn(streams));
    QCOMPARE(streams.size(), std::size_t(2));
    QVERIFY(streams[0].sameStream(streamRef(1, 1, "A")));
    QVERIFY(streams[1].sameStream(streamRef(2, 2, "B\xfc")));
    QCOMPARE(streams[1].status, -1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.target(), kAudio);
    QCOMPARE(request.lists(), QStringList({"rav_stream_in"}));

    // Seeded with 1 for the same reason.
    std::vector<int> rates = {1};
    QVERIFY(c.listSampleRates(rates));
    QCOMPARE(rates, std::vector<int>({44100, 48000, 96000}));
    std::vector<int> depths;
    QVERIFY(c.listResolutions(depths));
    // Unlike malformed streams, a non-numeric resolution is kept, as 0.
    QCOMPARE(depths, std::vector<int>({16, 24, 0}));

    // A failed request leaves the output empty.
    m_link.fake->replyWithErrorCode(-5);
    QVERIFY(!c.listSampleRates(rates));
    QVERIFY(rates.empty());
    QVERIFY(!c.listStreamsIn(streams));
    QVERIFY(streams.empty());
}

void tst_ComRavennaController::startAndReset()
{
    QVERIFY(m_link.start());
    C c(m_link.com.get());
    // Counts controllerStateChanged emissions to show each state change signals once.
    QSignalSpy stateSpy(&c, &TComController::controllerStateChanged);

    // Nothing to read: no request, ready.
    QVERIFY(c.start({}));
    QCOMPARE(c.state(), int(TComController::StateReady));
    QCOMPARE(stateSpy.count(), 1);
    QCOMPARE(m_link.fake->requestCount(), 0);

    // A known state is reset first; a malformed stream fails the start and leaves it unknown.
    m_link.fake->setValue(QStringLiteral("rav_firmware_rev"), QStringLiteral("4.2"), kAudio);
    m_link.fake->setValue(QStringLiteral("rav_stream_in0"), QStringLiteral("/1/x"), kAudio);
    // Start from ready resets first, one signal to unknown; the read then fails on the malformed
    // stream, so there is no second signal and the state stays unknown. The firmware rev from the
    // same reply is still applied.
    QVERIFY(!c.start({"rav_firmware_rev", "rav_stream_in0"}));
    QCOMPARE(c.state(), int(TComController::StateUnknown));
    QCOMPARE(stateSpy.count(), 2);
    QCOMPARE(c.firmwareRev(), std::string("4.2"));
    // Start must leave signals unblocked even when it fails.
    QVERIFY(!c.signalsBlocked());

    QVERIFY(c.start({"rav_firmware_rev"}));
    QCOMPARE(c.state(), int(TComController::StateReady));

    // Reset keeps the mode, delays, identity and revisions, and clears everything else.
    QVERIFY(c.applyParams({{"rav_net_mode", "redund"},
                           {"rav_delay_in", "900"},
                           {"rav_manufacturer", "Merging"},
                           {"rav_sample_rate", "96000"},
                           {"rav_dhcp1", "off"},
                           {"rav_ip_addr", "10.0.0.2"},
                           {"rav_mc_port_ou", "6000"},
                           {"rav_mc_port_ou1", "6002"},
                           {"rav_stream_in3", "4/4/D"},
                           {"rav_status_in3", "idle,idle"},
                           {"rav_status_in4", "receiving,receiving"},
                           {"rav_lock_state", "locked"}}));
    // Drops the counts from the starts so only the reset's signal is counted.
    stateSpy.clear();
    c.reset();
    QCOMPARE(stateSpy.count(), 1);
    QCOMPARE(c.state(), int(TComController::StateUnknown));
    QCOMPARE(c.netMode(), 1);
    QCOMPARE(c.delayIn(), 900);
    QCOMPARE(c.manufacturer(), std::string("Merging"));
    QCOMPARE(c.firmwareRev(), std::string("4.2"));
    // What the module reported of itself is still its word; what the program writes is not
    // known until it is read again.
    QVERIFY(c.isKnown("rav_manufacturer"));
    QVERIFY(c.isKnown("rav_firmware_rev"));
    // Kept values the program writes, such as the delay and net mode, still count as unknown.
    QVERIFY(!c.isKnown("rav_delay_in"));
    QVERIFY(!c.isKnown("rav_net_mode"));
    QVERIFY(!c.isKnown("rav_sample_rate"));
    // Cleared fields return to construction defaults: rate 48000, dhcp 1, empty address, port 5004
    // in both slots, lock 0.
    QCOMPARE(c.sampleRate(), 48000);
    QCOMPARE(c.netInterface(1).dhcp, 1);
    QVERIFY(c.netInterface(0).ipAddr.empty());
    QCOMPARE(c.txDestination(0).mcPort, 5004);
    QCOMPARE(c.txDestination(1).mcPort, 5004);
    QCOMPARE(c.lockState(), 0);
    // Every slot returns to the empty reference with both status words -1, including slots set
    // only through status keys.
    for (int n = 0; n < C::StreamCount; ++n) {
        const C::StreamRef &stream = c.streamIn(n);
        QVERIFY(stream.sameStream(C::StreamRef()));
        QCOMPARE(stream.status, -1);
        QCOMPARE(stream.status2, -1);
    }

    // Reset from the unknown state signals nothing; the reset sends nothing at all.
    stateSpy.clear();
    c.reset();
    QCOMPARE(stateSpy.count(), 0);
    // Two requests: the reads of the two start calls that had keys, and none from either reset.
    QCOMPARE(m_link.fake->requestCount(), 2);
}

void tst_ComRavennaController::sharedInstance()
{
    // Created on first call and handed back on later calls.
    TComRavennaController *controller = ravennaController();
    QVERIFY(controller);
    QCOMPARE(ravennaController(), controller);
    // The shared controller talks through the shared client.
    QCOMPARE(controller->request().com(), comClient());
    QCOMPARE(controller->state(), int(TComController::StateUnknown));
    destroySharedObjects();
    QCOMPARE(sharedObjectCount(), 0);
    // Asking again after destroySharedObjects creates a new one.
    QVERIFY(ravennaController());
}

QTEST_GUILESS_MAIN(tst_ComRavennaController)
#include "tst_comravennacontroller.moc"

/*
 * Tests the settings pages for the unit's audio-over-IP module against a fake unit: what each page
 * shows, which keys reach the unit, and what stays behind after a refusal. Every test starts from
 * init, which starts the demo unit as Administrator, shows the page, connects the client and has
 * the module controller read its identity; cleanup stops the unit again. Tests edit rows through
 * the commit helpers, press Apply or Back on the page, and then read both the rows and the fake's
 * request log. The log is cleared just before the step under test, so sentKeys reports only the
 * writes of that step. Module-page rows and the receiver delay are written as soon as they are
 * committed, while the addressing, output and stream pages hold their edits until Apply.
 */
#include "settings/qvantelsettingspage.h"

#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comravennacontroller.h"
#include "model/deviceoptionword.h"
#include "model/firmwareversion.h"
#include "settings/settingsids.h"
#include "tests/settings/settingspagerig.h"
#include "tests/support/demoarea.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Target of the module's keys: sentKeys keeps only PARAM requests with this target, and the fake's
// setValue and value calls use it to reach the module's store.
const QString kAudio = QStringLiteral("audio");
// Message that messageText is expected to return whenever an edit or an Apply is refused, both for
// input the page itself rejects and for a write the fake refuses.
const QString kFailed = QStringLiteral("Failed to apply changes!");
// A refusal cause as the unit words it: a failure code, then its text.
const QString kBusy = QStringLiteral("115-resource busy");
// Message expected after a write the module accepts, as the net mode, gateway and DHCP checks
// show.
const QString kPowerCycle = QStringLiteral("Changes take effect after\nthe next power cycle");

} // namespace

// The audio-over-IP module pages against the demo unit's module: what each page shows after its
// read, which keys Apply sends, and what a refused write leaves behind.
class TestSettingsRavenna : public QObject, private SettingsPageRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modulePage();
    void moduleRowsFollowMakerAndFirmware_data();
    void moduleRowsFollowMakerAndFirmware();
    void moduleRateNotListed();
    void moduleCommits();
    void moduleUnreadUntilARefreshReads();

    void addressApplySendsChangedKeys();
    void addressRefusedThenRetried();

    void outputPage();
    void outputLockAndApply();
    void outputPortLimits_data();
    void outputPortLimits();
    void outputRefusedThenRetried();
    void outputPortsOfTheModuleNeverBlock();
    void rowsComparedAsShown_data();
    void rowsComparedAsShown();

    void inputsPage();
    void receiverDelay();
    void streamPagePicksAndApplies();
    void streamChannelLimit();
    void streamChannelsOutOfRange_data();
    void streamChannelsOutOfRange();
    void streamRefusedThenRetried();

private:
    // The helpers below all look rows up on whichever page is shown now, so they follow buildPage
    // and backClicked.
    QVantelMenuItems *current() const { return m_page->currentPage(); }
    QVantelMenuItem *row(int id) const;
    QString text(int id) const { return row(id) ? row(id)->valueText() : QStringLiteral("<none>"); }
    // The keys of every PARAM set with "target" "audio" since the log was cleared.
    QStringList sentKeys() const;
    // Each commit helper sets the row's value and then calls itemCommitted, so the page reacts as
    // it would to a user's edit.
    void commitText(int id, const QString &value);
    void commitSwitch(int id, bool on);
    void commitChoice(int id, int value);
};

void TestSettingsRavenna::init()
{
    // Cleared before startUnit so the unit starts without the 0x200 value that the more-slots
    // cases set.
    deviceOptionWord = 0;
    // Each QVERIFY stops init at the first step that fails, so no test runs on a half-started
    // unit.
    QVERIFY(startUnit(installDemoRavenna, AccessLevel::Administrator, 0x10e00));
    showPage();
    QVERIFY(connectClient());
    // Tests that change the maker, the firmware or the interface count call this again so that the
    // controller reads the new identity.
    QVERIFY(ravennaController()->startWithIdentity());
}

void TestSettingsRavenna::cleanup()
{
    stopUnit();
    // Reset after stopping because several tests assign the option word directly and it would
    // otherwise carry into the next test.
    deviceOptionWord = 0;
}

QVantelMenuItem *TestSettingsRavenna::row(int id) const
{
    QVantelMenuItems *page = current();
    // Returns null when no page is current or the id is not on it, so tests can check absence with
    // !row(id).
    return page ? page->findItem(id) : nullptr;
}

QStringList TestSettingsRavenna::sentKeys() const
{
    // Walks the whole log in order and collects every key but "target" from each PARAM sent to the
    // audio target. For example, a request holding target=audio and rav_gateway="" adds only
    // "rav_gateway", while a GET or a request to another target adds nothing. A key written twice
    // appears twice.
    QStringList keys;
    for (const FakeRequest &request : m_fake->requests()) {
        if (request.message.type != FakeMessage::Param || request.target() != kAudio)
            continue;
        for (const auto &pair : request.message.params) {
            if (pair.first != QLatin1String("target"))
                keys << pair.first;
        }
    }
    return keys;
}

void TestSettingsRavenna::commitText(int id, const QString &value)
{
    QVantelMenuItem *item = row(id);
    // A failing QVERIFY here returns only from this helper; the calling test goes on to its next
    // check.
    QVERIFY(item);
    item->setValueText(value);
    m_page->itemCommitted(item);
}

void TestSettingsRavenna::commitSwitch(int id, bool on)
{
    QVantelMenuItem *item = row(id);
    QVERIFY(item);
    item->setChecked(on);
    m_page->itemCommitted(item);
}

void TestSettingsRavenna::commitChoice(int id, int value)
{
    QVantelMenuItem *item = row(id);
    QVERIFY(item);
    // The row must list the value; a negative result means it is not offered, and the commit is
    // then skipped.
    QVERIFY(item->selectValue(value, true, true) >= 0);
    m_page->itemCommitted(item);
}

// --- Module page ---------------------------------------------------------------------------------

void TestSettingsRavenna::modulePage()
{
    QVERIFY(buildPage(kPageRavenna));
    QCOMPARE(current()->id(), kPageRavenna);
    // The module page offers Refresh, unlike a single stream's page (see
    // streamPagePicksAndApplies).
    QVERIFY(m_page->header()->isRefreshVisible());
    QCOMPARE(text(kRowRavennaDeviceName), QStringLiteral("Quorix-Studio"));
    QVERIFY(!row(kRowRavennaDeviceName)->isReadOnly());
    QCOMPARE(text(kRowRavennaSampleRate), QStringLiteral("48 kHz"));
    // The first entry is 44.1 kHz while 48 kHz is current, so the list offers more than the
    // module's present rate.
    QCOMPARE(row(kRowRavennaSampleRate)->values().at(0).text, QStringLiteral("44.1 kHz"));
    QCOMPARE(text(kRowRavennaResolution), QStringLiteral("24 bits"));
    QCOMPARE(text(kRowRavennaPtpDomain), QStringLiteral("0"));
    QCOMPARE(text(kRowRavennaNetMode), QStringLiteral("Switch (same network)"));
    QCOMPARE(row(kPageRavennaAddress1)->titleText(), QStringLiteral("IP Addressing (Interface 1)"));
    // Sub-page rows show a summary: the address followed by the addressing mode in brackets.
    QCOMPARE(text(kPageRavennaAddress1), QStringLiteral("10.20.0.21 [ Static ]"));
    QCOMPARE(text(kPageRavennaAddress2), QStringLiteral("169.254.12.22 [ ZeroConf ]"));
    // One line per input slot; a slot with two states shows them joined by " / ".
    QCOMPARE(
        text(kPageRavennaInputs),
        QStringLiteral("Stream 1 [ Receiving ]\nStream 2 [ Receiving / Receiving (No Sync) ]"));
    QCOMPARE(text(kPageRavennaOutput), QStringLiteral("Quorix Out [ Transmitting ]"));
    QCOMPARE(text(kRowRavennaLockState), QStringLiteral("Locked"));
    // At this firmware the lock state is shown instead of the sync state; compare the 1.9 data
    // row, which has the reverse.
    QVERIFY(!row(kRowRavennaSyncState));
    QCOMPARE(text(kRowRavennaLinkState), QStringLiteral("Active / Disconnected"));
    QCOMPARE(text(kRowRavennaPtpState), QStringLiteral("Slave / Listening"));
    QCOMPARE(text(kRowRavennaMaintenanceRevision), QStringLiteral("1.2.3"));
    QVERIFY(row(kRowRavennaLinkState)->isReadOnly());

    // An Operator sees the name read-only; an unknown controller locks every editable row.
    accessLevel = AccessLevel::Operator;
    // refreshPage re-evaluates the access level on the rows already built.
    refreshPage(current());
    QVERIFY(row(kRowRavennaDeviceName)->isReadOnly());
    QVERIFY(!row(kRowRavennaSampleRate)->isReadOnly());
    // After reset the controller holds no known values, and the refresh must neither read from nor
    // write to the unit.
    ravennaController()->reset();
    m_fake->clearLog();
    refreshPage(current());
    QVERIFY(sentKeys().isEmpty());
    // requestCount is zero, so not even a GET goes out; it is stricter than sentKeys, which sees
    // only writes.
    QCOMPARE(m_fake->requestCount(), 0);
    for (const int id : {kRowRavennaDeviceName,
                         kRowRavennaSampleRate,
                         kRowRavennaResolution,
                         kRowRavennaPtpDomain,
                         kRowRavennaNetMode,
                         kPageRavennaAddress1,
                         kPageRavennaAddress2,
                         kPageRavennaInputs,
                         kPageRavennaOutput})
        QVERIFY2(row(id)->isReadOnly(), qPrintable(QString::number(id)));
}

void TestSettingsRavenna::moduleRowsFollowMakerAndFirmware_data()
{
    // present and absent hold row ids that must or must not exist; summaryLines is the expected
    // line count of the inputs summary, where 0 skips that check.
    QTest::addColumn<QString>("maker");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("moreSlots");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("absent");
    QTest::addColumn<int>("summaryLines");

    // At 0x10a00 (1.10.0) PTP domain, lock state, maintenance revision and the inputs page exist,
    // but neither net mode nor sync state.
    QTest::newRow("merging 1.10.0") << "Merging" << 0x10a00 << false
                                    << QList<int>{kRowRavennaPtpDomain,
                                                  kRowRavennaLockState,
                                                  kRowRavennaMaintenanceRevision,
                                                  kPageRavennaInputs}
                                    << QList<int>{kRowRavennaNetMode, kRowRavennaSyncState} << 2;
    // One step later the net-mode row appears; the maker string differs in case and has an extra
    // word, yet it still gets that row.
    QTest::newRow("merging 1.10.1") << "merging tech" << 0x10a01 << false
                                    << QList<int>{kRowRavennaNetMode} << QList<int>{} << 2;
    // At 1.9 the sync state replaces the lock state, and neither net mode nor the maintenance
    // revision is shown.
    QTest::newRow("merging 1.9") << "Merging" << 0x10900 << false
                                 << QList<int>{kRowRavennaSyncState}
                                 << QList<int>{kRowRavennaNetMode,
                                               kRowRavennaLockState,
                                               kRowRavennaMaintenanceRevision}
                                 << 2;
    // For this maker only the firmware-version row stands in for the module-specific rows and
    // sub-pages.
    QTest::newRow("audinate") << "Audinate" << 0x10f00 << false
                              << QList<int>{kRowRavennaFirmwareVersion}
                              << QList<int>{kRowRavennaPtpDomain,
                                            kRowRavennaNetMode,
                                            kPageRavennaInputs,
                                            kPageRavennaOutput,
                                            kRowRavennaMaintenanceRevision}
                              << 0;
    // With more slots, 1.7.1 has no input or output page; 1.7.2 in the next row has both, with a
    // five-line summary.
    QTest::newRow("more slots 1.7.1")
        << "ArchWave" << 0x10701 << true << QList<int>{kRowRavennaPtpDomain}
        << QList<int>{kPageRavennaInputs, kPageRavennaOutput, kRowRavennaNetMode} << 0;
    QTest::newRow("more slots 1.7.2")
        << "ArchWave" << 0x10702 << true << QList<int>{kPageRavennaInputs, kPageRavennaOutput}
        << QList<int>{} << 5;
    // With more slots, 1.13 gives six summary lines and no firmware-version row.
    QTest::newRow("more slots 1.13") << "Other" << 0x10d00 << true << QList<int>{kPageRavennaInputs}
                                     << QList<int>{kRowRavennaFirmwareVersion} << 6;
}

void TestSettingsRavenna::moduleRowsFollowMakerAndFirmware()
{
    QFETCH(QString, maker);
    QFETCH(int, firmware);
    QFETCH(bool, moreSlots);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, absent);
    QFETCH(int, summaryLines);

    // Written to the fake's store before startWithIdentity, so the controller reads this maker.
    m_fake->setValue(QStringLiteral("rav_manufacturer"), maker, kAudio);
    firmwareVersion = quint32(firmware);
    // 0x200 is the value this test uses for the more-slots rows.
    deviceOptionWord = moreSlots ? 0x200 : 0;
    QVERIFY(ravennaController()->startWithIdentity());
    // Cleared after the identity read, so the maker check below sees only the requests made by
    // building the page.
    m_fake->clearLog();
    QVERIFY(buildPage(kPageRavenna));
    for (const int id : present)
        QVERIFY2(row(id), qPrintable(QString::number(id)));
    for (const int id : absent)
        QVERIFY2(!row(id), qPrintable(QString::number(id)));
    if (summaryLines > 0)
        QCOMPARE(text(kPageRavennaInputs).split(QLatin1Char('\n')).size(), summaryLines);
    // For this maker, building the page must not even read the PTP domain, the input status or the
    // output name.
    if (maker == QLatin1String("Audinate")) {
        for (const FakeRequest &request : m_fake->requests()) {
            QVERIFY(!request.isGetOf(QStringLiteral("rav_ptp_domain")));
            QVERIFY(!request.isGetOf(QStringLiteral("rav_status_in0")));
            QVERIFY(!request.isGetOf(QStringLiteral("rav_name_ou")));
        }
    }
}

void TestSettingsRavenna::moduleRateNotListed()
{
    m_fake->setValue(QStringLiteral("rav_sample_rate"), QStringLiteral("88200"), kAudio);
    QVERIFY(buildPage(kPageRavenna));
    // 88200 is not one of the listed rates: the row still shows it formatted as "88.2 kHz", but no
    // entry is selected.
    QCOMPARE(text(kRowRavennaSampleRate), QStringLiteral("88.2 kHz"));
    QVERIFY(!row(kRowRavennaSampleRate)->currentValue());
}

void TestSettingsRavenna::moduleCommits()
{
    QVERIFY(buildPage(kPageRavenna));
    // No Apply is pressed in this test: each commit on the module page writes at once or is
    // refused at once.
    m_fake->clearLog();

    // An empty name is refused without a request and the row shows the module's name again.
    commitText(kRowRavennaDeviceName, QString());
    QCOMPARE(messageText(), kFailed);
    QCOMPARE(text(kRowRavennaDeviceName), QStringLiteral("Quorix-Studio"));
    // "x1" is no number, so it is refused on the page and the row returns to the module's "0".
    commitText(kRowRavennaPtpDomain, QStringLiteral("x1"));
    QCOMPARE(text(kRowRavennaPtpDomain), QStringLiteral("0"));
    QVERIFY(sentKeys().isEmpty());

    // The page writes the redundant mode as the string "redund".
    commitChoice(kRowRavennaNetMode, TComRavennaController::NetModeRedundant);
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_net_mode")});
    QCOMPARE(m_fake->value(QStringLiteral("rav_net_mode"), kAudio), QStringLiteral("redund"));
    QCOMPARE(messageText(), kPowerCycle);

    // A refused rate puts the module's rate back.
    m_fake->refuseKey(QStringLiteral("rav_sample_rate"), kBusy);
    commitChoice(kRowRavennaSampleRate, 96000);
    QCOMPARE(messageText(), kFailed);
    QCOMPARE(text(kRowRavennaSampleRate), QStringLiteral("48 kHz"));
    QCOMPARE(ravennaController()->sampleRate(), 48000);
    // A refused commit leaves no pending change in the header.
    QVERIFY(!m_page->header()->isModified());
}

void TestSettingsRavenna::moduleUnreadUntilARefreshReads()
{
    // Held in a shared_ptr so the handler's copy and the test share one flag; setting it to false
    // later lets the rate be read.
    auto failing = std::make_shared<bool>(true);
    auto *demo = m_fake->findChild<DemoUnit *>();
    QVERIFY(demo);
    // While the flag is set, a GET of the sample rate gets an error reply; for every other request
    // the handler returns nullopt and gives no reply of its own.
    demo->addFirstHandler([failing](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (*failing && request.isGetOf(QStringLiteral("rav_sample_rate")))
            return QList<FakeReply>{FakeReply::errorReply(3)};
        return std::nullopt;
    });

    // The module's values were never read: no row shows a default as the module's, and none
    // can be changed; the pages below still open.
    QVERIFY(buildPage(kPageRavenna));
    QCOMPARE(text(kRowRavennaSampleRate), QStringLiteral("Unknown"));
    QVERIFY(row(kRowRavennaSampleRate)->isReadOnly());
    QCOMPARE(text(kRowRavennaPtpDomain), QStringLiteral("Unknown"));
    QVERIFY(row(kRowRavennaPtpDomain)->isReadOnly());
    QCOMPARE(text(kPageRavennaAddress1), QStringLiteral("Unknown"));
    // The address row shows "Unknown" but stays editable, so its sub-page can still be opened.
    QVERIFY(!row(kPageRavennaAddress1)->isReadOnly());
    QCOMPARE(text(kRowRavennaLockState), QStringLiteral("Unknown"));

    // A refresh that reads brings the rows back, with their entries.
    *failing = false;
    // Calls the module page's own refresh directly instead of the rig's refreshPage.
    m_page->refreshRavennaPage(current());
    QCOMPARE(text(kRowRavennaSampleRate), QStringLiteral("48 kHz"));
    QVERIFY(row(kRowRavennaSampleRate)->currentValue());
    QVERIFY(!row(kRowRavennaSampleRate)->isReadOnly());
    // The rate list is filled again, not only the current text.
    QCOMPARE(row(kRowRavennaSampleRate)->values().at(0).text, QStringLiteral("44.1 kHz"));
    QCOMPARE(text(kRowRavennaPtpDomain), QStringLiteral("0"));
    QVERIFY(!row(kRowRavennaPtpDomain)->isReadOnly());
    QCOMPARE(text(kRowRavennaDeviceName), QStringLiteral("Quorix-Studio"));
    QVERIFY(!row(kRowRavennaDeviceName)->isReadOnly());
    QCOMPARE(text(kPageRavennaAddress1), QStringLiteral("10.20.0.21 [ Static ]"));
    QCOMPARE(text(kRowRavennaLockState), QStringLiteral("Locked"));
}

// --- Addressing pages
// ------------------------------------------------------------------------------

void TestSettingsRavenna::addressApplySendsChangedKeys()
{
    QVERIFY(buildPage(kPageRavennaAddress1));
    // Interface 1 is static in the demo, so the DHCP switch shows off.
    QVERIFY(!row(kRowRavennaDhcp)->isChecked());
    QCOMPARE(text(kRowRavennaIpAddress), QStringLiteral("10.20.0.21"));
    QVERIFY(!row(kRowRavennaIpAddress)->isReadOnly());
    QVERIFY(row(kRowRavennaMacAddress)->isReadOnly());
    m_fake->clearLog();

    // Unlike an empty device name, an empty gateway is accepted and is written as an empty string.
    commitText(kRowRavennaGateway, QString());
    QVERIFY(m_page->header()->isModified());
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_gateway")});
    QCOMPARE(m_fake->value(QStringLiteral("rav_gateway"), kAudio), QString());
    QCOMPARE(messageText(), kPowerCycle);
    // After a successful write the header shows no pending change.
    QVERIFY(!m_page->header()->isModified());

    // DHCP on locks the address rows and sends only the mode.
    m_fake->clearLog();
    commitSwitch(kRowRavennaDhcp, true);
    // The address rows lock as soon as the switch is committed, before Apply.
    QVERIFY(row(kRowRavennaIpAddress)->isReadOnly());
    m_page->applyClicked();
    // Only the mode is written, even though the address rows still hold values.
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_dhcp")});
    QCOMPARE(m_fake->value(QStringLiteral("rav_dhcp"), kAudio), QStringLiteral("on"));

    // The second interface is ZeroConf: switch on, addresses locked, nothing to send; switching
    // it off writes the suffixed key only.
    QVERIFY(buildPage(kPageRavennaAddress2));
    QVERIFY(row(kRowRavennaDhcp)->isChecked());
    QVERIFY(row(kRowRavennaIpAddress)->isReadOnly());
    m_fake->clearLog();
    // Apply with no edits sends nothing.
    m_page->applyClicked();
    QVERIFY(sentKeys().isEmpty());
    commitSwitch(kRowRavennaDhcp, false);
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_dhcp1")});
}

void TestSettingsRavenna::addressRefusedThenRetried()
{
    QVERIFY(buildPage(kPageRavennaAddress2));
    m_fake->clearLog();
    m_fake->refuseKey(QStringLiteral("rav_dhcp1"), kBusy);
    commitSwitch(kRowRavennaDhcp, false);
    m_page->applyClicked();
    QCOMPARE(messageText(), kFailed);
    // The page stays modified, so the same Apply can be pressed again without re-editing.
    QVERIFY(m_page->header()->isModified());
    // The controller still holds what the module has: ZeroConf.
    QCOMPARE(ravennaController()->netInterface(1).dhcp, int(TComRavennaController::DhcpZeroconf));

    // Lifts the refusal; the retry below sends the still-pending edit.
    m_fake->acceptKey(QStringLiteral("rav_dhcp1"));
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_dhcp1")});
    QCOMPARE(messageText(), kPowerCycle);
    QCOMPARE(ravennaController()->netInterface(1).dhcp, int(TComRavennaController::DhcpOff));

    // The demo module refuses an address that is not one; the old address stays in the model.
    QVERIFY(buildPage(kPageRavennaAddress1));
    // The last part is above 255; the row takes it, and the refusal shows only after Apply.
    commitText(kRowRavennaIpAddress, QStringLiteral("10.20.0.300"));
    m_page->applyClicked();
    QCOMPARE(messageText(), kFailed);
    QCOMPARE(ravennaController()->netInterface(0).ipAddr, std::string("10.20.0.21"));
}

// --- Output stream page
// ------------------------------------------------------------------------------

void TestSettingsRavenna::outputPage()
{
    QVERIFY(buildPage(kPageRavennaOutput));
    QCOMPARE(text(kRowOutputStreamName), QStringLiteral("Quorix Out"));
    QVERIFY(row(kRowOutputTransmit)->isChecked());
    // The interface choice shows "Interface 1", and the rows for a second interface are hidden.
    QCOMPARE(text(kRowOutputInterfaces), QStringLiteral("Interface 1"));
    QVERIFY(row(kRowOutputInterface1Caption)->isHidden());
    QVERIFY(row(kRowOutputAutoconf2)->isHidden());
    QCOMPARE(text(kRowOutputMcPort1), QStringLiteral("5004"));
    QCOMPARE(text(kRowOutputChannelCount), QStringLiteral("2"));
    QCOMPARE(text(kRowOutputPacketTime), QStringLiteral("1.000 ms"));
    // The left margin is 10 with one interface and becomes 60 once both are used.
    QCOMPARE(row(kRowOutputAutoconf1)->grid()->contentsMargins().left(), 10);

    // Both interfaces: the refresh after Apply shows the second interface and indents the first.
    m_fake->setValue(QStringLiteral("rav_ptime_ou"), QStringLiteral("0.125"), kAudio);
    m_fake->clearLog();
    // The value 2 selects both interfaces.
    commitChoice(kRowOutputInterfaces, 2);
    QVERIFY(m_page->header()->isModified());
    m_page->applyClicked();
    // Only the first key sent is checked here.
    QCOMPARE(sentKeys().first(), QStringLiteral("rav_netif_ou"));
    QVERIFY(!row(kRowOutputInterface1Caption)->isHidden());
    QVERIFY(!row(kRowOutputAutoconf2)->isHidden());
    QCOMPARE(row(kRowOutputAutoconf1)->grid()->contentsMargins().left(), 60);
    QCOMPARE(text(kRowOutputPacketTime), QStringLiteral("0.125 ms"));
    QVERIFY(row(kRowOutputMcAddr2)->isReadOnly()); // interface 2 is auto-configured

    // An Operator cannot rename the stream but can switch it.
    accessLevel = AccessLevel::Operator;
    // Rebuilds the output rows under the Operator level without leaving the page.
    m_page->refreshRavennaOutputPage(current());
    QVERIFY(row(kRowOutputStreamName)->isReadOnly());
    QVERIFY(!row(kRowOutputTransmit)->isReadOnly());

    // A single-interface module has no interface rows and never reads rav_netif_ou.
    m_fake->setValue(QStringLiteral("rav_if_count"), QStringLiteral("1"), kAudio);
    QVERIFY(ravennaController()->startWithIdentity());
    m_fake->clearLog();
    QVERIFY(buildPage(kPageRavennaOutput));
    for (const int id : {kRowOutputInterfaces,
                         kRowOutputInterface1Caption,
                         kRowOutputInterface2Caption,
                         kRowOutputAutoconf2,
                         kRowOutputMcAddr2,
                         kRowOutputMcPort2})
        QVERIFY(!row(id));
    // The interface setting is not even read for a single-interface module.
    for (const FakeRequest &request : m_fake->requests())
        QVERIFY(!request.isGetOf(QStringLiteral("rav_netif_ou")));
}

void TestSettingsRavenna::outputLockAndApply()
{
    QVERIFY(buildPage(kPageRavennaOutput));
    m_fake->clearLog();

    // Auto configuration locks the address and port at once; Apply sends only the switch.
    commitText(kRowOutputMcAddr1, QStringLiteral("239.1.1.1"));
    commitSwitch(kRowOutputAutoconf1, true);
    QVERIFY(row(kRowOutputMcAddr1)->isReadOnly());
    QVERIFY(row(kRowOutputMcPort1)->isReadOnly());
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_autoconf_ou")});

    // A cleared name is never sent; a changed port is.
    m_fake->clearLog();
    commitSwitch(kRowOutputAutoconf1, false);
    QVERIFY(!row(kRowOutputMcPort1)->isReadOnly());
    commitText(kRowOutputStreamName, QString());
    commitText(kRowOutputMcPort1, QStringLiteral("5006"));
    m_page->applyClicked();
    // The cleared name is left out, while the switch and the port are sent.
    QCOMPARE(sentKeys(),
             (QStringList{QStringLiteral("rav_autoconf_ou"), QStringLiteral("rav_mc_port_ou")}));
    QCOMPARE(m_fake->value(QStringLiteral("rav_mc_port_ou"), kAudio), QStringLiteral("5006"));

    // Under the page lock the switch is locked too, whatever it shows.
    ravennaController()->reset();
    m_page->refreshRavennaOutputPage(current());
    QVERIFY(row(kRowOutputAutoconf1)->isReadOnly());
    QVERIFY(row(kRowOutputMcAddr1)->isReadOnly());
    // pageHasChanges reports nothing pending after that refresh.
    QVERIFY(!pageHasChanges(current()));
}

void TestSettingsRavenna::outputPortLimits_data()
{
    // Limits are 1 to 65535: 0, 65536 and above, negatives and text are refused.
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("70000") << "70000" << false;
    QTest::newRow("65536") << "65536" << false;
    QTest::newRow("text") << "port" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("65535") << "65535" << true;
}

void TestSettingsRavenna::outputPortLimits()
{
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    QVERIFY(buildPage(kPageRavennaOutput));
    m_fake->clearLog();
    // Transmit is switched off as well, so an accepted port sends two keys and a refused port
    // shows that the whole Apply stops, the mode included.
    commitSwitch(kRowOutputTransmit, false);
    commitText(kRowOutputMcPort1, port);
    m_page->applyClicked();
    if (accepted) {
        QCOMPARE(sentKeys(),
                 (QStringList{QStringLiteral("rav_mc_port_ou"), QStringLiteral("rav_mode_ou")}));
        QCOMPARE(ravennaController()->txDestination(0).mcPort, port.toInt());
    } else {
        QCOMPARE(messageText(), kFailed);
        QVERIFY(sentKeys().isEmpty());
        QCOMPARE(ravennaController()->txDestination(0).mcPort, 5004);
        // The transmit mode is still on, so the switch edit was not written either.
        QVERIFY(ravennaController()->modeOu());
    }
}

void TestSettingsRavenna::outputPortsOfTheModuleNeverBlock()
{
    // The module reports port 0 on both interfaces; interface 2's rows are hidden.
    m_fake->setValue(QStringLiteral("rav_mc_port_ou"), QStringLiteral("0"), kAudio);
    m_fake->setValue(QStringLiteral("rav_autoconf_ou1"), QStringLiteral("off"), kAudio);
    m_fake->setValue(QStringLiteral("rav_mc_port_ou1"), QStringLiteral("0"), kAudio);
    QVERIFY(buildPage(kPageRavennaOutput));
    QCOMPARE(text(kRowOutputMcPort1), QStringLiteral("0"));
    // Interface 2's rows are hidden but not locked, and their port 0 still must not block Apply.
    QVERIFY(row(kRowOutputMcPort2)->isHidden() && !row(kRowOutputMcPort2)->isReadOnly());
    m_fake->clearLog();
    commitSwitch(kRowOutputTransmit, false);
    QVERIFY(m_page->header()->isModified());
    m_page->applyClicked();
    // A port of 0 that came from the module and was not edited does not stop the other write.
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_mode_ou")});
    QVERIFY(!m_page->header()->isModified());

    // A port the user types that is no port marks the page, and Apply refuses it.
    commitText(kRowOutputMcPort1, QStringLiteral("50x0"));
    QVERIFY(m_page->header()->isModified());
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(messageText(), kFailed);
    QVERIFY(sentKeys().isEmpty());
    // After the refusal the edit stays pending.
    QVERIFY(m_page->header()->isModified());
}

void TestSettingsRavenna::rowsComparedAsShown_data()
{
    // held is stored in the module, typed is committed to the row, changed is the expected
    // pageHasChanges result, and sent is the list of keys Apply must write.
    QTest::addColumn<int>("pageId");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("sent");

    // The module's own port in another form that is no port is a port typed: refused.
    QTest::newRow("port 0 as 00") << kPageRavennaOutput << "rav_mc_port_ou"
                                  << "0" << kRowOutputMcPort1 << "00" << true << QStringList();
    // The same port in another form is the same port.
    QTest::newRow("port with blanks")
        << kPageRavennaOutput << "rav_mc_port_ou"
        << "5004" << kRowOutputMcPort1 << " 5004 " << false << QStringList();
    // A character beyond Latin-1 differs from the '?' it is sent as.
    QTest::newRow("address beyond Latin-1")
        << kPageRavennaAddress1 << "rav_ip_addr"
        << "10.20.0.2?" << kRowRavennaIpAddress << QStringLiteral("10.20.0.2\u20ac") << true
        << QStringList{QStringLiteral("rav_ip_addr")};
}

// Rows are compared with the module's values as the page shows them.
void TestSettingsRavenna::rowsComparedAsShown()
{
    QFETCH(int, pageId);
    QFETCH(QString, key);
    QFETCH(QString, held);
    QFETCH(int, rowId);
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    QFETCH(QStringList, sent);

    m_fake->setValue(key, held, kAudio);
    QVERIFY(buildPage(pageId));
    // Before any edit, the row shows the stored value as it is.
    QCOMPARE(text(rowId), held);
    commitText(rowId, typed);
    QCOMPARE(pageHasChanges(current()), changed);
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(sentKeys(), sent);
    // A change with nothing sent can only be a refusal, so the failure message must show.
    if (changed && sent.isEmpty())
        QCOMPARE(messageText(), kFailed);
}

void TestSettingsRavenna::outputRefusedThenRetried()
{
    QVERIFY(buildPage(kPageRavennaOutput));
    m_fake->clearLog();
    commitText(kRowOutputStreamName, QStringLiteral("Studio Out"));
    commitText(kRowOutputMcAddr1,
               QStringLiteral("10.1.1.1")); // the demo module refuses a unicast address
    m_page->applyClicked();
    QCOMPARE(messageText(), kFailed);
    QVERIFY(m_page->header()->isModified());
    // The controller keeps both the old name and the old address.
    QCOMPARE(ravennaController()->nameOu(), std::string("Quorix Out"));
    QCOMPARE(ravennaController()->txDestination(0).mcAddr, std::string("239.20.0.21"));

    // Only the address is fixed; the name edit is still pending from the refused Apply.
    commitText(kRowOutputMcAddr1, QStringLiteral("239.9.9.9"));
    m_fake->clearLog();
    m_page->applyClicked();
    // The retry writes both pending edits.
    QCOMPARE(sentKeys(),
             (QStringList{QStringLiteral("rav_mc_addr_ou"), QStringLiteral("rav_name_ou")}));
    QCOMPARE(m_fake->value(QStringLiteral("rav_name_ou"), kAudio), QStringLiteral("Studio Out"));
    QVERIFY(!m_page->header()->isModified());
}

// --- Input streams
// ---------------------------------------------------------------------------------

void TestSettingsRavenna::inputsPage()
{
    QVERIFY(buildPage(kPageRavennaInputs));
    QCOMPARE(row(kPageStreamFirst)->titleText(), QStringLiteral("Input Stream 1"));
    QCOMPARE(text(kPageStreamFirst), QStringLiteral("Studio A [ Channel 1 ]"));
    // An empty slot shows "None".
    QCOMPARE(text(kPageStreamFirst + 1), QStringLiteral("None"));
    // Without the option value there are only two slots.
    QVERIFY(!row(kPageStreamFirst + 2));
    QCOMPARE(row(kRowReceiverDelay)->titleText(),
             QStringLiteral("Receiver Delay (1..24000 samples)"));
    QCOMPARE(text(kRowReceiverDelay), QStringLiteral("Automatic"));
    QVERIFY(!row(kRowReceiverDelay)->isReadOnly());

    deviceOptionWord = 0x200;
    firmwareVersion = 0x10d00;
    QVERIFY(buildPage(kPageRavennaInputs));
    QVERIFY(row(kPageStreamLast));
    // With 0x200 and 0x10d00 the last slot row exists, and the delay is locked.
    QVERIFY(row(kRowReceiverDelay)->isReadOnly());
}

void TestSettingsRavenna::receiverDelay()
{
    QVERIFY(buildPage(kPageRavennaInputs));
    m_fake->clearLog();
    // Each value lies outside 1..24000 or is no number; each is refused on the page, and the row
    // returns to "Automatic".
    for (const QString &refused :
         {QStringLiteral("0"), QStringLiteral("24001"), QStringLiteral("x")}) {
        commitText(kRowReceiverDelay, refused);
        QCOMPARE(messageText(), kFailed);
        QCOMPARE(text(kRowReceiverDelay), QStringLiteral("Automatic"));
    }
    QVERIFY(sentKeys().isEmpty());
    // The delay is written as soon as it is committed, with no Apply.
    commitText(kRowReceiverDelay, QStringLiteral("480"));
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_delay_in")});
    QCOMPARE(ravennaController()->delayIn(), 480);
}

void TestSettingsRavenna::streamPagePicksAndApplies()
{
    QVERIFY(buildPage(kPageRavennaInputs));
    QVERIFY(buildPage(kPageStreamFirst + 1));
    // A single stream's page hides Refresh.
    QVERIFY(!m_page->header()->isRefreshVisible());
    QCOMPARE(row(kRowStreamId)->values().size(), 3);
    // Three streams are offered, and there are no channels until a stream is picked.
    QCOMPARE(row(kRowStreamChannel)->values().size(), 0);
    QCOMPARE(text(kRowStreamMode), QStringLiteral("Multicast"));
    QVERIFY(row(kRowStreamMode)->isReadOnly());

    // Nothing edited: nothing sent, no message.
    m_fake->clearLog();
    // applyPage returns Done even when there is nothing to write.
    QCOMPARE(applyPage(current()), SettingsApplied::Done);
    QVERIFY(sentKeys().isEmpty());

    // Picking a stream lists its channels at once.
    commitChoice(kRowStreamId, 102);
    QCOMPARE(row(kRowStreamChannel)->values().size(), 8);
    // The value is zero-based: 5 is written as "102/5/Studio B" and listed back as "Channel 6".
    commitChoice(kRowStreamChannel, 5);
    QVERIFY(m_page->header()->isModified());
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_stream_in1")});
    QCOMPARE(m_fake->value(QStringLiteral("rav_stream_in1"), kAudio),
             QStringLiteral("102/5/Studio B"));
    QVERIFY(!m_page->header()->isModified());

    // Back on the list the slot shows what was written.
    m_page->backClicked();
    QCOMPARE(text(kPageStreamFirst + 1), QStringLiteral("Studio B [ Channel 6 ]"));
}

void TestSettingsRavenna::streamChannelLimit()
{
    // Channel 4 of a two-channel stream: its last channel is 1.
    m_fake->setValue(QStringLiteral("rav_stream_in0"), QStringLiteral("101/4/Studio A"), kAudio);
    QVERIFY(buildPage(kPageRavennaInputs));
    QVERIFY(buildPage(kPageStreamFirst));
    // The stored 4 is clamped to the stream's last index, 1, which is shown as "2".
    QCOMPARE(m_page->ravennaStreamEdit.channel, 1);
    QCOMPARE(text(kRowStreamChannel), QStringLiteral("2"));
    // The page opens marked, because the correction has not been written yet.
    QVERIFY(m_page->header()->isModified());

    // A stream the module no longer lists leaves the channel row empty; Apply, with nothing to
    // write, asks for a refresh.
    m_fake->setValue(QStringLiteral("rav_stream_in1"), QStringLiteral("104/0/Old Feed"), kAudio);
    m_page->backClicked();
    QVERIFY(buildPage(kPageStreamFirst + 1));
    QCOMPARE(row(kRowStreamChannel)->values().size(), 0);
    QCOMPARE(text(kRowStreamChannel), QString());
    m_fake->clearLog();
    m_page->applyClicked();
    QVERIFY(sentKeys().isEmpty());
    QCOMPARE(text(kRowStreamChannel), QStringLiteral("Press refresh before selecting a channel"));
    // Refresh is shown now, although a stream page normally hides it.
    QVERIFY(m_page->header()->isRefreshVisible());
    m_page->backClicked();

    // Channel 9 of an eight-channel stream: the page opens on channel 8, marked, and Apply
    // writes the correction.
    m_fake->setValue(QStringLiteral("rav_stream_in1"), QStringLiteral("102/8/Studio B"), kAudio);
    m_page->refreshRavennaInputsPage(current());
    QCOMPARE(text(kPageStreamFirst + 1), QStringLiteral("Studio B [ Channel 9 ]"));
    QVERIFY(buildPage(kPageStreamFirst + 1));
    QCOMPARE(text(kRowStreamChannel), QStringLiteral("8"));
    QVERIFY(m_page->header()->isModified());
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(m_fake->value(QStringLiteral("rav_stream_in1"), kAudio),
             QStringLiteral("102/7/Studio B"));
    QVERIFY(!m_page->header()->isModified());
    m_page->backClicked();
    QCOMPARE(text(kPageStreamFirst + 1), QStringLiteral("Studio B [ Channel 8 ]"));
}

void TestSettingsRavenna::streamChannelsOutOfRange_data()
{
    // listed is the stream list that the filter reports, slot is the stored slot value, slotText
    // is the list row, channels is the number of channel entries, and edited is the edit's channel
    // once the page opens.
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("slotText");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("edited");
    // What the slot holds after an Apply: the corrected channel, or the unit's own reference
    // where nothing needed correcting.
    QTest::addColumn<QString>("applied");
    // A stream offers at most 64 channels, whatever count the module lists.
    QTest::newRow("1000 channels") << "101/1000/Studio A"
                                   << "101/900/Studio A"
                                   << "Studio A [ Channel 901 ]" << 64 << 63 << "101/63/Studio A";
    // The listed number is one past the int maximum, so it is formed without wrapping.
    QTest::newRow("INT_MAX channels")
        << "101/2147483647/Studio A"
        << "101/2147483647/Studio A"
        << "Studio A [ Channel 2147483648 ]" << 64 << 63 << "101/63/Studio A";
    // A negative count offers no channels, and the edit stays at 0.
    QTest::newRow("INT_MIN channels") << "101/-2147483648/Studio A"
                                      << "101/0/Studio A"
                                      << "Studio A [ Channel 1 ]" << 0 << 0 << "101/0/Studio A";
    // A channel below the first is the first.
    QTest::newRow("channel -1") << "101/2/Studio A"
                                << "101/-1/Studio A"
                                << "Studio A [ Channel 0 ]" << 2 << 0 << "101/0/Studio A";
    // The most negative int is listed one higher and clamped to 0 as well.
    QTest::newRow("channel INT_MIN")
        << "101/2/Studio A"
        << "101/-2147483648/Studio A"
        << "Studio A [ Channel -2147483647 ]" << 2 << 0 << "101/0/Studio A";
}

void TestSettingsRavenna::streamChannelsOutOfRange()
{
    QFETCH(QString, listed);
    QFETCH(QString, slot);
    QFETCH(QString, slotText);
    QFETCH(int, channels);
    QFETCH(int, edited);
    QFETCH(QString, applied);
    auto *demo = m_fake->findChild<DemoUnit *>();
    QVERIFY(demo);
    // The filter makes every answer for rav_stream_in return the row's listed value.
    demo->addFilter(overrideValues({{QStringLiteral("rav_stream_in"), listed}}));
    m_fake->setValue(QStringLiteral("rav_stream_in0"), slot, kAudio);
    QVERIFY(buildPage(kPageRavennaInputs));
    QCOMPARE(text(kPageStreamFirst), slotText);
    m_fake->clearLog();
    QVERIFY(buildPage(kPageStreamFirst));
    QCOMPARE(row(kRowStreamChannel)->values().size(), channels);
    QCOMPARE(m_page->ravennaStreamEdit.channel, edited);
    // Opening the stream page writes nothing by itself, even when it corrects the channel.
    QVERIFY(sentKeys().isEmpty());

    // Apply writes the corrected channel, never one below the first.
    m_page->applyClicked();
    QCOMPARE(m_fake->value(QStringLiteral("rav_stream_in0"), kAudio), applied);
    // Every request that carries the slot is checked, so no negative channel goes out in any
    // write.
    for (const FakeRequest &request : m_fake->requests()) {
        if (request.has(QStringLiteral("rav_stream_in0")))
            QVERIFY(!request.value(QStringLiteral("rav_stream_in0")).contains(QLatin1String("/-")));
    }
}

void TestSettingsRavenna::streamRefusedThenRetried()
{
    QVERIFY(buildPage(kPageRavennaInputs));
    QVERIFY(buildPage(kPageStreamFirst));
    // Stream 103 is picked and then refused at Apply, and the controller keeps Studio A.
    commitChoice(kRowStreamId, 103);
    m_fake->refuseKey(QStringLiteral("rav_stream_in0"), kBusy);
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(messageText(), kFailed);
    QVERIFY(m_page->header()->isModified());
    QCOMPARE(ravennaController()->streamIn(0).name, std::string("Studio A"));

    m_fake->acceptKey(QStringLiteral("rav_stream_in0"));
    m_fake->clearLog();
    m_page->applyClicked();
    QCOMPARE(sentKeys(), QStringList{QStringLiteral("rav_stream_in0")});
    // The channel falls back to 0 and the name is taken from the stream list.
    QCOMPARE(m_fake->value(QStringLiteral("rav_stream_in0"), kAudio),
             QStringLiteral("103/0/Newsroom"));
}

// Builds a main that runs each private slot, with init before and cleanup after each one, and runs
// each data row as its own case.
QTEST_MAIN(TestSettingsRavenna)
#include "tst_settingsravenna.moc"

/*
 * Tests the troubleshooting page and the remote assistance page against a fake unit: what the
 * pages show from the unit's replies, which rows are locked, and which requests commits, resets
 * and Apply send. Each test first scripts m_fake with values, reply hooks or refused commands. It
 * then calls connectUnit and opens a page, either directly through open or by clicking through the
 * Tools page. It drives rows through m_page's itemCommitted, selectionAccepted and applyClicked.
 * Finally it checks the requests the fake logged, the message shown and the modification mark in
 * the header.
 */
#include "settings/qvantelsettingspage.h"

#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "settings/settingsids.h"
#include "tests/settings/settingspagerig.h"
#include "tests/support/demoarea.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuselect.h"
#include "widgets/qvantelmessage.h"

#include <QTest>

#include <memory>

namespace {

// Target that reads and writes of these settings are addressed to; tests seed fake values under it
// and compare each request's target with it.
const QString kGeneral = QStringLiteral("general");
// Expected shownMessage texts after a failed Apply and after a failed page read.
const QString kFailedApply = QStringLiteral("Failed to apply changes!");
const QString kFailedRead = QStringLiteral("Failed to read the settings!");

// The pairs of a request, the addressing left out, sorted.
QStringList pairsOf(const FakeRequest &request)
{
    QStringList pairs;
    // Only the target key is dropped, so a command's action stays among the pairs, giving
    // {action=change_syslog, log_level=8} for a syslog command.
    for (const auto &[key, value] : request.message.params) {
        if (key != QLatin1String("target"))
            pairs << key + QLatin1Char('=') + value;
    }
    // Sorting makes the comparison independent of parameter order, so "action=…" always comes
    // before "log_level=…".
    pairs.sort();
    return pairs;
}

// Counts as a write only a Param message that asks for no keys and carries at least one parameter;
// reads (non-empty gets) and bare Param messages are excluded.
bool isWrite(const FakeRequest &request)
{
    return request.message.type == FakeMessage::Param && request.gets().isEmpty()
           && !request.message.params.isEmpty();
}

} // namespace

// The troubleshooting page (event log, reset actions) and the remote assistance page.
class TestTroubleshootingPages : public QObject, private SettingsPageRig
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row: starts the unit with the demo
    // troubleshooting contents, failing the test if that start fails.
    void init();
    // Stops the unit after each test, so no script, hook or refusal carries over to the next row.
    void cleanup();

    // QTest runs these private slots in turn; each *_data slot supplies the rows for the test of
    // the same name.
    void eventLogRowsFromRead_data();
    void eventLogRowsFromRead();
    void eventLogCommitsSendOneKeyEach();
    void resetListFollowsFirmware();
    void resetActions_data();
    void resetActions();

    void remoteRowsFollowOptionsAndAccess_data();
    void remoteRowsFollowOptionsAndAccess();
    void remoteApplySendsOnlyChangedReportedRows();
    void remotePartialReadSendsNothingUntouched();
    void remoteFailedFirstReadLocksRowsUntilRead_data();
    void remoteFailedFirstReadLocksRowsUntilRead();
    void remoteFailedReadOrWriteKeepsEdits();
    void remotePasswordReadBackFailureKeepsText();
    void remoteNetworkNotOfferedShownAndNotSent();

private:
    // The default option list offers remote_access_3.
    void connectUnit(const QStringList &options = {QStringLiteral("remote_access_3")});
    // Returns null unless the page built has the asked id, so QVERIFY(page) also catches a wrong
    // page.
    QVantelMenuItems *open(int pageId);
    // Switches Remote Access on, checks that Apply is offered, applies and returns the writes.
    QList<FakeRequest> switchOnAndApply(QVantelMenuItems *page);
};

void TestTroubleshootingPages::init()
{
    QVERIFY(startUnit(installDemoTroubleshooting));
}

void TestTroubleshootingPages::cleanup()
{
    stopUnit();
}

// Tests seed fake values and reply hooks before calling this, then the page connects and reads
// them.
void TestTroubleshootingPages::connectUnit(const QStringList &options)
{
    m_fake->setList(QStringLiteral("device_opts"), options, kGeneral);
    QVERIFY(connectPage());
}

QVantelMenuItems *TestTroubleshootingPages::open(int pageId)
{
    QVantelMenuItems *page = buildPage(pageId);
    // buildPage may hand back another page; only a page with the asked id is returned.
    return page && page->id() == pageId ? page : nullptr;
}

QList<FakeRequest> TestTroubleshootingPages::switchOnAndApply(QVantelMenuItems *page)
{
    QVantelMenuItem *service = page->findItem(kRowRemoteAccess);
    service->setChecked(true);
    m_page->itemCommitted(service);
    // If the commit did not mark the header modified, nothing is applied and the empty list makes
    // the caller's size check fail.
    if (!m_page->header()->isModified())
        return {};
    // Only the write requests of the Apply are returned; reads and commands are filtered out by
    // isWrite.
    return applyAndCollect(isWrite);
}

void TestTroubleshootingPages::eventLogRowsFromRead_data()
{
    QTest::addColumn<QString>("level");   // empty: not reported
    QTest::addColumn<QString>("address"); // "-": not reported
    // shown is the text of the level row's current value; locked is expected for both log rows
    // together.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("locked");

    // Level 6 shows as Normal with an address reported, and both rows are writable.
    QTest::newRow("normal") << "6"
                            << "10.0.0.9"
                            << "Normal" << false;
    QTest::newRow("debug") << "8"
                           << ""
                           << "Debug" << false;
    // Level 7 is still shown, as Coarse, and the row stays writable.
    QTest::newRow("level not offered") << "7"
                                       << ""
                                       << "Coarse" << false;
    // With neither key reported both rows are locked and show Unknown.
    QTest::newRow("neither reported") << ""
                                      << "-"
                                      << "Unknown" << true;
}

void TestTroubleshootingPages::eventLogRowsFromRead()
{
    QFETCH(QString, level);
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(bool, locked);
    // An empty level drops both log keys from the reply, so the address is never reported in that
    // case.
    if (level.isEmpty())
        m_fake->setReplyHook(missKeys(*m_fake, {"log_level", "log_addr"}));
    else
        m_fake->setValue(QStringLiteral("log_level"), level, kGeneral);
    // "-" skips seeding log_addr, while an empty string still seeds an empty address, as in the
    // debug row.
    if (address != QLatin1String("-"))
        m_fake->setValue(QStringLiteral("log_addr"), address, kGeneral);
    connectUnit();

    QVantelMenuItems *page = open(kPageTroubleshooting);
    QVERIFY(page);
    QVantelMenuItem *levelRow = page->findItem(kRowLogLevel);
    QVantelMenuItem *addressRow = page->findItem(kRowLogAddr);
    QVERIFY(levelRow && addressRow);
    QVERIFY(levelRow->currentValue());
    QCOMPARE(levelRow->currentValue()->text, shown);
    QCOMPARE(levelRow->isReadOnly(), locked);
    // A locked address row shows Unknown instead of any value.
    QCOMPARE(addressRow->valueText(), locked ? QStringLiteral("Unknown") : address);
    QCOMPARE(addressRow->isReadOnly(), locked);
    // The reset row stays writable in every row, even when both log rows are locked.
    QVERIFY(!page->findItem(kRowReset)->isReadOnly());
}

void TestTroubleshootingPages::eventLogCommitsSendOneKeyEach()
{
    connectUnit();
    QVantelMenuItems *page = open(kPageTroubleshooting);
    QVERIFY(page);
    // Clears the log so only requests from the commits below are counted.
    m_fake->clearLog();
    QVantelMenuItem *level = page->findItem(kRowLogLevel);
    level->selectValue(8, true, false);
    m_page->itemCommitted(level);
    // Confirmed again, the level the unit now logs at is not sent again.
    m_page->itemCommitted(level);
    QVantelMenuItem *address = page->findItem(kRowLogAddr);
    // An empty address is sent as log_addr with an empty value, as the second expected pair list
    // shows.
    address->setValueText(QString());
    m_page->itemCommitted(address);

    const QList<FakeRequest> sent = requestsWhere([](const FakeRequest &request) {
        return request.isCommand(QStringLiteral("change_syslog"));
    });
    // Two commands: the level once despite the second commit, and the address once.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(pairsOf(sent[0]), QStringList({"action=change_syslog", "log_level=8"}));
    QCOMPARE(pairsOf(sent[1]), QStringList({"action=change_syslog", "log_addr="}));
    QCOMPARE(sent[0].target(), kGeneral);
    // Failures stay silent and the row keeps the operator's value.
    m_fake->refuseCommand(QStringLiteral("change_syslog"), QStringLiteral("200-unknown error"));
    address->setValueText(QStringLiteral("10.1.1.1"));
    m_page->itemCommitted(address);
    // A refused change_syslog shows no message.
    QCOMPARE(shownMessage(), QString());
    QCOMPARE(address->valueText(), QStringLiteral("10.1.1.1"));
}

void TestTroubleshootingPages::resetListFollowsFirmware()
{
    connectUnit();
    // The first version's list lacks "3 SIP Profiles" and the second has it; "4 Snapshots" is
    // expected in both.
    for (const quint32 version : {0x10701u, 0x10702u}) {
        firmwareVersion = version;
        QVantelMenuItems *page = open(kPageTroubleshooting);
        QVERIFY(page);
        QVantelMenuItem *reset = page->findItem(kRowReset);
        QStringList texts;
        for (const QVantelMenuItem::Value &value : reset->values())
            texts << QString::number(value.value) + QLatin1Char(' ') + value.text;
        QCOMPARE(texts.contains(QStringLiteral("3 SIP Profiles")), version == 0x10702u);
        QVERIFY(texts.contains(QStringLiteral("4 Snapshots")));
        // With nothing chosen, the row shows a prompt rather than a category.
        QCOMPARE(reset->valueText(), QStringLiteral("Select the category of settings to reset"));
        // Leaves the page so that the next pass rebuilds it under the next firmware version.
        m_page->backClicked();
    }
}

void TestTroubleshootingPages::resetActions_data()
{
    // category is the reset row's value, level the level parameter expected in the reset command,
    // and failure the message expected when the unit refuses it.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("failure");

    const QString failed = QStringLiteral("Failed to perform reset action!");
    QTest::newRow("call history") << 0 << "addrhistory" << failed;
    QTest::newRow("call profiles") << 1 << "remote_profile" << failed;
    QTest::newRow("presets") << 2 << "local_profile" << failed;
    QTest::newRow("sip profiles") << 3 << "sip_profile" << failed;
    QTest::newRow("snapshots") << 4 << "snapshot" << failed;
    QTest::newRow("defaults") << 5 << "settings" << failed;
    QTest::newRow("full") << 6 << "full" << failed;
    // SIP accounts have their own failure text; every other category shares the generic one.
    QTest::newRow("sip accounts") << 7 << "sipaccount"
                                  << QStringLiteral("Failed to reload the SIP Accounts!");
}

void TestTroubleshootingPages::resetActions()
{
    QFETCH(int, category);
    QFETCH(QString, level);
    QFETCH(QString, failure);
    connectUnit();
    QVantelMenuItems *page = open(kPageTroubleshooting);
    QVERIFY(page);
    QVantelMenuItem *reset = page->findItem(kRowReset);

    // First pass answered, second refused; the log is cleared each pass so each pass finds exactly
    // one reset.
    for (const bool refused : {false, true}) {
        if (refused)
            m_fake->refuseCommand(QStringLiteral("reset"), QStringLiteral("200-unknown error"));
        m_fake->clearLog();
        reset->selectValue(category, false, false);
        // A select built from the reset row's values is accepted, standing in for the operator's
        // choice.
        QVantelMenuSelect select;
        select.addItemValues(reset);
        QVERIFY(select.currentSelectable());
        m_page->selectionAccepted(reset, &select);

        const QList<FakeRequest> sent = requestsWhere(
            [](const FakeRequest &request) { return request.isCommand(QStringLiteral("reset")); });
        QCOMPARE(sent.size(), 1);
        QCOMPARE(pairsOf(sent[0]), QStringList({"action=reset", "level=" + level}));
        // Unlike change_syslog, the reset command carries no target.
        QVERIFY(!sent[0].has(QStringLiteral("target")));
        QCOMPARE(shownMessage(), refused ? failure : QString());
        // Clears any message so the next pass starts with none shown.
        m_page->closeMessage();
    }
    // Restoring defaults re-reads the event log.
    if (category == 5 || category == 6) {
        // The fake's script is reset and log_level seeded as 8, so the re-read after this third
        // reset must show 8 in the level row.
        m_fake->resetScript();
        m_fake->setValue(QStringLiteral("log_level"), QStringLiteral("8"), kGeneral);
        reset->selectValue(category, false, false);
        QVantelMenuSelect select;
        select.addItemValues(reset);
        m_page->selectionAccepted(reset, &select);
        QCOMPARE(page->findItem(kRowLogLevel)->currentValue()->value, 8);
    }
}

void TestTroubleshootingPages::remoteRowsFollowOptionsAndAccess_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("writable");
    QTest::addColumn<QString>("label");

    // All six remote rows; rows with an option present show all of them.
    const QList<int> all{kRowRemoteAccess,
                         kRowRemoteNetwork,
                         kRowRemoteServer,
                         kRowRemoteSerialNo,
                         kRowRemoteCodecId,
                         kRowRemotePassword};
    // Without an option the server and password rows are absent, the switch is titled Remote
    // Assistance, and only switch and network are writable.
    QTest::newRow("no option")
        << "" << 2
        << QList<int>{kRowRemoteAccess, kRowRemoteNetwork, kRowRemoteSerialNo, kRowRemoteCodecId}
        << QList<int>{kRowRemoteAccess, kRowRemoteNetwork} << "Remote Assistance";
    QTest::newRow("option 2, admin")
        << "remote_access_2" << 2 << all
        << QList<int>{kRowRemoteAccess, kRowRemoteNetwork, kRowRemotePassword} << "Remote Access";
    QTest::newRow("option 3, admin")
        << "remote_access_3" << 2 << all
        << QList<int>{kRowRemoteAccess, kRowRemoteNetwork, kRowRemoteServer, kRowRemotePassword}
        << "Remote Access";
    // An expert (level 1) sees every row but may write only the switch and the network.
    QTest::newRow("option 3, expert")
        << "remote_access_3" << 1 << all << QList<int>{kRowRemoteAccess, kRowRemoteNetwork}
        << "Remote Access";
}

void TestTroubleshootingPages::remoteRowsFollowOptionsAndAccess()
{
    QFETCH(QString, option);
    QFETCH(int, level);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, writable);
    QFETCH(QString, label);
    // The access level is set before connecting, so the page is built under it.
    accessLevel = AccessLevel(level);
    // An empty option gives an empty device_opts list rather than the default one.
    connectUnit(option.isEmpty() ? QStringList() : QStringList{option});
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    for (const int id : {kRowRemoteAccess,
                         kRowRemoteNetwork,
                         kRowRemoteServer,
                         kRowRemoteSerialNo,
                         kRowRemoteCodecId,
                         kRowRemotePassword}) {
        QVantelMenuItem *row = page->findItem(id);
        // Presence of each row must match the expected list; read-only is checked only for rows
        // present.
        QCOMPARE(bool(row), rows.contains(id));
        if (row)
            QCOMPARE(row->isReadOnly(), !writable.contains(id));
    }
    // The switch row's title is expected to be Remote Access with an option present and Remote
    // Assistance without one.
    QCOMPARE(page->findItem(kRowRemoteAccess)->titleLabel()->text(), label);
    QCOMPARE(page->findItem(kRowRemoteSerialNo)->valueText(), QStringLiteral("QX-000123"));
    QCOMPARE(page->findItem(kRowRemoteCodecId)->valueText(), QStringLiteral("QX123DEMO"));
    QCOMPARE(page->findItem(kRowRemoteNetwork)->currentValue()->value, 0xFFFF);
    // The server row is checked only where it exists.
    if (page->findItem(kRowRemoteServer))
        QCOMPARE(page->findItem(kRowRemoteServer)->valueText(), QStringLiteral("ra.demo.invalid"));
}

void TestTroubleshootingPages::remoteApplySendsOnlyChangedReportedRows()
{
    connectUnit();
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    // Only the switch is sent; the unchanged password is not resent.
    const QList<FakeRequest> sent = switchOnAndApply(page);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(pairsOf(sent[0]), QStringList({"remote_access=on"}));
    QCOMPARE(sent[0].target(), kGeneral);
    // The fake still holds the password it had before the Apply.
    QCOMPARE(m_fake->value(QStringLiteral("remote_access_pwd"), kGeneral), QStringLiteral("demo"));
    QCOMPARE(shownMessage(), QString());
    // A successful Apply clears the modification mark.
    QVERIFY(!m_page->header()->isModified());
}

void TestTroubleshootingPages::remotePartialReadSendsNothingUntouched()
{
    // The unit does not report its switch, network or server: a unit may not know a key, so
    // nothing is said; those rows show no value and are locked, the password row stays
    // writable, and an Apply of the password alone sends only the password.
    m_fake->setReplyHook(
        missKeys(*m_fake, {"remote_access", "remote_access_network", "remote_access_server"}));
    connectUnit();
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    QCOMPARE(shownMessage(), QString());
    // Asserts that the three unread rows are locked and show nothing or Unknown; `when` names the
    // phase in a failure message.
    const auto checkUnread = [page](const char *when) {
        for (const int id : {kRowRemoteAccess, kRowRemoteNetwork, kRowRemoteServer}) {
            const QVantelMenuItem *row = page->findItem(id);
            // The failure text joins the row id and the phase, e.g. "<id>, opened".
            const QString where = QStringLiteral("%1, %2").arg(id).arg(QLatin1String(when));
            QVERIFY2(row->isReadOnly(), qPrintable(where));
            QVERIFY2(row->valueText().isEmpty() || row->valueText() == QLatin1String("Unknown"),
                     qPrintable(where + QStringLiteral(": ") + row->valueText()));
        }
    };
    checkUnread("opened");
    QVantelMenuItem *password = page->findItem(kRowRemotePassword);
    QVERIFY(!password->isReadOnly());
    password->setValueText(QStringLiteral("secret"));
    m_page->itemCommitted(password);
    // The change test reads again, and still finds nothing to fill them with.
    checkUnread("committed");

    // Apply writes the password alone, with none of the unread keys.
    const QList<FakeRequest> sent = applyAndCollect(isWrite);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(pairsOf(sent[0]), QStringList({"remote_access_pwd=secret"}));
    checkUnread("applied");
}

void TestTroubleshootingPages::remoteFailedFirstReadLocksRowsUntilRead_data()
{
    QTest::addColumn<bool>("bareRefusal");
    QTest::newRow("error reply") << false;
    QTest::newRow("refused as a whole") << true;
}

void TestTroubleshootingPages::remoteFailedFirstReadLocksRowsUntilRead()
{
    QFETCH(bool, bareRefusal);

    // The page's first read fails; later reads are answered.
    auto reads = std::make_shared<int>(0);
    m_fake->setReplyHook(
        [reads, bareRefusal](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
            // Other requests, and remote_access reads after the first, return nullopt and are
            // answered by the fake as usual.
            if (!request.isGetOf(QStringLiteral("remote_access")) || (*reads)++ != 0)
                return std::nullopt;
            // One row fails with an error reply, the other with a Param reply whose return is
            // ERROR and which carries no values.
            if (!bareRefusal)
                return QList<FakeReply>{FakeReply::errorReply(3)};
            FakeMessage answer(FakeMessage::Param);
            answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
            return QList<FakeReply>{FakeReply::reply(answer)};
        });
    connectUnit();
    // Tapped on the Tools page, as the operator opens it.
    m_page->entryClicked(m_page->entries()->findEntry(kPageTools));
    QVERIFY(m_page->currentPage() && m_page->currentPage()->findItem(kPageRemoteAssistance));
    m_page->itemClicked(m_page->currentPage()->findItem(kPageRemoteAssistance));
    QVantelMenuItems *page = m_page->currentPage();
    QCOMPARE(page->id(), kPageRemoteAssistance);
    // The failed first read shows kFailedRead, which is closed before the rows are checked.
    QCOMPARE(shownMessage(), kFailedRead);
    m_page->closeMessage();
    // Nothing the unit did not send is shown as its value, nor can be written over it.
    QCOMPARE(page->findItem(kRowRemoteAccess)->valueText(), QStringLiteral("Unknown"));
    QCOMPARE(page->findItem(kRowRemoteNetwork)->valueText(), QStringLiteral("Unknown"));
    // Kept for the later loop, where its order matches `filled`: server, serial number, codec id,
    // password.
    const int texts[]
        = {kRowRemoteServer, kRowRemoteSerialNo, kRowRemoteCodecId, kRowRemotePassword};
    for (const int id : texts)
        QVERIFY2(page->findItem(id)->valueText() == QLatin1String("Unknown"),
                 qPrintable(QString::number(id)));
    for (const int id : {kRowRemoteAccess, kRowRemoteNetwork, kRowRemoteServer, kRowRemotePassword})
        QVERIFY2(page->findItem(id)->isReadOnly(), qPrintable(QString::number(id)));

    // Opened again, the page reads the unit again: what it reads fills the rows, writable as
    // the options and the access level make them, and the change test decides what Apply sends.
    m_page->backClicked();
    QVERIFY(m_page->currentPage() && m_page->currentPage()->findItem(kPageRemoteAssistance));
    m_page->itemClicked(m_page->currentPage()->findItem(kPageRemoteAssistance));
    page = m_page->currentPage();
    QCOMPARE(page->id(), kPageRemoteAssistance);
    // The second read succeeds, so no message is shown and the four rows become writable.
    QCOMPARE(shownMessage(), QString());
    for (const int id : {kRowRemoteAccess, kRowRemoteNetwork, kRowRemoteServer, kRowRemotePassword})
        QVERIFY2(!page->findItem(id)->isReadOnly(), qPrintable(QString::number(id)));
    const QList<FakeRequest> sent = switchOnAndApply(page);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(pairsOf(sent[0]), QStringList({"remote_access=on"}));
    QVERIFY(!m_page->header()->isModified());
    // Values the successful read filled in, in the order of `texts`.
    const QStringList filled = {"ra.demo.invalid", "QX-000123", "QX123DEMO", "demo"};
    for (int i = 0; i < filled.size(); ++i)
        QCOMPARE(page->findItem(texts[i])->valueText(), filled.at(i));
    QVERIFY(page->findItem(kRowRemoteAccess)->isChecked());
}

void TestTroubleshootingPages::remoteFailedReadOrWriteKeepsEdits()
{
    connectUnit();
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    // The switch is edited before Apply so that there is a change to send.
    QVantelMenuItem *service = page->findItem(kRowRemoteAccess);
    service->setChecked(true);
    m_page->itemCommitted(service);

    // A read that fails outright at Apply writes nothing (no "off", "auto" or empty texts).
    m_fake->clearLog();
    // At Apply the remote_access read fails outright.
    m_fake->setReplyHook(failReadOf({QStringLiteral("remote_access")}));
    m_page->applyClicked();
    // No write is sent after that failed read.
    QVERIFY(requestsWhere(isWrite).isEmpty());
    QCOMPARE(shownMessage(), kFailedApply);
    // The mark and the checked switch survive the failure.
    QVERIFY(m_page->header()->isModified());
    QVERIFY(service->isChecked());
    m_page->closeMessage();

    // A refused write keeps the edit and the mark as well.
    m_fake->setReplyHook([](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (!isWrite(request))
            return std::nullopt;
        FakeMessage answer(FakeMessage::Param);
        answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
        answer.set(QStringLiteral("remote_access"), QStringLiteral("105-invalid value"));
        return QList<FakeReply>{FakeReply::reply(answer)};
    });
    // Exactly one write is attempted, and it is refused.
    QCOMPARE(applyAndCollect(isWrite).size(), 1);
    QCOMPARE(shownMessage(), kFailedApply);
    QVERIFY(m_page->header()->isModified());
    QVERIFY(service->isChecked());
}

void TestTroubleshootingPages::remotePasswordReadBackFailureKeepsText()
{
    connectUnit();
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    QVantelMenuItem *password = page->findItem(kRowRemotePassword);
    password->setValueText(QStringLiteral("n3w"));
    m_page->itemCommitted(password);
    // Only the read of the password alone (the read-back) fails.
    m_fake->setReplyHook([](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        // Only a read asking for exactly this one key fails; a larger read that includes it is
        // answered.
        if (request.gets() == QStringList{QStringLiteral("remote_access_pwd")})
            return QList<FakeReply>{FakeReply::errorReply(3)};
        return std::nullopt;
    });
    m_page->applyClicked();
    // The write itself reached the fake.
    QCOMPARE(m_fake->value(QStringLiteral("remote_access_pwd"), kGeneral), QStringLiteral("n3w"));
    QCOMPARE(password->valueText(), QStringLiteral("n3w"));
    // The failed read-back shows no message, keeps the typed text and still clears the mark.
    QCOMPARE(shownMessage(), QString());
    QVERIFY(!m_page->header()->isModified());
}

void TestTroubleshootingPages::remoteNetworkNotOfferedShownAndNotSent()
{
    // Seeds a network the row has no value for: the row has no current value yet shows non-empty
    // text.
    m_fake->setValue(QStringLiteral("remote_access_network"), QStringLiteral("isdn.0"), kGeneral);
    connectUnit();
    QVantelMenuItems *page = open(kPageRemoteAssistance);
    QVERIFY(page);
    QVantelMenuItem *network = page->findItem(kRowRemoteNetwork);
    QVERIFY(!network->currentValue());
    QVERIFY(!network->valueText().isEmpty());
    QVantelMenuItem *service = page->findItem(kRowRemoteAccess);
    service->setChecked(true);
    m_page->itemCommitted(service);
    // Apply sends only the switch; the network the row cannot match is not written back.
    const QList<FakeRequest> sent = applyAndCollect(isWrite);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(pairsOf(sent[0]), QStringList({"remote_access=on"}));
}

// QTEST_MAIN supplies main, which runs every slot; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestTroubleshootingPages)
#include "tst_troubleshootingpages.moc"

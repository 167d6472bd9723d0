/*
 * Drives the Tools branch of the settings menu against a scripted fake unit. Each test opens pages
 * through the rig's settings page, changes a row, commits it with itemCommitted, and then checks
 * four things: the fake's stored values, its request log, the row's text and the message shown.
 * The fixture takes the fake (m_fake), the page (m_page) and shared model state such as
 * accessLevel and firmwareVersion from the rig. Tests set that state before opening the page they
 * check. init and cleanup bracket every test with a started unit, a shown page and a connected
 * client. Many tests refuse a key or command on the fake and expect the row to fall back to what
 * the unit holds, with "Failed to apply changes!" shown.
 */
#include "settings/qvantelsettingspage.h"

#include "frontpanel/qvantelsoftkey.h"
#include "frontpanel/qvantelsoftkeys.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/audiosettings.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/matrixsettings.h"
#include "model/passwordtext.h"
#include "settings/settingsids.h"
#include "tests/settings/settingspagerig.h"
#include "tests/support/fakematrixdemo.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelvirtual.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Target name used with kPanel for every password key, both when seeding the fake and when reading
// it back.
const QString kDb = QStringLiteral("db");
// Second addressing part of the password keys, passed next to kDb in setPassword and
// storedPassword.
const QString kPanel = QStringLiteral("vn_frontpanel");
// The value soundIdPage expects in the audio target's wave_file key once the play switch is turned
// on.
const QString kSoundId = QStringLiteral("/mnt/datax/sound_ID.wav");

} // namespace

// The Tools section of the settings menu against the fake unit: the Tools page, its access
// rules, the access-level choice, restart, sound ID and the passwords page.
class TestSettingsTools : public QObject, private SettingsPageRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolsRows_data();
    void toolsRows();
    void accessRules_data();
    void accessRules();
    void accessLevelChoice_data();
    void accessLevelChoice();
    void confirmingTheGrantedLevelAsksNothing();
    void restart();
    void soundIdPage();
    void passwordChange();
    void softkeyAssigned();
    void refusedSoftkeyGoesBack();
    void labelsCommitted();
    void refusedInputLabelGoesBack();
    void refusedInfoAndContactLabelsGoBack();
    void miscellaneousPage_data();
    void miscellaneousPage();
    void miscellaneousCommits();
    void refusedMiscellaneousRowsGoBack();
    void lateWritesAreReadBack();
    void halfRefusedCustomServerReadBack();

private:
    QVantelMenuItems *openTools();
    QVantelMenuItems *openPage(QVantelMenuItems *from, int rowId);
    // The Miscellaneous page, for an Expert, on a unit whose NTP server and custom server are
    // these.
    QVantelMenuItems *openMiscellaneous(const QString &server, const QString &custom);
    void setPassword(const char *key, const char *plain);
    QString storedPassword(const char *key) const;
    int openRequests() const;
};

// Runs before every test slot, so each test starts at Operator with the page shown and the client
// connected.
void TestSettingsTools::init()
{
    // Operator is the lowest level, so tests that need Expert or Administrator rows raise
    // accessLevel themselves before opening a page. A failed start aborts the test here rather
    // than in some later step.
    QVERIFY(startUnit({}, AccessLevel::Operator));
    showPage();
    QVERIFY(connectClient());
}

// Runs after every test slot, even one that failed part way, so the unit started in init is always
// stopped.
void TestSettingsTools::cleanup()
{
    stopUnit();
}

// Shows the Tools entry and returns its page. It returns null when showEntry fails or another page
// ends up current, so callers only need a single QVERIFY on the result.
QVantelMenuItems *TestSettingsTools::openTools()
{
    if (!m_page->showEntry(kPageTools, 0))
        return nullptr;
    QVantelMenuItems *page = m_page->currentPage();
    // Checks the id as well, because showEntry returning true alone does not prove which page is
    // current.
    return page && page->id() == kPageTools ? page : nullptr;
}

// Clicks a row and returns the page it opened. This relies on a page-opening row having the same
// id as the page it opens, so the current page's id must equal rowId.
QVantelMenuItems *TestSettingsTools::openPage(QVantelMenuItems *from, int rowId)
{
    // A null `from` falls through to null, which lets calls such as openPage(openTools(), id)
    // chain without a check in between.
    QVantelMenuItem *row = from ? from->findItem(rowId) : nullptr;
    if (!row)
        return nullptr;
    m_page->itemClicked(row);
    QVantelMenuItems *page = m_page->currentPage();
    return page && page->id() == rowId ? page : nullptr;
}

// Both NTP keys are seeded in the general target before the page is opened, so the page is built
// from these values.
QVantelMenuItems *TestSettingsTools::openMiscellaneous(const QString &server, const QString &custom)
{
    const QString general = QStringLiteral("general");
    m_fake->setValue(QStringLiteral("ntp_addr"), server, general);
    m_fake->setValue(QStringLiteral("ntp_addr_custom"), custom, general);
    // At Operator the Miscellaneous row is read-only, as accessRules checks, so these tests need
    // Expert to change its rows.
    accessLevel = AccessLevel::Expert;
    return openPage(openTools(), kPageMiscellaneous);
}

// Seeds a password the way the unit holds it: enciphered with encryptPassword, then stored under
// key in the db target of vn_frontpanel.
void TestSettingsTools::setPassword(const char *key, const char *plain)
{
    m_fake->setValue(
        QLatin1String(key), QString::fromLatin1(encryptPassword(plain).c_str()), kDb, kPanel);
}

// The inverse of setPassword: it reads the key from the fake and deciphers it. An empty stored
// value gives a null QString without calling decryptPassword, so a cleared password compares equal
// to QString().
QString TestSettingsTools::storedPassword(const char *key) const
{
    const QString stored = m_fake->value(QLatin1String(key), kDb, kPanel);
    return stored.isEmpty() ? QString()
                            : QString::fromStdString(decryptPassword(stored.toStdString()));
}

// Counts the logged requests whose command is open. Callers clear the fake's log first, so only
// requests made by the step under test are counted.
int TestSettingsTools::openRequests() const
{
    int count = 0;
    for (const FakeRequest &request : m_fake->requests())
        count += request.isCommand(QStringLiteral("open")) ? 1 : 0;
    return count;
}

// Each row gives the device options and firmware version, then the expected row ids, the title of
// the remote row and the value text of the Miscellaneous row.
void TestSettingsTools::toolsRows_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("remoteLabel");
    QTest::addColumn<QString>("miscText");

    const QString assistance = QStringLiteral("Remote Assistance");
    const QString access = QStringLiteral("Remote Access");
    const QString gpio = QStringLiteral("GPIO, Auto redialing and NTP server");
    const QString noGpio = QStringLiteral("Auto redialing and NTP server");
    // The row lists must be in ascending id order: toolsRows sorts the ids it finds and compares
    // the two lists as they stand. This list has no sound ID row at all.
    const QList<int> plain{kRowReboot,
                           kRowAccessLevel,
                           kPageSoftkeys,
                           kPageLabels,
                           kPageMiscellaneous,
                           kPageTroubleshooting,
                           kPageRemoteAssistance,
                           kPagePasswords};
    // Sound ID offered as a page of its own, placed between the access level row and the softkeys
    // page.
    const QList<int> withPage{kRowReboot,
                              kRowAccessLevel,
                              kPageSoundId,
                              kPageSoftkeys,
                              kPageLabels,
                              kPageMiscellaneous,
                              kPageTroubleshooting,
                              kPageRemoteAssistance,
                              kPagePasswords};
    // Sound ID offered as a switch directly on the Tools page, in the same position the page would
    // take.
    const QList<int> withSwitch{kRowReboot,
                                kRowAccessLevel,
                                kRowPlaySoundId,
                                kPageSoftkeys,
                                kPageLabels,
                                kPageMiscellaneous,
                                kPageTroubleshooting,
                                kPageRemoteAssistance,
                                kPagePasswords};

    // No record option gives no sound ID row. No hardware option keeps GPIO in the Miscellaneous
    // text.
    QTest::newRow("no options") << QStringList() << quint32(0x20000) << plain << assistance << gpio;
    // The two record firmwares differ by one (0x109ff and 0x10a00). The first gives the switch and
    // the second the page, which pins the boundary between the two layouts to exactly that step.
    QTest::newRow("record, 1.9.255") << QStringList{QStringLiteral("record_1")} << quint32(0x109ff)
                                     << withSwitch << assistance << gpio;
    QTest::newRow("record, 1.10.0") << QStringList{QStringLiteral("record_1")} << quint32(0x10a00)
                                    << withPage << assistance << gpio;
    // An unknown firmware is treated like a new one and gets the page. A record option other than
    // record_1 counts as well.
    QTest::newRow("record, unknown firmware")
        << QStringList{QStringLiteral("record_2")} << kFirmwareVersionUnknown << withPage
        << assistance << gpio;
    // remote_access_1 renames the remote row to "Remote Access". hardware_2 removes GPIO from the
    // Miscellaneous text.
    QTest::newRow("remote access 1, hardware 2")
        << QStringList{QStringLiteral("remote_access_1"), QStringLiteral("hardware_2")}
        << quint32(0x20000) << plain << access << noGpio;
    // remote_access_0 keeps the "Remote Assistance" title. hardware_18 also removes GPIO, so this
    // is not limited to hardware_2.
    QTest::newRow("remote access 0, hardware 18")
        << QStringList{QStringLiteral("remote_access_0"), QStringLiteral("hardware_18")}
        << quint32(0x20000) << plain << assistance << noGpio;
}

void TestSettingsTools::toolsRows()
{
    QFETCH(QStringList, options);
    QFETCH(quint32, firmware);
    QFETCH(QList<int>, rows);
    QFETCH(QString, remoteLabel);
    QFETCH(QString, miscText);

    // The options are read into the device model before the page is built, because the rows depend
    // on them.
    m_fake->setList(QStringLiteral("device_opts"), options, QStringLiteral("general"));
    QVERIFY(comDevice()->readDeviceOptions());
    firmwareVersion = firmware;
    // The log is cleared after the options read, so openRequests counts only what opening the
    // Tools page sends.
    m_fake->clearLog();

    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QList<int> shown;
    // findChildren gives no defined order, which is why the ids are sorted before the comparison.
    for (QVantelMenuItem *row : tools->findChildren<QVantelMenuItem *>())
        shown.append(row->id());
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, rows);
    // findItem is dereferenced without a check, because every expected list contains the remote
    // row and the Miscellaneous row.
    QCOMPARE(tools->findItem(kPageRemoteAssistance)->titleText(), remoteLabel);
    QCOMPARE(tools->findItem(kPageMiscellaneous)->valueText(), miscText);
    // Only the switch row asks the unit for the sound ID file.
    QCOMPARE(openRequests(), rows.contains(kRowPlaySoundId) ? 1 : 0);
    // The restart row's text is the same in every data row, whatever the options or firmware.
    QCOMPARE(tools->findItem(kRowReboot)->valueText(), QStringLiteral("Restart the system"));
}

// Level is an int (0, 1, 2) cast to AccessLevel. Operator locks both the panel pages and the
// passwords, Expert unlocks only the panel pages, and Administrator unlocks everything.
void TestSettingsTools::accessRules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("panelRowsLocked");
    QTest::addColumn<bool>("passwordsLocked");

    QTest::newRow("Operator") << 0 << true << true;
    QTest::newRow("Expert") << 1 << false << true;
    QTest::newRow("Administrator") << 2 << false << false;
}

void TestSettingsTools::accessRules()
{
    QFETCH(int, level);
    QFETCH(bool, panelRowsLocked);
    QFETCH(bool, passwordsLocked);

    // The level is set before openTools, so the page is built with these locks already in place.
    accessLevel = AccessLevel(level);
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    // The four panel pages share one lock and are checked against the same expectation.
    for (const int id : {kPageSoftkeys, kPageLabels, kPageMiscellaneous, kPageTroubleshooting})
        QCOMPARE(tools->findItem(id)->isReadOnly(), panelRowsLocked);
    QCOMPARE(tools->findItem(kPagePasswords)->isReadOnly(), passwordsLocked);
    // The restart and remote rows stay writable at every level, so even an Operator can reach
    // them.
    QCOMPARE(tools->findItem(kRowReboot)->isReadOnly(), false);
    QCOMPARE(tools->findItem(kPageRemoteAssistance)->isReadOnly(), false);
    // The access row's value number equals the level number, so its choices are indexed the same
    // way as the levels.
    QCOMPARE(tools->findItem(kRowAccessLevel)->currentValue()->value, level);
    // The Audio entry of the main menu is disabled only at Operator. At higher levels its state is
    // 0 rather than any other flag.
    QCOMPARE(m_page->entries()->findEntry(kPageAudio)->state(),
             level == 0 ? int(QVantelMenuEntry::Disabled) : 0);
}

// Every case starts at Operator and picks Expert, value 1, on the access row. The columns describe
// what the unit stores, whether the read succeeds, what is typed and what follows.
void TestSettingsTools::accessLevelChoice_data()
{
    QTest::addColumn<QString>("stored");  // the Expert password on the unit
    QTest::addColumn<bool>("readBefore"); // the passwords were read once before the choice
    QTest::addColumn<bool>("unreadable"); // the password read fails
    QTest::addColumn<QString>("typed");   // entered on the keyboard, when it opens
    QTest::addColumn<int>("level");       // the level afterwards
    QTest::addColumn<QString>("message");

    const QString refused = QStringLiteral("The unit refuses to send\nits passwords!");
    // Without a stored Expert password, no keyboard opens and Expert is granted straight away.
    QTest::newRow("empty password") << QString() << false << false << QString() << 1 << QString();
    QTest::newRow("known password")
        << QStringLiteral("ex") << false << false << QStringLiteral("ex") << 1 << QString();
    // "Ex" against a stored "ex": the comparison is case-sensitive, so the level stays at
    // Operator.
    QTest::newRow("wrong password")
        << QStringLiteral("ex") << false << false << QStringLiteral("Ex") << 0
        << QStringLiteral("Wrong password!");
    // A refused password read opens no keyboard and grants nothing. The refusal message is shown
    // instead.
    QTest::newRow("unreadable") << QString() << false << true << QString() << 0 << refused;
    // The passwords of an earlier read grant nothing: the unit may have changed them since.
    QTest::newRow("unreadable after a read")
        << QString() << true << true << QString() << 0 << refused;
}

void TestSettingsTools::accessLevelChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, readBefore);
    QFETCH(bool, unreadable);
    QFETCH(QString, typed);
    QFETCH(int, level);
    QFETCH(QString, message);

    // The empty-password case seeds an empty value, so the key exists on the fake either way.
    setPassword("password_el", stored.toLatin1().constData());
    // Filling the page's password cache here, before the refusal is set, tests that a cache from
    // an earlier read is not trusted once the next read fails.
    if (readBefore)
        QVERIFY(m_page->loadPasswords());
    if (unreadable)
        m_fake->refuseKey(QStringLiteral("password_el"), QStringLiteral("015-not allowed"));
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QVantelMenuItem *row = tools->findItem(kRowAccessLevel);
    // Selects value 1 (Expert) on the row, and then commits the row as a user would.
    row->selectValue(1, true, false);
    m_page->itemCommitted(row);

    QPointer<QVantelVirtual> keyboard = m_page->findChild<QVantelVirtual *>();
    // The keyboard opens only when a password is stored and could be read. The QPointer tracks
    // whether it is later deleted.
    QCOMPARE(bool(keyboard), !stored.isEmpty() && !unreadable);
    if (keyboard) {
        // While the keyboard is open the row still shows Operator, because the level is granted
        // only once the typed password is accepted.
        QCOMPARE(row->currentValue()->value, 0);
        keyboard->lineEdit()->setText(typed);
        m_page->keyboardAccepted(row, keyboard);
        keyboard->close();
    }
    // Both the shared accessLevel and the row's value must agree with the expected level, whatever
    // path the case took.
    QCOMPARE(int(accessLevel), level);
    QCOMPARE(row->currentValue()->value, level);
    QCOMPARE(messageText(), message);
    // The rows follow the level at once.
    QCOMPARE(tools->findItem(kPageSoftkeys)->isReadOnly(), level == 0);
}

// Committing the access row while it still shows the granted level opens no keyboard and sends no
// request, even though an Operator password is stored.
void TestSettingsTools::confirmingTheGrantedLevelAsksNothing()
{
    setPassword("password_ol", "op");
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QVantelMenuItem *row = tools->findItem(kRowAccessLevel);
    QCOMPARE(row->currentValue()->value, 0);
    // The log is cleared after the page is opened, so requestCount sees only what the commit
    // itself sends.
    m_fake->clearLog();
    m_page->itemCommitted(row);
    QVERIFY(!m_page->findChild<QVantelVirtual *>());
    QCOMPARE(m_fake->requestCount(), 0);
    QCOMPARE(accessLevel, AccessLevel::Operator);
}

// Splits restart into two steps: a click that only asks for confirmation, and a commit that sends
// the reboot command.
void TestSettingsTools::restart()
{
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QVantelMenuItem *reboot = tools->findItem(kRowReboot);

    // A tap only asks.
    m_fake->clearLog();
    m_page->itemClicked(reboot);
    // Other popups may exist, so the test accepts any QVantelMessage carrying the confirmation
    // text.
    const auto popups = m_page->findChildren<QVantelMessage *>();
    QVERIFY(std::any_of(popups.begin(), popups.end(), [](QVantelMessage *popup) {
        return popup->text() == QStringLiteral("Are you sure you want to restart the system?");
    }));
    QCOMPARE(m_fake->requestCount(), 0);

    // A refusal is not a restart.
    m_fake->refuseCommand(QStringLiteral("reboot"), QStringLiteral("015-not allowed"));
    // The commit is the confirmed restart. The reboot command is sent and its refusal is reported
    // as a failure to proceed.
    m_page->itemCommitted(reboot);
    QVERIFY(m_fake->lastRequest().isCommand(QStringLiteral("reboot")));
    QCOMPARE(messageText(), QStringLiteral("Failed to proceed!"));
    // Closed here so that the next messageText check sees only the outcome of the second commit.
    m_page->closeMessage();

    // resetScript lifts the refusal. An accepted reboot shows no message.
    m_fake->resetScript();
    m_page->itemCommitted(reboot);
    QCOMPARE(messageText(), QString());
}

// Covers the sound ID rows in four states: file present, refused writes, the Tools page's own
// switch on older firmware, and a missing file.
void TestSettingsTools::soundIdPage()
{
    // record_1 makes sound ID available. The rig's firmware then puts it on a page of its own,
    // which openPage below relies on.
    m_fake->setList(
        QStringLiteral("device_opts"), {QStringLiteral("record_1")}, QStringLiteral("general"));
    QVERIFY(comDevice()->readDeviceOptions());
    // Both settings as the unit's, as a read of them would leave them.
    audioSettings()->setWaveFile(std::string(), false);
    audioSettings()->setWaveScut(false, false);

    // File present, nothing stored: off, "Disabled", writable.
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QVantelMenuItems *page = openPage(tools, kPageSoundId);
    QVERIFY(page);
    QVantelMenuItem *play = page->findItem(kRowPlaySoundId);
    QVERIFY(!play->isChecked());
    QCOMPARE(play->valueText(), QStringLiteral("Disabled"));
    QVERIFY(!play->isReadOnly());
    QVERIFY(!page->findItem(kRowSoundIdShortcut)->isReadOnly());

    // Switched on: the file name is written.
    play->setChecked(true);
    m_page->itemCommitted(play);
    // Switching on writes kSoundId into wave_file in the audio target, with no message on success.
    QCOMPARE(m_fake->value(QStringLiteral("wave_file"), QStringLiteral("audio")), kSoundId);
    QCOMPARE(messageText(), QString());

    // A refused write is reported and the switch goes back to what the unit kept.
    m_fake->refuseKey(QStringLiteral("wave_file"), QStringLiteral("015-not allowed"));
    // Switching off is refused, so the row goes back on and reads "Active", because wave_file
    // still holds the file written above.
    play->setChecked(false);
    m_page->itemCommitted(play);
    QCOMPARE(messageText(), QStringLiteral("Failed to apply changes!"));
    QVERIFY(play->isChecked());
    QCOMPARE(play->valueText(), QStringLiteral("Active"));
    m_page->closeMessage();
    // The shortcut has its own key, so refusing wave_scut does not touch the play switch. The
    // shortcut itself stays off.
    m_fake->refuseKey(QStringLiteral("wave_scut"), QStringLiteral("015-not allowed"));
    QVantelMenuItem *shortcut = page->findItem(kRowSoundIdShortcut);
    shortcut->setChecked(true);
    m_page->itemCommitted(shortcut);
    QCOMPARE(messageText(), QStringLiteral("Failed to apply changes!"));
    QVERIFY(!shortcut->isChecked());
    QCOMPARE(shortcut->valueText(), QStringLiteral("Disabled"));
    m_page->closeMessage();

    // The same for the Tools page's own switch, on a firmware without the Sound ID page.
    firmwareVersion = 0x10900;
    // Going back and reopening rebuilds Tools with the new firmware. Without that, the old layout
    // would still be shown.
    m_page->backClicked();
    tools = openTools();
    QVERIFY(tools);
    QVantelMenuItem *toolsPlay = tools->findItem(kRowPlaySoundId);
    // The switch starts on because the unit still holds the file from the earlier accepted write,
    // and wave_file is still refused.
    QVERIFY(toolsPlay && toolsPlay->isChecked());
    toolsPlay->setChecked(false);
    m_page->itemCommitted(toolsPlay);
    QCOMPARE(messageText(), QStringLiteral("Failed to apply changes!"));
    QVERIFY(toolsPlay->isChecked());
    m_page->closeMessage();
    // Lifting the refusal and returning to unknown firmware restore the page layout for the final
    // step.
    m_fake->acceptKey(QStringLiteral("wave_file"));
    firmwareVersion = kFirmwareVersionUnknown;
    m_page->showEntry(kPageTools, 0);

    // File missing: off with "Audio file is missing", both rows read-only, whatever is stored.
    m_fake->refuseCommand(QStringLiteral("open"), QStringLiteral("104-file not found"));
    m_page->backClicked();
    // The page is reopened so that the file check runs again, this time against the refused open.
    page = openPage(m_page->currentPage(), kPageSoundId);
    QVERIFY(page);
    play = page->findItem(kRowPlaySoundId);
    QVERIFY(!play->isChecked());
    QCOMPARE(play->valueText(), QStringLiteral("Audio file is missing"));
    QVERIFY(play->isReadOnly());
    QVERIFY(page->findItem(kRowSoundIdShortcut)->isReadOnly());
}

// Administrator is set first, because at any lower level the passwords page is read-only (see
// accessRules).
void TestSettingsTools::passwordChange()
{
    setPassword("password_el", "old");
    accessLevel = AccessLevel::Administrator;
    QVantelMenuItems *tools = openTools();
    QVERIFY(tools);
    QVantelMenuItems *page = openPage(tools, kPagePasswords);
    QVERIFY(page);
    // The row shows the Expert password deciphered. No administrator password is stored, so that
    // row is empty.
    QCOMPARE(page->findItem(kRowExpertPassword)->valueText(), QStringLiteral("old"));
    QCOMPARE(page->findItem(kRowAdministratorPassword)->valueText(), QString());

    // Accepted: the unit holds the new password, enciphered, and so does the cache.
    QVantelMenuItem *expert = page->findItem(kRowExpertPassword);
    expert->setValueText(QStringLiteral("new one"));
    m_page->itemCommitted(expert);
    // storedPassword deciphers what the fake holds, which checks that the page enciphers the value
    // before writing it.
    QCOMPARE(storedPassword("password_el"), QStringLiteral("new one"));
    // The page cache is indexed like the levels, so index 1 is the Expert password.
    QCOMPARE(m_page->password(1), QStringLiteral("new one"));
    QCOMPARE(messageText(), QString());

    // Refused: reported, and unit, cache and row agree on the old password.
    m_fake->refuseKey(QStringLiteral("password_el"), QStringLiteral("015-not allowed"));
    expert->setValueText(QStringLiteral("other"));
    m_page->itemCommitted(expert);
    QCOMPARE(messageText(), QStringLiteral("Failed to apply changes!"));
    // After the refusal, the unit, the cache and the row all keep "new one" rather than the
    // refused "other".
    QCOMPARE(storedPassword("password_el"), QStringLiteral("new one"));
    QCOMPARE(m_page->password(1), QStringLiteral("new one"));
    QCOMPARE(expert->valueText(), QStringLiteral("new one"));
    m_page->closeMessage();

    // Clearing a password sends an empty value.
    m_fake->resetScript();
    expert->setValueText(QString());
    m_page->itemCommitted(expert);
    // Clearing sends the key with an empty value instead of leaving it out of the request.
    QVERIFY(m_fake->lastRequest().has(QStringLiteral("password_el")));
    QCOMPARE(m_fake->lastRequest().value(QStringLiteral("password_el")), QString());
    QCOMPARE(m_page->password(1), QString());
}

void TestSettingsTools::softkeyAssigned()
{
    // The keys as the log-in reads them: the unit has none set.
    softkeys()->readAll();
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *keys = openPage(openTools(), kPageSoftkeys);
    QVERIFY(keys);
    // The list's rows are offset from kPageSoftkeyFirst while the model counts from zero: row +2
    // and softkey(2) are the same key, which the unit calls softkey3.
    QCOMPARE(keys->findItem(kPageSoftkeyFirst + 2)->valueText(), QStringLiteral("None"));
    QVantelMenuItems *page = openPage(keys, kPageSoftkeyFirst + 2);
    QVERIFY(page);
    // No category: nothing to choose as function.
    QCOMPARE(page->findItem(kRowSoftkeyCategory)->valueText(), QStringLiteral("None"));
    // With no category there are no functions to offer, so the function row is locked.
    QVERIFY(page->findItem(kRowSoftkeyFunction)->isReadOnly());

    // A category brings its own functions and mode at once.
    QVantelMenuItem *category = page->findItem(kRowSoftkeyCategory);
    category->selectValue(QVantelSoftkey::Contacts, true, false);
    m_page->itemCommitted(category);
    // The model takes the category at commit time, with no reply awaited.
    QCOMPARE(softkey(2)->category(), int(QVantelSoftkey::Contacts));
    QVantelMenuItem *function = page->findItem(kRowSoftkeyFunction);
    QVERIFY(!function->isReadOnly());
    // The function row's value is not the function number but the sort key built from the category
    // and the key's current function.
    QCOMPARE(function->currentValue()->value,
             QVantelSoftkey::functionSortKey(QVantelSoftkey::Contacts, softkey(2)->function()));
    QVantelMenuItem *mode = page->findItem(kRowSoftkeyMode);
    // Choosing Contacts fixes the mode at Toggle and locks the mode row.
    QCOMPARE(mode->valueText(), QStringLiteral("Toggle"));
    QVERIFY(mode->isReadOnly());

    // The function entry's value is a sort key; the key takes its function number.
    function->selectValue(
        QVantelSoftkey::functionSortKey(QVantelSoftkey::Contacts, 2), true, false);
    m_page->itemCommitted(function);
    QCOMPARE(softkey(2)->function(), 2);
    // QTRY_COMPARE polls, because the write reaches the fake only after the event loop runs.
    QTRY_COMPARE(m_fake->value(QStringLiteral("softkey3"), QStringLiteral("general")),
                 QStringLiteral("C04F02B02"));

    // Back on the list, the key row reads the new assignment.
    m_page->backClicked();
    // Back on the list, the key row reads "category [ function ]", built from the category and
    // function names.
    QCOMPARE(keys->findItem(kPageSoftkeyFirst + 2)->valueText(),
             QStringLiteral("%1 [ %2 ]")
                 .arg(QVantelSoftkey::categoryName(QVantelSoftkey::Contacts),
                      QVantelSoftkey::functionName(QVantelSoftkey::Contacts, 2)));
}

void TestSettingsTools::refusedSoftkeyGoesBack()
{
    const QString general = QStringLiteral("general");
    // The key is seeded as assigned on the unit and read into the model, so the refusals below
    // have an assignment to keep.
    m_fake->setValue(QStringLiteral("softkey3"), QStringLiteral("C04F02B02"), general);
    softkeys()->readAll();
    QCOMPARE(softkey(2)->category(), int(QVantelSoftkey::Contacts));
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *keys = openPage(openTools(), kPageSoftkeys);
    QVERIFY(keys);
    // The texts are taken before any change, so the later checks compare against what was actually
    // shown.
    const QString assigned = keys->findItem(kPageSoftkeyFirst + 2)->valueText();
    QVantelMenuItems *page = openPage(keys, kPageSoftkeyFirst + 2);
    QVERIFY(page);
    QVantelMenuItem *category = page->findItem(kRowSoftkeyCategory);
    QVantelMenuItem *function = page->findItem(kRowSoftkeyFunction);
    const QString contacts = category->valueText();
    const QString second = function->valueText();

    // Whichever row is refused, the key keeps its assignment, on the unit, in the model and on
    // the page, and the operator is told.
    m_fake->refuseKey(QStringLiteral("softkey3"), QStringLiteral("015-not allowed"));
    category->selectValue(QVantelSoftkey::Shortcuts, true, false);
    m_page->itemCommitted(category);
    QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
    m_page->closeMessage();
    // Function 1 differs from the held function 2, so this commit is a real change that is then
    // refused.
    function->selectValue(
        QVantelSoftkey::functionSortKey(QVantelSoftkey::Contacts, 1), true, false);
    m_page->itemCommitted(function);
    QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
    m_page->closeMessage();

    // The model, the fake, both rows and the list row all still show the original assignment.
    QCOMPARE(softkey(2)->category(), int(QVantelSoftkey::Contacts));
    QCOMPARE(softkey(2)->function(), 2);
    QCOMPARE(m_fake->value(QStringLiteral("softkey3"), general), QStringLiteral("C04F02B02"));
    QCOMPARE(category->valueText(), contacts);
    QCOMPARE(function->valueText(), second);
    m_page->backClicked();
    QCOMPARE(keys->findItem(kPageSoftkeyFirst + 2)->valueText(), assigned);
}

void TestSettingsTools::labelsCommitted()
{
    softkeys()->readAll();
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *page = openPage(openTools(), kPageLabels);
    QVERIFY(page);
    QVERIFY(page->findItem(kRowFirstInputLabel));
    // The second input label row. The first is checked separately below.
    QVantelMenuItem *input = page->findItem(kRowFirstInputLabel + 1);
    QVERIFY(input);

    // An input name the unit has not sent says so and is locked; its row arriving unlocks it.
    QVERIFY(input->isReadOnly());
    QCOMPARE(input->valueText(), QStringLiteral("Unknown"));
    // Builds matrix_in1 to matrix_inN from the model's own rows, each word as four zero-padded hex
    // digits and a comma (word 0x2a gives "002a,"), and feeds them back as if the unit had sent
    // them.
    std::map<std::string, std::string> rows;
    for (int index = 0; index < TMatrixSettings::InputRowCount; ++index) {
        rows["matrix_in" + std::to_string(index + 1)]
            = QStringLiteral("%1,")
                  .arg(matrixSettings()->inputRow(index).word, 4, 16, QLatin1Char('0'))
                  .toStdString();
    }
    // Applying these rows is what unlocks the input row, without reopening the page.
    QVERIFY(matrixSettings()->applyParams(rows));
    QVERIFY(!input->isReadOnly());
    QCOMPARE(page->findItem(kRowFirstInputLabel)->valueText(),
             QString());                               // no stored name, no fixed name
    QVERIFY(!page->findItem(kRowFirstInputLabel + 5)); // no auxiliary board

    QVantelMenuItem *info = page->findItem(kRowFirstInfoLabel + 1);
    // The second info row writes info_label2 in the general target, and the model stores it at
    // zero-based index 1.
    info->setValueText(QStringLiteral("On Air"));
    m_page->itemCommitted(info);
    QCOMPARE(m_fake->value(QStringLiteral("info_label2"), QStringLiteral("general")),
             QStringLiteral("On Air"));
    QCOMPARE(softkeys()->infoLabel(1), QStringLiteral("On Air"));

    QVantelMenuItem *contact = page->findItem(kRowFirstContactLabel);
    contact->setValueText(QStringLiteral("Door"));
    m_page->itemCommitted(contact);
    // The first contact row lands at contact label index 0 in the model.
    QCOMPARE(softkeys()->contactLabel(0), QStringLiteral("Door"));

    input->setValueText(QStringLiteral("Guest"));
    m_page->itemCommitted(input);
    // The input name goes to the matrix model, at the same zero-based index as the row offset.
    QCOMPARE(matrixSettings()->inputNames(1), QStringLiteral("Guest"));
}

void TestSettingsTools::refusedInputLabelGoesBack()
{
    // Fills the fake with demo matrix values, and start reads them, so the input already has a
    // name from the unit.
    fillMatrixDemoValues(*m_fake);
    QVERIFY(matrixSettings()->start(true));
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *tools = openTools();
    QVantelMenuItems *page = openPage(tools, kPageLabels);
    QVERIFY(page);
    QVantelMenuItem *input = page->findItem(kRowFirstInputLabel + 1);
    QVERIFY(input);
    const QString unitName = matrixSettings()->inputNames(1);
    QCOMPARE(input->valueText(), unitName);
    // The raw row is kept to prove later that the fake's matrix_in2 was not rewritten.
    const QString unitRow = m_fake->value(QStringLiteral("matrix_in2"), QStringLiteral("audio"));

    // The second input's name is written through the matrix_in2 row, which is why refusing that
    // key refuses the rename.
    m_fake->refuseKey(QStringLiteral("matrix_in2"), QStringLiteral("015-not allowed"));
    input->setValueText(QStringLiteral("Feed"));
    m_page->itemCommitted(input);
    QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
    QCOMPARE(input->valueText(), unitName);
    QCOMPARE(matrixSettings()->inputNames(1), unitName);
    QCOMPARE(m_fake->value(QStringLiteral("matrix_in2"), QStringLiteral("audio")), unitRow);

    // Reopened, the page still shows the unit's name.
    m_page->closeMessage();
    m_page->backClicked();
    page = openPage(tools, kPageLabels);
    QVERIFY(page);
    QCOMPARE(page->findItem(kRowFirstInputLabel + 1)->valueText(), unitName);
}

// A refused info or contact label: the row shows the unit's text again, the panel key never
// takes the new one, and the failure is told.
void TestSettingsTools::refusedInfoAndContactLabelsGoBack()
{
    softkeys()->readAll();
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *page = openPage(openTools(), kPageLabels);
    QVERIFY(page);
    // The spies check that the model never emitted a change for the refused labels.
    QSignalSpy infoChanged(softkeys(), &QVantelSoftkeys::infoLabelChanged);
    QSignalSpy contactChanged(softkeys(), &QVantelSoftkeys::contactLabelChanged);
    for (const int id : {kRowFirstInfoLabel + 1, kRowFirstContactLabel}) {
        // The second info row maps to info_label2 and the first contact row to contact_label1.
        // Each key is refused just before its own row is committed.
        const QString key = id == kRowFirstContactLabel ? QStringLiteral("contact_label1")
                                                        : QStringLiteral("info_label2");
        m_fake->refuseKey(key, QStringLiteral("015-not allowed"));
        QVantelMenuItem *row = page->findItem(id);
        QVERIFY(row);
        row->setValueText(QStringLiteral("On Air"));
        m_page->itemCommitted(row);
        QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
        // readAll found no labels on the fake, so the unit's text the row returns to is empty.
        QCOMPARE(row->valueText(), QString());
        m_page->closeMessage();
    }
    QCOMPARE(softkeys()->infoLabel(1), QString());
    QCOMPARE(softkeys()->contactLabel(0), QString());
    QCOMPARE(infoChanged.count() + contactChanged.count(), 0);
}

// hardware_1 brings the four GPIO rows and hardware_2 drops them. Ids must sort to the listed
// order, since the test sorts what it finds.
void TestSettingsTools::miscellaneousPage_data()
{
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<QList<int>>("rows");

    const QList<int> common{kRowAutoRedial1,
                            kRowAutoRedial2,
                            kRowRedialAttempts,
                            kRowRedialTime,
                            kRowNtpServer,
                            kRowCustomNtpServer};
    // The GPIO ids are put before the common ones, so after sorting they must be the lower ids.
    QTest::newRow("with GPIO") << QStringLiteral(
        "hardware_1") << QList<int>{kRowInput1, kRowInput2, kRowRelay1, kRowRelay2} + common;
    QTest::newRow("hardware 2, no GPIO") << QStringLiteral("hardware_2") << common;
}

void TestSettingsTools::miscellaneousPage()
{
    QFETCH(QString, hardware);
    QFETCH(QList<int>, rows);

    const QString general = QStringLiteral("general");
    const QString network = QStringLiteral("network");
    m_fake->setList(QStringLiteral("device_opts"), {hardware}, general);
    QVERIFY(comDevice()->readDeviceOptions());
    // Values are seeded in the general and network targets before the page is built, so the rows
    // show them.
    m_fake->setValue(QStringLiteral("ext_input1"), QStringLiteral("input_event_redial2"), general);
    m_fake->setValue(QStringLiteral("ext_relay1"), QStringLiteral("relay_state_onair"), general);
    m_fake->setValue(QStringLiteral("ntp_addr"), QStringLiteral("time.nist.gov"), general);
    m_fake->setValue(QStringLiteral("ntp_addr_custom"), QStringLiteral("ntp.local"), general);
    m_fake->setValue(QStringLiteral("auto_redial_link1"), QStringLiteral("on"), network);
    m_fake->setValue(QStringLiteral("auto_redial_attempts"), QStringLiteral("0"), network);
    m_fake->setValue(QStringLiteral("auto_redial_time"), QStringLiteral("45"), network);
    // ext_input2, ext_relay2 and auto_redial_link2 are refused: read-only rows.
    for (const char *key : {"ext_input2", "ext_relay2", "auto_redial_link2"})
        m_fake->refuseKey(QLatin1String(key), QStringLiteral("102-unknown parameter"));
    // The log is cleared after seeding, so the LIST count below covers only what opening the page
    // sends.
    m_fake->clearLog();

    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *page = openPage(openTools(), kPageMiscellaneous);
    QVERIFY(page);
    QList<int> shown;
    for (QVantelMenuItem *row : page->findChildren<QVantelMenuItem *>()) {
        // Only children with positive ids are compared. Others are not part of the expected list.
        if (row->id() > 0)
            shown.append(row->id());
    }
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, rows);
    // No LIST without GPIO block.
    int listed = 0;
    // With GPIO, the four GPIO keys are listed exactly once in total. Without GPIO, no list is
    // requested at all.
    for (const FakeRequest &request : m_fake->requests())
        listed += request.lists().size();
    QCOMPARE(listed, rows.contains(kRowInput1) ? 4 : 0);

    if (QVantelMenuItem *input = page->findItem(kRowInput1)) {
        // The fake lists each key's stored word as its one choice.
        QCOMPARE(input->valueText(), QStringLiteral("Redial Codec 2"));
        QCOMPARE(page->findItem(kRowRelay1)->valueText(), QStringLiteral("On Air Status"));
        QVERIFY(page->findItem(kRowInput2)->isReadOnly());
        QVERIFY(page->findItem(kRowRelay2)->isReadOnly());
    }
    QVERIFY(page->findItem(kRowAutoRedial1)->isChecked());
    QVERIFY(!page->findItem(kRowAutoRedial2)->isChecked());
    QVERIFY(page->findItem(kRowAutoRedial2)->isReadOnly());
    // A stored "0" for attempts reads as "Infinite".
    QCOMPARE(page->findItem(kRowRedialAttempts)->valueText(), QStringLiteral("Infinite"));
    QCOMPARE(page->findItem(kRowRedialTime)->valueText(), QStringLiteral("1 second"));
    QCOMPARE(page->findItem(kRowNtpServer)->valueText(), QStringLiteral("time.nist.gov"));
    QCOMPARE(page->findItem(kRowCustomNtpServer)->valueText(), QStringLiteral("ntp.local"));
}

// Checks the routing of Miscellaneous writes: what goes to ntp_addr, ntp_addr_custom and the
// network target.
void TestSettingsTools::miscellaneousCommits()
{
    const QString general = QStringLiteral("general");
    QVantelMenuItems *page
        = openMiscellaneous(QStringLiteral("time.nist.gov"), QStringLiteral("old.local"));
    QVERIFY(page);
    QVantelMenuItem *server = page->findItem(kRowNtpServer);
    QVantelMenuItem *custom = page->findItem(kRowCustomNtpServer);

    // A custom server typed while a built-in one is chosen is only stored as the custom one.
    m_fake->clearLog();
    custom->setValueText(QStringLiteral("ntp.studio"));
    m_page->itemCommitted(custom);
    QVERIFY(m_fake->lastRequest().has(QStringLiteral("ntp_addr_custom")));
    QVERIFY(!m_fake->lastRequest().has(QStringLiteral("ntp_addr")));
    QCOMPARE(m_fake->value(QStringLiteral("ntp_addr"), general), QStringLiteral("time.nist.gov"));

    // Choosing "Custom" sends the shown custom text as the server.
    server->selectValue(0, true, false);
    m_page->itemCommitted(server);
    QCOMPARE(m_fake->value(QStringLiteral("ntp_addr"), general), QStringLiteral("ntp.studio"));

    // Switches and wheels go to the network target.
    QVantelMenuItem *redial = page->findItem(kRowAutoRedial2);
    redial->setChecked(true);
    m_page->itemCommitted(redial);
    QCOMPARE(m_fake->value(QStringLiteral("auto_redial_link2"), QStringLiteral("network")),
             QStringLiteral("on"));
    QVantelMenuItem *attempts = page->findItem(kRowRedialAttempts);
    // Value 0 of the attempts row is written as "0", the value miscellaneousPage shows as
    // "Infinite".
    attempts->selectValue(0, true, false);
    m_page->itemCommitted(attempts);
    QCOMPARE(m_fake->value(QStringLiteral("auto_redial_attempts"), QStringLiteral("network")),
             QStringLiteral("0"));
}

// A refused write of any kind of row is reported, and the row shows again what the unit holds.
void TestSettingsTools::refusedMiscellaneousRowsGoBack()
{
    const QString general = QStringLiteral("general");
    const QString network = QStringLiteral("network");
    m_fake->setValue(QStringLiteral("ext_input1"), QStringLiteral("input_event_redial2"), general);
    m_fake->setValue(QStringLiteral("ntp_addr"), QStringLiteral("time.nist.gov"), general);
    m_fake->setValue(QStringLiteral("ntp_addr_custom"), QStringLiteral("ntp.local"), general);
    m_fake->setValue(QStringLiteral("auto_redial_link1"), QStringLiteral("on"), network);
    m_fake->setValue(QStringLiteral("auto_redial_attempts"), QStringLiteral("5"), network);
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *page = openPage(openTools(), kPageMiscellaneous);
    QVERIFY(page);

    // One refused change per row kind: the row id, its key and target, how to change it, and the
    // text expected once the refusal has been undone.
    struct Case
    {
        int row;
        const char *key;
        QString target;
        std::function<void(QVantelMenuItem *)> change;
        QString shown;
    };
    const Case cases[] = {
        // The fake offers only the held word; a unit offers "Disabled" too.
        {kRowInput1,
         "ext_input1",
         general,
         [](QVantelMenuItem *row) {
             row->addValue(0, QStringLiteral("Disabled"));
             row->selectValue(0, true, false);
         },
         QStringLiteral("Redial Codec 2")},
        {kRowAutoRedial1,
         "auto_redial_link1",
         network,
         [](QVantelMenuItem *row) { row->setChecked(false); },
         QStringLiteral("Active")},
        {kRowRedialAttempts,
         "auto_redial_attempts",
         network,
         [](QVantelMenuItem *row) { row->selectValue(0, true, false); },
         QStringLiteral("5")},
        {kRowNtpServer,
         "ntp_addr",
         general,
         [](QVantelMenuItem *row) { row->selectValue(1, true, false); },
         QStringLiteral("time.nist.gov")},
        {kRowCustomNtpServer,
         "ntp_addr_custom",
         general,
         [](QVantelMenuItem *row) { row->setValueText(QStringLiteral("ntp.studio")); },
         QStringLiteral("ntp.local")},
    };
    // Refusals build up across the loop. This is harmless because each case commits only its own
    // key.
    for (const Case &refused : cases) {
        const QString key = QLatin1String(refused.key);
        // The unit's value is read before the refusal, so the fake's value can be compared after
        // the commit.
        const QString unitValue = m_fake->value(key, refused.target);
        m_fake->refuseKey(key, QStringLiteral("015-not allowed"));
        QVantelMenuItem *row = page->findItem(refused.row);
        QVERIFY(row);
        refused.change(row);
        // Checks that the change really altered the row, otherwise the later comparison would
        // prove nothing.
        QVERIFY2(row->valueText() != refused.shown, refused.key);
        m_page->itemCommitted(row);
        QVERIFY2(shownMessage() == QStringLiteral("Failed to apply changes!"), refused.key);
        QCOMPARE(row->valueText(), refused.shown);
        QCOMPARE(m_fake->value(key, refused.target), unitValue);
        m_page->closeMessage();
    }
    // The rows' state, not just their text, went back: the switch is on and attempts holds 5.
    QVERIFY(page->findItem(kRowAutoRedial1)->isChecked());
    QCOMPARE(page->findItem(kRowRedialAttempts)->currentValue()->value, 5);

    // Once the unit takes it, the same change is made and nothing is said.
    m_fake->acceptKey(QStringLiteral("ext_input1"));
    QVantelMenuItem *input = page->findItem(kRowInput1);
    input->selectValue(0, true, false);
    m_page->itemCommitted(input);
    QCOMPARE(shownMessage(), QString());
    // Disabled is stored as input_event_none.
    QCOMPARE(m_fake->value(QStringLiteral("ext_input1"), general),
             QStringLiteral("input_event_none"));
}

// A write the unit answers only after the program gave up on it may have been applied: the
// setting is read back and the row shows what the unit holds. When that read fails too, the row
// says nothing of it and is locked, and the failure is told.
void TestSettingsTools::lateWritesAreReadBack()
{
    const QString general = QStringLiteral("general");
    m_fake->setValue(QStringLiteral("ext_input1"), QStringLiteral("input_event_redial2"), general);
    accessLevel = AccessLevel::Expert;
    QVantelMenuItems *tools = openTools();
    QVantelMenuItems *page = openPage(tools, kPageMiscellaneous);
    QVERIFY(page);
    // The program gives up after a second, the unit answers after one and a half.
    comClient()->setTickInterval(50);
    comDevice()->setWriteTimeoutMs(1000);
    m_fake->setWriteDelay(1500);

    m_fake->clearLog();
    QVantelMenuItem *input = page->findItem(kRowInput1);
    // The fake offers only the held word; a unit offers "Disabled" too.
    input->addValue(0, QStringLiteral("Disabled"));
    input->selectValue(0, true, false);
    m_page->itemCommitted(input);
    // A read of ext_input1 follows the timed-out write. This is the read-back that shows the late
    // write was applied.
    QVERIFY(!requestsWhere([](const FakeRequest &r) {
                 return r.isGetOf(QStringLiteral("ext_input1"));
             }).isEmpty());
    QCOMPARE(m_fake->value(QStringLiteral("ext_input1"), general),
             QStringLiteral("input_event_none"));
    // The read-back finds the new value, so the row shows Disabled and no failure is reported.
    QCOMPARE(input->valueText(), QStringLiteral("Disabled"));
    QCOMPARE(shownMessage(), QString());

    // A label whose read fails too: nothing is claimed, on the page or on the panel key, and
    // the label stays unknown when its page is opened again.
    softkeys()->readAll();
    // Only a read of info_label2 is answered with error 3. Every other request, which returns
    // nullopt, gets the fake's usual answer.
    m_fake->setReplyHook([](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (request.isGetOf(QStringLiteral("info_label2")))
            return QList<FakeReply>{FakeReply::errorReply(3)};
        return std::nullopt;
    });
    m_page->backClicked();
    QVantelMenuItems *labels = openPage(tools, kPageLabels);
    QVERIFY(labels);
    QSignalSpy infoChanged(softkeys(), &QVantelSoftkeys::infoLabelChanged);
    QVantelMenuItem *info = labels->findItem(kRowFirstInfoLabel + 1);
    info->setValueText(QStringLiteral("Studio"));
    // The write delay still applies, so the label write times out as well, and its read-back meets
    // the hook's error.
    m_page->itemCommitted(info);
    QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
    // With both the write and the read failed, the row claims no text, is locked and reads
    // "Unknown".
    QVERIFY(info->valueText() == QLatin1String("Unknown") && info->isReadOnly());
    QCOMPARE(softkeys()->infoLabel(1), QString());
    QCOMPARE(infoChanged.count(), 0);
    // The model marks the label as unknown, not as empty, which is why the reopened page still
    // shows it as unknown.
    QVERIFY(!softkeys()->isInfoLabelKnown(1));
    m_page->closeMessage();
    m_page->backClicked();
    labels = openPage(tools, kPageLabels);
    QVERIFY(labels);
    info = labels->findItem(kRowFirstInfoLabel + 1);
    QVERIFY(info->valueText() == QLatin1String("Unknown") && info->isReadOnly());
    // The first info label is unaffected and stays writable.
    QVERIFY(!labels->findItem(kRowFirstInfoLabel)->isReadOnly());
}

// The custom server in use is written together with the server choice. A unit that takes the
// name and refuses the choice holds the new name: read back, the page shows it.
void TestSettingsTools::halfRefusedCustomServerReadBack()
{
    const QString general = QStringLiteral("general");
    QVantelMenuItems *page
        = openMiscellaneous(QStringLiteral("old.local"), QStringLiteral("old.local"));
    QVERIFY(page);
    QVantelMenuItem *server = page->findItem(kRowNtpServer);
    QVantelMenuItem *custom = page->findItem(kRowCustomNtpServer);
    QCOMPARE(server->currentValue()->value, 0); // "Custom"

    // The unit refuses writes of the choice, and still reports it.
    FakeQuorix *fake = m_fake.get();
    // Only sets that include ntp_addr are handled here. Anything else gets the fake's normal
    // answer.
    m_fake->setReplyHook([fake](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (!request.isSetOf(QStringLiteral("ntp_addr")))
            return std::nullopt;
        const QString custom = QStringLiteral("ntp_addr_custom");
        // When the same request carries the custom name, the fake stores it, so the unit takes the
        // name while refusing the choice.
        if (request.isSetOf(custom))
            fake->setValue(custom, request.value(custom), QStringLiteral("general"));
        // Replies with a parameter message marking ntp_addr as refused and the whole request as an
        // error.
        FakeMessage answer(FakeMessage::Param);
        answer.set(QStringLiteral("ntp_addr"), QStringLiteral("015-not allowed"));
        answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
        return QList<FakeReply>{FakeReply::reply(answer)};
    });
    m_fake->clearLog();
    // With "Custom" chosen, committing the custom row writes the name and the server choice in one
    // request.
    custom->setValueText(QStringLiteral("ntp.new"));
    m_page->itemCommitted(custom);
    // The fake took the new name. Read back, the custom row shows it, even though the failure is
    // reported.
    QCOMPARE(m_fake->value(QStringLiteral("ntp_addr_custom"), general), QStringLiteral("ntp.new"));
    QCOMPARE(custom->valueText(), QStringLiteral("ntp.new"));
    QCOMPARE(server->valueText(), QStringLiteral("Custom"));
    QCOMPARE(shownMessage(), QStringLiteral("Failed to apply changes!"));
    // After the refusal, ntp_addr_custom is read back, which is how the row learns the name was
    // taken.
    QVERIFY(!requestsWhere([](const FakeRequest &r) {
                 return r.isGetOf(QStringLiteral("ntp_addr_custom"));
             }).isEmpty());
}

// Generates main, which runs every private slot with init and cleanup around each. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSettingsTools)
#include "tst_settingstools.moc"

/*
 * Drives the settings page's Book section (presets, SIP profiles, snapshots and call profiles)
 * against a fake unit, and in some tests a full demo unit, and checks the menus, rows, popups,
 * messages and the commands the page sends. Before every test function, and again for every data
 * row, init starts an Expert unit holding three stored lists, shows the page and connects the
 * client; cleanup stops the unit afterwards. The helpers walk from the Book entry to a list and
 * then to an item page, check the page id at each step, and return null when a step lands
 * elsewhere. Sent commands are read back from the fake's request log by action name. Call profiles
 * are served by a reply hook that answers each "open" with the field pairs stored for that id.
 */
#include "settings/qvantelsettingspage.h"

#include "link/ccom.h"
#include "link/codecconfig.h"
#include "link/comclient.h"
#include "link/protocolkeys.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comaudioconnection.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "settings/settingsids.h"
#include "tests/settings/settingspagerig.h"
#include "tests/support/demoarea.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuselect.h"
#include "widgets/qvantelmenuselectable.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpagestack.h"
#include "widgets/qvantelvirtual.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The Book section against a fake unit storing the presets 1 "Morning Show", 2 "sports desk" and
// 5 "Studio Preset", the SIP profiles 1 "Provider A" and 3 "Backup Provider" and the snapshot 2
// "Before the Update".
class TestSettingsBook : public QObject, private SettingsPageRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bookMenu_data();
    void bookMenu();
    void listRows_data();
    void listRows();
    void createRebuildsList();
    void createSipProfileAsksAccount();
    void itemPages();
    void presetActions();
    void deleteAfterListLeft();
    void sipProfileLoad();
    void callProfileList();
    void telephoneBandProfileAsksAtItsRate();
    void callProfileEditAndApply();
    void callProfileLoad();
    void callProfileLoadOnLink_data();
    void callProfileLoadOnLink();
    void callProfileRules_data();
    void callProfileRules();
    void lateAnswerFollowsTheList_data();
    void lateAnswerFollowsTheList();
    void lateUpdateIsNotShownAsDone_data();
    void lateUpdateIsNotShownAsDone();

private:
    // Opens the Book entry and then the given list row. Returns the list only when both steps land
    // on the expected page ids.
    QVantelMenuItems *openList(int listId);
    // Goes through openList and then clicks the row for the stored id. Returns the item page only
    // when its data() names that list.
    QVantelMenuItems *openItem(int listId, int storedId);
    QList<FakeRequest> commands(const QString &action) const;
    void choose(int value);
    // Stores call profiles "id/Profile id" whose "open" answers the pairs given.
    void storeProfiles(const QMap<int, FakePairs> &profiles);
    // Static so the returned hook captures only the map. Tests use it to build hooks that outlive
    // the call, and to wrap the hook inside their own.
    static FakeReplyHook openProfiles(const QMap<int, FakePairs> &profiles);
};

void TestSettingsBook::init()
{
    // Expert level is needed here: at that level the lists show the create row, and the item pages
    // show update and delete, as the listRows data expects.
    QVERIFY(startUnit({}, AccessLevel::Expert));
    const QString general = QStringLiteral("general");
    // Entries are "id/name" and the ids are not contiguous (1, 2, 5). Rows are therefore found by
    // stored id, not by position.
    m_fake->setList(QStringLiteral("local_profile"),
                    {QStringLiteral("1/Morning Show"),
                     QStringLiteral("2/sports desk"),
                     QStringLiteral("5/Studio Preset")},
                    general);
    m_fake->setList(QStringLiteral("sip_profile"),
                    {QStringLiteral("1/Provider A"), QStringLiteral("3/Backup Provider")},
                    general);
    m_fake->setList(QStringLiteral("snapshot"), {QStringLiteral("2/Before the Update")}, general);
    // The page is shown before the client connects. If the connection does not come up, init fails
    // the test.
    showPage();
    QVERIFY(connectClient(15000));
}

void TestSettingsBook::cleanup()
{
    // Tests that switch to a demo unit call stopUnit themselves first and then start a new unit,
    // so this call stops whichever unit is running at the end.
    stopUnit();
}

QVantelMenuItems *TestSettingsBook::openList(int listId)
{
    // Clicking the Book entry pushes its menu. Each step is checked by page id so that a wrong
    // page gives null here instead of a crash later in the test.
    m_page->entryClicked(m_page->entries()->findEntry(kPageBook));
    QVantelMenuItems *book = m_page->currentPage();
    // This also gives null when the Book has no row for the list, as happens for SIP profiles on
    // firmware 1.7.1 in the bookMenu data.
    if (!book || book->id() != kPageBook || !book->findItem(listId))
        return nullptr;
    m_page->itemClicked(book->findItem(listId));
    QVantelMenuItems *list = m_page->currentPage();
    return list && list->id() == listId ? list : nullptr;
}

QVantelMenuItems *TestSettingsBook::openItem(int listId, int storedId)
{
    QVantelMenuItems *list = openList(listId);
    // Stored rows have the id kFirstStoredRow + stored id and are looked up together with the list
    // id. listRows shows that stored id 0 gets row 306, so preset 5 is row 311.
    QVantelMenuItem *row = list ? list->findItem(kFirstStoredRow + storedId, listId) : nullptr;
    if (!row)
        return nullptr;
    m_page->itemClicked(row);
    QVantelMenuItems *page = m_page->currentPage();
    // Every kind's item page shares the id kPageStoredItem. Only data() tells which list it
    // belongs to, so both are checked.
    return page && page->id() == kPageStoredItem && page->data() == listId ? page : nullptr;
}

QList<FakeRequest> TestSettingsBook::commands(const QString &action) const
{
    QList<FakeRequest> found;
    // Scans the whole log in send order, so first(), last() and size() in the tests follow the
    // order of sending. Entries stay until the fake's clearLog.
    for (const FakeRequest &request : m_fake->requests()) {
        if (request.isCommand(action))
            found << request;
    }
    return found;
}

// Picks value in the newest choice popup and accepts it.
void TestSettingsBook::choose(int value)
{
    // The last child found is taken as the newest popup. Earlier popups may still be children of
    // the page.
    const auto popups = m_page->findChildren<QVantelMenuSelect *>();
    QVERIFY(!popups.isEmpty());
    QVantelMenuSelect *select = popups.last();
    // QVERIFY returns from this helper only. The failure is recorded, but the calling test goes on
    // and its later checks fail too.
    QVERIFY(select->findSelectable(value));
    select->setCurrentSelectable(select->findSelectable(value));
    // Accepting is what makes the page act on the choice. Setting the current selectable alone
    // sends nothing.
    select->okClicked();
}

void TestSettingsBook::bookMenu_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<QList<int>>("rows");
    // Firmware 1.7.1 has no SIP profiles row. From 1.7.2 the row appears between presets and
    // snapshots.
    QTest::newRow("1.7.1") << firmwareVersionOf(1, 7, 1)
                           << QList<int>{kPageCallProfiles, kPagePresets, kPageSnapshots};
    QTest::newRow("1.7.2") << firmwareVersionOf(
        1, 7, 2) << QList<int>{kPageCallProfiles, kPagePresets, kPageSipProfiles, kPageSnapshots};
}

void TestSettingsBook::bookMenu()
{
    QFETCH(quint32, firmware);
    QFETCH(QList<int>, rows);
    // The rig reads firmwareVersion when the Book menu is built, so it must be set before the
    // entry is clicked.
    firmwareVersion = firmware;
    m_page->entryClicked(m_page->entries()->findEntry(kPageBook));
    QVantelMenuItems *book = m_page->currentPage();
    QVERIFY(book);
    QCOMPARE(book->id(), kPageBook);
    QList<int> ids;
    for (QVantelMenuItem *row : book->items())
        ids << row->id();
    // The comparison covers order as well as membership.
    QCOMPARE(ids, rows);
    QCOMPARE(book->findItem(kPagePresets)->titleText(), QStringLiteral("Presets"));
    QCOMPARE(book->findItem(kPagePresets)->valueText(), QStringLiteral("Manage the presets"));
}

void TestSettingsBook::listRows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("rows"); // "id kind name | value"
    // Expert rows: the create row, a row with id -1, kind 0 and empty texts, then the stored rows.
    // These are ordered by name, giving Morning Show (307), Null Id (306), sports desk (308), not
    // by id or arrival order.
    QTest::newRow("expert") << int(AccessLevel::Expert)
                            << QStringList{"177 11 New Preset | Create a new preset",
                                           "-1 0  | ",
                                           "307 8 Morning Show | Load, update or delete the preset",
                                           "306 8 Null Id | Load, update or delete the preset",
                                           "308 8 sports desk | Load, update or delete the preset"};
    // Operator rows are only the stored rows, of another kind, with "Load the preset". There is no
    // create row and no row with id -1.
    QTest::newRow("operator") << int(AccessLevel::Operator)
                              << QStringList{"307 11 Morning Show | Load the preset",
                                             "306 11 Null Id | Load the preset",
                                             "308 11 sports desk | Load the preset"};
}

void TestSettingsBook::listRows()
{
    QFETCH(int, level);
    QFETCH(QStringList, rows);
    // The list is built when it is opened, so the access level has to be set first.
    accessLevel = AccessLevel(level);
    // Malformed ids are dropped; only the real item 0 gets row 306.
    m_fake->setList(QStringLiteral("local_profile"),
                    {QStringLiteral("2/sports desk"),
                     QStringLiteral("x/Bad Id"),
                     QStringLiteral("/No Id"),
                     QStringLiteral("no slash"),
                     QStringLiteral("1/Morning Show"),
                     QStringLiteral("0/Null Id")},
                    QStringLiteral("general"));
    QVantelMenuItems *list = openList(kPagePresets);
    QVERIFY(list);
    QStringList got;
    for (QVantelMenuItem *row : list->items()) {
        // The two-argument arg() fills the lowest markers left, %3 and %4, after id and kind have
        // filled %1 and %2.
        got << QStringLiteral("%1 %2 %3 | %4")
                   .arg(row->id())
                   .arg(row->kind())
                   .arg(row->titleText(), row->valueText());
        // Stored rows carry their list's id in data(). openItem relies on this when it checks the
        // item page.
        if (row->id() >= kFirstStoredRow)
            QCOMPARE(row->data(), kPagePresets);
    }
    QCOMPARE(got, rows);
}

void TestSettingsBook::createRebuildsList()
{
    // A QPointer, so the test can see when the old list object is destroyed.
    QPointer<QVantelMenuItems> old = openList(kPageSnapshots);
    QVERIFY(old);
    QVantelMenuItem *newRow = old->findItem(kRowNewStoredItem);
    m_page->itemClicked(newRow);
    QVantelVirtual *keyboard = m_page->findChildren<QVantelVirtual *>().value(0);
    QVERIFY(keyboard);
    // The keyboard for a new item starts with empty text.
    QVERIFY(keyboard->lineEdit()->text().isEmpty());
    keyboard->lineEdit()->setText(QStringLiteral("Evening"));
    // The fake's list is changed before acceptance. The read after the create then returns the new
    // snapshot with id 4.
    m_fake->setList(QStringLiteral("snapshot"),
                    {QStringLiteral("2/Before the Update"), QStringLiteral("4/Evening")},
                    QStringLiteral("general"));
    // The hook runs on a row of the list it replaces.
    m_page->keyboardAccepted(newRow, keyboard);

    QVantelMenuItems *fresh = m_page->currentPage();
    // A successful create replaces the list page with a new object that has the same id, instead
    // of adding a row to the old page.
    QVERIFY(fresh != old.data());
    QCOMPARE(fresh->id(), kPageSnapshots);
    QVERIFY(old); // deleted later, not under the running hook
    QCOMPARE(m_page->pageStack()->indexOf(old.data()), -1);
    // Only flushing the deferred deletes destroys the old list, which clears the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    QStringList names;
    for (QVantelMenuItem *row : fresh->items()) {
        if (row->id() >= kFirstStoredRow)
            names << row->titleText();
    }
    // Both stored snapshots appear in the rebuilt list, in the order the fake now lists them.
    QCOMPARE(names, (QStringList{"Before the Update", "Evening"}));
    // The create command names the list's kind in its "type" field.
    QCOMPARE(commands("create").value(0).value("type"), QStringLiteral("snapshot"));
    QVERIFY(messageText().isEmpty());

    // A refused create keeps the list and says so.
    m_fake->refuseCommand(QStringLiteral("create"), QStringLiteral("500-full"));
    newRow = fresh->findItem(kRowNewStoredItem);
    m_page->itemClicked(newRow);
    // last() picks the keyboard opened by this click, because the first keyboard may still be a
    // child of the page.
    keyboard = m_page->findChildren<QVantelVirtual *>().last();
    keyboard->lineEdit()->setText(QStringLiteral("Night"));
    m_page->keyboardAccepted(newRow, keyboard);
    // After a refusal the same list object stays current, and no rebuild happens.
    QCOMPARE(m_page->currentPage(), fresh);
    QCOMPARE(messageText(), QStringLiteral("Failed to create the snapshot!"));
}

void TestSettingsBook::createSipProfileAsksAccount()
{
    QVantelMenuItems *list = openList(kPageSipProfiles);
    QVERIFY(list);
    QVantelMenuItem *newRow = list->findItem(kRowNewStoredItem);
    // Opens the keyboard for the create row directly, instead of clicking the row.
    QVantelVirtual *keyboard = m_page->showKeyboard(1, newRow, false);
    keyboard->lineEdit()->setText(QStringLiteral("Provider C"));
    m_page->keyboardAccepted(newRow, keyboard);
    // For a SIP profile, accepting the name sends nothing yet. A choice that starts at 1 asks for
    // the account first.
    QVERIFY(commands("create").isEmpty());
    QCOMPARE(newRow->currentValue()->value, 1);
    choose(2);
    // QTRY_ because the create can go out after okClicked returns.
    QTRY_COMPARE(commands("create").size(), 1);
    const FakeRequest create = commands("create").first();
    QCOMPARE(create.value("name"), QStringLiteral("Provider C"));
    // The chosen popup value is sent as text in the "account" field.
    QCOMPARE(create.value("account"), QStringLiteral("2"));
    QTRY_VERIFY(m_page->currentPage() != list);
    // The page now shown holds the row for stored id 3, a SIP profile that init's list already
    // stores.
    QVERIFY(m_page->currentPage()->findItem(kFirstStoredRow + 3, kPageSipProfiles));
}

void TestSettingsBook::itemPages()
{
    struct Case
    {
        int listId;
        int storedId;
        QList<int> rows;
        QString nameLabel;
    };
    // Each kind's item page shows the name, a row with id -1, Load, then Update (not for SIP
    // profiles), then Delete.
    const Case cases[] = {
        {kPagePresets,
         1,
         {kRowStoredItemName, -1, kRowStoredItemLoad, kRowStoredItemUpdate, kRowStoredItemDelete},
         "Preset Name"},
        {kPageSipProfiles,
         3,
         {kRowStoredItemName, -1, kRowStoredItemLoad, kRowStoredItemDelete},
         "SIP Profile Name"},
        {kPageSnapshots,
         2,
         {kRowStoredItemName, -1, kRowStoredItemLoad, kRowStoredItemUpdate, kRowStoredItemDelete},
         "Snapshot Name"},
    };
    for (const Case &c : cases) {
        QVantelMenuItems *page = openItem(c.listId, c.storedId);
        QVERIFY2(page, qPrintable(QString::number(c.listId)));
        QList<int> ids;
        for (QVantelMenuItem *row : page->items()) {
            ids << row->id();
            // Rows with ids from kRowStoredItemLoad up carry kFirstStoredRow + stored id in
            // data(). That is how an action knows which item it acts on.
            if (row->id() >= kRowStoredItemLoad)
                QCOMPARE(row->data(), kFirstStoredRow + c.storedId);
        }
        QCOMPARE(ids, c.rows);
        QCOMPARE(page->findItem(kRowStoredItemName)->titleText(), c.nameLabel);
        // The name is read-only on these pages. On a call profile page it can be edited, as
        // callProfileEditAndApply shows.
        QVERIFY(page->findItem(kRowStoredItemName)->isReadOnly());
    }
}

void TestSettingsBook::presetActions()
{
    // Load: refused during a call (nothing sent), refused by the unit, then done.
    QVantelMenuItems *page = openItem(kPagePresets, 5);
    QVERIFY(page);
    // An audio connection registered under 9, the value removeConnection takes later. While it
    // exists, Load must refuse before sending anything.
    auto *call = new TComAudioConnection(comClient(), 1);
    call->attach(0, 9, "eth.0");
    QVERIFY(comDevice()->addConnection(call));
    m_page->itemCommitted(page->findItem(kRowStoredItemLoad));
    QCOMPARE(messageText(),
             QStringLiteral("Cannot load the preset\n(a connection is established)"));
    QVERIFY(commands("load").isEmpty());
    comDevice()->removeConnection(9);
    m_page->closeMessage();

    // From here the fake answers every "load" with this cause, until resetScript clears the
    // scripted refusals.
    m_fake->refuseCommand(QStringLiteral("load"), QStringLiteral("500-busy"));
    m_page->itemCommitted(page->findItem(kRowStoredItemLoad));
    QCOMPARE(messageText(), QStringLiteral("Failed to load the preset!"));
    m_fake->resetScript();
    // A refused load leaves the item page shown behind the message.
    QCOMPARE(m_page->currentPage(), page);
    m_page->closeMessage();
    m_page->backClicked();

    QVantelMenuItems *list = m_page->currentPage();
    // Preset 1 is row kFirstStoredRow + 1. A successful load returns to the list and sends the
    // stored id as the text "1".
    m_page->itemClicked(list->findItem(kFirstStoredRow + 1, kPagePresets));
    page = m_page->currentPage();
    m_page->itemCommitted(page->findItem(kRowStoredItemLoad));
    QCOMPARE(m_page->currentPage(), list);
    QCOMPARE(commands("load").last().value("id"), QStringLiteral("1"));

    // Update sends the shown name and goes back.
    m_page->itemClicked(list->findItem(kFirstStoredRow + 2, kPagePresets));
    page = m_page->currentPage();
    m_page->itemCommitted(page->findItem(kRowStoredItemUpdate));
    QCOMPARE(m_page->currentPage(), list);
    const FakeRequest update = commands("update").last();
    QCOMPARE(update.value("id"), QStringLiteral("2"));
    QCOMPARE(update.value("name"), QStringLiteral("sports desk"));

    // Delete takes the row out of the list; a refused delete keeps everything.
    m_page->itemClicked(list->findItem(kFirstStoredRow + 2, kPagePresets));
    page = m_page->currentPage();
    // The refused delete must leave both the item page and the list row in place.
    m_fake->refuseCommand(QStringLiteral("delete"), QStringLiteral("500-busy"));
    m_page->itemCommitted(page->findItem(kRowStoredItemDelete));
    QCOMPARE(messageText(), QStringLiteral("Failed to delete the preset!"));
    QCOMPARE(m_page->currentPage(), page);
    QVERIFY(list->findItem(kFirstStoredRow + 2, kPagePresets));
    m_page->closeMessage();
    m_fake->resetScript();
    // A QPointer on the row, to check that it is destroyed once the delete succeeds.
    QPointer<QVantelMenuItem> row = list->findItem(kFirstStoredRow + 2, kPagePresets);
    m_page->itemCommitted(page->findItem(kRowStoredItemDelete));
    QCOMPARE(m_page->currentPage(), list);
    // A successful delete takes the row out of the same list object; the list is not rebuilt. The
    // row itself goes only when deferred deletes run.
    QVERIFY(!list->findItem(kFirstStoredRow + 2, kPagePresets));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!row);
}

void TestSettingsBook::deleteAfterListLeft()
{
    // A stack holding only the item page: the delete succeeds, no row to take out.
    QVantelMenuItems *page = openItem(kPageSnapshots, 2);
    QVERIFY(page);
    // findPage locates the snapshot list by id, and removing it leaves the item page alone on the
    // stack.
    m_page->pageStack()->removeWidget(m_page->findPage(kPageSnapshots));
    m_page->itemCommitted(page->findItem(kRowStoredItemDelete));
    QCOMPARE(commands("delete").size(), 1);
    QVERIFY(messageText().isEmpty());
    // Even with no list to go back to, the page still leaves the item page.
    QVERIFY(m_page->currentPage() != page);
}

void TestSettingsBook::sipProfileLoad()
{
    QVantelMenuItems *page = openItem(kPageSipProfiles, 1);
    QVERIFY(page);
    QVantelMenuItem *load = page->findItem(kRowStoredItemLoad);
    // Loading a SIP profile first asks for an account. Nothing is sent, and the choice starts at
    // 1.
    m_page->itemCommitted(load);
    QVERIFY(commands("load").isEmpty());
    QCOMPARE(load->currentValue()->value, 1);

    // A refusal with this cause is reported as a warning, not as a failure, and the item page
    // stays.
    m_fake->refuseCommand(QStringLiteral("load"), QString::fromStdString(causeText(140)));
    choose(2);
    QTRY_COMPARE(commands("load").size(), 1);
    QCOMPARE(commands("load").first().value("account"), QStringLiteral("2"));
    QVERIFY(messageText().startsWith(QStringLiteral("SIP profile loaded with a warning!\n(")));
    QCOMPARE(m_page->currentPage(), page);
    m_page->closeMessage();

    m_fake->resetScript();
    m_page->itemCommitted(load);
    choose(1);
    // After resetScript the second load goes through. The page leaves the item page and shows no
    // message.
    QTRY_COMPARE(commands("load").size(), 2);
    QTRY_VERIFY(m_page->currentPage() != page);
    QVERIFY(messageText().isEmpty());
}

void TestSettingsBook::storeProfiles(const QMap<int, FakePairs> &profiles)
{
    QStringList items;
    // %1 appears twice, so stored id 4 becomes "4/Profile 4".
    for (auto it = profiles.constBegin(); it != profiles.constEnd(); ++it)
        items << QStringLiteral("%1/Profile %1").arg(it.key());
    m_fake->setList(QStringLiteral("remote_profile"), items, QStringLiteral("general"));
    // This hook is what answers each profile's "open". Tests that need more answers install their
    // own hook and fall back to openProfiles.
    m_fake->setReplyHook(openProfiles(profiles));
}

FakeReplyHook TestSettingsBook::openProfiles(const QMap<int, FakePairs> &profiles)
{
    // The map is captured by value, so the hook does not depend on the caller's map staying alive.
    return [profiles](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        // Returning nullopt leaves the request to the fake's other handling.
        if (!request.isCommand(QStringLiteral("open")))
            return std::nullopt;
        // An id missing from the map gives empty pairs, so the answer then holds only the "OK"
        // return.
        const int id = request.value(QStringLiteral("id")).toInt();
        FakeMessage answer(FakeMessage::Do, profiles.value(id));
        answer.set(QStringLiteral("return"), QStringLiteral("OK"));
        return QList<FakeReply>{FakeReply::reply(answer)};
    };
}

void TestSettingsBook::callProfileList()
{
    // eth.0 is the only network the unit lists. Profiles on it count as on an existing network,
    // and profile 4 has no network at all.
    m_fake->setList(
        QStringLiteral("network"), {QStringLiteral("eth.0")}, QStringLiteral("network"));
    const QString opus = QStringLiteral("OPUS/48000/stereo/64000");
    storeProfiles({
        {1, {{"network", "eth.0"}, {"codec", opus}, {"remote_addr", "studio-b"}}},
        {2, {{"network", "eth.0"}}}, // no coding, no number: nothing of profile 1 shows
        {3, {{"network", "eth.0"}, {"codec", "bogus"}}}, // no algorithm: not listed
        {4, {{"remote_addr", "x"}}},                     // no network: not listed
    });
    QVantelMenuItems *list = openList(kPageCallProfiles);
    QVERIFY(list);
    // The expected texts are built with the same localize helpers the page uses, so the test does
    // not hard-code their output.
    const QString ethernet = QVantelLocalize::interfaceName(0x100);
    QVantelMenuItem *first = list->findItem(kFirstStoredRow + 1, kPageCallProfiles);
    QVantelMenuItem *second = list->findItem(kFirstStoredRow + 2, kPageCallProfiles);
    QVERIFY(first && second);
    // First line: "[ AoIP ]" followed by the remote number. Second line: the interface name, " - "
    // and the coding summary.
    QCOMPARE(first->valueText(),
             QStringLiteral("[ AoIP ] studio-b\n") + ethernet + QStringLiteral(" - ")
                 + QVantelLocalize::codingSummary(codecConfigFromString(opus.toStdString())));
    // Without a remote number the first line ends right after "]". Without a coding the summary
    // reads "No coding algorithm set".
    QCOMPARE(second->valueText(),
             QStringLiteral("[ AoIP ]\n") + ethernet
                 + QStringLiteral(" - No coding algorithm set"));
    QVERIFY(!list->findItem(kFirstStoredRow + 3));
    QVERIFY(!list->findItem(kFirstStoredRow + 4));
    QCOMPARE(list->findItem(kRowNewStoredItem)->titleText(), QStringLiteral("New Call Profile"));
}

// A G.722 coding holds 48000 Hz while its row shows 16 kHz: its bit rates are asked for at the
// coding's own rate, the only one the unit lists them at.
void TestSettingsBook::telephoneBandProfileAsksAtItsRate()
{
    m_fake->setList(
        QStringLiteral("network"), {QStringLiteral("eth.0")}, QStringLiteral("network"));
    storeProfiles({{1, {{"network", "eth.0"}, {"codec", "G722"}, {"remote_addr", "studio-b"}}}});
    // A second copy of the open hook, so the hook below can hand every other request to it.
    const FakeReplyHook open = openProfiles(
        {{1, {{"network", "eth.0"}, {"codec", "G722"}, {"remote_addr", "studio-b"}}}});
    m_fake->setReplyHook([open](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        // Requests other than the bitrate list go to the open hook, which in turn declines
        // anything that is not "open".
        if (!request.isListOf(QStringLiteral("bitrate")))
            return open(request);
        FakeMessage answer(FakeMessage::Param);
        // Bit rates are answered only when asked at samplerate 48000; at any other rate the list
        // is empty. A "64 kbit/s" row therefore shows which rate the page asked at.
        const bool atCodingRate
            = request.value(QStringLiteral("samplerate")) == QLatin1String("48000");
        answer.set(QStringLiteral("bitrate"), atCodingRate ? QStringLiteral("64000") : QString());
        answer.set(QStringLiteral("return"), QStringLiteral("OK"));
        return QList<FakeReply>{FakeReply::reply(answer)};
    });
    QVERIFY(openList(kPageCallProfiles));
    m_page->itemClicked(m_page->currentPage()->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    QVantelMenuItems *page = m_page->currentPage();
    QCOMPARE(page->id(), kPageStoredItem);
    QCOMPARE(page->findItem(kRowProfileSampleRate)->valueText(), QStringLiteral("16 kHz"));
    QCOMPARE(page->findItem(kRowProfileBitRate)->valueText(), QStringLiteral("64 kbit/s"));
}

void TestSettingsBook::callProfileEditAndApply()
{
    m_fake->setList(
        QStringLiteral("network"), {QStringLiteral("eth.0")}, QStringLiteral("network"));
    storeProfiles({{1, {{"network", "eth.0"}, {"remote_addr", "111"}}}});
    QPointer<QVantelMenuItems> list = openList(kPageCallProfiles);
    QVERIFY(list);
    // The create row of call profiles opens an item page for a new profile. It has data() set to
    // the list id, the name "noname" and no Load row, and it starts unmodified.
    m_page->itemClicked(list->findItem(kRowNewStoredItem));
    QVantelMenuItems *page = m_page->currentPage();
    QCOMPARE(page->id(), kPageStoredItem);
    QCOMPARE(page->data(), kPageCallProfiles);
    QCOMPARE(page->findItem(kRowStoredItemName)->valueText(), QStringLiteral("noname"));
    QVERIFY(!page->findItem(kRowStoredItemLoad));
    QVERIFY(!m_page->header()->isModified());

    // A number makes the new profile complete and changed.
    QVantelMenuItem *remote = page->findItem(kRowProfileRemote);
    // Only itemCommitted makes the page take up the edited text. setValueText alone would not mark
    // the header modified.
    remote->setValueText(QStringLiteral("0301"));
    m_page->itemCommitted(remote);
    QVERIFY(m_page->header()->isModified());
    // Apply sends a create with type remote_profile and network eth.0, the only network listed. It
    // has no codec because none was set, and no id because the profile is new.
    m_page->applyClicked();
    FakeRequest create = commands("create").value(0);
    QCOMPARE(create.value("type"), QStringLiteral("remote_profile"));
    QCOMPARE(create.value("name"), QStringLiteral("noname"));
    QCOMPARE(create.value("network"), QStringLiteral("eth.0"));
    QCOMPARE(create.value("remote_addr"), QStringLiteral("0301"));
    QVERIFY(!create.has("codec") && !create.has("id"));
    // Back on a rebuilt list; the old one goes later.
    QCOMPARE(m_page->currentPage()->id(), kPageCallProfiles);
    QVERIFY(m_page->currentPage() != list.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);

    // A stored profile: a changed number updates it, a changed name stores a new one.
    list = m_page->currentPage();
    m_page->itemClicked(list->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    page = m_page->currentPage();
    remote = page->findItem(kRowProfileRemote);
    remote->setValueText(QStringLiteral("222"));
    m_page->itemCommitted(remote);
    // A changed remote number on stored profile 1 is sent as an update carrying id "1".
    m_page->applyClicked();
    FakeRequest update = commands("update").value(0);
    QCOMPARE(update.value("id"), QStringLiteral("1"));
    QCOMPARE(update.value("remote_addr"), QStringLiteral("222"));

    // After the update the current page is the list again, so the same profile row can be clicked.
    m_page->itemClicked(m_page->currentPage()->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    page = m_page->currentPage();
    QVantelMenuItem *name = page->findItem(kRowStoredItemName);
    name->setValueText(QStringLiteral("Copy"));
    m_page->itemCommitted(name);
    // A renamed profile is stored as a new profile: the create count rises to 2 and the update
    // count stays at 1.
    m_page->applyClicked();
    QCOMPARE(commands("update").size(), 1);
    QCOMPARE(commands("create").size(), 2);
    QCOMPARE(commands("create").last().value("name"), QStringLiteral("Copy"));
}

void TestSettingsBook::callProfileLoad()
{
    // Two networks, with the profile on eth.1. The default network is thus among the settings the
    // load has to write.
    m_fake->setList(QStringLiteral("network"),
                    {QStringLiteral("eth.0"), QStringLiteral("eth.1")},
                    QStringLiteral("network"));
    storeProfiles({{1,
                    {{"network", "eth.1"},
                     {"codec", "OPUS/48000/stereo/64000"},
                     {"coord_mode", "enabled"},
                     {"remote_addr", "studio-b"},
                     {"remote_addr2", "studio-c"}}}});
    // Before the unit's coding is read, a load would write over a coding nobody has read.
    QVantelMenuItems *page = openItem(kPageCallProfiles, 1);
    QVERIFY(page);
    // Until the unit's coding has been read, the Load row stays read-only. The existing comment
    // above gives the reason.
    QVERIFY(page->findItem(kRowStoredItemLoad)->isReadOnly());
    // Two steps back, from the item page to the list and then to the Book, so that openItem starts
    // again from the Book entry.
    m_page->backClicked();
    m_page->backClicked();
    QVERIFY(comDevice()->readCodecSettings());
    page = openItem(kPageCallProfiles, 1);
    QVERIFY(page);
    QVantelMenuItem *load = page->findItem(kRowStoredItemLoad);
    QVERIFY(!load->isReadOnly());
    // Through the interface: once the item page is open, the page reports the profile's first
    // remote number.
    IVantelSettingsPage *window = m_page.get();
    QCOMPARE(window->remoteAddressText(0), QStringLiteral("studio-b"));

    // A refusal half-way stops the sequence; what was written stays written.
    m_fake->clearLog();
    // A refusal on default_network stops the writes before codec, after coord_mode has already
    // been set.
    m_fake->refuseKey(QStringLiteral("default_network"), QString::fromStdString(causeText(1)));
    QSignalSpy changes(m_page.get(), &QVantelMenuWidget::menuItemChanges);
    m_page->itemCommitted(load);
    QCOMPARE(messageText(), QStringLiteral("Failed to load the call profile!"));
    QStringList sets;
    for (const FakeRequest &request : m_fake->requests()) {
        for (const char *key : {"coord_mode", "default_network", "codec"}) {
            if (request.isSetOf(QLatin1String(key)))
                sets << QLatin1String(key);
        }
    }
    QCOMPARE(sets, (QStringList{"coord_mode", "default_network"}));
    // A failed load emits no menuItemChanges.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(m_page->currentPage(), page);
    m_page->closeMessage();

    m_fake->resetScript();
    // storeProfiles sets a new hook, so profile 1 now answers with only its network.
    storeProfiles({{1, {{"network", "eth.1"}}}});
    m_fake->clearLog();
    m_page->itemCommitted(load);
    // The load is done once a codec set reaches the fake. Only then are the signal and the page
    // checked.
    QVERIFY(m_fake->waitForRequest(
        [](const FakeRequest &r) { return r.isSetOf(QStringLiteral("codec")); }, 0));
    QCOMPARE(changes.size(), 1);
    // The signal's second argument is 19, the same code the load-on-link data expects when
    // dcodec_1 is written.
    QCOMPARE(changes.first().at(1).toInt(), 19);
    QVERIFY(m_page->currentPage() != page);
}

void TestSettingsBook::callProfileLoadOnLink_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("chosen"); // the link picked in the choice; 0: a plain question
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");

    // Columns per row: the Book target, the codec mode, the link chosen in the popup, the only key
    // expected to be written, and the code expected in menuItemChanges.
    QTest::newRow("entered for link 2")
        << int(QVantel::SettingsBookLink2) << 0 << 0 << "dcodec_2" << 20;
    QTest::newRow("double codec, Program")
        << int(QVantel::SettingsBook) << 1 << 1 << "dcodec_1" << 19;
    QTest::newRow("double codec, Coordination")
        << int(QVantel::SettingsBook) << 1 << 2 << "dcodec_2" << 20;
}

// Loads that set only one link's coder: the Book entered for link 2, and the link choice of the
// plain Book in double codec mode. Nothing else of the unit's set-up is written.
void TestSettingsBook::callProfileLoadOnLink()
{
    QFETCH(int, target);
    QFETCH(int, codecMode);
    QFETCH(int, chosen);
    QFETCH(QString, key);
    QFETCH(int, code);

    m_fake->setList(
        QStringLiteral("network"), {QStringLiteral("eth.0")}, QStringLiteral("network"));
    const QString codec = QStringLiteral("OPUS/48000/mono/32000");
    storeProfiles({{1, {{"network", "eth.0"}, {"codec", codec}, {"remote_addr", "studio-b"}}}});
    QVERIFY(comDevice()->readCodecSettings());
    // The coding is read and the codec mode set before the Book opens, because Load stays
    // read-only until the coding has been read.
    QVERIFY(comDevice()->setCodecMode(codecMode, false));
    // showEntry opens the Book for the target, whether the plain Book or the Book for link 2.
    QVERIFY(m_page->showEntry(kPageBook, target));
    m_page->itemClicked(m_page->currentPage()->findItem(kPageCallProfiles));
    QVantelMenuItems *list = m_page->currentPage();
    QVERIFY(list && list->id() == kPageCallProfiles);
    QVERIFY(list->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    m_page->itemClicked(list->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    QVantelMenuItems *page = m_page->currentPage();
    QVERIFY(page && page->id() == kPageStoredItem);
    QVantelMenuItem *load = page->findItem(kRowStoredItemLoad);
    QVERIFY(!load->isReadOnly());

    m_fake->clearLog();
    QSignalSpy changes(m_page.get(), &QVantelMenuWidget::menuItemChanges);
    // With chosen 0 the Load row is committed at once. Otherwise clicking it opens the link
    // choice, which choose answers.
    if (chosen == 0) {
        m_page->itemCommitted(load);
    } else {
        m_page->itemClicked(load);
        choose(chosen);
    }
    QVERIFY(m_fake->waitForRequest([&key](const FakeRequest &r) { return r.isSetOf(key); }, 0));
    QStringList sets;
    for (const FakeRequest &request : m_fake->requests()) {
        for (const char *written :
             {"coord_mode", "codec_mode", "default_network", "codec", "dcodec_1", "dcodec_2"}) {
            if (request.isSetOf(QLatin1String(written)))
                sets << QLatin1String(written);
        }
    }
    // Exactly one of the listed keys is set, so nothing else of the unit's set-up is written.
    QCOMPARE(sets, QStringList{key});
    // The last request is that set, and it carries the profile's coding string unchanged.
    QCOMPARE(m_fake->requests().constLast().value(key), codec);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(1).toInt(), code);
    QVERIFY(m_page->currentPage() != page);
}

void TestSettingsBook::callProfileRules_data()
{
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<bool>("extended");     // operation mode
    QTest::addColumn<bool>("coordination"); // single codec, mono: link 2 is the coordination line
    QTest::addColumn<QString>("defaultNetwork");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("calls"); // bit 0: a call on link 1, bit 1: on link 2
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("codec"); // empty: the profile has no coding
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("usable");   // the Operator's row can be loaded now
    QTest::addColumn<bool>("loadable"); // the Load row of the profile page is open

    const int book = QVantel::SettingsBook;
    const int link1 = QVantel::SettingsBookLink1;
    const int link2 = QVantel::SettingsBookLink2;
    const QString eth = QStringLiteral("eth.0");
    const QString isdn = QStringLiteral("isdn.0");
    const QString mobile = QStringLiteral("mobile.0");
    const QString stereo = QStringLiteral("OPUS/48000/stereo/64000");
    const QString mono = QStringLiteral("OPUS/48000/mono/64000");
    const QString voice = QStringLiteral("GSM");
    const QString isdn64 = QStringLiteral("MPA2/48000/mono/64000");
    const QString isdn128 = QStringLiteral("MPA2/48000/mono/128000");
    // An empty coding means no codec field is added to the stored profile.
    const QString none; // no coding
    // The lambda keeps the table to one line per case, in the column order given below.
    const auto row = [](const char *name,
                        int codecMode,
                        bool extended,
                        bool coordination,
                        const QString &defaultNetwork,
                        int target,
                        int calls,
                        const QString &network,
                        const QString &codec,
                        bool listed,
                        bool usable,
                        bool loadable) {
        QTest::newRow(name) << codecMode << extended << coordination << defaultNetwork << target
                            << calls << network << codec << listed << usable << loadable;
    };

    // Columns: codec mode, extended, coordination line, default network, Book target, calls,
    // profile network, profile coding; listed, usable, loadable.
    // clang-format off
    // Single codec mode: only a call on link 1 stands in the way; voice belongs to link 2 and
    // its coordination line.
    row("single",                             0, 0, 0, eth,  book,  0, eth,     stereo,  1, 1, 1);
    row("single, link 1 busy",                0, 0, 0, eth,  book,  1, eth,     stereo,  1, 0, 0);
    // In single codec mode a call on link 2 does not block the load: the outcome is 1, 1, 1, the
    // same as with no call.
    row("single, link 2 busy",                0, 0, 0, eth,  book,  2, eth,     stereo,  1, 1, 1);
    row("single, network missing",            0, 0, 0, eth,  book,  0, "eth.3", stereo,  1, 0, 0);
    row("single, ISDN 128k",                  0, 0, 0, eth,  book,  0, isdn,    isdn128, 1, 1, 1);
    row("single, voice",                      0, 0, 0, eth,  book,  0, mobile,  voice,   1, 0, 0);
    // A voice profile is not listed in a Book opened for link 1 or link 2 without the coordination
    // line. With the coordination line it is listed and usable from the link 2 Book.
    row("single, voice, link 1 Book",         0, 0, 0, eth,  link1, 0, mobile,  voice,   0, 0, 0);
    row("single, voice, link 2 Book",         0, 0, 0, eth,  link2, 0, mobile,  voice,   0, 0, 0);
    row("single, voice, coordination",        0, 0, 1, eth,  book,  0, mobile,  voice,   1, 0, 0);
    row("single, voice, link 2 Book, coord.", 0, 0, 1, eth,  link2, 0, mobile,  voice,   1, 1, 1);
    // Once the coordination line is on, the link 2 Book does not list a coded (non-voice) profile.
    row("single, coded, link 2 Book, coord.", 0, 0, 1, eth,  link2, 0, eth,     mono,    0, 0, 0);
    // Double codec mode, a profile on another transport than the default network's.
    row("double, other net",                  1, 0, 0, eth,  book,  0, isdn,    isdn64,  1, 1, 1);
    row("double, other net, link 2 Book",     1, 0, 0, eth,  link2, 0, isdn,    isdn64,  0, 0, 0);
    row("double, other net, link 2 busy",     1, 0, 0, eth,  book,  2, isdn,    isdn64,  1, 0, 0);
    // Stereo takes both coders: standard operation allows it only from the Book for link 1.
    row("double, stereo, standard",           1, 0, 0, eth,  book,  0, eth,     stereo,  1, 0, 0);
    row("double, stereo, extended",           1, 1, 0, eth,  book,  0, eth,     stereo,  1, 1, 1);
    row("double, stereo, link 1 Book",        1, 0, 0, eth,  link1, 0, eth,     stereo,  1, 1, 1);
    row("double, stereo, link 2 Book",        1, 1, 0, eth,  link2, 0, eth,     stereo,  0, 0, 0);
    row("double, stereo, Book 1, busy 2",     1, 0, 0, eth,  link1, 2, eth,     stereo,  1, 0, 0);
    // Mono: the Operator's row follows the Book's link; the Load row leaves that refusal to Load.
    row("double, mono, link 2 Book, busy 1",  1, 0, 0, eth,  link2, 1, eth,     mono,    1, 1, 1);
    // Here the row is listed and loadable (1, 1) but not usable (0). The Operator's row is closed,
    // while the Load row is left open.
    row("double, mono, link 2 Book, busy 2",  1, 0, 0, eth,  link2, 2, eth,     mono,    1, 0, 1);
    row("double, no codec, Book 1, busy 1",   1, 0, 0, eth,  link1, 1, eth,     none,    1, 0, 1);
    row("double, both links busy",            1, 0, 0, eth,  book,  3, eth,     mono,    1, 0, 0);
    row("double, voice",                      1, 0, 0, eth,  book,  0, mobile,  voice,   1, 0, 0);
    // ISDN mono runs at 64 kbit/s only.
    row("double, ISDN 64k",                   1, 0, 0, isdn, book,  0, isdn,    isdn64,  1, 1, 1);
    // In double codec mode with an ISDN default network, only the 64k coding is usable. The 128k
    // one is not usable, and a link 1 Book does not even list it.
    row("double, ISDN 128k",                  1, 0, 0, isdn, book,  0, isdn,    isdn128, 1, 0, 0);
    row("double, ISDN 128k, link 1 Book",     1, 0, 0, isdn, link1, 0, isdn,    isdn128, 0, 0, 0);
    // clang-format on
}

// Whether a stored call profile is listed, whether the Operator's row of it can be loaded now,
// and whether the Load row of its page is open, by the unit's codec mode, operation mode and
// routing, the link the Book was opened for, the calls running and the profile's network and
// coding.
void TestSettingsBook::callProfileRules()
{
    QFETCH(int, codecMode);
    QFETCH(bool, extended);
    QFETCH(bool, coordination);
    QFETCH(QString, defaultNetwork);
    QFETCH(int, target);
    QFETCH(int, calls);
    QFETCH(QString, network);
    QFETCH(QString, codec);
    QFETCH(bool, listed);
    QFETCH(bool, usable);
    QFETCH(bool, loadable);

    // The whole demo unit, so that the routing and the coding lists are the unit's own.
    stopUnit();
    // The whole demo unit is started at Operator level, so the list rows are the Operator's rows.
    QVERIFY(startDemoUnit(AccessLevel::Operator, 0x20007));
    const QString audio = QStringLiteral("audio");
    // All values are set before connectPage, so that the page's first read sees them.
    m_fake->setValue(QStringLiteral("codec_mode"),
                     codecMode == 1 ? QStringLiteral("cmode_double")
                                    : QStringLiteral("cmode_normal"),
                     audio);
    m_fake->setValue(QStringLiteral("operation_mode"),
                     extended ? QStringLiteral("extended") : QStringLiteral("standard"),
                     audio);
    m_fake->setValue(QStringLiteral("coord_mode"),
                     coordination ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                     audio);
    // The unit's own coding is OPUS mono 64000 in every case. Only the profile's network and
    // coding vary.
    m_fake->setValue(QStringLiteral("codec"), QStringLiteral("OPUS/48000/mono/64000"), audio);
    m_fake->setValue(QStringLiteral("default_network"), defaultNetwork, QStringLiteral("network"));
    FakePairs fields{{"network", network}, {"remote_addr", "studio-b"}};
    if (!codec.isEmpty())
        fields.append({QStringLiteral("codec"), codec});
    m_fake->setList(QStringLiteral("remote_profile"),
                    {QStringLiteral("1/Profile 1")},
                    QStringLiteral("general"));
    DemoUnit *demo = m_fake->findChild<DemoUnit *>();
    QVERIFY(demo);
    // Profile 1 is answered with this case's fields through the demo unit's handlers.
    demo->addFirstHandler(openProfiles({{1, fields}}));
    QVERIFY(connectPage(refreshDevice));
    // Confirms that the unit really has the coordination line the case claims, so that the case
    // tests what its name says.
    QCOMPARE(comDevice()->hasCoordinationLine(), coordination);
    // calls is a bit mask. Link 1 becomes connection index 0, registered as 41, and link 2 becomes
    // index 1, registered as 42. A value of 3 adds both.
    for (const int link : {1, 2}) {
        if (calls & link) {
            auto *call = new TComAudioConnection(comClient(), link - 1);
            call->attach(0, 40 + link, "eth.0");
            QVERIFY(comDevice()->addConnection(call));
        }
    }

    // A link target may land directly on the call profile list. Only when the Book itself is shown
    // does the lambda click through to the list.
    const auto listForTarget = [this, target]() -> QVantelMenuItems * {
        if (!m_page->showEntry(kPageBook, target))
            return nullptr;
        if (m_page->currentPage()->id() == kPageBook)
            m_page->itemClicked(m_page->currentPage()->findItem(kPageCallProfiles));
        QVantelMenuItems *list = m_page->currentPage();
        return list && list->id() == kPageCallProfiles ? list : nullptr;
    };
    QVantelMenuItems *list = listForTarget();
    QVERIFY(list);
    QVantelMenuItem *row = list->findItem(kFirstStoredRow + 1, kPageCallProfiles);
    QCOMPARE(row != nullptr, listed);
    if (!listed)
        return;
    QCOMPARE(row->kind(), int(QVantelMenuItem::Action));
    // For the Operator, whether the Action row can be loaded is shown by whether it is read-only.
    QCOMPARE(!row->isReadOnly(), usable);

    // An Expert's row opens the profile page whatever the state.
    accessLevel = AccessLevel::Expert;
    list = listForTarget();
    QVERIFY(list && list->findItem(kFirstStoredRow + 1, kPageCallProfiles));
    row = list->findItem(kFirstStoredRow + 1, kPageCallProfiles);
    QCOMPARE(row->kind(), int(QVantelMenuItem::Navigation));
    QVERIFY(!row->isReadOnly());
    m_page->itemClicked(row);
    QVantelMenuItems *page = m_page->currentPage();
    QVERIFY(page && page->id() == kPageStoredItem);
    // Whether the Load row is open can differ from usable: two cases have usable 0 and loadable 1.
    QCOMPARE(!page->findItem(kRowStoredItemLoad)->isReadOnly(), loadable);
}

void TestSettingsBook::lateAnswerFollowsTheList_data()
{
    QTest::addColumn<QString>("action");  // a preset's "create" or "delete", a call profile's
                                          // "rename" (stored as a new profile)
    QTest::addColumn<bool>("refused");    // the unit refuses it, too late to be heard
    QTest::addColumn<bool>("listFails");  // the list read afterwards fails too
    QTest::addColumn<QString>("message"); // what the page says afterwards
    QTest::addColumn<int>("page");        // the page shown afterwards
    QTest::addColumn<bool>("listed");     // whether the list then shows the item

    // On a late answer to a create, a delete or a rename, the page shows no message and goes
    // wherever the list decides.
    QTest::newRow("create") << "create" << false << false << "" << kPagePresets << true;
    QTest::newRow("delete") << "delete" << false << false << "" << kPagePresets << false;
    QTest::newRow("call profile renamed")
        << "rename" << false << false << "" << kPageCallProfiles << true;
    // A late refused delete stays on the item page with the failure message, and the preset is
    // still listed.
    QTest::newRow("delete refused")
        << "delete" << true << false << "Failed to delete the preset!" << kPageStoredItem << true;
    // When the list read fails as well, the create reports failure, and the list page does not
    // show the new preset.
    QTest::newRow("create, list fails")
        << "create" << false << true << "Failed to create the preset!" << kPagePresets << false;
}

// A Book action the demo unit carries out at once (or refuses) but answers only after the
// program gave up on it: the kind's list is read afresh, and the page and its message follow
// what the list shows, not the time-out. Only a list that cannot be read either says the action
// failed, as any failed action does.
void TestSettingsBook::lateAnswerFollowsTheList()
{
    QFETCH(QString, action);
    QFETCH(bool, refused);
    QFETCH(bool, listFails);
    QFETCH(QString, message);
    QFETCH(int, page);
    QFETCH(bool, listed);

    // Later than the program waits for any command (5 seconds).
    constexpr int kLateMs = 7000;
    // A demo unit carries out the commands itself, so the list read afresh reflects what was
    // really done.
    stopUnit();
    QVERIFY(startDemoUnit(AccessLevel::Expert));
    QVERIFY(connectPage(refreshDevice));
    // "rename" stands for call profile 1 renamed and applied, which is sent as a create.
    const bool profile = action == QLatin1String("rename");
    const int listId = profile ? kPageCallProfiles : kPagePresets;
    const QString type
        = profile ? QStringLiteral("remote_profile") : QStringLiteral("local_profile");
    QVantelMenuItems *list = openList(listId);
    QVERIFY(list);

    DemoUnit *demo = m_fake->findChild<DemoUnit *>();
    QVERIFY(demo);
    // The refusal is answered, but only after the write delay, so it arrives too late to be heard.
    if (refused) {
        demo->addFirstHandler(
            [action](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
                if (!request.isCommand(action))
                    return std::nullopt;
                FakeMessage answer(FakeMessage::Do);
                answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
                answer.set(QStringLiteral("cause"), QStringLiteral("500-busy"));
                return QList<FakeReply>{FakeReply::reply(answer)};
            });
    }
    // Every read of the kind's list gets an error reply, so the page cannot settle the outcome
    // from the list.
    if (listFails) {
        demo->addFirstHandler(
            [type](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
                if (!request.isListOf(type))
                    return std::nullopt;
                return QList<FakeReply>{FakeReply::errorReply(3)};
            });
    }
    // Faster client ticks, together with a write delay longer than the client waits, make every
    // answer arrive after the client has given up.
    comClient()->setTickInterval(50);
    m_fake->setWriteDelay(kLateMs);

    QString name = QStringLiteral("Late One");
    if (action == QLatin1String("create")) {
        QVantelMenuItem *newRow = list->findItem(kRowNewStoredItem);
        m_page->itemClicked(newRow);
        QVantelVirtual *keyboard = m_page->findChildren<QVantelVirtual *>().value(0);
        QVERIFY(keyboard);
        keyboard->lineEdit()->setText(name);
        m_page->keyboardAccepted(newRow, keyboard);
    } else if (action == QLatin1String("delete")) {
        // The name to look for becomes "sports desk", the preset the test deletes through row
        // kFirstStoredRow + 2.
        name = QStringLiteral("sports desk");
        m_page->itemClicked(list->findItem(kFirstStoredRow + 2, kPagePresets));
        QVantelMenuItems *item = m_page->currentPage();
        QCOMPARE(item->id(), kPageStoredItem);
        m_page->itemCommitted(item->findItem(kRowStoredItemDelete));
    } else {
        m_page->itemClicked(list->findItem(kFirstStoredRow + 1, kPageCallProfiles));
        QVantelMenuItems *item = m_page->currentPage();
        QCOMPARE(item->id(), kPageStoredItem);
        QVantelMenuItem *nameRow = item->findItem(kRowStoredItemName);
        nameRow->setValueText(name);
        m_page->itemCommitted(nameRow);
        m_page->applyClicked();
    }
    // For a rename the command checked is "create", since a renamed call profile is stored as a
    // new one.
    QVERIFY(!commands(profile ? QStringLiteral("create") : action).isEmpty());

    // The message is empty when the list shows the action took effect, and it is the failure text
    // otherwise.
    QCOMPARE(messageText(), message);
    QVERIFY(m_page->currentPage());
    QCOMPARE(m_page->currentPage()->id(), page);
    // Back on the list, once it is rebuilt.
    if (page == kPageStoredItem)
        m_page->backClicked();
    QVantelMenuItems *shown = m_page->currentPage();
    QCOMPARE(shown->id(), listId);
    QStringList names;
    for (QVantelMenuItem *row : shown->items()) {
        if (row->id() >= kFirstStoredRow)
            names << row->titleText();
    }
    // Whether the name appears among the stored rows is decided by the list the unit returned.
    QCOMPARE(names.contains(name), listed);
}

void TestSettingsBook::lateUpdateIsNotShownAsDone_data()
{
    QTest::addColumn<bool>("profile"); // a call profile whose Remote Number changed, or a preset
    QTest::addColumn<bool>("refused"); // the unit refuses it, too late to be heard

    QTest::newRow("preset taken") << false << false;
    QTest::newRow("preset refused") << false << true;
    QTest::newRow("call profile taken") << true << false;
    QTest::newRow("call profile refused") << true << true;
}

// An update answered after the program gave up on it: the unit's list still holds the item
// whether the update was taken or refused, so it cannot say. The page stays where it was, with
// the call profile's edits still marked, and says that the unit did not confirm the update.
void TestSettingsBook::lateUpdateIsNotShownAsDone()
{
    QFETCH(bool, profile);
    QFETCH(bool, refused);

    // 7000 ms is longer than the 5-second wait the program allows for any command.
    constexpr int kLateMs = 7000; // later than the program waits (5 seconds)
    stopUnit();
    QVERIFY(startDemoUnit(AccessLevel::Expert));
    QVERIFY(connectPage(refreshDevice));
    const int listId = profile ? kPageCallProfiles : kPagePresets;
    QVantelMenuItems *list = openList(listId);
    QVERIFY(list);
    // Opens call profile 1 or preset 2 on the demo unit.
    m_page->itemClicked(list->findItem(kFirstStoredRow + (profile ? 1 : 2), listId));
    QVantelMenuItems *page = m_page->currentPage();
    QVERIFY(page && page->id() == kPageStoredItem);

    DemoUnit *demo = m_fake->findChild<DemoUnit *>();
    QVERIFY(demo);
    if (refused) {
        // The update is refused with a cause. Like the acceptance in the other rows, the refusal
        // arrives after the client has given up.
        demo->addFirstHandler([](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
            if (!request.isCommand(QStringLiteral("update")))
                return std::nullopt;
            FakeMessage answer(FakeMessage::Do);
            answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
            answer.set(QStringLiteral("cause"), QStringLiteral("200-unknown error"));
            return QList<FakeReply>{FakeReply::reply(answer)};
        });
    }
    comClient()->setTickInterval(50);
    m_fake->setWriteDelay(kLateMs);

    if (profile) {
        QVantelMenuItem *remote = page->findItem(kRowProfileRemote);
        remote->setValueText(QStringLiteral("0302"));
        m_page->itemCommitted(remote);
        QVERIFY(m_page->header()->isModified());
        m_page->applyClicked();
    } else {
        m_page->itemCommitted(page->findItem(kRowStoredItemUpdate));
    }
    // Exactly one update goes out. The page must not send it again.
    QCOMPARE(commands(QStringLiteral("update")).size(), 1);

    const QString kind = profile ? QStringLiteral("call profile") : QStringLiteral("preset");
    // Whether the unit took the update or refused it, the same "did not confirm" text appears,
    // naming the kind.
    QCOMPARE(messageText(),
             QStringLiteral("The unit did not confirm\nthe update of the %1!").arg(kind));
    QCOMPARE(m_page->currentPage(), page);
    if (profile) {
        // The call profile's edit stays marked as modified, and the new number stays shown, so it
        // can be applied again.
        QVERIFY(m_page->header()->isModified());
        QCOMPARE(page->findItem(kRowProfileRemote)->valueText(), QStringLiteral("0302"));
    }
}

// QTEST_MAIN creates the application and runs each private slot, calling init and cleanup around
// every test function and every data row.
QTEST_MAIN(TestSettingsBook)
#include "tst_settingsbook.moc"

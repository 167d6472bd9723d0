// The Book section: the Book page (4), the stored-item lists (173-176) and item pages (178).
//
// Stored rows have the id 306 + the unit's id of the item and carry their list page's id as data;
// the action rows of an item page carry the stored row's id as data. Every request goes through
// TStoredItems; a list page rebuilt inside a hook replaces the old one, which leaves the stack
// and is deleted later, as the hook may still be running on one of its rows.

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"

#include "link/comclient.h"
#include "link/protocolkeys.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/storeditems.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuselect.h"
#include "widgets/qvantelmenuselectable.h"
#include "widgets/qvantelpagestack.h"
#include "widgets/qvantelvirtual.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Passed as the timeout of every progress and message box this file opens; the call-profile code
// passes the literal 0 in the same place.
constexpr int kTimeoutAutoClose = 0;

// The words of one stored kind (presets, SIP profiles, snapshots).
struct StoredKind
{
    // The page id of the kind's list page. kindOf matches on it, stored rows carry it as data, and
    // item pages carry it as their own data.
    int listId;
    // Names the kind in every request made through TStoredItems: list, create, load, update and
    // remove all dereference it.
    const std::string *type;
    // The label and value text of the New row, which only levels other than Operator get.
    const char *newLabel;
    const char *newText;
    const char *entryText;         // Expert, Administrator
    const char *operatorEntryText; // Operator
    // The title of the read-only name row at the top of an item page.
    const char *nameLabel;
    const char *loadText;
    // createStoredItemPage checks this one, tapStoredItem checks updateQuestion and
    // commitStoredItem checks failedUpdate. The SIP profile kind therefore leaves all four update
    // texts null together.
    const char *updateText; // null: no update
    const char *deleteText;
    // These questions go to confirmAction; the confirmed answer comes back through the page
    // table's commit hook of the page.
    const char *loadQuestion;
    const char *updateQuestion;
    const char *deleteQuestion;
    // Shown instead of a load while comDevice reports an audio connection.
    const char *refusedLoad;
    // The snapshot kind leaves it null, so a snapshot load neither opens nor closes a progress
    // box.
    const char *loading; // null: no progress message
    const char *failedLoad;
    const char *failedUpdate;
    const char *unconfirmedUpdate; // the update's answer came too late to be heard
    const char *failedDelete;
    // The progress text while create runs. It is closed on success or when the late list shows the
    // new name; otherwise failedCreate replaces it.
    const char *creating;
    const char *failedCreate;
};

// One entry per list page that createStoredList and the hooks below serve. The order does not
// matter, as kindOf searches by listId. Call profiles have no entry, so kindOf returns null for
// their list and the generic hooks here do nothing on it.
const StoredKind kKinds[] = {
    {kPagePresets,
     &TStoredItems::kPresets,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "New Preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Create a new preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load, update or delete the preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Preset Name"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Update the preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the preset"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the preset?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Update the preset?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the preset?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage",
                       "Cannot load the preset\n(a connection is established)"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Loading the preset..."),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to load the preset!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to update the preset!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage",
                       "The unit did not confirm\nthe update of the preset!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to delete the preset!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Creating the preset..."),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to create the preset!")},
    {kPageSipProfiles,
     &TStoredItems::kSipProfiles,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "New SIP Profile"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Create a new SIP profile"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load or delete the SIP profile"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the SIP profile"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "SIP Profile Name"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the SIP profile"),
     nullptr,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the SIP profile"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the SIP profile?"),
     nullptr,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the SIP profile?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage",
                       "Cannot load the SIP profile\n(a connection is established)"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Loading the SIP profile..."),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to load the SIP profile!"),
     nullptr,
     nullptr,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to delete the SIP profile!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Creating the SIP profile..."),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to create the SIP profile!")},
    {kPageSnapshots,
     &TStoredItems::kSnapshots,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "New Snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Create a new snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load, update or delete the snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Snapshot Name"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Update the snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the snapshot"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Load the snapshot?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Update the snapshot?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Delete the snapshot?"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage",
                       "Cannot load the snapshot\n(a connection is established)"),
     nullptr,
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to load the snapshot!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to update the snapshot!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage",
                       "The unit did not confirm\nthe update of the snapshot!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to delete the snapshot!"),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Creating the snapshot..."),
     QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to create the snapshot!")},
};

// A linear search over the kinds. It returns null for any other page id, and every caller takes
// that as a cue to return without acting.
const StoredKind *kindOf(int listId)
{
    for (const StoredKind &kind : kKinds) {
        if (kind.listId == listId)
            return &kind;
    }
    return nullptr;
}

// Whether item is one of the unit's items on the list page it is on: their rows carry the page
// id of their list as data.
bool isStoredRowOf(const QVantelMenuItems *list, const QVantelMenuItem *item)
{
    // The data test keeps out the New row and spacers, which carry -1 as data. The id test keeps
    // out rows whose ids lie below the stored range.
    return item->id() >= kFirstStoredRow && item->data() == list->id();
}

} // namespace

// Creates the row with page as parent, adds it at once, and returns it so callers can adjust it
// further. A row without a title label gets no label. A null value leaves the value text unset,
// while an empty but non-null one sets it empty.
QVantelMenuItem *QVantelSettingsPage::addBookRow(QVantelMenuItems *page,
                                                 int id,
                                                 int data,
                                                 int kind,
                                                 const QString &label,
                                                 const QString &value,
                                                 int top)
{
    auto *row = new QVantelMenuItem(id, data, kind, page);
    // The left and right margins are fixed at 10; only the top varies. addBookSpacer passes 10
    // there.
    row->grid()->setContentsMargins(10, top, 10, 0);
    if (row->titleLabel())
        row->titleLabel()->setText(label);
    if (!value.isNull())
        row->setValueText(value);
    page->addItem(row);
    return row;
}

void QVantelSettingsPage::addBookSpacer(QVantelMenuItems *page)
{
    // A caption row with id and data -1 and no text. Its data keeps it out of isStoredRowOf, and
    // its data below kFirstStoredRow makes the item-page tap and commit hooks ignore it.
    addBookRow(page, -1, -1, QVantelMenuItem::Caption, QString(), QString(), 10);
}

void QVantelSettingsPage::addStoredRow(QVantelMenuItems *page,
                                       int id,
                                       int listId,
                                       int kind,
                                       const QString &name,
                                       const QString &value,
                                       bool readOnly)
{
    // Unlike addBookRow, this hands the page a description through addDeferredItem and returns
    // nothing, so callers cannot adjust the row afterwards. The margins match addBookRow's with a
    // top of 0.
    page->addDeferredItem({id, listId, kind, name, value, QMargins(10, 0, 10, 0), readOnly});
}

void QVantelSettingsPage::createBookMenu()
{
    // The Book page itself. Each Navigation row's id is the page id it opens, and its data is -1.
    auto *page = new QVantelMenuItems(kPageBook, this);
    const auto add = [page](int id, const QString &label, const QString &text) {
        addBookRow(page, id, -1, QVantelMenuItem::Navigation, label, text);
    };
    add(kPageCallProfiles, tr("Call Profiles"), tr("Manage the call profiles"));
    add(kPagePresets, tr("Presets"), tr("Manage the presets"));
    // Below this firmware level the SIP Profiles row is left out, so its list page cannot be
    // reached from the Book.
    if (firmwareAtLeast(kFirmware1_7_2))
        add(kPageSipProfiles, tr("SIP Profiles"), tr("Manage the SIP profiles"));
    add(kPageSnapshots, tr("Snapshots"), tr("Manage the snapshots"));
    pushPage(page);
}

// Builds a kind's list page and pushes it. When listed is given, it is a list already read from
// the unit and is copied; otherwise the unit is asked now. An unknown listId pushes nothing, and
// rebuildStoredList relies on that to keep the old list on top.
void QVantelSettingsPage::createStoredList(int listId,
                                           const std::vector<TStoredItems::Entry> *listed)
{
    const StoredKind *found = kindOf(listId);
    if (!found)
        return;
    const StoredKind &kind = *found;
    auto *page = new QVantelMenuItems(kind.listId, this);
    // Every level other than Operator may create, update and delete. Operators see no New row and
    // can only load.
    const bool manager = accessLevel != AccessLevel::Operator;
    if (manager) {
        addBookRow(page,
                   kRowNewStoredItem,
                   -1,
                   QVantelMenuItem::Action,
                   tr(kind.newLabel),
                   tr(kind.newText));
        addBookSpacer(page);
    }
    const QString entryText = manager ? tr(kind.entryText) : tr(kind.operatorEntryText);
    const std::vector<TStoredItems::Entry> entries
        = listed ? *listed : TStoredItems(comClient()).list(*kind.type);
    for (const TStoredItems::Entry &entry : entries) {
        // The row id is kFirstStoredRow plus the unit's id, and the data is the list page id. For
        // example, an item the unit lists with id 3 becomes row kFirstStoredRow + 3, and
        // loadStoredItem subtracts kFirstStoredRow to send 3 back. Managers get Navigation rows
        // that open an item page; Operators get Action rows whose tap asks the load question
        // directly.
        addStoredRow(page,
                     kFirstStoredRow + entry.id,
                     kind.listId,
                     manager ? QVantelMenuItem::Navigation : QVantelMenuItem::Action,
                     entry.name,
                     entryText);
    }
    pushPage(page);
}

void QVantelSettingsPage::createPresetList()
{
    createStoredList(kPagePresets);
}

void QVantelSettingsPage::createSipProfileList()
{
    createStoredList(kPageSipProfiles);
}

void QVantelSettingsPage::createSnapshotList()
{
    createStoredList(kPageSnapshots);
}

// One item page serves all three kinds. Its id is kPageStoredItem and its data is the list id,
// which is how tapStoredItem and commitStoredItem find the kind again. Each action row carries
// rowId, the stored row's id on the list page, as data.
void QVantelSettingsPage::createStoredItemPage(int listId, int rowId, const QString &name)
{
    const StoredKind *kind = kindOf(listId);
    if (!kind)
        return;
    auto *page = new QVantelMenuItems(kPageStoredItem, listId, this);
    QVantelMenuItem *nameRow = addBookRow(
        page, kRowStoredItemName, -1, QVantelMenuItem::ReadOnlyValue, tr(kind->nameLabel), name);
    // The name cannot be edited here. commitStoredItem sends this row's value text as the name of
    // an update.
    nameRow->setReadOnly(true);
    addBookSpacer(page);
    addBookRow(
        page, kRowStoredItemLoad, rowId, QVantelMenuItem::Action, tr("Load"), tr(kind->loadText));
    // Only kinds with updateText get an Update row.
    if (kind->updateText)
        addBookRow(page,
                   kRowStoredItemUpdate,
                   rowId,
                   QVantelMenuItem::Action,
                   tr("Update"),
                   tr(kind->updateText));
    addBookRow(page,
               kRowStoredItemDelete,
               rowId,
               QVantelMenuItem::Action,
               tr("Delete"),
               tr(kind->deleteText));
    pushPage(page);
}

void QVantelSettingsPage::createPresetPage(int rowId, const QString &name)
{
    createStoredItemPage(kPagePresets, rowId, name);
}

void QVantelSettingsPage::createSipProfilePage(int rowId, const QString &name)
{
    createStoredItemPage(kPageSipProfiles, rowId, name);
}

void QVantelSettingsPage::createSnapshotPage(int rowId, const QString &name)
{
    createStoredItemPage(kPageSnapshots, rowId, name);
}

void QVantelSettingsPage::rebuildStoredList(QVantelMenuItems *oldList,
                                            const std::vector<TStoredItems::Entry> *listed)
{
    // The guard lets the clean-up below notice whether oldList was destroyed while the new list
    // was being built; the raw pointer is read only before that.
    QPointer<QVantelMenuItems> old = oldList;
    // The list is built again as its own row in the page table builds it, or from the list
    // just read.
    if (listed)
        createStoredList(oldList->id(), listed);
    else if (const SettingsPageRow *row = pageRow(oldList); row && row->open)
        row->open(*this, oldList->id());
    // The fresh list is on top; the old one may still hold the row whose hook is running.
    if (old && currentPage() != old) {
        // If currentPage is still old, nothing new was pushed (an unknown id, or no open hook in
        // the table), and the old list stays in place. Otherwise the old list leaves the stack at
        // once, so going back cannot land on it.
        pageStack()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

// True when listed has an entry with this name whose row is not yet on the list page, that is, an
// item the unit gained since the page was built. With the list page gone, any entry of that name
// counts.
bool QVantelSettingsPage::listsNewItem(const std::vector<TStoredItems::Entry> &listed,
                                       int listId,
                                       const QString &name) const
{
    const QVantelMenuItems *list = findPage(listId);
    return std::any_of(listed.begin(), listed.end(), [&](const TStoredItems::Entry &entry) {
        // Duplicate names are told apart by id. Say the page shows rows for ids 2 and 5, both
        // named A, and listed holds ids 2, 5 and 7, all named A: id 7 has no row, so the result is
        // true.
        return entry.name == name && !(list && list->findItem(kFirstStoredRow + entry.id, listId));
    });
}

// Takes a single row off a list page, after a delete or after an update finds the item gone,
// without rebuilding or re-reading the list.
void QVantelSettingsPage::removeStoredRow(int listId, int storedRowId)
{
    // The list may have been left meanwhile; then there is no row to take out.
    if (QVantelMenuItems *list = findPage(listId)) {
        // The row is looked up by its id together with the list id it carries as data.
        if (QVantelMenuItem *row = list->findItem(storedRowId, listId)) {
            // The row is removed from the page first, then hidden, and deleted once control is
            // back in the event loop, in the same way as a rebuilt list.
            list->removeItem(row);
            row->hide();
            row->deleteLater();
        }
    }
}

// Reuses the tapped row to carry a two-value selection, account 1 or 2, with 1 preselected and any
// earlier values cleared. The choice comes back through the page's chooses hook, where
// chooseSipProfileAccount or chooseSipProfileLoadAccount reads the selected id.
void QVantelSettingsPage::offerSipAccounts(QVantelMenuItem *row, const QString &title)
{
    row->clearValues();
    row->addValue(1, tr("Primary SIP Account"));
    row->addValue(2, tr("Secondary SIP Account"));
    row->selectValue(1, false, false);
    showSelection(title, row, true);
}

// --- Taps, commits and choices on the stored lists and their item pages ----------------------

void QVantelSettingsPage::tapStoredList(QVantelMenuItems *page,
                                        QVantelMenuItem *item,
                                        void (QVantelSettingsPage::*openItem)(int, const QString &))
{
    // The shared tap for the three list pages. openItem is the member that builds the kind's item
    // page; it gets the stored row id and the row's title as the name.
    const int pageId = page->id();
    const int rowId = item->id();
    const StoredKind *kind = kindOf(pageId);
    if (!kind)
        return;
    if (rowId == kRowNewStoredItem) {
        // The typed name arrives through the keyboards hook, at nameNewStoredItem for presets and
        // snapshots or at nameNewSipProfile.
        showKeyboard(QVantelMenuItem::TextEntry, item, true);
        return;
    }
    if (!isStoredRowOf(page, item))
        return;
    // Only managers have Navigation rows. An Operator's tap asks the load question, and its
    // confirmation reaches commitStoredList or commitSipProfileList.
    if (item->kind() == QVantelMenuItem::Navigation)
        (this->*openItem)(rowId, item->titleText());
    else
        confirmAction(tr(kind->loadQuestion), item);
}

void QVantelSettingsPage::tapStoredItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    const int rowId = item->id();
    // The kind comes from the page's data, which is the list id. The name row and spacers carry -1
    // as data and are ignored.
    const StoredKind *kind = kindOf(page->data());
    if (!kind || item->data() < kFirstStoredRow)
        return;
    if (rowId == kRowStoredItemLoad)
        confirmAction(tr(kind->loadQuestion), item);
    else if (rowId == kRowStoredItemUpdate && kind->updateQuestion)
        confirmAction(tr(kind->updateQuestion), item);
    else if (rowId == kRowStoredItemDelete)
        confirmAction(tr(kind->deleteQuestion), item);
}

void QVantelSettingsPage::tapCallProfileList(QVantelMenuItems *page, QVantelMenuItem *item)
{
    const int rowId = item->id();
    if (rowId == kRowNewStoredItem) {
        // Row id -1 marks a new profile. loadCallProfile then reads nothing, and applyCallProfile
        // stores the profile as a new one.
        createCallProfilePage(-1, tr("noname"));
    } else if (isStoredRowOf(page, item)) {
        // The profile is read from the unit first; the row is gone when its list went
        // meanwhile.
        const QPointer<QVantelMenuItem> row = item;
        // Managers open the profile page. An Operator's Action row first reads the profile so
        // editProfile holds its coding, then asks the load question only if the read worked and
        // the row still exists.
        if (item->kind() == QVantelMenuItem::Navigation)
            createCallProfilePage(rowId, item->titleText());
        else if (loadCallProfile(rowId, item->titleText()) && row)
            askCallProfileLoad(row);
    }
}

void QVantelSettingsPage::tapCallProfile(QVantelMenuItem *item)
{
    // Only the Load and Delete rows carry the stored row id as data. Every other row on the
    // profile page has -1 and is ignored here.
    if (item->data() < kFirstStoredRow)
        return;
    if (item->id() == kRowStoredItemLoad)
        askCallProfileLoad(item);
    else if (item->id() == kRowStoredItemDelete)
        confirmAction(tr("Delete the call profile?"), item);
}

void QVantelSettingsPage::nameNewStoredItem(QVantelMenuItems *page,
                                            QVantelMenuItem *item,
                                            QVantelVirtual *keyboard)
{
    // Presets and snapshots only. An empty name is dropped without a message. Passing account 0
    // also keeps the unit's error text out of a failure message.
    if (!kindOf(page->id()) || item->id() != kRowNewStoredItem)
        return;
    const QString name = keyboard->lineEdit()->text();
    if (!name.isEmpty())
        createStoredItem(page, name, 0);
}

void QVantelSettingsPage::nameNewSipProfile(QVantelMenuItem *item, QVantelVirtual *keyboard)
{
    if (item->id() != kRowNewStoredItem)
        return;
    const QString name = keyboard->lineEdit()->text();
    if (name.isEmpty())
        return;
    // The account it is made from is asked next.
    editProfile.name = name;
    offerSipAccounts(item, tr("Create from which account?"));
}

void QVantelSettingsPage::createStoredItem(QVantelMenuItems *list, const QString &name, int account)
{
    const StoredKind *kind = kindOf(list->id());
    if (!kind)
        return;
    // The request waits for the unit, and the list page may be gone by the time it returns.
    QPointer<QVantelMenuItems> old = list;
    showProgress(tr(kind->creating), kTimeoutAutoClose);
    TStoredItems items(comClient());
    if (items.create(*kind->type, name, account)) {
        // On success the list is read again from the unit, so it shows the new item with the id
        // the unit gave it.
        if (old)
            rebuildStoredList(old);
        closeMessage();
        return;
    }
    // An answer too late to wait for leaves it to the unit's list whether the item was made;
    // the list page shows that list.
    if (const auto listed = items.listAfterLateAnswer(*kind->type)) {
        // This is checked before the rebuild. Once the list is rebuilt from listed, the new item
        // has a row of its own, and listsNewItem would find nothing new.
        const bool made = listsNewItem(*listed, kind->listId, name);
        if (old)
            rebuildStoredList(old, &*listed);
        if (made) {
            closeMessage();
            return;
        }
    }
    QString text = tr(kind->failedCreate);
    // The unit's error text is appended only for SIP profiles, the one kind created with an
    // account above 0.
    if (account > 0 && !items.lastError().empty())
        text += QStringLiteral("\n(") + localize()->localizedText(items.lastError())
                + QLatin1Char(')');
    showMessage(text, kTimeoutAutoClose);
}

void QVantelSettingsPage::loadStoredItem(int listId, int storedRowId, int account)
{
    const StoredKind *kind = kindOf(listId);
    if (!kind || storedRowId < kFirstStoredRow)
        return;
    // A load is refused outright while an audio connection exists; nothing is sent to the unit.
    if (comDevice()->hasAudioConnection()) {
        showMessage(tr(kind->refusedLoad), kTimeoutAutoClose);
        return;
    }
    // The page that is current when the load starts: the item page, or the list page itself for a
    // load started on a list row. On success that page is left, so an Operator's load from a list
    // returns to the Book.
    QPointer<QVantelMenuItems> page = currentPage();
    if (kind->loading)
        showProgress(tr(kind->loading), kTimeoutAutoClose);
    TStoredItems items(comClient());
    // The subtraction recovers the unit's id from the list's row id.
    if (items.load(*kind->type, storedRowId - kFirstStoredRow, account)) {
        if (kind->loading)
            closeMessage();
        // Back from the page the load was started on, if the user has not left it meanwhile.
        if (page && currentPage() == page)
            backClicked();
        return;
    }
    QString text = tr(kind->failedLoad);
    // For SIP profiles the unit's error is appended. Cause codes 139, 140 and 141 replace the
    // headline with the warning text, while the error still follows it. On this path the page
    // stays where it is.
    if (listId == kPageSipProfiles && !items.lastError().empty()) {
        const int cause = causeCodeFromText(items.lastError());
        if (cause == 139 || cause == 140 || cause == 141)
            text = tr("SIP profile loaded with a warning!");
        text += QStringLiteral("\n(") + localize()->localizedText(items.lastError())
                + QLatin1Char(')');
    }
    showMessage(text, kTimeoutAutoClose);
}

// An Operator's confirmed load on a list page.
void QVantelSettingsPage::commitStoredList(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // Account 0, as for nameNewStoredItem.
    if (isStoredRowOf(page, item))
        loadStoredItem(page->id(), item->id(), 0);
}

void QVantelSettingsPage::commitSipProfileList(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // SIP profiles on a list ask for the account before loading; the choice reaches
    // chooseSipProfileAccount.
    if (isStoredRowOf(page, item))
        offerSipAccounts(item, tr("Load into which account?"));
}

// Runs the confirmed action of an item page for presets and snapshots, and for SIP profile rows
// other than Load. Load is handed to loadStoredItem, which goes back on its own. A successful
// update or delete goes back from the item page if it is still on top.
void QVantelSettingsPage::commitStoredItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    const int listId = page->data();
    const StoredKind *kind = kindOf(listId);
    const int storedRowId = item->data();
    if (!kind || storedRowId < kFirstStoredRow)
        return;
    const int storedId = storedRowId - kFirstStoredRow;
    QPointer<QVantelMenuItems> itemPage = page;
    TStoredItems items(comClient());
    switch (item->id()) {
    case kRowStoredItemLoad:
        loadStoredItem(listId, storedRowId, 0);
        return;
    case kRowStoredItemUpdate: {
        // This also stops SIP profiles, whose kind has no update texts.
        if (!kind->failedUpdate)
            return;
        const QVantelMenuItem *nameRow = page->findItem(kRowStoredItemName);
        // Without a name row an empty name is sent.
        const QString name = nameRow ? nameRow->valueText() : QString();
        if (!items.update(*kind->type, storedId, name)) {
            // An answer too late to be heard leaves the update unconfirmed: the unit's list
            // tells only whether it still holds the item. One it no longer lists leaves its
            // list too, and the update failed.
            const bool late = items.answeredLate();
            const auto listed = items.listAfterLateAnswer(*kind->type);
            // gone needs a list that was read and lacks the item; no list at all is not gone. A
            // late answer with the item still listed gives the unconfirmed message. A late answer
            // with the item missing gives the failure and removes its row. Any other failure gives
            // the failure message.
            const bool gone = listed && !TStoredItems::holds(*listed, storedId);
            if (gone)
                removeStoredRow(listId, storedRowId);
            showMessage(tr(late && !gone ? kind->unconfirmedUpdate : kind->failedUpdate),
                        kTimeoutAutoClose);
            return;
        }
        break;
    }
    case kRowStoredItemDelete:
        if (!items.remove(*kind->type, storedId)) {
            // Answered too late: done if the unit no longer lists the item.
            const auto listed = items.listAfterLateAnswer(*kind->type);
            // No list, or a list that still holds the item, is a failure. A list without it means
            // the delete took effect despite the error.
            if (!listed || TStoredItems::holds(*listed, storedId)) {
                showMessage(tr(kind->failedDelete), kTimeoutAutoClose);
                return;
            }
        }
        removeStoredRow(listId, storedRowId);
        break;
    default:
        return;
    }
    // Reached only after a successful update or delete.
    if (itemPage && currentPage() == itemPage)
        backClicked();
}

void QVantelSettingsPage::commitCallProfileList(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // Only stored rows are loaded, and from the editProfile that tapCallProfileList filled before
    // asking.
    if (isStoredRowOf(page, item))
        loadCallProfileConfirmed(item);
}

void QVantelSettingsPage::commitCallProfile(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // The Load row loads the profile, and Delete removes it. Every other row is an edit of the
    // profile and goes to commitCallProfileItem.
    if (item->id() == kRowStoredItemLoad) {
        if (item->data() >= kFirstStoredRow)
            loadCallProfileConfirmed(item);
    } else if (item->id() == kRowStoredItemDelete) {
        deleteCallProfile(page, item);
    } else {
        commitCallProfileItem(page, item);
    }
}

// The account a SIP profile is created from or loaded into.
void QVantelSettingsPage::chooseSipProfileAccount(QVantelMenuItems *page,
                                                  QVantelMenuItem *item,
                                                  QVantelMenuSelect *select)
{
    const QVantelMenuSelectable *chosen = select->currentSelectable();
    if (!chosen)
        return;
    const int account = chosen->id();
    // On the New row the chosen id is the account to create from, and creation goes ahead only
    // with a typed name and account 1 or 2. On a stored row the chosen id is the account to load
    // into.
    if (item->id() == kRowNewStoredItem) {
        if (editProfile.name.isEmpty() || (account != 1 && account != 2))
            return;
        createStoredItem(page, editProfile.name, account);
    } else if (isStoredRowOf(page, item)) {
        loadStoredItem(page->id(), item->id(), account);
    }
}

// A SIP profile is loaded into the account chosen first.
void QVantelSettingsPage::commitSipProfile(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // Only Load differs from the other kinds. Update and Delete go through commitStoredItem.
    if (item->id() != kRowStoredItemLoad) {
        commitStoredItem(page, item);
        return;
    }
    if (item->data() >= kFirstStoredRow)
        offerSipAccounts(item, tr("Load into which account?"));
}

void QVantelSettingsPage::chooseSipProfileLoadAccount(QVantelMenuItem *item,
                                                      QVantelMenuSelect *select)
{
    const QVantelMenuSelectable *chosen = select->currentSelectable();
    if (!chosen)
        return;
    // The Load row's data is the stored row id, passed as it is to loadStoredItem together with
    // the chosen account.
    if (item->id() == kRowStoredItemLoad && item->data() >= kFirstStoredRow)
        loadStoredItem(kPageSipProfiles, item->data(), chosen->id());
}

QString QVantelSettingsPage::remoteAddressText(int index) const
{
    // Index 0 and index 1 give the two remote addresses of editProfile; any other index gives a
    // null string.
    if (index == 0)
        return editProfile.remoteAddress;
    if (index == 1)
        return editProfile.remoteAddress2;
    return QString();
}

// --- The section's pages ---------------------------------------------------------------------

void QVantelSettingsPage::bookPages(SettingsPageTable &rows)
{
    // A new item's name is typed from nothing.
    const auto prepareName = [](Page &, Item *item, QVantelVirtual *keyboard) {
        // Only the New row is cleared. For other rows the keyboard's start text is left as it is.
        if (item->id() == kRowNewStoredItem)
            keyboard->setStartText(QString());
    };
    const auto storedList = [&](int id, void (*open)(Page &, int)) {
        // The common start of the three list rows. The open function is also what
        // rebuildStoredList calls through pageRow to build a list again.
        return SettingsPageRow(id).opens(open).preparesKeyboard(prepareName);
    };
    // Presets and snapshots share this commit and the name hook; SIP profiles have their own.
    const auto commitList
        = [](Page &menu, Items *page, Item *item) { menu.commitStoredList(page, item); };
    const auto name = [](Page &menu, Items *page, Item *item, QVantelVirtual *keyboard) {
        menu.nameNewStoredItem(page, item, keyboard);
    };

    rows.push_back(SettingsPageRow(kPageBook)
                       .entered([](Page &menu) { menu.createBookMenu(); })
                       .entryRows([](int target) {
                           // Both link targets lead to the call-profile list; any other target
                           // gives -1.
                           return target == QVantel::SettingsBookLink1
                                          || target == QVantel::SettingsBookLink2
                                      ? kPageCallProfiles
                                      : -1;
                       }));
    rows.push_back(storedList(kPagePresets, [](Page &menu, int) { menu.createPresetList(); })
                       .commits(commitList)
                       .taps([](Page &menu, Items *page, Item *item) {
                           menu.tapStoredList(page, item, &Page::createPresetPage);
                       })
                       .keyboards(name));
    // The SIP list differs in three hooks. Its commit offers the accounts, its keyboard keeps the
    // name for the account choice, and chooses acts on the chosen account.
    rows.push_back(
        storedList(kPageSipProfiles, [](Page &menu, int) { menu.createSipProfileList(); })
            .commits(
                [](Page &menu, Items *page, Item *item) { menu.commitSipProfileList(page, item); })
            .taps([](Page &menu, Items *page, Item *item) {
                menu.tapStoredList(page, item, &Page::createSipProfilePage);
            })
            .keyboards([](Page &menu, Items *, Item *item, QVantelVirtual *keyboard) {
                menu.nameNewSipProfile(item, keyboard);
            })
            .chooses([](Page &menu, Items *page, Item *item, QVantelMenuSelect *select) {
                menu.chooseSipProfileAccount(page, item, select);
            }));
    rows.push_back(storedList(kPageSnapshots, [](Page &menu, int) { menu.createSnapshotList(); })
                       .commits(commitList)
                       .taps([](Page &menu, Items *page, Item *item) {
                           menu.tapStoredList(page, item, &Page::createSnapshotPage);
                       })
                       .keyboards(name));
    // The item page of a preset or a snapshot, and of a SIP profile.
    const auto tapItem
        = [](Page &menu, Items *page, Item *item) { menu.tapStoredItem(page, item); };
    // This item-page row names no data. The rows below name kPageSipProfiles and kPageCallProfiles
    // as the item page's data.
    rows.push_back(
        SettingsPageRow(kPageStoredItem)
            .commits([](Page &menu, Items *page, Item *item) { menu.commitStoredItem(page, item); })
            .taps(tapItem));
    rows.push_back(
        SettingsPageRow(kPageStoredItem)
            .forData(kPageSipProfiles)
            .commits([](Page &menu, Items *page, Item *item) { menu.commitSipProfile(page, item); })
            .taps(tapItem)
            .chooses([](Page &menu, Items *, Item *item, QVantelMenuSelect *select) {
                menu.chooseSipProfileLoadAccount(item, select);
            }));

    // The link of a call profile's load is chosen on its list row or on its Load row.
    rows.push_back(
        SettingsPageRow(kPageCallProfiles)
            .opens([](Page &menu, int) { menu.createCallProfileList(); })
            .onReturn([](Page &menu, Items *page, int leftId, int leftData) {
                // After a profile page is left, callProfileListReturned rebuilds the list if a
                // profile was stored meanwhile.
                menu.callProfileListReturned(page, leftId, leftData);
            })
            .commits(
                [](Page &menu, Items *page, Item *item) { menu.commitCallProfileList(page, item); })
            .taps([](Page &menu, Items *page, Item *item) { menu.tapCallProfileList(page, item); })
            .chooses([](Page &menu, Items *, Item *item, QVantelMenuSelect *select) {
                // The chosen value on a list row is the link that loadCallProfileOnLink loads
                // into. The New row and spacers fail the id test.
                if (item->id() >= kFirstStoredRow)
                    menu.loadCallProfileOnLink(item, select);
            }));
    // A call profile's page, where the profile is edited and applied; its commits keep the
    // modified mark themselves, as the profile changes.
    rows.push_back(SettingsPageRow(kPageStoredItem)
                       .forData(kPageCallProfiles)
                       .applies([](Page &menu, Items *page) {
                           // The result of applyCallProfile goes through settingsAppliedIf.
                           // callProfileApplied then marks the list for rebuilding and goes back.
                           return settingsAppliedIf(menu.applyCallProfile(page));
                       })
                       .afterApplying([](Page &menu, Items *) { menu.callProfileApplied(); })
                       .commits([](Page &menu, Items *page, Item *item) {
                           menu.commitCallProfile(page, item);
                       })
                       .taps([](Page &menu, Items *, Item *item) { menu.tapCallProfile(item); })
                       .chooses([](Page &menu, Items *, Item *item, QVantelMenuSelect *select) {
                           if (item->id() == kRowStoredItemLoad)
                               menu.loadCallProfileOnLink(item, select);
                       }));
}

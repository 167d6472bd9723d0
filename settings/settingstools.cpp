// The Tools section: the Tools page (5), sound ID (195), soft keys (198-205), labels (209),
// miscellaneous settings (229) and passwords (252).

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "settings/settingsrows.h"

#include "frontpanel/qvantelsoftkey.h"
#include "frontpanel/qvantelsoftkeys.h"
#include "link/valueconversions.h"
#include "model/accesslevel.h"
#include "model/audiosettings.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/matrixsettings.h"
#include "model/modelkeys.h"
#include "model/textconversions.h"
#include "model/writereport.h"
#include "widgets/qvantelimage.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelvirtual.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Firmware from which a key's mode can be chosen.
constexpr quint32 kModeChoiceFirmware = kFirmware1_7_4;
// Firmware from which input 18 can be named.
constexpr quint32 kInput18Firmware = kFirmware1_13;

// The built-in time servers of the NTP choice (values 1 to 7): a pool first, then public
// servers in alphabetical order.
const char *const kNtpServers[] = {
    "pool.ntp.org",
    "ntp1.ptb.de",
    "ntp2.ptb.de",
    "time.cloudflare.com",
    "time.google.com",
    "time.nist.gov",
    "time.windows.com",
};

// Firmware from which the sound ID has a page of its own (with the shortcut switch).
constexpr quint32 kSoundIdPageFirmware = kFirmware1_10;

// The Miscellaneous page's rows and the settings they show.
const std::pair<int, const std::string *> kMiscellaneousSettings[] = {
    {kRowInput1, &kToolsKeyInput1},
    {kRowInput2, &kToolsKeyInput2},
    {kRowRelay1, &kToolsKeyRelay1},
    {kRowRelay2, &kToolsKeyRelay2},
    {kRowAutoRedial1, &kToolsKeyAutoRedial1},
    {kRowAutoRedial2, &kToolsKeyAutoRedial2},
    {kRowRedialAttempts, &kToolsKeyAutoRedialAttempts},
    {kRowRedialTime, &kToolsKeyAutoRedialTime},
    {kRowNtpServer, &kToolsKeyNtpAddr},
    {kRowCustomNtpServer, &kToolsKeyNtpAddrCustom},
};

// A Miscellaneous row shows again the unit's value of its setting, as last read or written.
void showUnitWord(QVantelMenuItem *row)
{
    // A null row, as findItem returns for a row that is not on the page, is ignored.
    if (!row)
        return;
    // unitWord gives the word stored for this row by rememberUnitWord; each case below turns that
    // word back into the row's own form: a choice code, a switch state, a number or text.
    const std::string word = unitWord(row);
    switch (row->id()) {
    case kRowInput1:
    case kRowInput2:
        row->selectValue(QVantelSettingsPage::inputEventFromKey(word), true, false);
        break;
    case kRowRelay1:
    case kRowRelay2:
        row->selectValue(QVantelSettingsPage::relayStateFromKey(word), true, false);
        break;
    case kRowAutoRedial1:
    case kRowAutoRedial2:
        // Auto redial is held on the unit as the words "on" and "off"; any other word, the empty
        // one included, shows the switch off.
        row->setChecked(word == "on");
        break;
    case kRowRedialAttempts:
    case kRowRedialTime:
        // For example the word "5" selects the entry with value 5, the same values
        // createMiscellaneousPage gave the attempts and delay wheels.
        row->selectValue(stringToInt(word), true, false);
        break;
    case kRowNtpServer:
        // The NTP choice is matched by its text, because the unit holds the server's name rather
        // than the entry's value.
        row->selectText(toQString(word), true, false);
        break;
    case kRowCustomNtpServer:
        // The custom server is free text, so the word is shown as it stands.
        row->setValueText(toQString(word));
        break;
    default:
        break;
    }
}

// Whether the input of a label row can be named on this unit.
bool labelRowShown(int rowId, quint32 options, bool auxiliaryBoard)
{
    // Option bits are read once. Row ids are offsets from kRowFirstInputLabel, tested in rising
    // ranges, so each test only sees rows above the previous range.
    const bool variant2 = options & TComDevice::OptionHardware2;
    const bool ravenna = options & TComDevice::OptionRavenna;
    const bool hardware124 = options & TComDevice::OptionHardware124;
    // Offsets 0 to 2 are named on every unit.
    if (rowId <= kRowFirstInputLabel + 2)
        return true;
    // Offsets 3 and 4 are hidden on units with the Hardware2 option.
    if (rowId <= kRowFirstInputLabel + 4)
        return !variant2;
    // Every row from offset 5 upward needs the auxiliary board; without it they are all hidden.
    if (!auxiliaryBoard)
        return false;
    if (rowId == kRowFirstInputLabel + 5)
        return true;
    // For example, offset 7 on a unit with the auxiliary board is shown unless the Hardware2
    // option is set.
    if (rowId <= kRowFirstInputLabel + 8)
        return !variant2;
    if (rowId <= kRowFirstInputLabel + 10)
        return ravenna;
    // Offsets 11 to 13 need both the Ravenna and Hardware124 options; any higher offset also needs
    // kInput18Firmware.
    if (rowId <= kRowFirstInputLabel + 13)
        return ravenna && hardware124;
    return ravenna && hardware124 && firmwareAtLeast(kInput18Firmware);
}

} // namespace

void QVantelSettingsPage::createToolsMenu()
{
    // Builds the Tools root page: fixed action and choice rows, then links to the section's
    // subpages, locked by access level before the page is pushed.
    auto *page = new QVantelMenuItems(kPageTools, this);
    // Option bits decide which rows and texts appear: OptionRecord adds sound ID, OptionHardware2
    // drops GPIO from the Miscellaneous text, and OptionRemoteAccess renames the remote row.
    const quint32 options = comDevice()->deviceOptions();

    QVantelMenuItem *reboot
        = addSettingsRow(page, kRowReboot, QVantelMenuItem::Action, tr("Reboot"));
    reboot->setValueText(tr("Restart the system"));
    // iconLabel may be null, so the icon is set only when the row has a label for it.
    if (reboot->iconLabel())
        reboot->iconLabel()->setPixmap(qvantelPixmap(QStringLiteral(":/images/shutdown.png")));

    QVantelMenuItem *level
        = addSettingsRow(page, kRowAccessLevel, QVantelMenuItem::Choice, tr("Access Level"));
    level->addValue(0, tr("Operator"));
    level->addValue(1, tr("Expert"));
    level->addValue(2, tr("Administrator"));
    // Entry values 0 to 2 are compared with int(accessLevel), so they rely on Operator, Expert and
    // Administrator converting to those numbers.
    level->selectValue(int(accessLevel), true, false);

    if (options & TComDevice::OptionRecord) {
        // The unknown version compares above every version, so it gets the page.
        if (firmwareAtLeast(kSoundIdPageFirmware)) {
            // With its own page, the sound ID appears here only as a link to that page.
            addSettingsRow(page, kPageSoundId, QVantelMenuItem::Navigation, tr("Sound ID"))
                ->setValueText(tr("Play sound ID, activate sound ID shortcut"));
        } else {
            // Older firmware puts the Play switch on the Tools page itself; refreshSoundIdPage
            // then fills it there and finds no shortcut row to fill.
            addSettingsRow(page, kRowPlaySoundId, QVantelMenuItem::Switch, tr("Play Sound ID"));
            refreshSoundIdPage(page);
        }
    }

    addSettingsRow(page, kPageSoftkeys, QVantelMenuItem::Navigation, tr("Softkeys"))
        ->setValueText(tr("Configure the programmable keys"));
    addSettingsRow(page, kPageLabels, QVantelMenuItem::Navigation, tr("Labels"))
        ->setValueText(tr("Configure the info, contact and input labels"));
    addSettingsRow(page, kPageMiscellaneous, QVantelMenuItem::Navigation, tr("Miscellaneous"))
        ->setValueText((options & TComDevice::OptionHardware2)
                           ? tr("Auto redialing and NTP server")
                           : tr("GPIO, Auto redialing and NTP server"));
    addSettingsRow(page, kPageTroubleshooting, QVantelMenuItem::Navigation, tr("Troubleshooting"))
        ->setValueText(tr("Reset settings, configure event log"));
    // The same page id gets either name and description, chosen by OptionRemoteAccess.
    const bool remoteAccess = options & TComDevice::OptionRemoteAccess;
    addSettingsRow(page,
                   kPageRemoteAssistance,
                   QVantelMenuItem::Navigation,
                   remoteAccess ? tr("Remote Access") : tr("Remote Assistance"))
        ->setValueText(remoteAccess ? tr("Configure the remote access service")
                                    : tr("Configure the remote assistance service"));
    addSettingsRow(page, kPagePasswords, QVantelMenuItem::Navigation, tr("Passwords"))
        ->setValueText(tr("Configure the passwords"));

    // Rows are locked for the current level before pushPage, so the page is first shown with them
    // already locked.
    updateToolsAccess(page);
    pushPage(page);
}

void QVantelSettingsPage::updateToolsAccess(QVantelMenuItems *page)
{
    // A null page skips the row loop but still reaches updateAudioEntry below.
    if (page) {
        // Operators get the four navigation rows read-only; Expert and Administrator get them
        // writable.
        const bool operatorLevel = accessLevel == AccessLevel::Operator;
        for (const int id :
             {kPageSoftkeys, kPageLabels, kPageMiscellaneous, kPageTroubleshooting}) {
            if (QVantelMenuItem *row = page->findItem(id))
                row->setReadOnly(operatorLevel);
        }
        // Passwords open only for Administrator; Operator and Expert both see the row locked.
        if (QVantelMenuItem *row = page->findItem(kPagePasswords))
            row->setReadOnly(accessLevel != AccessLevel::Administrator);
    }
    updateAudioEntry();
}

void QVantelSettingsPage::createSoundIdPage()
{
    // Settings the unit did not send are asked for again each time the page opens.
    audioSettings()->readMissing({TAudioSettings::WaveFile, TAudioSettings::WaveScut});
    // Both switches are added empty; refreshSoundIdPage fills their state before the page is
    // pushed.
    auto *page = new QVantelMenuItems(kPageSoundId, this);
    addSettingsRow(page, kRowPlaySoundId, QVantelMenuItem::Switch, tr("Play Sound ID"));
    addSettingsRow(page, kRowSoundIdShortcut, QVantelMenuItem::Switch, tr("Sound ID Shortcut"));
    refreshSoundIdPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshSoundIdPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // The QPointer is checked after soundIdFileExists, so nothing below touches the page if it was
    // deleted during that call.
    const QPointer<QVantelMenuItems> guard = page;
    const bool present = comDevice()->soundIdFileExists();
    if (!guard)
        return;
    // A setting the unit did not send says so and is locked, rather than showing it off.
    const TAudioSettings *audio = audioSettings();
    // A null findItem result skips both branches, so a page without this row is left as it is.
    if (QVantelMenuItem *play = page->findItem(kRowPlaySoundId);
        play && audio->isMissing(TAudioSettings::WaveFile)) {
        showUnread(play);
    } else if (play) {
        showSwitchRead(play);
        // Value 0's text says why the switch is off: with no audio file the row reads "Audio file
        // is missing" and is locked.
        play->addValue(0, present ? tr("Disabled") : tr("Audio file is missing"));
        play->addValue(1, tr("Active"));
        // On only when the file is there and a wave file is set; a set wave file with no file on
        // the unit still shows off.
        play->setChecked(present && !audioSettings()->waveFile().empty());
        play->setReadOnly(!present);
        play->updateSwitchText();
    }
    if (QVantelMenuItem *shortcut = page->findItem(kRowSoundIdShortcut);
        shortcut && audio->isMissing(TAudioSettings::WaveScut)) {
        showUnread(shortcut);
    } else if (shortcut) {
        showSwitchRead(shortcut);
        // The shortcut shows the stored flag whether or not the file exists, but is locked without
        // it.
        shortcut->setChecked(audioSettings()->waveScut());
        shortcut->setReadOnly(!present);
    }
}

void QVantelSettingsPage::createSoftkeysPage()
{
    auto *page = new QVantelMenuItems(kPageSoftkeys, this);
    // One navigation row per key page id; labels count from 1, so kPageSoftkeyFirst shows
    // "Programmable Key 1".
    for (int id = kPageSoftkeyFirst; id <= kPageSoftkeyLast; ++id) {
        addSettingsRow(page,
                       id,
                       QVantelMenuItem::Navigation,
                       tr("Programmable Key %1").arg(id - kPageSoftkeyFirst + 1));
    }
    refreshSoftkeysPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshSoftkeysPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // Called on creation and, through toolsPages' onReturn, when control comes back to this page,
    // so each row shows the key's assignment after edits.
    for (int id = kPageSoftkeyFirst; id <= kPageSoftkeyLast; ++id) {
        QVantelMenuItem *row = page->findItem(id);
        // Row ids double as key indexes: id minus kPageSoftkeyFirst; a missing row or key skips
        // that id.
        const QVantelSoftkey *key = softkey(id - kPageSoftkeyFirst);
        if (!row || !key)
            continue;
        // A key the unit did not send is no "None": its page, which would offer to assign it,
        // stays shut.
        if (!softkeys()->isKeyKnown(key->index())) {
            showUnread(row);
            continue;
        }
        const int category = key->category();
        // A key set to None shows only its category name; any other shows "Category [ Function ]".
        if (category == QVantelSoftkey::None) {
            row->setValueText(QVantelSoftkey::categoryName(category));
        } else {
            row->setValueText(QStringLiteral("%1 [ %2 ]")
                                  .arg(QVantelSoftkey::categoryName(category),
                                       QVantelSoftkey::functionName(category, key->function())));
        }
        // Unlocks a row that an earlier unread state may have locked.
        row->setReadOnly(false);
    }
}

void QVantelSettingsPage::createSoftkeyPage(int pageId)
{
    // No page is opened for a page id with no matching softkey.
    if (!softkey(pageId - kPageSoftkeyFirst))
        return;
    auto *page = new QVantelMenuItems(pageId, this);
    addSettingsRow(page, kRowSoftkeyCategory, QVantelMenuItem::Choice, tr("Category"));
    addSettingsRow(page, kRowSoftkeyFunction, QVantelMenuItem::Choice, tr("Function"));
    addSettingsRow(page, kRowSoftkeyMode, QVantelMenuItem::Choice, tr("Mode"));
    // Rows are created empty; refreshSoftkeyPage fills their choices and selection.
    refreshSoftkeyPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshSoftkeyPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // The key comes from the page's own id, by the same mapping as the softkeys list.
    QVantelSoftkey *key = softkey(page->id() - kPageSoftkeyFirst);
    if (!key)
        return;
    if (!softkeys()->isKeyKnown(key->index())) {
        // All three rows come from one word on the unit, so an unknown key marks every one unread.
        for (const int id : {kRowSoftkeyCategory, kRowSoftkeyFunction, kRowSoftkeyMode})
            showUnread(page->findItem(id));
        return;
    }
    const int category = key->category();
    if (QVantelMenuItem *row = page->findItem(kRowSoftkeyCategory))
        fillChoiceRow(row, QVantelSoftkey::categoryNames(), category);
    if (QVantelMenuItem *row = page->findItem(kRowSoftkeyFunction)) {
        // Function entries are keyed by functionSortKey rather than the function number;
        // commitSoftkeyItem takes the number back from the sort key's low byte.
        fillChoiceRow(row,
                      key->functionNames(category, true),
                      QVantelSoftkey::functionSortKey(category, key->function()));
    }
    if (QVantelMenuItem *row = page->findItem(kRowSoftkeyMode)) {
        fillChoiceRow(row, QVantelSoftkey::behaviorNames(category), key->behavior());
        // Below kModeChoiceFirmware the mode is shown but cannot be changed.
        if (!firmwareAtLeast(kModeChoiceFirmware))
            row->setReadOnly(true);
    }
}

void QVantelSettingsPage::commitSoftkeyItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // The key is found from the page id, as in refreshSoftkeyPage; a missing key or no current
    // value sends nothing.
    QVantelSoftkey *key = softkey(page->id() - kPageSoftkeyFirst);
    const QVantelMenuItem::Value *chosen = item->currentValue();
    if (!key || !chosen)
        return;
    const int value = chosen->value;
    const QPointer<QVantelMenuItems> guard = page;
    // The stored word is saved before writing, so the model can be put back if the unit refuses.
    const std::string held = key->storedValue();
    // The watch is created before the write and later passed to showWriteFailed, so it spans the
    // write.
    const WriteWatch watch;
    bool written = true;
    switch (item->id()) {
    case kRowSoftkeyCategory:
        written = key->setCategory(value);
        break;
    case kRowSoftkeyFunction:
        // The entry's value is the sort key; its low byte is the function number.
        written = key->setFunction(value & 0xFF);
        break;
    case kRowSoftkeyMode:
        written = key->setBehavior(value);
        break;
    default:
        // Any other row sends nothing and refreshes nothing.
        return;
    }
    // The unit kept the key's assignment: so does the model, and the page shows it again. The
    // key's rows are one word on the unit: when that is unknown, so are all three.
    if (!written && softkeys()->isKeyKnown(key->index()))
        softkeys()->applyKey(kPanelKeySoftkey + std::to_string(key->index() + 1), held);
    // The refresh runs after every write, so all three rows, including the function and mode lists
    // that depend on the category, match the model.
    if (guard)
        refreshSoftkeyPage(page);
    // All three rows get the failure mark because they share one word on the unit; with the page
    // gone, each gets a null row.
    if (!written) {
        for (const int id : {kRowSoftkeyCategory, kRowSoftkeyFunction, kRowSoftkeyMode})
            showWriteFailed(
                this, guard ? guard->findItem(id) : nullptr, watch, [](QVantelMenuItem *) {});
    }
}

void QVantelSettingsPage::createLabelsPage()
{
    auto *page = new QVantelMenuItems(kPageLabels, this);
    // Captions use id -1: they are headings with no setting behind them.
    addSettingsRow(page, -1, QVantelMenuItem::Caption, tr("Info and Contact Labels"));
    const auto addLabelRow = [page](int id, const QString &label) {
        QVantelMenuItem *row = addSettingsRow(page, id, QVantelMenuItem::TextEntry, label);
        // Entry rows are indented 60 px on the left, against 10 for captions.
        row->grid()->setContentsMargins(60, 0, 10, 0);
    };
    for (int index = 0; index < 2; ++index)
        addLabelRow(kRowFirstInfoLabel + index, tr("Info %1 Label").arg(index + 1));
    for (int index = 0; index < 2; ++index)
        addLabelRow(kRowFirstContactLabel + index, tr("Contact %1 Label").arg(index + 1));
    addSettingsRow(page, -1, QVantelMenuItem::Caption, tr("Audio Input Labels"))
        ->grid()
        ->setContentsMargins(10, 20, 10, 0);
    const quint32 options = comDevice()->deviceOptions();
    const bool auxiliaryBoard = audioSettings()->auxiliaryBoard();
    // labelInputs maps row ids to input numbers; rows the unit cannot name are never added, so
    // findItem returns null for them later.
    for (const auto &[rowId, input] : labelInputs) {
        if (labelRowShown(rowId, options, auxiliaryBoard))
            addLabelRow(rowId, QVantelLocalize::inputName(input));
    }
    refreshLabelsPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshLabelsPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // A label the unit did not send is locked, so that no text typed over it is written.
    const auto showLabel = [](QVantelMenuItem *row, bool known, const QString &text) {
        if (!row)
            return;
        if (!known) {
            showUnread(row);
            return;
        }
        row->setValueText(text);
        row->setReadOnly(false);
    };
    // Info and contact labels come from the softkeys model, two of each, at indexes 0 and 1.
    QVantelSoftkeys *model = softkeys();
    for (int index = 0; index < 2; ++index) {
        showLabel(page->findItem(kRowFirstInfoLabel + index),
                  model->isInfoLabelKnown(index),
                  model->infoLabel(index));
        showLabel(page->findItem(kRowFirstContactLabel + index),
                  model->isContactLabelKnown(index),
                  model->contactLabel(index));
    }
    // all is true here, so every input row is repainted, not only those whose read state changed.
    refreshLabelInputs(page, true);
}

void QVantelSettingsPage::refreshLabelInputs(QVantelMenuItems *page, bool all)
{
    if (!page)
        return;
    // An input label is the name in the input's matrix row: unread, it says so and is locked,
    // so that no text typed over a name nobody has read is written.
    const TMatrixSettings *matrix = matrixSettings();
    // Rows hidden by labelRowShown are not on the page and are skipped.
    for (const auto &[rowId, input] : labelInputs) {
        QVantelMenuItem *row = page->findItem(rowId);
        if (!row)
            continue;
        const bool missing = matrix->isRowMissing(TMatrixSettings::Row::Input, input);
        // With all false, a row is left alone when its lock already matches its read state; for
        // example a row that was unread and locked, and is now read, gets its name and is
        // unlocked.
        if (!all && row->isReadOnly() == missing)
            continue;
        if (missing) {
            showUnread(row);
        } else {
            // inputNames gives the name held in the input's matrix row.
            row->setValueText(matrix->inputNames(input));
            row->setReadOnly(false);
        }
    }
}

void QVantelSettingsPage::commitLabelItem(QVantelMenuItem *item)
{
    const int id = item->id();
    // The text is taken at once, and the row is held by QPointer because the code later checks
    // whether it still exists.
    const QString text = item->valueText();
    const QPointer<QVantelMenuItem> row = item;
    // Ids kRowFirstInfoLabel and +1 are info labels, kRowFirstContactLabel and +1 contact labels;
    // every other id is treated as an input label.
    const bool info = id == kRowFirstInfoLabel || id == kRowFirstInfoLabel + 1;
    if (info || id == kRowFirstContactLabel || id == kRowFirstContactLabel + 1) {
        QVantelSoftkeys *model = softkeys();
        // For example, kRowFirstContactLabel + 1 gives contact index 1.
        const int index = id - (info ? kRowFirstInfoLabel : kRowFirstContactLabel);
        const QVantelSoftkeys::LabelWrite written
            = info ? model->setInfoLabel(index, text) : model->setContactLabel(index, text);
        // Held returns at once with the typed text left in the row; any other result restores the
        // row or marks it unread, then shows the message.
        if (written == QVantelSoftkeys::LabelWrite::Held)
            return;
        // The row shows the unit's text again (the panel key never took the new one), or,
        // when it is not known what the unit holds, says so, locked.
        if (row && written == QVantelSoftkeys::LabelWrite::Unknown)
            showUnread(row);
        else if (row)
            row->setValueText(info ? model->infoLabel(index) : model->contactLabel(index));
        // The message is shown even when the row is gone.
        showMessage(tr("Failed to apply changes!"), 0);
    } else {
        // An id not in labelInputs sends nothing.
        const auto found = labelInputs.find(id);
        const WriteWatch watch;
        if (found != labelInputs.end() && !matrixSettings()->setInputName(found->second, text)) {
            // The unit kept its name: the row shows it again, if its page is still there.
            const int input = found->second;
            showWriteFailed(this, row, watch, [input](QVantelMenuItem *r) {
                r->setValueText(matrixSettings()->inputNames(input));
            });
        }
    }
}

void QVantelSettingsPage::createMiscellaneousPage()
{
    auto *page = new QVantelMenuItems(kPageMiscellaneous, this);
    // The guard is checked after the device calls below, so no row is added to a page deleted
    // during them.
    const QPointer<QVantelMenuItems> guard = page;
    // values holds the unit's settings as key-to-word pairs; a key that was not reported is
    // absent.
    std::map<std::string, std::string> values;
    comDevice()->readToolsParams(values);
    // GPIO rows exist only without the Hardware2 option, matching the Tools page's description.
    const bool gpio = !(comDevice()->deviceOptions() & TComDevice::OptionHardware2);
    // choices[0] to [3] hold the words each input and relay accepts, in the order of the calls
    // below; without GPIO they stay empty.
    std::vector<std::string> choices[4];
    if (gpio) {
        comDevice()->listGpioChoices(kToolsKeyInput1, choices[0]);
        comDevice()->listGpioChoices(kToolsKeyInput2, choices[1]);
        comDevice()->listGpioChoices(kToolsKeyRelay1, choices[2]);
        comDevice()->listGpioChoices(kToolsKeyRelay2, choices[3]);
    }
    if (!guard)
        return;

    // present tells a reported key from an unreported one; valueOf gives an empty word for an
    // unreported key, so callers check present before trusting it.
    const auto present = [&values](const std::string &key) { return values.count(key) != 0; };
    const auto valueOf = [&values](const std::string &key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    const auto addCaption = [page](const QString &text, int top) {
        addSettingsRow(page, -1, QVantelMenuItem::Caption, text)
            ->grid()
            ->setContentsMargins(10, top, 10, 0);
    };
    const auto addIndented = [page](int id, int kind, const QString &label) {
        QVantelMenuItem *row = addSettingsRow(page, id, kind, label);
        row->grid()->setContentsMargins(60, 0, 10, 0);
        return row;
    };

    if (gpio) {
        addCaption(tr("GPIO"), 0);
        struct Gpio
        {
            int row;
            const std::string &key;
            const char *label;
            bool relay;
        };
        // gpioRow.row minus kRowInput1 indexes choices, so this relies on kRowInput1, kRowInput2,
        // kRowRelay1 and kRowRelay2 being consecutive ids in that order.
        const Gpio rows[] = {
            {kRowInput1, kToolsKeyInput1, QT_TR_NOOP("Input 1"), false},
            {kRowInput2, kToolsKeyInput2, QT_TR_NOOP("Input 2"), false},
            {kRowRelay1, kToolsKeyRelay1, QT_TR_NOOP("Relay 1"), true},
            {kRowRelay2, kToolsKeyRelay2, QT_TR_NOOP("Relay 2"), true},
        };
        for (const Gpio &gpioRow : rows) {
            QVantelMenuItem *row
                = addIndented(gpioRow.row, QVantelMenuItem::Choice, tr(gpioRow.label));
            for (const std::string &word : choices[gpioRow.row - kRowInput1]) {
                // Each word the unit accepts becomes an entry keyed by its code, with text made
                // from that code.
                const int code = gpioRow.relay ? relayStateFromKey(word) : inputEventFromKey(word);
                row->addValue(code, gpioRow.relay ? relayStateText(code) : inputEventText(code));
            }
            const std::string word = valueOf(gpioRow.key);
            row->selectValue(
                gpioRow.relay ? relayStateFromKey(word) : inputEventFromKey(word), true, false);
            // An unreported setting is locked.
            row->setReadOnly(!present(gpioRow.key));
        }
    }

    // The caption gets no top gap when no GPIO caption comes before it.
    addCaption(tr("Auto Redialing"), gpio ? 20 : 0);
    for (const int id : {kRowAutoRedial1, kRowAutoRedial2}) {
        const std::string &key
            = id == kRowAutoRedial1 ? kToolsKeyAutoRedial1 : kToolsKeyAutoRedial2;
        QVantelMenuItem *row = addIndented(
            id, QVantelMenuItem::Switch, tr("Auto Redial Codec %1").arg(id - kRowAutoRedial1 + 1));
        row->setChecked(valueOf(key) == "on");
        row->setReadOnly(!present(key));
    }
    QVantelMenuItem *attempts = addIndented(
        kRowRedialAttempts, QVantelMenuItem::WheelOnRelease, tr("Number of Attempts"));
    // Entries 1 to 20 come first, then 0 for Infinite; a missing setting selects 1.
    for (int count = 1; count <= 20; ++count)
        attempts->addValue(count, QString::number(count));
    attempts->addValue(0, tr("Infinite"));
    attempts->selectValue(present(kToolsKeyAutoRedialAttempts)
                              ? stringToInt(valueOf(kToolsKeyAutoRedialAttempts))
                              : 1,
                          true,
                          false);
    attempts->setReadOnly(!present(kToolsKeyAutoRedialAttempts));
    QVantelMenuItem *delay
        = addIndented(kRowRedialTime, QVantelMenuItem::WheelOnRelease, tr("Time Before Redialing"));
    // Value 1 gets the singular text, 2 to 30 the plural.
    delay->addValue(1, tr("1 second"));
    for (int seconds = 2; seconds <= 30; ++seconds)
        delay->addValue(seconds, tr("%1 seconds").arg(seconds));
    delay->selectValue(
        present(kToolsKeyAutoRedialTime) ? stringToInt(valueOf(kToolsKeyAutoRedialTime)) : 1,
        true,
        false);
    delay->setReadOnly(!present(kToolsKeyAutoRedialTime));

    addCaption(tr("NTP"), 20);
    QVantelMenuItem *server = addIndented(kRowNtpServer, QVantelMenuItem::Choice, tr("NTP Server"));
    // Value 0 is Custom, then 1 to 7 follow kNtpServers in order; for example "time.google.com"
    // gets 5.
    server->addValue(0, tr("Custom"));
    int value = 1;
    for (const char *name : kNtpServers)
        server->addValue(value++, QString::fromLatin1(name));
    // The unit reports the server as a name, so selection goes by the entry's text.
    server->selectText(toQString(valueOf(kToolsKeyNtpAddr)), true, false);
    server->setReadOnly(!present(kToolsKeyNtpAddr));
    QVantelMenuItem *custom
        = addIndented(kRowCustomNtpServer, QVantelMenuItem::TextEntry, tr("Custom Server"));
    custom->setValueText(toQString(valueOf(kToolsKeyNtpAddrCustom)));
    custom->setReadOnly(!present(kToolsKeyNtpAddrCustom));

    // A row whose setting the unit did not report is locked, and shows no default as if the
    // unit held it.
    for (const auto &[id, key] : kMiscellaneousSettings) {
        // Each row remembers the unit's word, empty when unreported, for showUnitWord after a
        // write.
        rememberUnitWord(page->findItem(id), valueOf(*key));
        // An unreported row is marked unread on top of the lock set above.
        if (!present(*key))
            showUnread(page->findItem(id));
    }
    pushPage(page);
}

void QVantelSettingsPage::commitMiscellaneousItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // chosen may be null; the switch rows do not use it, and the custom server row reads the
    // server row's value instead.
    const QVantelMenuItem::Value *chosen = item->currentValue();
    std::map<std::string, std::string> values;
    switch (item->id()) {
    case kRowInput1:
    case kRowInput2:
        if (!chosen)
            return;
        // A commit sends one key, except the custom server row, which may send two.
        values[item->id() == kRowInput1 ? kToolsKeyInput1 : kToolsKeyInput2]
            = inputEventKey(chosen->value);
        break;
    case kRowRelay1:
    case kRowRelay2:
        if (!chosen)
            return;
        values[item->id() == kRowRelay1 ? kToolsKeyRelay1 : kToolsKeyRelay2]
            = relayStateKey(chosen->value);
        break;
    case kRowAutoRedial1:
    case kRowAutoRedial2:
        values[item->id() == kRowAutoRedial1 ? kToolsKeyAutoRedial1 : kToolsKeyAutoRedial2]
            = item->isChecked() ? "on" : "off";
        break;
    case kRowRedialAttempts:
    case kRowRedialTime:
        if (!chosen)
            return;
        values[item->id() == kRowRedialAttempts ? kToolsKeyAutoRedialAttempts
                                                : kToolsKeyAutoRedialTime]
            = std::to_string(chosen->value);
        break;
    case kRowNtpServer: {
        QVantelMenuItem *custom = page->findItem(kRowCustomNtpServer);
        if (!chosen || !custom)
            return;
        // With Custom (value 0) chosen, the address sent is the custom row's text; otherwise it is
        // the chosen entry's text, such as "time.nist.gov".
        values[kToolsKeyNtpAddr]
            = toStdString(chosen->value == 0 ? custom->valueText() : chosen->text);
        break;
    }
    case kRowCustomNtpServer: {
        QVantelMenuItem *server = page->findItem(kRowNtpServer);
        const QVantelMenuItem::Value *serverValue = server ? server->currentValue() : nullptr;
        if (!serverValue)
            return;
        const std::string text = toStdString(item->valueText());
        values[kToolsKeyNtpAddrCustom] = text;
        // The custom text is also sent as the address only while the server choice is Custom;
        // otherwise only the custom setting changes.
        if (serverValue->value == 0)
            values[kToolsKeyNtpAddr] = text;
        break;
    }
    default:
        return;
    }
    // A choice of what the unit already holds sends nothing.
    const QVantelMenuItem *choiceRow = item->kind() == QVantelMenuItem::Choice ? item : nullptr;
    // Only single-key writes from choice rows are skipped, for example reselecting the relay state
    // the unit reported; switches, wheels and text rows always send.
    if (choiceRow && values.size() == 1 && unitHolds(choiceRow, values.begin()->second))
        return;
    // The write waits for the unit; the page and its rows may be gone by then.
    const QPointer<QVantelMenuItems> guard = page;
    const WriteReport report = comDevice()->writeToolsParams(values);
    // Each row sent shows what the unit holds now: what was sent, the value it kept when it
    // refused, the value read back after an answer that was late or took only part; nothing when
    // even that read failed.
    for (const auto &[id, key] : kMiscellaneousSettings) {
        const auto sent = values.find(*key);
        QVantelMenuItem *row = guard ? page->findItem(id) : nullptr;
        if (!row || sent == values.end())
            continue;
        // A word reported in held becomes the row's remembered unit word; the row is redrawn only
        // when it differs from what was sent, since it already shows that.
        if (const auto held = report.held.find(*key); held != report.held.end()) {
            rememberUnitWord(row, held->second);
            if (held->second != sent->second)
                showUnitWord(row);
        } else if (report.kept.count(*key)) {
            showUnitWord(row);
        } else {
            // A sent key in neither set leaves the unit's value unknown, so the row is marked
            // unread.
            showUnread(row);
        }
    }
    // The message appears whenever the report does not hold every value sent, even when rows have
    // already been redrawn.
    if (!report.holds(values))
        showMessage(tr("Failed to apply changes!"), 0);
}

void QVantelSettingsPage::createPasswordsPage()
{
    auto *page = new QVantelMenuItems(kPagePasswords, this);
    const QPointer<QVantelMenuItems> guard = page;
    // A failed read leaves the cache as it was, and the page shows that.
    (void)loadPasswords();
    // Stops before adding rows if the page was deleted during loadPasswords.
    if (!guard)
        return;
    addSettingsRow(
        page, kRowAdministratorPassword, QVantelMenuItem::MaskedEntry, tr("Administrator Password"))
        ->setValueText(administratorPassword);
    addSettingsRow(page, kRowExpertPassword, QVantelMenuItem::MaskedEntry, tr("Expert Password"))
        ->setValueText(expertPassword);
    addSettingsRow(
        page, kRowOperatorPassword, QVantelMenuItem::MaskedEntry, tr("Operator Password"))
        ->setValueText(operatorPassword);
    // A password the unit did not send is not shown as an empty one, nor written over.
    const std::pair<int, const std::string *> rows[] = {
        {kRowAdministratorPassword, &kPasswordKeyAdministrator},
        {kRowExpertPassword, &kPasswordKeyExpert},
        {kRowOperatorPassword, &kPasswordKeyOperator},
    };
    for (const auto &[id, key] : rows) {
        // m_passwordKeysSent lists the keys the unit sent; a row whose key is absent is marked
        // unread.
        if (m_passwordKeysSent.count(*key) == 0)
            showUnread(page->findItem(id));
    }
    pushPage(page);
}

void QVantelSettingsPage::commitPasswordItem(QVantelMenuItem *item)
{
    const QString text = item->valueText();
    const QPointer<QVantelMenuItem> row = item;
    const WriteWatch watch;
    bool written = true;
    // Level numbers follow the Access Level choice: 0 Operator, 1 Expert, 2 Administrator;
    // password(level) uses them to restore a refused row.
    int level = 0;
    switch (item->id()) {
    case kRowAdministratorPassword:
        level = 2;
        written = setAdministratorPassword(text, true);
        break;
    case kRowExpertPassword:
        level = 1;
        written = setExpertPassword(text, true);
        break;
    case kRowOperatorPassword:
        written = setOperatorPassword(text, true);
        break;
    default:
        return;
    }
    // On success the row keeps the typed text.
    if (written)
        return;
    // The row shows the unit's password as the cache holds it, never one it did not take.
    showWriteFailed(
        this, row, watch, [this, level](QVantelMenuItem *r) { r->setValueText(password(level)); });
}

void QVantelSettingsPage::commitSoundIdItem(QVantelMenuItem *item)
{
    TAudioSettings *audio = audioSettings();
    // The writes wait for the unit; the row is gone when its page went meanwhile.
    const QPointer<QVantelMenuItem> row = item;
    const WriteWatch watch;
    // Not taken: the switch shows the unit's setting again.
    if (item->id() == kRowPlaySoundId) {
        // On writes the kSoundIdFile name and off writes an empty name; after a refusal the switch
        // reads on whenever the held name is non-empty.
        if (!audio->setWaveFile(item->isChecked() ? kSoundIdFile : std::string(), true)) {
            showWriteFailed(this, row, watch, [audio](QVantelMenuItem *r) {
                r->setChecked(!audio->waveFile().empty());
            });
        }
    } else if (item->id() == kRowSoundIdShortcut) {
        // The shortcut writes the switch state directly and, if refused, shows the stored flag
        // again.
        if (!audio->setWaveScut(item->isChecked(), true)) {
            showWriteFailed(this, row, watch, [audio](QVantelMenuItem *r) {
                r->setChecked(audio->waveScut());
            });
        }
    }
}

void QVantelSettingsPage::commitToolsItem(QVantelMenuItem *item)
{
    switch (item->id()) {
    case kRowReboot:
        // A failed reboot request shows a message; nothing else on the page changes.
        if (!comDevice()->reboot())
            showMessage(tr("Failed to proceed!"), 0);
        break;
    case kRowAccessLevel:
        changeAccessLevel(item);
        break;
    // Play Sound ID reaches this handler only when it sits on the Tools page, on firmware before
    // kSoundIdPageFirmware; on the sound ID page that page's own commit handler runs.
    case kRowPlaySoundId:
        commitSoundIdItem(item);
        break;
    default:
        break;
    }
}

void QVantelSettingsPage::tapToolsItem(QVantelMenuItem *item)
{
    // Only the reboot row reacts to a tap, and only when unlocked; confirmAction receives the
    // item.
    if (item->id() == kRowReboot && !item->isReadOnly())
        confirmAction(tr("Are you sure you want to restart the system?"), item);
}

// --- The section's pages ---------------------------------------------------------------------

void QVantelSettingsPage::toolsPages(SettingsPageTable &rows)
{
    // The Tools root uses entered where the other pages use opens; its keyboard hooks act only for
    // the Access Level row, passing the keyboard to prepareAccessPassword and then to
    // checkAccessPassword.
    rows.push_back(SettingsPageRow(kPageTools)
                       .entered([](Page &menu) { menu.createToolsMenu(); })
                       .commits([](Page &menu, Items *, Item *item) { menu.commitToolsItem(item); })
                       .taps([](Page &menu, Items *, Item *item) { menu.tapToolsItem(item); })
                       .preparesKeyboard([](Page &menu, Item *item, QVantelVirtual *keyboard) {
                           if (item->id() == kRowAccessLevel)
                               menu.prepareAccessPassword(item, keyboard);
                       })
                       .keyboards([](Page &menu, Items *, Item *item, QVantelVirtual *keyboard) {
                           if (item->id() == kRowAccessLevel)
                               menu.checkAccessPassword(item, keyboard);
                       }));

    // Each row ties a page id to the method that builds it and the one that commits its edits.
    rows.push_back(
        SettingsPageRow(kPageSoundId)
            .opens([](Page &menu, int) { menu.createSoundIdPage(); })
            .commits([](Page &menu, Items *, Item *item) { menu.commitSoundIdItem(item); }));
    // The softkeys list has no commit handler; onReturn repaints it when control comes back to it,
    // for example after a key's page.
    rows.push_back(
        SettingsPageRow(kPageSoftkeys)
            .opens([](Page &menu, int) { menu.createSoftkeysPage(); })
            .onReturn([](Page &menu, Items *page, int, int) { menu.refreshSoftkeysPage(page); }));
    // One row covers the whole range kPageSoftkeyFirst to kPageSoftkeyLast; opens receives the id
    // and builds that key's page.
    rows.push_back(SettingsPageRow(kPageSoftkeyFirst, kPageSoftkeyLast)
                       .opens([](Page &menu, int id) { menu.createSoftkeyPage(id); })
                       .commits([](Page &menu, Items *page, Item *item) {
                           menu.commitSoftkeyItem(page, item);
                       }));
    rows.push_back(
        SettingsPageRow(kPageLabels)
            .opens([](Page &menu, int) { menu.createLabelsPage(); })
            .commits([](Page &menu, Items *, Item *item) { menu.commitLabelItem(item); }));
    rows.push_back(SettingsPageRow(kPageMiscellaneous)
                       .opens([](Page &menu, int) { menu.createMiscellaneousPage(); })
                       .commits([](Page &menu, Items *page, Item *item) {
                           menu.commitMiscellaneousItem(page, item);
                       }));
    rows.push_back(
        SettingsPageRow(kPagePasswords)
            .opens([](Page &menu, int) { menu.createPasswordsPage(); })
            .commits([](Page &menu, Items *, Item *item) { menu.commitPasswordItem(item); }));
}

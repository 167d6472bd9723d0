// The call profiles of the Book section: the list (173) with a one-line summary per profile, the
// profile page (178 with data 173), its refresh and action states, storing and loading.
//
// Each profile is read with its own reply map, so a key missing from one profile's reply never
// takes the value of another's.

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "settings/settingsrows.h"

#include "link/codecconfig.h"
#include "link/comclient.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/storeditems.h"
#include "model/textconversions.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuselect.h"
#include "widgets/qvantelmenuselectable.h"
#include "widgets/qvantelpagestack.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <functional>

#include <map>
#include <vector>

namespace {

// The algorithm value used for Voice throughout. It is offered as a choice of its own, has no
// coding rows, and is treated apart in the rules that decide whether a profile is usable.
constexpr int kVoice = TComDevice::GsmAlgorithm;

using Fields = std::map<std::string, std::string>;

// The keys of a stored call profile's fields, as loadCallProfile and createCallProfileList read
// them and applyCallProfile writes them.
const std::string kNetwork = "network";
const std::string kCodec = "codec";
const std::string kCodecMode = "codec_mode";
const std::string kCoordMode = "coord_mode";
const std::string kRemote = "remote_addr";
const std::string kRemote2 = "remote_addr2";

bool has(const Fields &fields, const std::string &key)
{
    return fields.find(key) != fields.end();
}

// Clears the value, locks the row and hides it. refreshCallProfilePage uses it for rows that do
// not apply to the current coding.
void hideRow(QVantelMenuItem *row)
{
    row->setValueText(QString());
    row->setReadOnly(true);
    row->setVisible(false);
}

// Shows a choice row filled from the unit's list, with value moved to the first listed one when
// the list lacks it. With an empty list the value is kept and the row is blank and read-only.
void showListedChoice(QVantelMenuItem *row,
                      const std::vector<int> &values,
                      int &value,
                      const std::function<QString(int)> &text)
{
    row->setVisible(true);
    // fillChoiceRow returns the value to keep, which is written straight back into the profile's
    // codec field.
    value = fillChoiceRow(row, values, text, value);
}

bool routedCoordination(int routing)
{
    return routing == TComDevice::RoutingMonoCoordination
           || routing == TComDevice::RoutingCoordination;
}

} // namespace

// Resets editProfile and fills it from stored profile rowId - kFirstStoredRow. A rowId below that
// range, such as -1 for New, leaves the cleared record with only name, target and codec mode set,
// and succeeds. The result is false only when the unit cannot open the profile.
bool QVantelSettingsPage::loadCallProfile(int rowId, const QString &name)
{
    TComDevice *device = comDevice();
    editProfile.clear();
    editProfile.state = 0;
    editProfile.rowId = rowId;
    editProfile.name = name;
    editProfile.target = entryTarget;
    const bool onLink
        = entryTarget == QVantel::SettingsBookLink1 || entryTarget == QVantel::SettingsBookLink2;
    // When entered for a link, the unit's current codec mode is the starting value; otherwise it
    // is 0. A stored codec_mode field overrides it below.
    editProfile.codecMode = onLink ? device->codecMode() : 0;
    if (rowId < kFirstStoredRow)
        return true;
    Fields fields;
    TStoredItems items(comClient());
    if (!items.open(TStoredItems::kCallProfiles, rowId - kFirstStoredRow, fields))
        return false;
    editProfile.network = TComDevice::networkFromString(
        has(fields, kNetwork) ? fields[kNetwork] : device->defaultNetwork());
    if (has(fields, kCodec))
        editProfile.codec = codecConfigFromString(fields[kCodec]);
    if (has(fields, kCodecMode)) {
        // Any other codec_mode string keeps the starting value.
        if (fields[kCodecMode] == "cmode_normal")
            editProfile.codecMode = 0;
        else if (fields[kCodecMode] == "cmode_double")
            editProfile.codecMode = 1;
    }
    // Coordination is taken only in codec mode 0; otherwise it stays as clear() left it.
    if (has(fields, kCoordMode) && editProfile.codecMode == 0 && fields[kCoordMode] == "enabled")
        editProfile.coordination = 1;
    // Read as Latin-1, matching the toLatin1 write in applyCallProfile.
    if (has(fields, kRemote))
        editProfile.remoteAddress = QString::fromLatin1(fields[kRemote].c_str());
    if (has(fields, kRemote2))
        editProfile.remoteAddress2 = QString::fromLatin1(fields[kRemote2].c_str());
    // links is a bit set read by askCallProfileLoad, where bit 2 offers Coordination. 3 offers
    // both. A multi-channel codec on an extended-mode unit narrows it to 1, Program only.
    editProfile.links = 3;
    if (device->isExtendedMode() && editProfile.codec.channelMode != 0)
        editProfile.links = 1;
    return true;
}

// Reads every stored profile and adds a row whose value summarises it: "[ transport ]
// remote,remote2", then a line with the interface name and " - " with the coding. A profile is
// dropped when it cannot be read, has no network field, uses a transport the unit lacks, has None
// as algorithm, or cannot be loaded on the entry target. An unusable profile gives Operators a
// read-only row.
void QVantelSettingsPage::createCallProfileList()
{
    // Cleared here because this build already reflects every stored profile.
    callProfilesChanged = false;
    TComDevice *device = comDevice();
    const int codecMode = device->codecMode();
    const int defaultTransport = TComDevice::networkTransport(device->defaultNetwork());
    const int target = entryTarget;
    const bool manager = accessLevel != AccessLevel::Operator;

    auto *page = new QVantelMenuItems(kPageCallProfiles, this);
    if (manager) {
        addBookRow(page,
                   kRowNewStoredItem,
                   -1,
                   QVantelMenuItem::Navigation,
                   tr("New Call Profile"),
                   tr("Create a new call profile"));
        addBookSpacer(page);
    }
    TStoredItems items(comClient());
    const std::vector<TStoredItems::Entry> entries = items.list(TStoredItems::kCallProfiles);
    // Called once before the loop, which asks hasNetwork and hasTransport for each profile.
    device->readNetworks();
    const bool call1 = device->audioConnection(1) != nullptr;
    const bool call2 = device->audioConnection(2) != nullptr;

    for (const TStoredItems::Entry &entry : entries) {
        Fields fields; // fresh for every profile
        if (!items.open(TStoredItems::kCallProfiles, entry.id, fields))
            continue;
        if (!has(fields, kNetwork))
            continue;
        const std::string &network = fields[kNetwork];
        // usable starts as whether the unit has the network; the rules below only ever clear it.
        bool usable = device->hasNetwork(network);
        int transport = TComDevice::networkTransport(network);
        if (!device->hasTransport(transport))
            continue;
        const bool hasCodec = has(fields, kCodec);
        const TCodecConfig codec
            = hasCodec ? codecConfigFromString(fields[kCodec]) : TCodecConfig();
        // In codec mode 0 a Voice profile is summarised under the voice transport. In other modes,
        // a profile on a transport other than the default is dropped for link 2 and is unusable
        // during any call.
        if (codecMode == 0) {
            if (hasCodec && codec.algorithm == kVoice)
                transport = TComDevice::TransportVoice;
        } else if (transport != defaultTransport) {
            if (target == QVantel::SettingsBookLink2)
                continue;
            if (call1 || call2)
                usable = false;
        }
        QString summary = QStringLiteral("[ ") + transportText(transport) + QStringLiteral(" ]");
        if (has(fields, kRemote) && !fields[kRemote].empty()) {
            summary += QLatin1Char(' ') + QString::fromLatin1(fields[kRemote].c_str());
            if (has(fields, kRemote2) && !fields[kRemote2].empty())
                summary += QLatin1Char(',') + QString::fromLatin1(fields[kRemote2].c_str());
        }
        summary += QLatin1Char('\n')
                   + QVantelLocalize::interfaceName(TComDevice::networkFromString(network));
        if (codecMode == 0) {
            if (call1)
                usable = false;
        } else if ((call1 && call2) || (target == QVantel::SettingsBookLink1 && call1)
                   || (target == QVantel::SettingsBookLink2 && call2)) {
            usable = false;
        }
        if (!hasCodec) {
            summary += QStringLiteral(" - ") + tr("No coding algorithm set");
        } else {
            // Profiles whose algorithm is None are left off the list.
            if (codec.algorithm == -1)
                continue;
            const int routing = device->audioRouting();
            // Voice is never listed for link 1. With coordination routing it is usable only for
            // link 2. Without it, Voice is left off for link 2 and is unusable everywhere else.
            if (codec.algorithm == kVoice) {
                if (target == QVantel::SettingsBookLink1)
                    continue;
                if (routedCoordination(routing)) {
                    if (target != QVantel::SettingsBookLink2)
                        usable = false;
                } else {
                    if (target == QVantel::SettingsBookLink2)
                        continue;
                    usable = false;
                }
            } else if (routedCoordination(routing) && target == QVantel::SettingsBookLink2) {
                continue;
            }
            // In codec mode 1, a multi-channel profile is dropped for link 2. It is unusable
            // during any call, and also on a unit not in extended mode unless entered for link 1.
            // A single-channel ISDN profile at any rate but 64000 is dropped on either link and
            // unusable from the Book.
            if (codecMode == 1) {
                if (codec.channelMode != 0) {
                    if (target == QVantel::SettingsBookLink2)
                        continue;
                    if (call1 || call2
                        || (target != QVantel::SettingsBookLink1 && !device->isExtendedMode()))
                        usable = false;
                } else if (transport == TComDevice::TransportIsdn && codec.bitRate != 64000) {
                    if (target == QVantel::SettingsBookLink1
                        || target == QVantel::SettingsBookLink2)
                        continue;
                    usable = false;
                }
            }
            summary += QStringLiteral(" - ") + QVantelLocalize::codingSummary(codec);
        }
        // Managers' rows stay open even for unusable profiles, so such a profile can still be
        // edited.
        addStoredRow(page,
                     kFirstStoredRow + entry.id,
                     kPageCallProfiles,
                     manager ? QVantelMenuItem::Navigation : QVantelMenuItem::Action,
                     entry.name,
                     summary,
                     !manager && !usable);
    }
    pushPage(page);
}

// Builds the edit page from editProfile. The load's result is ignored, so an unreadable profile
// opens with only what loadCallProfile set before failing.
void QVantelSettingsPage::createCallProfilePage(int rowId, const QString &name)
{
    TComDevice *device = comDevice();
    auto *page = new QVantelMenuItems(kPageStoredItem, kPageCallProfiles, this);
    (void)loadCallProfile(rowId, name);

    addBookRow(
        page, kRowStoredItemName, -1, QVantelMenuItem::TextEntry, tr("Call Profile Name"), name);
    addBookSpacer(page);
    QVantelMenuItem *network = addBookRow(
        page, kRowProfileNetwork, -1, QVantelMenuItem::Choice, tr("Network"), QString());
    // Network id 0 is not offered.
    for (const auto &[id, text] : device->networks()) {
        Q_UNUSED(text)
        if (id != 0)
            network->addValue(id, QVantelLocalize::interfaceName(id));
    }
    // A stored network the unit does not offer is shown by name in red rather than being replaced.
    if (network->selectValue(editProfile.network, true, true) < 0)
        network->setValueText(QVantelLocalize::interfaceName(editProfile.network), Qt::red);
    addBookRow(page, kRowProfileAlgorithm, -1, QVantelMenuItem::Choice, tr("Algorithm"), QString());
    addBookRow(
        page, kRowProfileChannelMode, -1, QVantelMenuItem::Choice, tr("Channel Mode"), QString());
    addBookRow(
        page, kRowProfileSampleRate, -1, QVantelMenuItem::Choice, tr("Sampling Rate"), QString());
    addBookRow(page, kRowProfileBitRate, -1, QVantelMenuItem::Choice, tr("Bit Rate"), QString());
    addBookRow(page,
               kRowProfileRemote,
               -1,
               QVantelMenuItem::NumericEntry,
               tr("Remote Number"),
               editProfile.remoteAddress);
    addBookRow(page,
               kRowProfileRemote2,
               -1,
               QVantelMenuItem::NumericEntry,
               tr("Second Remote Number"),
               editProfile.remoteAddress2);
    // Load and Delete exist only for stored profiles.
    if (rowId >= kFirstStoredRow) {
        addBookSpacer(page);
        addBookRow(page,
                   kRowStoredItemLoad,
                   rowId,
                   QVantelMenuItem::Action,
                   tr("Load"),
                   tr("Load the call profile"));
        addBookRow(page,
                   kRowStoredItemDelete,
                   rowId,
                   QVantelMenuItem::Action,
                   tr("Delete"),
                   tr("Delete the call profile"));
    }
    // The refresh can move codec values to ones the unit lists, so savedProfile is copied after
    // it. That way such adjustments do not count as edits.
    refreshCallProfilePage(page);
    updateCallProfileActions(page);
    savedProfile = editProfile;
    pushPage(page);
}

// Rebuilds the coding rows from top to bottom out of editProfile. Each list is asked of the unit
// with the values chosen above it: algorithms by codec mode and network family, channel modes by
// algorithm, sample rates by algorithm and channel mode, bit rates by all three. Because a value a
// list lacks is moved first, the later rows are asked with the corrected values.
void QVantelSettingsPage::refreshCallProfilePage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // Every list waits for the unit; the page may be gone after any of them.
    const QPointer<QVantelMenuItems> guard = page;
    TComDevice *device = comDevice();
    TCodecConfig &codec = editProfile.codec;
    const int mode = editProfile.codecMode;
    const int family = TComDevice::networkIdFamily(editProfile.network);
    const bool noCoding = codec.algorithm == -1 || codec.algorithm == kVoice;

    if (QVantelMenuItem *row = page->findItem(kRowProfileAlgorithm)) {
        std::vector<int> algorithms;
        const bool listed = device->listAlgorithms(mode, algorithms, family);
        if (!guard)
            return;
        row->clearValues();
        // None, with value -1, is always the first choice.
        row->addValue(-1, tr("None"));
        // Voice is offered on the first mobile interface only.
        if (family == TComDevice::MobileFamily
            && TComDevice::networkIdIndex(editProfile.network) == 0
            && firmwareAtLeast(kFirmware1_17))
            row->addValue(kVoice, tr("Voice"));
        for (const int a : algorithms)
            row->addValue(a, QVantelLocalize::codecName(a));
        // A value the list lacks shows "None"; the record keeps its algorithm. Without a list
        // the unit was not asked: the record's own algorithm is shown, not "None".
        if (!listed && !noCoding) {
            row->selectValue(codec.algorithm, false, true);
            row->setValueText(QVantelLocalize::codecName(codec.algorithm), true);
        } else if (row->findValue(codec.algorithm, true) < 0) {
            row->selectValue(-1, true, false);
        } else {
            row->selectValue(codec.algorithm, true, false);
        }
        // Only the unit's own algorithms are counted here, not None or Voice.
        row->setReadOnly(algorithms.size() < 2);
    }
    if (QVantelMenuItem *row = page->findItem(kRowProfileChannelMode)) {
        if (noCoding) {
            row->clearValues();
            hideRow(row);
        } else {
            std::vector<int> modes;
            device->listChannelModes(mode, codec.algorithm, 1, modes, family);
            if (!guard)
                return;
            showListedChoice(row, modes, codec.channelMode, &QVantelLocalize::channelModeName);
        }
    }
    if (QVantelMenuItem *row = page->findItem(kRowProfileSampleRate)) {
        row->clearValues();
        if (noCoding) {
            hideRow(row);
        } else if (codec.algorithm <= 6) {
            // The telephone-band algorithms run at 48 kHz and 64 kbit/s; the row names their
            // audio band instead.
            codec.sampleRate = 48000;
            codec.bitRate = 64000;
            row->setVisible(true);
            // The value stays 48000 while the label shows telephoneBandRate of the algorithm in
            // kHz; for example, 16000 shows as 16 kHz.
            row->addValue(48000, tr("%1 kHz").arg(telephoneBandRate(codec.algorithm) / 1000));
            row->selectValue(48000, true, false);
            row->setReadOnly(true);
        } else {
            std::vector<int> rates;
            device->listSampleRates(mode, codec.algorithm, codec.channelMode, rates, family);
            if (!guard)
                return;
            // Integer division: 44100 shows as 44 kHz.
            showListedChoice(row, rates, codec.sampleRate, [](int rate) {
                return tr("%1 kHz").arg(rate / 1000);
            });
        }
    }
    if (QVantelMenuItem *row = page->findItem(kRowProfileBitRate)) {
        if (noCoding) {
            row->clearValues();
            hideRow(row);
        } else {
            std::vector<int> rates;
            device->listBitRates(
                mode, codec.algorithm, codec.channelMode, codec.sampleRate, rates, family);
            if (!guard)
                return;
            showListedChoice(row, rates, codec.bitRate, [](int rate) {
                return tr("%1 kbit/s").arg(rate / 1000);
            });
        }
    }
    // The second remote row is shown for ISDN at exactly 128000 bit/s, and for IP with the
    // double-stream option when the algorithm is not Voice. When shown, the profile takes the
    // row's current text. Otherwise the profile's second address is cleared, so it is not written
    // by applyCallProfile.
    if (QVantelMenuItem *row = page->findItem(kRowProfileRemote2)) {
        const int transport = TComDevice::networkIdTransport(editProfile.network);
        const auto show = [&](const QString &label) {
            editProfile.remoteAddress2 = row->valueText();
            row->titleLabel()->setText(label);
            row->setVisible(true);
            row->setReadOnly(false);
        };
        if (transport == TComDevice::TransportIsdn && codec.algorithm != -1
            && codec.bitRate == 128000) {
            show(tr("Second Remote Number"));
        } else if (transport == TComDevice::TransportIp && codec.algorithm != kVoice
                   && (device->deviceOptions() & TComDevice::OptionIpDoubleStream)) {
            show(tr("Secondary Number (for Double Streaming)"));
        } else {
            editProfile.remoteAddress2.clear();
            hideRow(row);
        }
    }
}

void QVantelSettingsPage::updateCallProfileActions(QVantelMenuItems *page)
{
    if (!page)
        return;
    // Delete is locked while edits are unapplied. Load also needs a complete record and passes the
    // rules below.
    const bool modified = header()->isModified();
    if (QVantelMenuItem *row = page->findItem(kRowStoredItemDelete))
        row->setReadOnly(modified);
    QVantelMenuItem *load = page->findItem(kRowStoredItemLoad);
    if (!load)
        return;
    TComDevice *device = comDevice();
    const TCodecConfig &codec = editProfile.codec;
    const bool call1 = device->audioConnection(1) != nullptr;
    const bool call2 = device->audioConnection(2) != nullptr;
    const int defaultTransport = TComDevice::networkTransport(device->defaultNetwork());
    const int transport = TComDevice::networkIdTransport(editProfile.network);
    bool enabled = false;
    if (!device->hasNetwork(TComDevice::networkToString(editProfile.network))) {
        enabled = false;
    } else if (!device->routingKnown() || !device->coderKnown(2)) {
        // A load writes the coding over the unit's: not over one nobody has read.
        enabled = false;
    } else if (device->codecMode() == 0) {
        // For example, in codec mode 0 with no call on link 1, a Voice profile entered for link 2
        // is enabled, while the same profile entered from the Book itself is not.
        enabled
            = !call1
              && (codec.algorithm != kVoice || editProfile.target == QVantel::SettingsBookLink2);
    } else if (call1 && call2) {
        enabled = false;
    } else if (transport != defaultTransport) {
        // In codec mode 1 on a non-default transport, Load is enabled only outside link 2 and with
        // no call on either link.
        enabled = !(entryTarget == QVantel::SettingsBookLink2 || call1) && !call2;
    } else if (codec.channelMode != 0) {
        if (entryTarget == QVantel::SettingsBookLink2 || call1 || call2)
            enabled = false;
        else if (entryTarget == QVantel::SettingsBookLink1)
            enabled = true;
        else
            enabled = device->isExtendedMode();
    } else {
        // Same transport, single channel: Voice never loads, and ISDN loads only at 64000 bit/s.
        enabled = codec.algorithm != kVoice
                  && !(transport == TComDevice::TransportIsdn && codec.bitRate != 64000);
    }
    load->setReadOnly(modified || !editProfile.isComplete() || !enabled);
}

bool QVantelSettingsPage::applyCallProfile(QVantelMenuItems *page)
{
    if (!page)
        return false;
    TComDevice *device = comDevice();
    // A stored profile whose name is unchanged is updated. A renamed one is stored as a new
    // profile, and the old one stays on the unit.
    const bool update = editProfile.rowId != -1 && editProfile.name == savedProfile.name;
    // A row id that is not -1 yet lies below the stored range has no stored id to update; it fails
    // without a message.
    if (update && editProfile.rowId < kFirstStoredRow)
        return false;
    Fields fields;
    fields["name"] = toDeviceString(editProfile.name);
    fields[kNetwork] = TComDevice::networkToString(editProfile.network);
    const TCodecConfig &codec = editProfile.codec;
    // Voice forces normal codec mode with coordination. Other algorithms take the unit's current
    // codec mode and routing. None writes no coding fields at all.
    if (codec.algorithm == kVoice) {
        fields[kCodecMode] = "cmode_normal";
        fields[kCoordMode] = "enabled";
        fields[kCodec] = codecConfigToString(codec);
    } else if (codec.algorithm != -1) {
        fields[kCodecMode] = device->codecMode() == 1 ? "cmode_double" : "cmode_normal";
        fields[kCoordMode] = device->audioRouting() == TComDevice::RoutingMonoCoordination
                                 ? "enabled"
                                 : "disabled";
        fields[kCodec] = codecConfigToString(codec);
    }
    // The first remote address is always written, even when empty; the second only when set.
    fields[kRemote] = editProfile.remoteAddress.toLatin1().toStdString();
    if (!editProfile.remoteAddress2.isEmpty())
        fields[kRemote2] = editProfile.remoteAddress2.toLatin1().toStdString();
    TStoredItems items(comClient());
    const int storedId = update ? editProfile.rowId - kFirstStoredRow : -1;
    if (items.storeCallProfile(storedId, fields))
        return true;
    // Answered too late: the unit's list tells whether it made a new profile, and the list page
    // shows that list once it is back. Of an update it tells only whether the profile is still
    // there: an update answered too late stays unconfirmed, and the page keeps the edits.
    const bool late = items.answeredLate();
    bool gone = false;
    if (const auto listed = items.listAfterLateAnswer(TStoredItems::kCallProfiles)) {
        // Any list read here marks the list page for rebuilding on return, even when the store is
        // reported as failed.
        callProfilesChanged = true;
        // listsNewItem runs against the list page that still shows the old rows, so a row it lacks
        // is the profile just made.
        if (!update && listsNewItem(*listed, kPageCallProfiles, editProfile.name))
            return true;
        gone = update && !TStoredItems::holds(*listed, storedId);
    }
    if (update && late && !gone)
        showMessage(tr("The unit did not confirm\nthe update of the call profile!"), 0);
    else
        showMessage(update ? tr("Failed to update the call profile!")
                           : tr("Failed to create the call profile!"),
                    0);
    return false;
}

// Copies an edited row into editProfile and refreshes the rows that depend on it. It then sets the
// modified mark only for a complete record that differs from savedProfile, and relocks Load and
// Delete.
void QVantelSettingsPage::commitCallProfileItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    const int rowId = item->id();
    const QVantelMenuItem::Value *value = item->currentValue();
    switch (rowId) {
    case kRowStoredItemName:
        editProfile.name = item->valueText();
        break;
    case kRowProfileNetwork:
        if (value) {
            item->setReadOnly(item->isReadOnly());
            editProfile.network = value->value;
        }
        break;
    case kRowProfileAlgorithm:
    case kRowProfileChannelMode:
    case kRowProfileSampleRate:
    case kRowProfileBitRate:
        if (value) {
            // editCodec starts from the current codec, so only the committed field changes.
            // Choosing None instead resets the whole codec to a default TCodecConfig.
            editCodec = editProfile.codec;
            if (rowId == kRowProfileAlgorithm)
                editCodec.algorithm = value->value;
            else if (rowId == kRowProfileChannelMode)
                editCodec.channelMode = value->value;
            else if (rowId == kRowProfileSampleRate)
                editCodec.sampleRate = value->value;
            else
                editCodec.bitRate = value->value;
            if (rowId == kRowProfileAlgorithm && value->value == -1)
                editProfile.codec = TCodecConfig();
            else
                editProfile.codec = editCodec;
        }
        break;
    case kRowProfileRemote:
        editProfile.remoteAddress = item->valueText();
        break;
    case kRowProfileRemote2:
        editProfile.remoteAddress2 = item->valueText();
        break;
    default:
        break;
    }
    const QPointer<QVantelMenuItems> guard = page;
    refreshCallProfilePage(page);
    // The refresh waits for the unit. If the page has gone, or another is on top, the header and
    // the actions are left alone.
    if (!guard || currentPage() != guard)
        return;
    header()->setModified(editProfile.isComplete() && editProfile != savedProfile);
    updateCallProfileActions(page);
}

void QVantelSettingsPage::askCallProfileLoad(QVantelMenuItem *row)
{
    // An incomplete record asks nothing and shows no message.
    if (!editProfile.isComplete())
        return;
    const bool onLink
        = entryTarget == QVantel::SettingsBookLink1 || entryTarget == QVantel::SettingsBookLink2;
    // In codec mode 1 from the Book itself, the row becomes a selection of Program (1) and, when
    // links has bit 2, Coordination (2). The chosen id reaches loadCallProfileOnLink as the link
    // through the chooses hooks. Otherwise a plain confirmation leads to loadCallProfileConfirmed.
    if (comDevice()->codecMode() == 1 && !onLink) {
        row->clearValues();
        row->addValue(1, tr("Program"));
        if (editProfile.links & 2)
            row->addValue(2, tr("Coordination"));
        row->selectValue(1, false, false);
        showSelection(tr("Load the call profile?"), row, true);
        return;
    }
    confirmAction(tr("Load the call profile?"), row);
}

// For link 2 only the codec of channel 2 is written, and not at all for Voice. Otherwise
// coordination, codec mode, default network and channel 1's codec are written in that order. On
// success menuItemChanges gets 19 for the first path and 20 for link 2, and the page is left if it
// is still on top.
void QVantelSettingsPage::loadCallProfileConfirmed(QVantelMenuItem *row)
{
    TComDevice *device = comDevice();
    QPointer<QVantelMenuItem> item = row;
    QPointer<QVantelMenuItems> page = currentPage();
    const QString refused = tr("Cannot load the profile\n(a connection is established)");
    const QString failed = tr("Failed to load the call profile!");
    const std::string codec = codecConfigToString(editProfile.codec);
    int code = 19;
    if (entryTarget == QVantel::SettingsBookLink2) {
        if (device->audioConnection(2)) {
            showMessage(refused, 0);
            return;
        }
        if (editProfile.codec.algorithm != kVoice && !device->setCodec(2, codec, true)) {
            showMessage(failed, 0);
            return;
        }
        code = 20;
    } else {
        if (device->audioConnection(1)) {
            showMessage(refused, 0);
            return;
        }
        // What was written before a failure stays written on the unit.
        if (!device->setCoordinationMode(editProfile.coordination, true)
            || !device->setCodecMode(editProfile.codecMode, true)
            || !device->setDefaultNetwork(TComDevice::networkToString(editProfile.network), true)
            || !device->setCodec(1, codec, true)) {
            showMessage(failed, 0);
            return;
        }
    }
    if (item)
        emit menuItemChanges(item, code);
    if (page && currentPage() == page)
        backClicked();
}

void QVantelSettingsPage::loadCallProfileOnLink(QVantelMenuItem *row, QVantelMenuSelect *select)
{
    const QVantelMenuSelectable *chosen = select->currentSelectable();
    const int link = chosen ? chosen->id() : 0;
    // The chosen id is the link. No selection, or any other id, gives the load failure message.
    if (link != 1 && link != 2) {
        showMessage(tr("Failed to load the call profile!"), 0);
        return;
    }
    TComDevice *device = comDevice();
    if (device->audioConnection(link)) {
        showMessage(tr("Cannot load the profile\n(a connection is established)"), 0);
        return;
    }
    QPointer<QVantelMenuItem> item = row;
    QPointer<QVantelMenuItems> page = currentPage();
    // Only the chosen link's codec is written, unlike the full set in loadCallProfileConfirmed.
    if (!device->setCodec(link, codecConfigToString(editProfile.codec), true)) {
        showMessage(tr("Failed to load the call profile!"), 0);
        return;
    }
    if (item)
        emit menuItemChanges(item, link == 1 ? 19 : 20);
    if (page && currentPage() == page)
        backClicked();
}

void QVantelSettingsPage::deleteCallProfile(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // The Delete row's data is the stored row id on the list page.
    const int storedRowId = item->data();
    if (storedRowId < kFirstStoredRow)
        return;
    QPointer<QVantelMenuItems> itemPage = page;
    TStoredItems items(comClient());
    const int storedId = storedRowId - kFirstStoredRow;
    if (!items.remove(TStoredItems::kCallProfiles, storedId)) {
        // Answered too late: done if the unit no longer lists the profile.
        const auto listed = items.listAfterLateAnswer(TStoredItems::kCallProfiles);
        if (!listed || TStoredItems::holds(*listed, storedId)) {
            showMessage(tr("Failed to delete the call profile!"), 0);
            return;
        }
    }
    // If the list page was left meanwhile there is no row to take out.
    removeStoredRow(kPageCallProfiles, storedRowId);
    if (itemPage && currentPage() == itemPage)
        backClicked();
}

// --- Steps of the Book's page table ---------------------------------------------------------

void QVantelSettingsPage::callProfileListReturned(QVantelMenuItems *list, int leftId, int leftData)
{
    // The list is built afresh after a profile was applied on the page just left.
    if (leftId != kPageStoredItem || leftData != kPageCallProfiles || !callProfilesChanged)
        return;
    // Cleared before the rebuild. createCallProfileList clears it as well, since the new list
    // reflects every stored profile.
    callProfilesChanged = false;
    QPointer<QVantelMenuItems> oldList = list;
    createCallProfileList();
    // The fresh list is on top now; the old one leaves the stack. When nothing could be built
    // the old list stays.
    if (oldList && currentPage() != oldList) {
        pageStack()->removeWidget(oldList);
        oldList->hide();
        oldList->deleteLater();
    }
}

void QVantelSettingsPage::callProfileApplied()
{
    // Marks the list as stale and takes the stored record as the new baseline, so the page no
    // longer counts as modified.
    callProfilesChanged = true;
    savedProfile = editProfile;
    // Back to the list, which is rebuilt on the way; the profile page is deleted later.
    backClicked();
}

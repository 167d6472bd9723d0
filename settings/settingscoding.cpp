// The Coding section: the coding page (2), the codec pages (98, 99) and automatic bit rate (100).

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "settings/settingsrows.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The algorithm shown for the coordination line of a single-codec unit.
constexpr int kMobileVoice = 17;
// Interface code of mobile network 0.
constexpr int kMobileInterface0 = 0x300;
// The automatic bit-rate page exists from firmware 1.12.0 on.
constexpr quint32 kAutoBitRateFirmware = kFirmware1_12;

// Each index matches a value of the Adapt Policy row: 0 Safe, 1 Standard, 2 Punchy. Reading a
// profile maps a word to an index, and writing one maps an index back to its word.
const char *const kProfileWords[] = {"safe", "standard", "punchy"};

} // namespace

// Builds the coding page with navigation rows for both codecs. The auto bit-rate row is added only
// when the firmware is at least kAutoBitRateFirmware and the default network's transport is IP.
// The rows are filled through updateCodingEntries before the page is pushed.
void QVantelSettingsPage::createCodingMenu()
{
    TComDevice *device = comDevice();
    auto *page = new QVantelMenuItems(kPageCoding, this);
    addSettingsRow(page, kPageCodec1, QVantelMenuItem::Navigation, QString());
    addSettingsRow(page, kPageCodec2, QVantelMenuItem::Navigation, QString());
    if (firmwareAtLeast(kAutoBitRateFirmware)
        && TComDevice::networkTransport(device->defaultNetwork()) == TComDevice::TransportIp) {
        QVantelMenuItem *row = addSettingsRow(page,
                                              kPageAutoBitRate,
                                              QVantelMenuItem::Navigation,
                                              tr("Auto Bit Rate (Opus)"),
                                              10,
                                              20);
        row->setValueText(tr("Configure the auto bitrate for Opus algorithm"));
        // At operator access the row stays visible but cannot be edited.
        row->setReadOnly(accessLevel == AccessLevel::Operator);
    }
    // The rows are filled before pushPage, so the page is complete when it is first shown.
    updateCodingEntries(page);
    pushPage(page);
}

// Recomputes the titles, values and locks of both codec rows from the unit's state. It runs when
// the page is created, when a subpage returns, and on the device-read and default network or codec
// notices that codingPages routes here. A null page is ignored.
void QVantelSettingsPage::updateCodingEntries(QVantelMenuItems *page)
{
    if (!page)
        return;
    const TComDevice *device = comDevice();
    // Both codec titles carry this name, and an unread default network shows as "Unknown".
    const QString network = device->defaultNetworkKnown() ? QVantelLocalize::interfaceName(
                                TComDevice::networkFromString(device->defaultNetwork()))
                                                          : tr("Unknown");
    const bool operatorLevel = accessLevel == AccessLevel::Operator;
    // A coding the unit has not sent, or one whose codec mode (which names its key) it has not,
    // is shown as unknown, and its page, which would edit and write it, does not open.
    if (QVantelMenuItem *row = page->findItem(kPageCodec1)) {
        row->titleLabel()->setText(tr("Codec 1 [ %1 ]").arg(network));
        if (device->codecModeKnown() && device->coderKnown(1)) {
            row->setValueText(QVantelLocalize::codingSummary(device->coder1()));
            row->setReadOnly(operatorLevel);
        } else {
            showUnread(row);
        }
    }
    if (QVantelMenuItem *row = page->findItem(kPageCodec2)) {
        // In codec mode 1, codec 2 depends on coder 2 being known. In any other mode it depends on
        // the audio routing being known. If the codec mode is unread, the row is unread whatever
        // else is known.
        if (!device->codecModeKnown()
            || (device->codecMode() == 1 ? !device->coderKnown(2) : !device->routingKnown())) {
            row->titleLabel()->setText(tr("Codec 2"));
            showUnread(row);
        } else if (device->codecMode() == 1) {
            row->titleLabel()->setText(tr("Codec 2 [ %1 ]").arg(network));
            row->setValueText(QVantelLocalize::codingSummary(device->coder2()));
            row->setReadOnly(operatorLevel);
        } else if (device->hasCoordinationLine()) {
            row->titleLabel()->setText(
                tr("Codec 2 [ %1 ]").arg(QVantelLocalize::interfaceName(kMobileInterface0)));
            row->setValueText(QVantelLocalize::codecName(kMobileVoice));
            row->setReadOnly(true);
        } else {
            row->titleLabel()->setText(tr("Codec 2"));
            row->setValueText(tr("Not applicable in single codec mode"));
            row->setReadOnly(true);
        }
    }
}

// Opens a codec page for editing. The unit's coder for this page is copied into editCodec. Only
// codec 1 gets the relay switch.
void QVantelSettingsPage::createCodecPage(int pageId)
{
    auto *page = new QVantelMenuItems(pageId, this);
    editCodec = pageId == kPageCodec2 ? comDevice()->coder2() : comDevice()->coder1();
    addSettingsRow(page, kRowCodecAlgorithm, QVantelMenuItem::Choice, tr("Algorithm"));
    addSettingsRow(page, kRowCodecChannelMode, QVantelMenuItem::Choice, tr("Channel Mode"));
    addSettingsRow(page, kRowCodecSampleRate, QVantelMenuItem::Choice, tr("Sampling Rate"));
    addSettingsRow(page, kRowCodecBitRate, QVantelMenuItem::Choice, tr("Bit Rate"));
    if (pageId == kPageCodec1)
        addSettingsRow(page, kRowCodecRelay, QVantelMenuItem::Switch, tr("Relay transmission"));
    // A coding the unit has not sent (the window may open the page without its row): the rows
    // say so and are locked, and nothing is listed or written over it.
    const TComDevice *device = comDevice();
    if (!device->codecModeKnown() || !device->coderKnown(pageId == kPageCodec2 ? 2 : 1)) {
        for (QVantelMenuItem *row : page->items())
            showUnread(row);
        // readCodec matches editCodec, and codecPageHasChanges skips unread rows, so a page opened
        // on unread data never reports changes.
        readCodec = editCodec;
        pushPage(page);
        return;
    }
    // refreshCodecPage waits on the unit and the page may be destroyed meanwhile. In that case
    // nothing is pushed.
    QPointer<QVantelMenuItems> built = page;
    refreshCodecPage(page);
    if (!built)
        return;
    // Taken after the refresh, so the baseline holds any channel mode, rate or bit rate the
    // refresh replaced. Those replacements do not count as changes.
    readCodec = editCodec;
    pushPage(page);
}

// Fills the rows in dependency order: algorithm, channel mode, sample rate, bit rate, then relay.
// Each list is requested with the editCodec fields that the rows above just settled. It runs when
// the page opens, after every committed choice and after an apply.
void QVantelSettingsPage::refreshCodecPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // Every list is a request that waits in a nested event loop; the page may go meanwhile.
    QPointer<QVantelMenuItems> guard = page;
    TComDevice *device = comDevice();
    // Any codec mode other than 1 is treated as 0 when listing.
    const int mode = device->codecMode() == 1 ? 1 : 0;
    const int coder = page->id() == kPageCodec1 ? 1 : 2;
    const int noFamily = TComDevice::InvalidFamily;
    std::vector<int> list;

    if (QVantelMenuItem *row = page->findItem(kRowCodecAlgorithm)) {
        row->clearValues();
        device->listAlgorithms(mode, list, noFamily);
        if (!guard)
            return;
        // An algorithm the unit no longer lists shows the first entry; the edit keeps it.
        fillChoiceRow(row, list, &QVantelLocalize::codecName, editCodec.algorithm);
    }

    if (QVantelMenuItem *row = page->findItem(kRowCodecChannelMode)) {
        row->clearValues();
        device->listChannelModes(mode, editCodec.algorithm, coder, list, noFamily);
        if (!guard)
            return;
        // A mono coding with a coordination line in standard operation keeps mono.
        if (!device->isExtendedMode()
            && device->audioRouting() == TComDevice::RoutingMonoCoordination) {
            list.erase(std::remove_if(list.begin(),
                                      list.end(),
                                      [](int channelMode) { return channelMode != 0; }),
                       list.end());
        }
        // The returned selection replaces the field, so the sample-rate list below is asked for
        // the channel mode the row now shows.
        editCodec.channelMode
            = fillChoiceRow(row, list, &QVantelLocalize::channelModeName, editCodec.channelMode);
    }

    if (QVantelMenuItem *row = page->findItem(kRowCodecSampleRate)) {
        const int algorithm = editCodec.algorithm;
        // A nonzero band rate marks a fixed-rate algorithm. The row is stored as 48000 with a
        // 64000 bit rate, but it is labelled with the band rate, for example 16000 shows "16 kHz".
        // The bit-rate list below is then requested at 48000.
        if (const int bandRate = telephoneBandRate(algorithm)) {
            // The G.711 and G.722 families run at one fixed rate the unit does not list.
            editCodec.sampleRate = 48000;
            editCodec.bitRate = 64000;
            row->clearValues();
            row->addValue(48000, tr("%1 kHz").arg(bandRate / 1000));
            row->selectValue(48000, true, false);
            row->setReadOnly(true);
        } else {
            row->clearValues();
            device->listSampleRates(mode, algorithm, editCodec.channelMode, list, noFamily);
            if (!guard)
                return;
            // The label uses integer division, so 44100 shows as "44 kHz".
            editCodec.sampleRate = fillChoiceRow(
                row,
                list,
                [](int rate) { return tr("%1 kHz").arg(rate / 1000); },
                editCodec.sampleRate);
        }
    }

    if (QVantelMenuItem *row = page->findItem(kRowCodecBitRate)) {
        row->clearValues();
        device->listBitRates(
            mode, editCodec.algorithm, editCodec.channelMode, editCodec.sampleRate, list, noFamily);
        if (!guard)
            return;
        // The bit rate is settled last because its list depends on all three fields above.
        editCodec.bitRate = fillChoiceRow(
            row,
            list,
            [](int rate) { return tr("%1 kbit/s").arg(rate / 1000); },
            editCodec.bitRate);
    }

    // The relay row is looked up again after readRelay, because the wait may have changed the
    // page. An unread relay state shows value 0 as "Not available", stays unchecked and is locked.
    if (page->findItem(kRowCodecRelay)) {
        bool active = false;
        const bool known = device->readRelay(active);
        if (!guard)
            return;
        QVantelMenuItem *row = page->findItem(kRowCodecRelay);
        if (!row)
            return;
        row->clearValues();
        relayActive = known && active;
        row->addValue(0, known ? tr("Disabled") : tr("Not available"));
        row->addValue(1, tr("Active"));
        row->setChecked(relayActive);
        row->setReadOnly(!known);
    }
}

// Reports whether any row's selection differs from the baseline in readCodec. Rows without a
// selection, or showing the unread marker, are skipped. The relay counts only when it is editable
// and differs from relayActive.
bool QVantelSettingsPage::codecPageHasChanges(QVantelMenuItems *page)
{
    if (!page)
        return false;
    const std::pair<int, int> rows[] = {
        {kRowCodecAlgorithm, readCodec.algorithm},
        {kRowCodecChannelMode, readCodec.channelMode},
        {kRowCodecSampleRate, readCodec.sampleRate},
        {kRowCodecBitRate, readCodec.bitRate},
    };
    for (const auto &[rowId, applied] : rows) {
        const QVantelMenuItem *row = page->findItem(rowId);
        if (!row || !row->currentValue() || showsUnreadChoice(row))
            continue;
        if (row->currentValue()->value != applied)
            return true;
    }
    const QVantelMenuItem *relay = page->findItem(kRowCodecRelay);
    return relay && !relay->isReadOnly() && relay->isChecked() != relayActive;
}

// Copies the row selections into editCodec; a row without a selection leaves its field as it was.
// It then writes the whole coding in one setCodec call. A failed write shows a message and returns
// false, leaving readCodec unchanged, so the page still reports its changes.
bool QVantelSettingsPage::applyCodecPage(QVantelMenuItems *page)
{
    if (!page)
        return false;
    const auto take = [page](int rowId, int &field) {
        if (const QVantelMenuItem *row = page->findItem(rowId)) {
            if (const QVantelMenuItem::Value *value = row->currentValue())
                field = value->value;
        }
    };
    take(kRowCodecAlgorithm, editCodec.algorithm);
    take(kRowCodecChannelMode, editCodec.channelMode);
    take(kRowCodecSampleRate, editCodec.sampleRate);
    take(kRowCodecBitRate, editCodec.bitRate);

    QPointer<QVantelMenuItems> guard = page;
    TComDevice *device = comDevice();
    const int coder = page->id() == kPageCodec2 ? 2 : 1;
    if (!device->setCodec(coder, codecConfigToString(editCodec), true)) {
        showMessage(tr("Failed to apply changes!"), 0);
        return false;
    }
    // The coding was written, so a page destroyed during the wait still counts as applied.
    if (!guard)
        return true;
    const QVantelMenuItem *relay = page->findItem(kRowCodecRelay);
    // The relay is sent only after a successful coding write, and only when it is editable and
    // changed.
    if (relay && !relay->isReadOnly() && relay->isChecked() != relayActive) {
        // A refused switch shows itself: the refresh below reads the unit's state back.
        device->setRelay(relay->isChecked());
        if (!guard)
            return true;
    }
    // The page is re-read before readCodec is reset, so the new baseline is what the refreshed
    // rows hold.
    refreshCodecPage(page);
    readCodec = editCodec;
    return true;
}

// Reads the stored settings and both rate lists before any row is built. If the page is destroyed
// while these requests wait, nothing is shown.
void QVantelSettingsPage::createAutoBitRatePage()
{
    TComDevice *device = comDevice();
    auto *page = new QVantelMenuItems(kPageAutoBitRate, this);
    QPointer<QVantelMenuItems> guard = page;
    TComDevice::AutoBitRate values;
    const bool read = device->readAutoBitRate(values);
    std::vector<int> minimums;
    std::vector<int> maximums;
    device->listAutoBitRates(TComDevice::AbrMinBitRate, minimums);
    device->listAutoBitRates(TComDevice::AbrMaxBitRate, maximums);
    if (!guard)
        return;
    // Decided once: a call that starts while the page is open does not lock it.
    const bool locked = device->dstreamMode() == 1 || device->audioConnection(1) != nullptr
                        || device->audioConnection(2) != nullptr;

    QVantelMenuItem *adapt
        = addSettingsRow(page, kRowAutoAdapt, QVantelMenuItem::Switch, tr("Auto Adapt"));
    // Only the exact word "on" checks the switch; any other word leaves it off.
    adapt->setChecked(values.calls == "on");
    adapt->setReadOnly(locked);

    QVantelMenuItem *policy
        = addSettingsRow(page, kRowAdaptPolicy, QVantelMenuItem::Choice, tr("Adapt Policy"));
    policy->addValue(0, tr("Safe"));
    policy->addValue(1, tr("Standard"));
    policy->addValue(2, tr("Punchy"));
    // "safe" selects 0 and "punchy" selects 2. Any other word, including an unread one, selects 1
    // (Standard).
    policy->selectValue(values.profile == kProfileWords[0]   ? 0
                        : values.profile == kProfileWords[2] ? 2
                                                             : 1,
                        true,
                        false);
    // The unit's own word is kept with the row, so commitAutoBitRateItem can skip writing a value
    // the unit already holds.
    rememberUnitWord(policy, values.profile);
    policy->setReadOnly(locked);

    const auto rateRow = [&](int id, const QString &title, const std::vector<int> &rates, int v) {
        QVantelMenuItem *row = addSettingsRow(page, id, QVantelMenuItem::Choice, title);
        for (const int rate : rates)
            row->addValue(rate, tr("%1 kbit/s").arg(rate / 1000));
        row->selectValue(v, true, false);
        // The rate is kept as a decimal string, the same form commitAutoBitRateItem writes, so
        // unitHolds compares like with like.
        rememberUnitWord(row, std::to_string(v));
        row->setReadOnly(locked);
    };
    rateRow(kRowMinBitRate, tr("Minimum Bit Rate"), minimums, values.minBitRate);
    rateRow(kRowMaxBitRate, tr("Maximum Bit Rate"), maximums, values.maxBitRate);
    // A row whose setting was not read, or not sent, would show a default the unit never sent.
    const std::pair<int, TComDevice::AutoBitRateKey> settings[] = {
        {kRowAutoAdapt, TComDevice::AbrCalls},
        {kRowAdaptPolicy, TComDevice::AbrProfile},
        {kRowMinBitRate, TComDevice::AbrMinBitRate},
        {kRowMaxBitRate, TComDevice::AbrMaxBitRate},
    };
    // A failed read marks all four rows unread. Otherwise only rows whose key is missing from
    // values.sent are marked.
    for (const auto &[id, key] : settings) {
        if (!read || values.sent.count(key) == 0)
            showUnread(page->findItem(id));
    }
    pushPage(page);
}

// Turns a channel mode of 1 or 2 into mono (0) and returns true; any other mode returns false and
// leaves the codec untouched. The bit rate is kept if the mono list offers it, otherwise the first
// listed rate is used. For example, with the list {32000, 48000} a bit rate of 64000 becomes
// 32000. An empty list gives 64000.
bool QVantelSettingsPage::applyMonoFallback(TCodecConfig &codec, int codecMode)
{
    if (codec.channelMode != 1 && codec.channelMode != 2)
        return false;
    codec.channelMode = 0;
    std::vector<int> rates;
    comDevice()->listBitRates(
        codecMode, codec.algorithm, 0, codec.sampleRate, rates, TComDevice::NoNetwork);
    if (rates.empty())
        codec.bitRate = 64000;
    else if (std::find(rates.begin(), rates.end(), codec.bitRate) == rates.end())
        codec.bitRate = rates.front();
    return true;
}

// Sent at once; a refusal is not shown and the row keeps the operator's choice. A choice of what
// the unit already holds sends nothing.
void QVantelSettingsPage::commitAutoBitRateItem(QVantelMenuItem *item)
{
    const int rowId = item->id();
    const QVantelMenuItem::Value *value = item->currentValue();
    TComDevice *device = comDevice();
    // The switch is written from its checked state as "on" or "off". Its write does not go through
    // the unitHolds comparison used below.
    if (rowId == kRowAutoAdapt) {
        device->writeAutoBitRate(TComDevice::AbrCalls, item->isChecked() ? "on" : "off");
        return;
    }
    if (!value)
        return;
    // Starts as the maximum key with the value as a decimal word. Only the policy and minimum rows
    // change this, and any unlisted row returns.
    TComDevice::AutoBitRateKey key = TComDevice::AbrMaxBitRate;
    std::string word = std::to_string(value->value);
    if (rowId == kRowAdaptPolicy) {
        key = TComDevice::AbrProfile;
        // Values other than 0 and 2 map to "standard", so the index never leaves the word array.
        word = kProfileWords[value->value == 0 || value->value == 2 ? value->value : 1];
    } else if (rowId == kRowMinBitRate) {
        key = TComDevice::AbrMinBitRate;
    } else if (rowId != kRowMaxBitRate) {
        return;
    }
    // The write waits for the unit; the row is gone when its page went meanwhile.
    const QPointer<QVantelMenuItem> row = item;
    // When unitHolds is true, nothing is sent. The word is remembered only after a successful
    // write while the row still exists, so a refused write leaves the old word as the unit's
    // value.
    if (!unitHolds(item, word) && device->writeAutoBitRate(key, word) && row)
        rememberUnitWord(row, word);
}

// Stores one choice row's value in editCodec and then re-lists the rows below it. For example, a
// new algorithm re-lists the channel modes, sample rates and bit rates for it. The relay row and
// ids outside the range are ignored here; the relay goes out through applyCodecPage.
void QVantelSettingsPage::commitCodecItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    const int rowId = item->id();
    const QVantelMenuItem::Value *value = item->currentValue();
    if (!value || rowId < kRowCodecAlgorithm || rowId > kRowCodecBitRate)
        return;
    switch (rowId) {
    case kRowCodecAlgorithm:
        editCodec.algorithm = value->value;
        break;
    case kRowCodecChannelMode:
        editCodec.channelMode = value->value;
        break;
    case kRowCodecSampleRate:
        editCodec.sampleRate = value->value;
        break;
    // After the range check, this branch stands for kRowCodecBitRate.
    default:
        editCodec.bitRate = value->value;
        break;
    }
    refreshCodecPage(page);
}

// --- The section's pages ---------------------------------------------------------------------

void QVantelSettingsPage::codingPages(SettingsPageTable &rows)
{
    // Coding page: it is built on entry, and link targets map to codec pages, with -1 for any
    // other target. Its rows are refreshed on return from a subpage and on device reads.
    rows.push_back(
        SettingsPageRow(kPageCoding)
            .entered([](Page &menu) { menu.createCodingMenu(); })
            .entryRows([](int target) {
                if (target == QVantel::SettingsCodingLink1)
                    return kPageCodec1;
                if (target == QVantel::SettingsCodingLink2)
                    return kPageCodec2;
                return -1;
            })
            .onReturn([](Page &menu, Items *page, int, int) { menu.updateCodingEntries(page); })
            .notices([](Page &menu, Items *page, const SettingsNotice &notice) {
                if (notice.kind == SettingsNotice::DeviceRead) {
                    menu.updateCodingEntries(page);
                    return;
                }
                if (notice.kind != SettingsNotice::Configuration)
                    return;
                const std::string &type = *notice.message->param(kKeyEventType, true);
                // Only default network and default codec configuration events change what the
                // codec rows show.
                if (type == kEventDefaultNetwork || type == kEventDefaultCodec)
                    menu.updateCodingEntries(page);
            }));

    // Both codec pages share one entry, and the page id chooses the coder. Apply is refused while
    // that codec's channel has an audio connection. Choices stay local until applied.
    rows.push_back(
        SettingsPageRow(kPageCodec1, kPageCodec2)
            .opens([](Page &menu, int id) { menu.createCodecPage(id); })
            .refusesApply([](Page &, int pageId) {
                return comDevice()->audioConnection(pageId == kPageCodec1 ? 1 : 2) != nullptr;
            })
            .changes([](Page &menu, Items *page) { return menu.codecPageHasChanges(page); })
            .applies([](Page &menu, Items *page) {
                return settingsAppliedIf(menu.applyCodecPage(page));
            })
            .commits(
                [](Page &menu, Items *page, Item *item) { menu.commitCodecItem(page, item); }));

    // The auto bit-rate page has no apply step; each choice is committed to the unit as soon as it
    // is made.
    rows.push_back(
        SettingsPageRow(kPageAutoBitRate)
            .opens([](Page &menu, int) { menu.createAutoBitRatePage(); })
            .commits([](Page &menu, Items *, Item *item) { menu.commitAutoBitRateItem(item); }));
}

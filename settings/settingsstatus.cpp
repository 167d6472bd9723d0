// The Status section: the Status page (6), audio connections (259), call statistics (270, 271),
// the AoIP controller (279) and the mobile interfaces (289-292).

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "settings/settingsrows.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/comaoipcontroller.h"
#include "model/comdevice.h"
#include "model/comgeneralsettings.h"
#include "model/modelkeys.h"
#include "model/textconversions.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenupalette.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMargins>
#include <QPointer>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Interfaces per family that the Status page can show.
constexpr int kInterfacesPerFamily = 4;
// The mobile voice algorithm a coordination line uses.
constexpr int kMobileVoiceAlgorithm = 17;

// The words the unit reports on the remote access keys. remoteAccessText compares the reported
// strings to these with plain equality, so a value in another case or with extra spaces falls
// through to the next test.
const std::string kOff = "off";
const std::string kRemoteConnected = "connected";
const std::string kRemoteProcessing = "processing";

// The value the unit reported for key; null when it reported none.
const std::string *reportedValue(const std::map<std::string, std::string> &values,
                                 const std::string &key)
{
    // A single lookup. The pointer it returns points into the caller's map, so it is valid only
    // while that map lives and is not changed. Each caller here uses it inside the same function.
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Only a missing key gives "Not Available". A key that is present but holds an empty string shows
// as an empty value.
QString aboutText(const std::map<std::string, std::string> &values, const std::string &key)
{
    const std::string *value = reportedValue(values, key);
    return value ? toQString(*value)
                 : settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Not Available"));
}

// The remote access service as the unit reports it; the words are compared exactly.
QString remoteAccessText(const std::map<std::string, std::string> &values)
{
    // The order of the tests matters. The status key is only consulted once the enabled key is
    // present and is not "off". For example, enabled "on" with no status gives "Not Available",
    // and enabled "on" with a status of "failed" falls through to "Not Connected or Failure".
    const std::string *enabled = reportedValue(values, kGeneralKeyRemoteAccess);
    if (!enabled)
        return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Not Available"));
    if (*enabled == kOff)
        return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Disabled"));
    const std::string *status = reportedValue(values, kGeneralKeyRemoteAccessStatus);
    if (!status)
        return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Not Available"));
    if (*status == kRemoteConnected)
        return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Connection Established"));
    if (*status == kRemoteProcessing)
        return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Connection in Progress"));
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Not Connected or Failure"));
}

// The Mode row's entry for an audio routing code.
int modeValue(int routing)
{
    // Returns the value number of the Mode row built in createStatusMenu: 2 for either
    // coordination routing, 1 for the two double routings, and 0 for every other code. An unknown
    // routing code therefore reads as Single Codec.
    if (routing == TComDevice::RoutingCoordination
        || routing == TComDevice::RoutingMonoCoordination)
        return 2;
    if (routing == TComDevice::RoutingDoubleStereo || routing == TComDevice::RoutingDouble)
        return 1;
    return 0;
}

// Turns a network name string into its number with networkFromString, then into the localized
// interface name.
QString interfaceOf(const std::string &network)
{
    return QVantelLocalize::interfaceName(TComDevice::networkFromString(network));
}

} // namespace

// Builds the Status page's rows, fills them once through refreshStatusMenu, and only then pushes
// the page, so it appears already filled. Rows are created only here. Later refreshes look rows up
// by id and skip any that are absent, so an interface that appears after the page was built gets
// no row until the page is rebuilt.
void QVantelSettingsPage::createStatusMenu()
{
    auto *page = new QVantelMenuItems(kPageStatus, this);
    // The Status page offers a refresh. Sub-pages such as the call statistics page hide the
    // button, and onReturn in statusPages shows it again.
    header()->setRefreshVisible(true);

    TComDevice *device = comDevice();
    // A failed read keeps the networks the model knew.
    (void)device->readNetworks();
    // Only the network numbers (the map keys) matter. They decide below which interface rows
    // exist.
    std::set<int> networks;
    for (const auto &entry : device->networks())
        networks.insert(entry.first);

    addSettingsRow(page, -1, QVantelMenuItem::Caption, tr("Current State"));
    // The values 0, 1 and 2 added next must match what modeValue returns. The row is read-only, so
    // only refreshStatusMenu ever selects a value.
    QVantelMenuItem *mode
        = addSettingsRow(page, kRowStatusMode, QVantelMenuItem::Choice, tr("Mode"), 60);
    mode->addValue(0, tr("Single Codec"));
    mode->addValue(1, tr("Double Codec"));
    mode->addValue(2, tr("Single Codec and Mobile Voice Coordination"));
    mode->setReadOnly(true);
    // Both codec rows start with an empty title. refreshStatusMenu writes their titles on every
    // refresh, because the titles depend on the default interface and the codec mode.
    for (const int id : {kRowStatusCodec1, kRowStatusCodec2})
        addSettingsRow(page, id, QVantelMenuItem::ReadOnlyValue, QString(), 60)->setReadOnly(true);
    // The row id equals the page id kPageConnections. statusPages registers the opener of the
    // connections page under that same id. The AoIP row below works the same way with
    // kPageAoipStatus.
    addSettingsRow(page, kPageConnections, QVantelMenuItem::Navigation, tr("Audio Connections"))
        ->setValueText(tr("Status of the audio connections"), QVantelMenuPalette::kGrey);
    addSettingsRow(page, kPageAoipStatus, QVantelMenuItem::Navigation, tr("AoIP Controller"))
        ->setValueText(tr("Status of the AoIP controller"), QVantelMenuPalette::kGrey);

    // One row per interface the unit has, family by family; a missing index leaves no gap.
    const struct
    {
        // The base number of the family. Adding an index 0 to 3 gives an interface's network
        // number.
        int family;
        // The row id of the family's interface 0. Interface n uses this id plus n, which lets the
        // refresh functions turn a row id back into a network number.
        int firstRow;
        // The row kind. Mobile rows are Navigation rows that open a mobile status page; the others
        // only show a value.
        int kind;
    } families[] = {
        {TComDevice::EthernetFamily, kRowStatusEthernetFirst, QVantelMenuItem::ReadOnlyValue},
        {TComDevice::MobileFamily, kPageMobileStatusFirst, QVantelMenuItem::Navigation},
        {TComDevice::WifiFamily, kRowStatusWifiFirst, QVantelMenuItem::ReadOnlyValue},
    };
    // Example: if the unit has Ethernet interfaces 0 and 2 but not 1, rows kRowStatusEthernetFirst
    // and kRowStatusEthernetFirst + 2 are added. The third row keeps its index-based id, so the id
    // still names interface 2.
    for (const auto &family : families) {
        for (int index = 0; index < kInterfacesPerFamily; ++index) {
            const int network = family.family + index;
            if (networks.count(network) == 0)
                continue;
            QVantelMenuItem *row = addSettingsRow(page,
                                                  family.firstRow + index,
                                                  family.kind,
                                                  QVantelLocalize::interfaceName(network));
            // Navigation rows must stay selectable, so only value rows are made read-only.
            if (family.kind != QVantelMenuItem::Navigation)
                row->setReadOnly(true);
        }
    }

    // One read fetches all three keys. A key the unit did not report is absent from the map, and
    // aboutText shows it as "Not Available".
    const std::map<std::string, std::string> about
        = TComGeneralSettings(device->com())
              .read({kGeneralKeySerialNo, kGeneralKeyVersion, kGeneralKeyBuildDate});

    // The option bit only chooses the row's title. refreshStatusMenu fills the value from the
    // remote access keys.
    const bool remoteAccess = (device->deviceOptions() & TComDevice::OptionRemoteAccess) != 0;
    addSettingsRow(page,
                   kRowStatusRemoteAccess,
                   QVantelMenuItem::ReadOnlyValue,
                   remoteAccess ? tr("Remote Access Service") : tr("Remote Assistance Service"))
        ->setReadOnly(true);

    addSettingsRow(page, -1, QVantelMenuItem::Caption, tr("About"));
    // The version comes from the AoIP controller model, not from the general settings read above.
    // An empty string shows as "Not Available".
    const std::string &aoipVersion = device->aoipController()->aoipVersion();
    const struct
    {
        // Row id, translated title and value text of one About row.
        int id;
        QString title;
        QString value;
    } aboutRows[] = {
        {kRowStatusSerialNumber, tr("Serial Number"), aboutText(about, kGeneralKeySerialNo)},
        {kRowStatusFirmwareVersion, tr("Firmware Version"), aboutText(about, kGeneralKeyVersion)},
        {kRowStatusAoipVersion,
         tr("AoIP Version"),
         aoipVersion.empty() ? tr("Not Available") : toQString(aoipVersion)},
        {kRowStatusSoftwareBuild, tr("Software Build"), aboutText(about, kGeneralKeyBuildDate)},
    };
    // The About values are set here only; refreshStatusMenu never touches these rows. They show
    // what was read when the page was built.
    for (const auto &entry : aboutRows) {
        QVantelMenuItem *row
            = addSettingsRow(page, entry.id, QVantelMenuItem::ReadOnlyValue, entry.title, 60);
        row->setValueText(entry.value);
        row->setReadOnly(true);
    }

    // Must come after all rows exist, because the refresh only updates rows it can find.
    refreshStatusMenu(page);
    pushPage(page);
}

// Rows that need no unit traffic are filled first, from what the device model already holds. After
// that come the calls that talk to the unit, each followed by a check that the page still exists.
// A null page does nothing.
void QVantelSettingsPage::refreshStatusMenu(QVantelMenuItems *page)
{
    if (!page)
        return;
    // The device calls below run a nested event loop; the page is looked at again after each.
    QPointer<QVantelMenuItems> guard(page);
    TComDevice *device = comDevice();
    // Codec mode 1 selects the branch that shows a second coder on the default interface. Every
    // other mode goes by the routing.
    const int codecMode = device->codecMode();
    const int routing = device->audioRouting();
    // The same test modeValue uses to pick value 2. It decides whether Codec 2 shows the mobile
    // voice line.
    const bool coordination = routing == TComDevice::RoutingCoordination
                              || routing == TComDevice::RoutingMonoCoordination;

    // What the unit has not sent says so: no mode, interface or coding of a start value.
    if (QVantelMenuItem *row = page->findItem(kRowStatusMode)) {
        // An unknown routing is not shown as value 0 (Single Codec). The row is marked unread and
        // its choices stay.
        if (device->routingKnown())
            row->selectValue(modeValue(routing), true, false);
        else
            showUnreadKeepingChoices(row);
    }
    // Computed once and used in the titles of both codec rows.
    const QString defaultInterface
        = device->defaultNetworkKnown() ? interfaceOf(device->defaultNetwork()) : tr("Unknown");
    if (QVantelMenuItem *row = page->findItem(kRowStatusCodec1)) {
        row->titleLabel()->setText(tr("Codec 1 [ %1 ]").arg(defaultInterface));
        // Coder 1 is shown only when both the codec mode and coder 1 are known. Otherwise the
        // value is marked unread while the title still names the interface.
        if (device->codecModeKnown() && device->coderKnown(1))
            row->setValueText(QVantelLocalize::codingSummary(device->coder1()));
        else
            showUnread(row);
    }
    if (QVantelMenuItem *row = page->findItem(kRowStatusCodec2)) {
        // What Codec 2 needs to be known depends on the mode. Mode 1 needs coder 2, and any other
        // mode needs the routing. Example: codec mode 0 with a known coordination routing passes
        // this test, skips the mode 1 branch, and shows the mobile interface with algorithm 17's
        // name.
        if (!device->codecModeKnown()
            || (codecMode == 1 ? !device->coderKnown(2) : !device->routingKnown())) {
            row->titleLabel()->setText(tr("Codec 2"));
            showUnread(row);
        } else if (codecMode == 1) {
            row->titleLabel()->setText(tr("Codec 2 [ %1 ]").arg(defaultInterface));
            row->setValueText(QVantelLocalize::codingSummary(device->coder2()));
        } else if (coordination) {
            row->titleLabel()->setText(
                tr("Codec 2 [ %1 ]").arg(QVantelLocalize::interfaceName(TComDevice::MobileFamily)));
            row->setValueText(QVantelLocalize::codecName(kMobileVoiceAlgorithm));
        } else {
            row->titleLabel()->setText(tr("Codec 2"));
            row->setValueText(tr("Not applicable in single codec mode"));
        }
    }

    // The protocol is read again on each refresh. It is written into the navigation row's grey
    // value text.
    if (page->findItem(kPageAoipStatus)) {
        TComAoIPController *aoip = device->aoipController();
        // A failed read shows the mode the model already held.
        (void)aoip->read({kAoipKeyAudioMode});
        // The read may have let the page be deleted. From here on it is reached only through
        // guard.
        if (!guard)
            return;
        if (QVantelMenuItem *row = guard->findItem(kPageAoipStatus)) {
            row->setValueText(tr("Default Protocol is %1").arg(audioModeText(aoip->audioMode())),
                              QVantelMenuPalette::kGrey);
        }
    }

    // Each helper may talk to the unit, so guard is checked before every call. Once the page is
    // gone, all remaining interfaces are skipped. A helper returns without any unit traffic for an
    // interface that has no row.
    for (int index = 0; index < kInterfacesPerFamily && guard; ++index)
        refreshEthernetStatusRow(guard, kRowStatusEthernetFirst + index);
    for (int index = 0; index < kInterfacesPerFamily && guard; ++index)
        refreshMobileStatus(guard, kPageMobileStatusFirst + index);
    for (int index = 0; index < kInterfacesPerFamily && guard; ++index)
        refreshWifiStatusRow(guard, kRowStatusWifiFirst + index);

    // Remote access is read last and only when its row exists. Its two keys are fetched in one
    // read.
    if (!guard || !guard->findItem(kRowStatusRemoteAccess))
        return;
    const std::map<std::string, std::string> remote
        = TComGeneralSettings(device->com())
              .read({kGeneralKeyRemoteAccess, kGeneralKeyRemoteAccessStatus});
    if (!guard)
        return;
    // The row is looked up again after the read rather than kept from before it.
    if (QVantelMenuItem *row = guard->findItem(kRowStatusRemoteAccess))
        row->setValueText(remoteAccessText(remote));
}

// Refreshes one Ethernet value row. Any id outside the Ethernet range, and any row the page lacks,
// is ignored before the unit is asked anything.
void QVantelSettingsPage::refreshEthernetStatusRow(QVantelMenuItems *page, int rowId)
{
    // A configuration report for eth.4 or above would name a mobile or Wi-Fi row of the page.
    if (!page || rowId < kRowStatusEthernetFirst || rowId > kRowStatusEthernetLast
        || !page->findItem(rowId))
        return;
    // Example: rowId kRowStatusEthernetFirst + 1 asks for network EthernetFamily + 1. The
    // controller is pointed at that network and then reads the mode, local address and link
    // negotiation.
    QPointer<QVantelMenuItems> guard(page);
    const int network = TComDevice::EthernetFamily + (rowId - kRowStatusEthernetFirst);
    (void)editEthernet.setNetwork(TComDevice::networkToString(network), 0, false);
    (void)editEthernet.read({kEthernetKeyMode, kEthernetKeyLocalAddr, kEthernetKeyLinkModeNeg});
    // The read may have let the page go, so the row is found again through guard.
    QVantelMenuItem *row = guard ? guard->findItem(rowId) : nullptr;
    if (!row)
        return;
    // The address and states are taken from whatever editEthernet holds after the read; the read's
    // result is not checked.
    const QString address = toQString(editEthernet.localAddr());
    // Example output: the address, a space, then "[ <mode>, <link mode> ]". Without an address
    // only the bracketed part is shown.
    const QString states
        = QStringLiteral("[ %1, %2 ]")
              .arg(ethernetModeText(editEthernet.mode()), linkModeText(editEthernet.linkModeNeg()));
    // No address (an interface that could not be read) leaves no blank before the states.
    row->setValueText(address.isEmpty() ? states : address + QLatin1Char(' ') + states);
}

// Refreshes one Wi-Fi value row in the same way as the Ethernet rows, but this one does use the
// read's result.
void QVantelSettingsPage::refreshWifiStatusRow(QVantelMenuItems *page, int rowId)
{
    if (!page || rowId < kRowStatusWifiFirst || rowId > kRowStatusWifiLast
        || !page->findItem(rowId))
        return;
    QPointer<QVantelMenuItems> guard(page);
    const int network = TComDevice::WifiFamily + (rowId - kRowStatusWifiFirst);
    (void)editWifi.setNetwork(TComDevice::networkToString(network), 0, false);
    // All five keys come in one read. Its result decides between "Unknown" and a real value.
    const bool read = editWifi.read({kWifiKeySsid,
                                     kWifiKeySignalQualityDbm,
                                     kWifiKeyLocalAddr,
                                     kWifiKeyDataConnection,
                                     kWifiKeyDataConnectionState});
    QVantelMenuItem *row = guard ? guard->findItem(rowId) : nullptr;
    if (!row)
        return;
    if (!read || !editWifi.isKnown(kWifiKeySsid)) {
        // Not "No network configured": the unit has not said so.
        row->setValueText(tr("Unknown"));
        return;
    }
    // All three pieces are built before the choice below, though only some branches use each of
    // them.
    const QString ssid = networkNameText(editWifi.ssid());
    const QString state = activityStateText(editWifi.dataConnectionState());
    const QString signal = QString::number(editWifi.signalDbm());
    // The first match wins. An empty SSID gives "No network configured". No data connection gives
    // "ssid [ state ]". A data connection without a local address gives "ssid [ state, N dBm ]".
    // With an address, the address takes the state's place, for example "ssid [ <address>, -67 dBm
    // ]" for a signal of -67.
    if (ssid.isEmpty())
        row->setValueText(tr("No network configured"));
    else if (!editWifi.dataConnection())
        row->setValueText(QStringLiteral("%1 [ %2 ]").arg(ssid, state));
    else if (editWifi.localAddress().empty())
        row->setValueText(QStringLiteral("%1 [ %2, %3 dBm ]").arg(ssid, state, signal));
    else
        row->setValueText(QStringLiteral("%1 [ %2, %3 dBm ]")
                              .arg(ssid, toQString(editWifi.localAddress()), signal));
}

// --- Audio connections (259), call statistics (270, 271), AoIP controller (279) ----------------

namespace {

// The mobile interface 0, which carries link 2 while the coordination line is routed.
constexpr int kMobileInterface0 = 0x300;

// The palette grey, used for idle and released states and for the hint texts of navigation rows.
const QColor &kGrey = QVantelMenuPalette::kGrey;
// The colour of the sync-lost state.
const QColor kSyncLostColour(240, 101, 101);
// The colour of the releasing state.
const QColor kReleasingColour(234, 177, 102);

// Builds a row directly with both an id and a data value. On the connections page this lets one
// row id appear once per link, told apart by data in findItem(id, data). The margins set the row's
// indent.
QVantelMenuItem *addLinkRow(QVantelMenuItems *page,
                            int id,
                            int data,
                            int kind,
                            const QString &label,
                            const QMargins &margins)
{
    auto *row = new QVantelMenuItem(id, data, kind, page);
    row->grid()->setContentsMargins(margins);
    row->titleLabel()->setText(label);
    page->addItem(row);
    return row;
}

// Changes a row only when its visibility differs; a missing row is skipped.
void showRow(QVantelMenuItem *row, bool visible)
{
    // Example: a hidden row asked to be visible has isHidden() true, which equals visible, so
    // setVisible(true) runs. A row already in the wanted state is left alone.
    if (row && row->isHidden() == visible)
        row->setVisible(visible);
}

// The text is cleared as well as hidden, so a row shown again for the next call never shows the
// previous call's value.
void hideAndEmpty(QVantelMenuItem *row)
{
    if (!row)
        return;
    showRow(row, false);
    row->setValueText(QString());
}

// Maps a call status to a text and a colour. A null row does nothing.
void putStateText(QVantelMenuItem *row, int status)
{
    if (!row)
        return;
    // The two templates share one %1, which each case fills with its phase.
    const QString progress = QVantelSettingsPage::tr("Call in progress (%1)");
    const QString established = QVantelSettingsPage::tr("Call established (%1)");
    switch (status) {
    case TComAudioConnection::StatusAutoRedial:
        row->setValueText(QVantelSettingsPage::tr("Call redial pending..."), Qt::yellow);
        break;
    // Dialled or accepted, the call is under way before the unit reports it proceeding.
    case TComAudioConnection::StatusDialled:
    case TComAudioConnection::StatusAccepted:
    case TComAudioConnection::StatusProceeding:
        row->setValueText(QVantelSettingsPage::tr("Call in progress..."), Qt::yellow);
        break;
    case TComAudioConnection::StatusRinging:
        row->setValueText(QVantelSettingsPage::tr("Incoming call..."), Qt::yellow);
        break;
    // Active is shown with the same negotiating text as Negotiating.
    case TComAudioConnection::StatusActive:
    case TComAudioConnection::StatusNegotiating:
        row->setValueText(progress.arg(QVantelSettingsPage::tr("negociating")), Qt::yellow);
        break;
    case TComAudioConnection::StatusWaitingForSync:
        row->setValueText(progress.arg(QVantelSettingsPage::tr("waiting for sync")), Qt::yellow);
        break;
    case TComAudioConnection::StatusSync:
        row->setValueText(established.arg(QVantelSettingsPage::tr("synchronized")), Qt::red);
        break;
    case TComAudioConnection::StatusSyncLost:
        row->setValueText(established.arg(QVantelSettingsPage::tr("sync lost")), kSyncLostColour);
        break;
    case TComAudioConnection::StatusDisconnecting:
        row->setValueText(QVantelSettingsPage::tr("Releasing call..."), kReleasingColour);
        break;
    // Every status not listed above, including any unknown code, reads as a released call in grey.
    default:
        row->setValueText(QVantelSettingsPage::tr("Call released"), kGrey);
        break;
    }
}

// "87%", or "87% / 80%" with the second stream's quality when that stream reports.
QString qualityText(int first, int second, bool twoStreams)
{
    if (twoStreams && second >= 0)
        return QVantelSettingsPage::tr("%1% / %2%").arg(first).arg(second);
    return QVantelSettingsPage::tr("%1%").arg(first);
}

// Formats a duration in seconds through formatDuration into a text.
QString durationText(qint32 seconds)
{
    // A negative duration can only come from a malformed report; it reads as no time at all.
    std::string text;
    // Example: -5 is clamped to 0 before the cast, so the unsigned value cannot wrap around to a
    // huge duration.
    formatDuration(quint64(std::max<qint32>(seconds, 0)), text);
    return QString::fromStdString(text);
}

// lost x 100 / denominator. No packets counted, or a denominator that is not positive (a
// malformed report), gives 0 rather than a division by zero or a figure of the wrong sign.
double lossPercent(qint32 total, qint32 lost, qint64 denominator)
{
    if (total < 1 || denominator <= 0)
        return 0.0;
    return double(lost) * 100.0 / double(denominator);
}

// For transmission, the denominator is the sent total itself. Example: total 200, lost 3 gives
// "Total: 200, Lost: 3 (1.50%)", with two decimals from the 'f', 2 format.
QString txPacketsText(const TxQualityReport &report)
{
    return QVantelSettingsPage::tr("Total: %1, Lost: %2 (%3%)")
        .arg(report.packetsTotal)
        .arg(report.packetsLost)
        .arg(lossPercent(report.packetsTotal, report.packetsLost, report.packetsTotal), 0, 'f', 2);
}

QString rxPacketsText(const RxQualityReport &report)
{
    // For reception, the lost packets are added to the received total to form the denominator. The
    // sum is done in 64 bits so that two large 32-bit counts cannot overflow. Example: total 197,
    // lost 3 gives 3 × 100 / 200 = 1.50%.
    const qint64 received = qint64(report.packetsTotal) + report.packetsLost;
    return QVantelSettingsPage::tr(
               "Total: %1, Lost: %2 (%3%)\nDiscarded: %4, Duplicated: %5, Reordered: %6")
        .arg(report.packetsTotal)
        .arg(report.packetsLost)
        .arg(lossPercent(report.packetsTotal, report.packetsLost, received), 0, 'f', 2)
        .arg(report.packetsDiscarded)
        .arg(report.packetsDuplicated)
        .arg(report.packetsReordered);
}

QString jitterText(qint32 average, qint32 maximum)
{
    return QVantelSettingsPage::tr("Average: %1 ms, Maximum: %2 ms").arg(average).arg(maximum);
}

// The first stream's text, and the second stream's on a line of its own when it counts.
QString withSecondStream(const QString &first, bool second, const QString &secondText)
{
    return second ? first + QLatin1Char('\n') + secondText : first;
}

// Sets a row's value by id and skips a row the page does not have.
void putValue(QVantelMenuItems *page, int id, const QString &text)
{
    if (QVantelMenuItem *row = page->findItem(id))
        row->setValueText(text);
}

} // namespace

// Builds one part per link. Both parts use the same row ids and are told apart by each row's data
// value. The detail rows start hidden; refreshConnectionLink and showAudioConnection show them as
// each link's call allows.
void QVantelSettingsPage::createConnectionStatusPage()
{
    auto *page = new QVantelMenuItems(kPageConnections, this);
    header()->setRefreshVisible(true);
    // Left indents of 60 for the rows under a link caption and 120 for the rows under the Quality
    // caption.
    const QMargins subRow(60, 0, 10, 0);
    const QMargins detailRow(120, 0, 10, 0);
    for (const int link : {1, 2}) {
        // The data value that marks every row of this link's part.
        const int data = link == 1 ? kConnectionsLink1 : kConnectionsLink2;
        // Only the second link's caption has a top margin of 10, which separates it from the first
        // part.
        addLinkRow(page,
                   -1,
                   data,
                   QVantelMenuItem::Caption,
                   tr("Connection %1").arg(link),
                   QMargins(10, link == 1 ? 0 : 10, 10, 0));
        const struct
        {
            int id;
            int kind;
            // Marked for translation only; tr() translates it when the row is added.
            const char *label;
            QMargins margins;
        } rows[] = {
            {kRowCallState, QVantelMenuItem::ReadOnlyValue, QT_TR_NOOP("State"), subRow},
            {kRowCallNetwork, QVantelMenuItem::ReadOnlyValue, QT_TR_NOOP("Network"), subRow},
            {kRowRemoteAddress,
             QVantelMenuItem::ReadOnlyValue,
             QT_TR_NOOP("Remote Address"),
             subRow},
            {kRowCallQuality, QVantelMenuItem::Caption, QT_TR_NOOP("Quality"), subRow},
            {kRowTransmission,
             QVantelMenuItem::ReadOnlyValue,
             QT_TR_NOOP("Transmission"),
             detailRow},
            {kRowReception, QVantelMenuItem::ReadOnlyValue, QT_TR_NOOP("Reception"), detailRow},
            {kRowDetailedStatistics,
             QVantelMenuItem::Navigation,
             QT_TR_NOOP("Detailed Statistics"),
             detailRow},
            {kRowLatestStatistics,
             QVantelMenuItem::Navigation,
             QT_TR_NOOP("Latest AoIP Statistics"),
             subRow},
        };
        for (const auto &entry : rows) {
            QVantelMenuItem *row
                = addLinkRow(page, entry.id, data, entry.kind, tr(entry.label), entry.margins);
            // Caption and Navigation rows stay usable; only the value rows are read-only.
            if (entry.kind == QVantelMenuItem::ReadOnlyValue)
                row->setReadOnly(true);
            // Hides every row whose id lies in this range, which relies on the numeric order of
            // the row ids.
            if (entry.id >= kRowRemoteAddress && entry.id <= kRowDetailedStatistics)
                row->setVisible(false);
        }
        // Used without a null check because the rows were added just above with this id and data.
        page->findItem(kRowDetailedStatistics, data)
            ->setValueText(tr("Show detailed statistics"), kGrey);
        page->findItem(kRowLatestStatistics, data)
            ->setValueText(tr("Show detailed statistics of latest AoIP call"), kGrey);
    }
    // Both links are filled before the page is pushed.
    refreshConnectionLink(page, 1);
    refreshConnectionLink(page, 2);
    pushPage(page);
}

// Fills one link's part. A live connection is handed to showAudioConnection; without one, the part
// shows the idle layout. A null page does nothing.
void QVantelSettingsPage::refreshConnectionLink(QVantelMenuItems *page, int link)
{
    if (!page)
        return;
    TComDevice *device = comDevice();
    if (TComAudioConnection *connection = device->audioConnection(link)) {
        showAudioConnection(page, connection);
        return;
    }
    const int data = link == 1 ? kConnectionsLink1 : kConnectionsLink2;
    if (QVantelMenuItem *row = page->findItem(kRowCallState, data))
        row->setValueText(tr("Idle"), kGrey);
    if (QVantelMenuItem *row = page->findItem(kRowCallNetwork, data)) {
        // Link 2 uses the coordination line's mobile interface 0 when the device has that line.
        // Otherwise both links use the default network. Example: link 2 with a known routing and a
        // coordination line shows mobile interface 0 even while the default network is unknown.
        // Link 1 with an unknown default network shows unread.
        const bool coordination = link == 2 && device->hasCoordinationLine();
        if ((link == 2 && !device->routingKnown())
            || (!coordination && !device->defaultNetworkKnown())) {
            showUnread(row);
        } else {
            const int network = coordination
                                    ? kMobileInterface0
                                    : TComDevice::networkFromString(device->defaultNetwork());
            row->setValueText(QVantelLocalize::interfaceName(network));
        }
    }
    // An idle link hides and clears the call details. It keeps "Latest AoIP Statistics" visible,
    // so the last call's figures can still be opened.
    for (const int id : {kRowRemoteAddress, kRowTransmission, kRowReception})
        hideAndEmpty(page->findItem(id, data));
    for (const int id : {kRowCallQuality, kRowDetailedStatistics})
        showRow(page->findItem(id, data), false);
    showRow(page->findItem(kRowLatestStatistics, data), true);
}

// Updates the part of the link the connection belongs to: type AudioLink1 goes to link 1, and any
// other type to link 2. A null page or connection does nothing.
void QVantelSettingsPage::showAudioConnection(QVantelMenuItems *page,
                                              TComAudioConnection *connection)
{
    if (!page || !connection)
        return;
    const int data = connection->type() == TComBaseConnection::AudioLink1 ? kConnectionsLink1
                                                                          : kConnectionsLink2;
    // Looks up a row of this link's part only.
    const auto row = [page, data](int id) { return page->findItem(id, data); };
    const int status = connection->status();
    putStateText(row(kRowCallState), status);
    const QString network
        = QVantelLocalize::interfaceName(TComDevice::networkFromString(connection->network()));

    // Relies on the status codes from Dialled to Disconnecting lying in one numeric run. Anything
    // outside it, including a released call, gets the idle-style layout below, with the network
    // name only.
    const bool inProgress = status >= TComAudioConnection::StatusDialled
                            && status <= TComAudioConnection::StatusDisconnecting;
    if (!inProgress) {
        if (QVantelMenuItem *networkRow = row(kRowCallNetwork))
            networkRow->setValueText(network);
        for (const int id : {kRowRemoteAddress, kRowTransmission, kRowReception})
            hideAndEmpty(row(id));
        for (const int id : {kRowCallQuality, kRowDetailedStatistics})
            showRow(row(id), false);
        showRow(row(kRowLatestStatistics), true);
        return;
    }

    // A transmit coding whose algorithm is not -1 adds its summary on a second line under the
    // network name.
    if (QVantelMenuItem *networkRow = row(kRowCallNetwork)) {
        const TCodecConfig &coding = connection->codecTx();
        networkRow->setValueText(coding.algorithm != -1
                                     ? network + QLatin1Char('\n')
                                           + QVantelLocalize::codingSummary(coding)
                                     : network);
    }
    if (QVantelMenuItem *address = row(kRowRemoteAddress)) {
        showRow(address, true);
        address->setValueText(toQString(connection->remoteAddresses()));
    }
    // During a call the latest-statistics row is hidden; the detailed statistics row takes its
    // place once quality is reported.
    showRow(row(kRowLatestStatistics), false);

    // Only calls over an IP interface report their quality.
    if (TComDevice::connectionTransport(connection) != TComDevice::TransportIp)
        return;
    const int tx1 = connection->txStatistics(0).netQuality;
    const int tx2 = connection->txStatistics(1).netQuality;
    const int rx1 = connection->rxStatistics(0).netQuality;
    const int rx2 = connection->rxStatistics(1).netQuality;
    // With neither first stream reported, the quality caption and rows stay as they were.
    if (tx1 < 0 && rx1 < 0)
        return;
    // With stream addressing, a reported second stream is shown after the first.
    const bool twoStreams = connection->streamAddressing();
    showRow(row(kRowCallQuality), true);
    // Each direction is shown only when its first stream has a quality of 0 or more.
    if (QVantelMenuItem *transmission = row(kRowTransmission); transmission && tx1 >= 0) {
        showRow(transmission, true);
        transmission->setValueText(qualityText(tx1, tx2, twoStreams));
    }
    if (QVantelMenuItem *reception = row(kRowReception); reception && rx1 >= 0) {
        showRow(reception, true);
        reception->setValueText(qualityText(rx1, rx2, twoStreams));
    }
    showRow(row(kRowDetailedStatistics), true);
}

// Builds the statistics page of one link. Only the two statistics page ids are accepted. The
// refresh button is hidden because this page is updated by CallStatistics notices, as registered
// in statusPages.
void QVantelSettingsPage::createCallStatisticsPage(int pageId)
{
    if (pageId != kPageCallStatistics1 && pageId != kPageCallStatistics2)
        return;
    auto *page = new QVantelMenuItems(pageId, this);
    header()->setRefreshVisible(false);
    const std::pair<int, const char *> rows[] = {
        {kRowTxDuration, QT_TR_NOOP("Tx Duration")},
        {kRowTxPackets, QT_TR_NOOP("Tx Packets")},
        {kRowTxJitter, QT_TR_NOOP("Tx Jitter")},
        {kRowRxDuration, QT_TR_NOOP("Rx Duration")},
        {kRowRxPackets, QT_TR_NOOP("Rx Packets")},
        {kRowRxJitter, QT_TR_NOOP("Rx Jitter")},
        {kRowRxBuffer, QT_TR_NOOP("Rx Buffer")},
    };
    // The rows carry data -1 because this page shows only one link.
    for (const auto &[id, label] : rows) {
        addLinkRow(page, id, -1, QVantelMenuItem::ReadOnlyValue, tr(label), QMargins(10, 0, 10, 0))
            ->setReadOnly(true);
    }
    refreshCallStatisticsPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshCallStatisticsPage(QVantelMenuItems *page)
{
    // Fills the rows from the stored receive and transmit reports of the page's link. Any other
    // page id does nothing.
    if (!page || (page->id() != kPageCallStatistics1 && page->id() != kPageCallStatistics2))
        return;
    // Slot (stream - 1) * 2 + (link - 1).
    const int link = page->id() == kPageCallStatistics1 ? 0 : 1;
    // Example: on link 2's page, link is 1, so the first streams come from slot 1 and the second
    // streams from slot 3, matching (2 - 1) × 2 + (2 - 1) = 3.
    const RxQualityReport &rx1 = callStatistics[link];
    const RxQualityReport &rx2 = callStatistics[2 + link];
    const TxQualityReport &tx1 = callStatistics2[link];
    const TxQualityReport &tx2 = callStatistics2[2 + link];
    // A second transmit stream counts once it reports; a second receive stream only with a
    // quality above 0.
    const bool txSecond = tx2.netQuality >= 0;
    const bool rxSecond = rx2.netQuality > 0;

    putValue(page,
             kRowTxDuration,
             withSecondStream(durationText(tx1.duration), txSecond, durationText(tx2.duration)));
    putValue(
        page, kRowTxPackets, withSecondStream(txPacketsText(tx1), txSecond, txPacketsText(tx2)));
    putValue(page,
             kRowTxJitter,
             withSecondStream(jitterText(tx1.jitterAverage, tx1.jitterMax),
                              txSecond,
                              jitterText(tx2.jitterAverage, tx2.jitterMax)));
    putValue(page,
             kRowRxDuration,
             withSecondStream(durationText(rx1.duration), rxSecond, durationText(rx2.duration)));
    putValue(
        page, kRowRxPackets, withSecondStream(rxPacketsText(rx1), rxSecond, rxPacketsText(rx2)));
    putValue(page,
             kRowRxJitter,
             withSecondStream(jitterText(rx1.jitterAverage, rx1.jitterMax),
                              rxSecond,
                              jitterText(rx2.jitterAverage, rx2.jitterMax)));
    // Only the first receive stream's buffer is shown. Example: current 40 and mark 60 give
    // "Latency: 40 ms, Initial: 60 ms"; a mark of 0 leaves out the Initial part.
    QString buffer = tr("Latency: %1 ms").arg(rx1.bufferCurrent);
    if (rx1.bufferMark > 0)
        buffer += tr(", Initial: %1 ms").arg(rx1.bufferMark);
    putValue(page, kRowRxBuffer, buffer);
}

// Builds a read-only view of the AoIP controller: two choice rows and three value rows, filled
// once before the page is pushed.
void QVantelSettingsPage::createAoipStatusPage()
{
    auto *page = new QVantelMenuItems(kPageAoipStatus, this);
    header()->setRefreshVisible(true);
    const QMargins margins(10, 0, 10, 0);
    QVantelMenuItem *protocol = addLinkRow(page,
                                           kRowAoipDefaultProtocol,
                                           -1,
                                           QVantelMenuItem::Choice,
                                           tr("Default Protocol"),
                                           margins);
    // Adds one choice for each audio mode from Sip to Multicast inclusive, which relies on those
    // enum values being consecutive. The NAT type choices below rely on the same thing.
    for (int mode = TComAoIPController::AudioModeSip;
         mode <= TComAoIPController::AudioModeMulticast;
         ++mode)
        protocol->addValue(mode, audioModeText(mode));
    protocol->setReadOnly(true);
    const std::pair<int, const char *> texts[] = {
        {kRowAoipSipUser1, QT_TR_NOOP("SIP User 1")},
        {kRowAoipSipUser2, QT_TR_NOOP("SIP User 2")},
        {kRowAoipPublicAddress, QT_TR_NOOP("Public IP")},
    };
    for (const auto &[id, label] : texts)
        addLinkRow(page, id, -1, QVantelMenuItem::ReadOnlyValue, tr(label), margins)
            ->setReadOnly(true);
    QVantelMenuItem *nat
        = addLinkRow(page, kRowAoipNatType, -1, QVantelMenuItem::Choice, tr("NAT Type"), margins);
    for (int type = TComAoIPController::NatUnknown; type <= TComAoIPController::NatPortRestricted;
         ++type)
        nat->addValue(type, natTypeText(type));
    nat->setReadOnly(true);

    refreshAoipStatusPage(page);
    pushPage(page);
}

// Reads the five keys once. It then writes every row from the controller, and finally marks as
// unread each row whose key the controller does not know. That last step must come after the
// writes, because it overrides them.
void QVantelSettingsPage::refreshAoipStatusPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    QPointer<QVantelMenuItems> guard = page;
    TComAoIPController *aoip = comDevice()->aoipController();
    // A failed read leaves the controller as it was; the rows then show what the model holds.
    (void)aoip->read({kAoipKeyAudioMode,
                      kAoipKeyStunNatType,
                      kAoipKeyPublicAddr,
                      kAoipKeySipUser,
                      kAoipKeySipUser2});
    // The read may have let the page go. After this check nothing else talks to the unit, so page
    // is used directly.
    if (!guard)
        return;
    if (QVantelMenuItem *row = page->findItem(kRowAoipDefaultProtocol))
        row->selectValue(aoip->audioMode(), true, false);
    putValue(page, kRowAoipSipUser1, toQString(aoip->account1().user()));
    putValue(page, kRowAoipSipUser2, toQString(aoip->account2().user()));
    putValue(page, kRowAoipPublicAddress, toQString(aoip->publicAddr()));
    if (QVantelMenuItem *row = page->findItem(kRowAoipNatType))
        row->selectValue(aoip->stunNatType(), true, false);
    // What the unit did not send shows neither a start value nor an earlier read's.
    const std::pair<int, const std::string *> rows[] = {
        {kRowAoipDefaultProtocol, &kAoipKeyAudioMode},
        {kRowAoipSipUser1, &kAoipKeySipUser},
        {kRowAoipSipUser2, &kAoipKeySipUser2},
        {kRowAoipPublicAddress, &kAoipKeyPublicAddr},
        {kRowAoipNatType, &kAoipKeyStunNatType},
    };
    // Checks each of the five rows against its own key. A row whose key is unknown is marked
    // unread even though a value was just written to it.
    for (const auto &[id, key] : rows) {
        if (!aoip->isKnown(*key))
            showUnreadKeepingChoices(page->findItem(id));
    }
}

// Builds the page of one mobile interface. pageId picks the interface, and refreshMobileStatus
// fills the rows before the page is pushed.
void QVantelSettingsPage::createMobileStatusPage(int pageId)
{
    auto *page = new QVantelMenuItems(pageId, this);
    header()->setRefreshVisible(true);
    const std::pair<int, QString> rows[] = {
        {kRowMobileStatusTechnology, tr("Radio Access Technology")},
        {kRowMobileStatusOperator, tr("Operator")},
        {kRowMobileStatusSignal, tr("Signal Strength")},
        {kRowMobileStatusDataService, tr("Data Service")},
    };
    for (const auto &[id, title] : rows)
        addSettingsRow(page, id, QVantelMenuItem::ReadOnlyValue, title)->setReadOnly(true);
    refreshMobileStatus(page, pageId);
    pushPage(page);
}

// Serves two pages. On the Status page it fills the one summary row whose id equals pageId. On the
// mobile page whose id is pageId it fills the four detail rows. Any other page, a pageId outside
// the mobile range, or a missing summary row does nothing.
void QVantelSettingsPage::refreshMobileStatus(QVantelMenuItems *page, int pageId)
{
    if (!page || pageId < kPageMobileStatusFirst || pageId > kPageMobileStatusLast)
        return;
    const bool statusPage = page->id() == kPageStatus;
    if (!statusPage && page->id() != pageId)
        return;
    if (statusPage && !page->findItem(pageId))
        return;
    QPointer<QVantelMenuItems> guard(page);
    // Example: pageId kPageMobileStatusFirst + 2 gives network MobileFamily + 2.
    const int network = TComDevice::MobileFamily + (pageId - kPageMobileStatusFirst);
    // Pointing the controller at the interface asks the modem for its SIM and registration.
    (void)editMobile.setNetwork(TComDevice::networkToString(network), 0, false);

    // The summary asks the modem for the operator and technology only once the SIM state is known
    // and is not missing, locked or waiting for a PIN.
    if (statusPage) {
        QVantelMenuItem *row = guard ? guard->findItem(pageId) : nullptr;
        if (!row)
            return;
        // Nor is a SIM the unit said nothing of one on a network.
        if (!editMobile.simStateKnown()) {
            row->setValueText(tr("Unknown"), QVantelMenuPalette::kGrey);
            return;
        }
        switch (editMobile.state()) {
        case TComController::StateSimMissing:
            row->setValueText(tr("SIM Missing"), QVantelMenuPalette::kGrey);
            return;
        case TComController::StateSimLocked:
            row->setValueText(tr("SIM Locked"), QVantelMenuPalette::kGrey);
            return;
        case TComController::StatePinRequired:
            row->setValueText(tr("PIN Required"), QVantelMenuPalette::kGrey);
            return;
        default:
            break;
        }
        (void)editMobile.read({kMobileKeyOperatorLong, kMobileKeyTechnology});
        row = guard ? guard->findItem(pageId) : nullptr;
        if (!row)
            return;
        // A technology of -1 reads as not registered, whatever operator the controller holds.
        if (editMobile.technology() == -1) {
            row->setValueText(tr("Not Registered on the network"), QVantelMenuPalette::kGrey);
        } else {
            row->setValueText(tr("Current network is %1 [ %2 ]")
                                  .arg(mobileTechnologyText(editMobile.technology()),
                                       toQString(editMobile.operatorLong())),
                              QVantelMenuPalette::kGrey);
        }
        return;
    }

    // The detail page reads all four keys in one go, and its result decides between the values and
    // unread rows.
    const bool read = editMobile.read({kMobileKeyOperatorLong,
                                       kMobileKeyTechnology,
                                       kMobileKeySignalQualityDbm,
                                       kMobileKeyDataConnectionState});
    if (!guard)
        return;
    if (!read) {
        // The controller's defaults (0 dBm, no data service) are not the modem's.
        for (const int id : {kRowMobileStatusTechnology,
                             kRowMobileStatusOperator,
                             kRowMobileStatusSignal,
                             kRowMobileStatusDataService}) {
            showUnread(guard->findItem(id));
        }
        return;
    }
    // Writes each value as the controller holds it. The loop below then overrides the rows whose
    // key the answer left out.
    if (QVantelMenuItem *row = guard->findItem(kRowMobileStatusTechnology))
        row->setValueText(mobileTechnologyText(editMobile.technology()));
    if (QVantelMenuItem *row = guard->findItem(kRowMobileStatusOperator))
        row->setValueText(toQString(editMobile.operatorLong()));
    if (QVantelMenuItem *row = guard->findItem(kRowMobileStatusSignal))
        row->setValueText(QStringLiteral("%1 dBm").arg(editMobile.signalQuality()));
    if (QVantelMenuItem *row = guard->findItem(kRowMobileStatusDataService))
        row->setValueText(connectionStateText(editMobile.dataConnectionState()));
    // Nor are the defaults of what the unit's answer left out.
    const std::pair<int, const std::string *> rows[] = {
        {kRowMobileStatusTechnology, &kMobileKeyTechnology},
        {kRowMobileStatusOperator, &kMobileKeyOperatorLong},
        {kRowMobileStatusSignal, &kMobileKeySignalQualityDbm},
        {kRowMobileStatusDataService, &kMobileKeyDataConnectionState},
    };
    for (const auto &[id, key] : rows) {
        if (!editMobile.isKnown(*key))
            showUnread(guard->findItem(id));
    }
}

// --- The section's pages ---------------------------------------------------------------------

void QVantelSettingsPage::statusPages(SettingsPageTable &rows)
{
    // Refreshes link 1 and then link 2. Link 2 is skipped if the page was deleted while link 1 was
    // refreshed. The lambda is shared by the connections page's return and refresh handlers.
    static const auto refreshLinks = [](Page &menu, Items *page) {
        QPointer<QVantelMenuItems> shown = page;
        menu.refreshConnectionLink(page, 1);
        if (shown)
            menu.refreshConnectionLink(page, 2);
    };

    // The Status page's entry. On entering, the page is built. On returning from a sub-page, the
    // refresh button is shown again. A refresh reloads everything. A re-read covers either the
    // whole page or the single Ethernet row it names.
    rows.push_back(
        SettingsPageRow(kPageStatus)
            .entered([](Page &menu) { menu.createStatusMenu(); })
            .onReturn([](Page &menu, Items *, int, int) { menu.header()->setRefreshVisible(true); })
            .refreshes([](Page &menu, Items *page) { menu.refreshStatusMenu(page); })
            .rereads([](Page &menu, Items *page, int row) {
                // The kRereadWholePage marker picks the full refresh. Any other value is passed on
                // as an Ethernet row id, and refreshEthernetStatusRow ignores ids outside its
                // range.
                if (row == kRereadWholePage)
                    menu.refreshStatusMenu(page);
                else
                    menu.refreshEthernetStatusRow(page, row);
            })
            // The unit's news is read once it has all been handled: a unit that reports faster
            // than it answers costs one re-read after its reports, not one each.
            .notices([](Page &menu, Items *page, const SettingsNotice &notice) {
                TComEthernetController &ethernet = menu.editEthernet;
                // The row is that of the network editEthernet currently points at. Example:
                // network index 1 asks for a later re-read of row kRowStatusEthernetFirst + 1.
                if (notice.kind == SettingsNotice::EthernetConfiguration) {
                    menu.rereadLater(page,
                                     kRowStatusEthernetFirst
                                         + TComDevice::networkIndex(ethernet.networkId()));
                    return;
                }
                // Any device read re-reads the whole page later.
                if (notice.kind == SettingsNotice::DeviceRead) {
                    menu.rereadLater(page);
                    return;
                }
                if (notice.kind != SettingsNotice::Configuration)
                    return;
                const std::string &type = *notice.message->param(kKeyEventType, true);
                // The default network and the default codec feed the codec rows' titles and
                // values, so either event re-reads the whole page.
                if (type == kEventDefaultNetwork || type == kEventDefaultCodec) {
                    menu.rereadLater(page);
                } else if (type == kEventConfigInfo) {
                    // Only Ethernet networks are handled here. The controller is switched to the
                    // event's network when it points elsewhere; if the switch fails the event is
                    // dropped, and otherwise the message is handed to the controller.
                    const std::string &network = *notice.message->param(kKeyNetwork, true);
                    if (TComDevice::networkFamily(network) != TComDevice::EthernetFamily)
                        return;
                    if (ethernet.networkId() != network && !ethernet.setNetwork(network, 0, false))
                        return;
                    ethernet.handleEvent(*notice.message);
                }
            }));

    // The connections page. Returning to it from a statistics page shows the refresh button again
    // and refreshes both links.
    rows.push_back(SettingsPageRow(kPageConnections)
                       .opens([](Page &menu, int) { menu.createConnectionStatusPage(); })
                       .onReturn([](Page &menu, Items *page, int, int) {
                           menu.header()->setRefreshVisible(true);
                           refreshLinks(menu, page);
                       })
                       .refreshes(refreshLinks)
                       .notices([](Page &menu, Items *page, const SettingsNotice &notice) {
                           // Both call status and statistics notices redraw the part of the link
                           // that the notice's connection belongs to.
                           if (notice.kind == SettingsNotice::CallStatus
                               || notice.kind == SettingsNotice::CallStatistics)
                               menu.showAudioConnection(page, notice.connection);
                       }));

    // The statistics rows of a link's part open that link's statistics page.
    rows.push_back(
        SettingsPageRow(kRowDetailedStatistics, kRowLatestStatistics)
            .forData(kConnectionsLink1)
            .opens([](Page &menu, int) { menu.createCallStatisticsPage(kPageCallStatistics1); }));
    // The range from kRowDetailedStatistics to kRowLatestStatistics covers both statistics rows,
    // so either row in link 2's part opens link 2's page.
    rows.push_back(
        SettingsPageRow(kRowDetailedStatistics, kRowLatestStatistics)
            .forData(kConnectionsLink2)
            .opens([](Page &menu, int) { menu.createCallStatisticsPage(kPageCallStatistics2); }));
    // The statistics pages register no refresh handler, in line with their hidden refresh button.
    // They change only when a statistics notice arrives.
    rows.push_back(SettingsPageRow(kPageCallStatistics1, kPageCallStatistics2)
                       .notices([](Page &menu, Items *page, const SettingsNotice &notice) {
                           if (notice.kind == SettingsNotice::CallStatistics)
                               menu.refreshCallStatisticsPage(page);
                       }));

    // The AoIP page opens from the Status page's AoIP row and refreshes through one controller
    // read.
    rows.push_back(
        SettingsPageRow(kPageAoipStatus)
            .opens([](Page &menu, int) { menu.createAoipStatusPage(); })
            .refreshes([](Page &menu, Items *page) { menu.refreshAoipStatusPage(page); }));
    // One entry covers every mobile status page. The page id chosen opens and refreshes that
    // interface's page.
    rows.push_back(SettingsPageRow(kPageMobileStatusFirst, kPageMobileStatusLast)
                       .opens([](Page &menu, int id) { menu.createMobileStatusPage(id); })
                       .refreshes([](Page &menu, Items *page) {
                           // The page's own id is passed, so refreshMobileStatus takes its
                           // detail-page branch.
                           menu.refreshMobileStatus(page, page->id());
                       }));
}

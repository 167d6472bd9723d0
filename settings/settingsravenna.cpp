// The audio-over-IP module pages of the Audio section: the module page (123), which writes each
// committed row at once, its addressing pages (129, 130), the input streams with the receiver
// delay (137) and one page per receive slot (138-143), and the output stream page (148). The
// addressing, slot and output pages stage their edits in the process-wide module controller and
// write them together on Apply; when the module refuses, the staged values are put back, so a
// retry sends again and no other reader sees values the module never took.
// This file holds the module page, the helpers the pages share (settingsravennafields.h) and the
// section's page table; the addressing pages stand in settingsravennaaddress.cpp, the input
// streams and slots in settingsravennastreams.cpp and the output page in settingsravennaoutput.cpp.

#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "settings/settingsravennafields.h"
#include "settings/settingsrows.h"

#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/comravennacontroller.h"
#include "model/deviceoptionword.h"
#include "model/firmwareversion.h"
#include "model/modelkeys.h"
#include "model/textconversions.h"
#include "model/writereport.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenupalette.h"
#include "widgets/qvantelswitch.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace RavennaFields {

namespace {

// The option bit of units with hardware variant 1, 2 or 4, which carry more receive slots.
constexpr quint32 kOptionMoreSlots = TComDevice::OptionHardware124;

} // namespace

// The text is marked for translation extraction under the QVantelSettingsPage context, the same
// context as the page's own tr() strings, and settingsText does the lookup when the text is
// needed.
QString failureText()
{
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to apply changes!"));
}

QString applyingText()
{
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Applying changes..."));
}

QString powerCycleText()
{
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage",
                                          "Changes take effect after\nthe next power cycle"));
}

// Every helper in this file and every page method below reaches the module through this accessor,
// so each of them sees the same read and staged values.
Controller *module()
{
    return ravennaController();
}

// While the controller state is StateUnknown, refreshRavennaPage skips the read altogether and
// shows every setting row read-only and every summary row grey.
bool pageLocked()
{
    return module()->state() == TComController::StateUnknown;
}

// This one option bit decides both the slot count and whether the stream rows depend on the
// firmware version.
bool moreSlots()
{
    return (deviceOptionWord & kOptionMoreSlots) != 0;
}

// Matching is by a case-insensitive prefix of the manufacturer text, tried in this order. Any text
// that matches no prefix, the empty text included, gives Maker::Other, which gets every row that
// is not tied to a particular maker.
Maker moduleMaker()
{
    const QString text = toQString(module()->manufacturer());
    if (text.startsWith(QLatin1String("Merging"), Qt::CaseInsensitive))
        return Maker::Merging;
    if (text.startsWith(QLatin1String("Audinate"), Qt::CaseInsensitive))
        return Maker::Audinate;
    if (text.startsWith(QLatin1String("ArchWave"), Qt::CaseInsensitive))
        return Maker::ArchWave;
    return Maker::Other;
}

// Only an interface count of exactly 2 adds the second addressing row and the "1" keys. Any other
// count is handled as one interface.
bool twoInterfaces()
{
    return module()->ifCount() == 2;
}

// The count follows the status keys that refreshRavennaPage reads: 2 slots (In0, In1) without the
// option bit. With the bit it is 5 (In0 to In4), or 6 from kFirmware1_13 on, when In5 is read as
// well.
int slotCount()
{
    if (!moreSlots())
        return 2;
    return firmwareAtLeast(kFirmware1_13) ? 6 : 5;
}

// " 12 " gives 12 and true. "12a" or an empty text gives false and leaves *value as it was, so the
// caller can refuse the entry without writing anything.
bool decimal(const QString &text, int *value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}

// Which rows exist depends on the maker and the firmware, so an id with no row is skipped without
// a message.
void setRowText(QVantelMenuItems *page, int id, const QString &text)
{
    if (QVantelMenuItem *row = page->findItem(id))
        row->setValueText(text);
}

void setRowReadOnly(QVantelMenuItems *page, int id, bool on)
{
    if (QVantelMenuItem *row = page->findItem(id))
        row->setReadOnly(on);
}

namespace {

// Captions hold no value and stay as they are. Navigation rows get a note and keep their label and
// target. Any other row goes to showUnreadKeepingChoices, so a choice row keeps its list of
// values.
void showRowUnread(QVantelMenuItem *row)
{
    switch (row->kind()) {
    case QVantelMenuItem::Caption:
        break;
    case QVantelMenuItem::Navigation:
        // The link stays open: the page below reads for itself.
        row->setValueNote(settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Unknown")));
        break;
    default:
        showUnreadKeepingChoices(row);
        break;
    }
}

} // namespace

// Only a key the module did not send marks the row as unread. For a known value, a row whose
// switch button is hidden is handed to showSwitchRead.
void showRowByKey(QVantelMenuItems *page, int id, const std::string &key)
{
    QVantelMenuItem *row = page->findItem(id);
    if (!row)
        return;
    if (!module()->isKnown(key))
        showRowUnread(row);
    else if (row->switchButton() && row->switchButton()->isHidden())
        showSwitchRead(row);
}

// Used after a whole read failed. It runs over every row, so it also covers the status and summary
// rows that refreshRavennaPage had just filled.
void showPageUnread(QVantelMenuItems *page)
{
    for (QVantelMenuItem *row : page->items())
        showRowUnread(row);
}

} // namespace RavennaFields

using namespace RavennaFields;

namespace {

// The id given to caption rows. No lookup by findItem ever asks for it.
constexpr int kNoRow = -1;

// Stream rows need a maker other than the one excluded here. Units with the extra-slot bit also
// need firmware kFirmware1_7_2 or later; units without the bit have no firmware condition.
bool streamRowsPresent(Maker maker)
{
    return maker != Maker::Audinate && (!moreSlots() || firmwareAtLeast(kFirmware1_7_2));
}

// 48000 gives "48 kHz". 44100 is not a whole number of kHz, so it goes through 44100 / 1000.0 and
// prints with one decimal as "44.1 kHz".
QString rateText(int rate)
{
    const QString format = settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "%1 kHz"));
    if (rate % 1000 == 0)
        return format.arg(rate / 1000);
    return format.arg(rate / 1000.0, 0, 'f', 1);
}

QString resolutionText(int bits)
{
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "%1 bits")).arg(bits);
}

QString unknownText()
{
    return settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Unknown"));
}

// text, or "Unknown" when the module did not send key.
QString knownText(const std::string &key, const QString &text)
{
    return module()->isKnown(key) ? text : unknownText();
}

// "address [ mode ]" of an interface, each part "Unknown" when the module did not send it;
// whole: whether it sent both.
QString addressingText(int iface, bool &whole)
{
    // Interface 0 uses the unsuffixed keys, and any other index uses the "1" keys. If only one key
    // is known, that part shows its value and the other part shows "Unknown", e.g. a known empty
    // address with an unknown mode gives "No Address [ Unknown ]" with whole false.
    const Controller::NetInterface &net = module()->netInterface(iface);
    const std::string &addressKey = iface == 0 ? kRavennaKeyRavIpAddr : kRavennaKeyRavIpAddr1;
    const std::string &modeKey = iface == 0 ? kRavennaKeyRavDhcp : kRavennaKeyRavDhcp1;
    whole = module()->isKnown(addressKey) && module()->isKnown(modeKey);
    if (!module()->isKnown(addressKey) && !module()->isKnown(modeKey))
        return unknownText();
    QString address = toQString(net.ipAddr);
    if (address.isEmpty())
        address = settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "No Address"));
    // The mode holds only the untranslated source text here. DhcpOn maps to DHCP, DhcpZeroconf to
    // ZeroConf, and any other value to Static; settingsText(mode) below translates it.
    const char *mode = QT_TRANSLATE_NOOP("QVantelSettingsPage", "Static");
    if (net.dhcp == Controller::DhcpOn)
        mode = QT_TRANSLATE_NOOP("QVantelSettingsPage", "DHCP");
    else if (net.dhcp == Controller::DhcpZeroconf)
        mode = QT_TRANSLATE_NOOP("QVantelSettingsPage", "ZeroConf");
    return QStringLiteral("%1 [ %2 ]")
        .arg(knownText(addressKey, address), knownText(modeKey, settingsText(mode)));
}

QString outputSummary(bool &whole)
{
    // The same pattern as addressingText: whole needs both the name and the mode key. If neither
    // was sent, the row shows one plain "Unknown" instead of two bracketed parts.
    whole = module()->isKnown(kRavennaKeyRavNameOu) && module()->isKnown(kRavennaKeyRavModeOu);
    if (!module()->isKnown(kRavennaKeyRavNameOu) && !module()->isKnown(kRavennaKeyRavModeOu))
        return unknownText();
    QString name = toQString(module()->nameOu());
    if (name.isEmpty())
        name = settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "No Name"));
    const QString state
        = module()->modeOu()
              ? settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Transmitting"))
              : settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Disabled"));
    return QStringLiteral("%1 [ %2 ]")
        .arg(knownText(kRavennaKeyRavNameOu, name), knownText(kRavennaKeyRavModeOu, state));
}

// The status word of receive slot i, "Unknown" when the module did not send it (known false).
QString slotStateText(int i, bool &known)
{
    // Six keys, one for each slot slotCount can give. An index outside 0..5 reports "Unknown" and
    // is never passed to streamIn.
    const std::string *const keys[] = {&kRavennaKeyRavStatusIn0,
                                       &kRavennaKeyRavStatusIn1,
                                       &kRavennaKeyRavStatusIn2,
                                       &kRavennaKeyRavStatusIn3,
                                       &kRavennaKeyRavStatusIn4,
                                       &kRavennaKeyRavStatusIn5};
    known = i >= 0 && i < int(std::size(keys)) && module()->isKnown(*keys[i]);
    if (!known)
        return unknownText();
    const Controller::StreamRef &ref = module()->streamIn(i);
    QString state = QVantelSettingsPage::streamStateText(ref.status);
    // The second status is appended only when it is not StreamDisabled, so a slot with only one
    // active status shows a single word, and one with both shows "first / second".
    if (ref.status2 != Controller::StreamDisabled)
        state += QStringLiteral(" / ") + QVantelSettingsPage::streamStateText(ref.status2);
    return state;
}

// A row that sums up a page below: text, greyed as every unread row is when a part of it is
// "Unknown" (not whole); the row still opens its page, which reads for itself.
void setSummaryRow(QVantelMenuItem *row, const QString &text, bool whole, bool locked)
{
    // Only locked makes the row read-only, so an incomplete summary can still be opened. It is
    // grey when locked or incomplete and accent blue only when both hold: unlocked and complete.
    row->setValueText(text);
    row->setReadOnly(
        locked, locked || !whole ? QVantelMenuPalette::kGrey : QVantelMenuPalette::kAccentBlue);
}

// A status or information row: text, or "Unknown", greyed, when the module did not send key.
void setStatusRow(QVantelMenuItems *page, int id, const std::string &key, const QString &text)
{
    QVantelMenuItem *row = page->findItem(id);
    if (!row)
        return;
    // Rows not tied to a particular maker exist for every module, so this key check is what keeps
    // an earlier read's text from standing as a current value.
    if (module()->isKnown(key))
        row->setValueText(text);
    else
        showUnread(row);
}

} // namespace

// --- Module page (123) ---------------------------------------------------------------------------

void QVantelSettingsPage::createRavennaPage()
{
    // The two list reads ignore their results. The choice rows get whatever entries the lists
    // hold, and refreshRavennaPage shows a value that is missing from them as formatted text.
    auto *page = new QVantelMenuItems(kPageRavenna, this);
    header()->setRefreshVisible(true);

    std::vector<int> rates;
    std::vector<int> resolutions;
    (void)module()->listSampleRates(rates);
    (void)module()->listResolutions(resolutions);
    const Maker maker = moduleMaker();
    const bool two = twoInterfaces();

    QVantelMenuItem *row = addSettingsRow(
        page, kRowRavennaDeviceName, QVantelMenuItem::TextEntry, tr("Device Name"));
    // The name row starts read-only. refreshRavennaPage makes it editable only for the
    // Administrator level on an unlocked page.
    row->setReadOnly(true);
    row = addSettingsRow(
        page, kRowRavennaSampleRate, QVantelMenuItem::Choice, tr("Sampling Frequency"));
    for (const int rate : rates)
        row->addValue(rate, rateText(rate));
    row = addSettingsRow(
        page, kRowRavennaResolution, QVantelMenuItem::Choice, tr("Sample Resolution"));
    for (const int bits : resolutions)
        row->addValue(bits, resolutionText(bits));
    // The rows created here by maker and firmware must match the keys refreshRavennaPage asks for.
    // Every later lookup goes through findItem, which tolerates an absent row.
    if (maker != Maker::Audinate)
        addSettingsRow(
            page, kRowRavennaPtpDomain, QVantelMenuItem::NumericEntry, tr("PTP Domain Number"));
    if (maker == Maker::Merging && firmwareAtLeast(kFirmware1_10_1)) {
        row = addSettingsRow(
            page, kRowRavennaNetMode, QVantelMenuItem::Choice, tr("Networking Mode"));
        row->addValue(Controller::NetModeSwitch, tr("Switch (same network)"));
        row->addValue(Controller::NetModeRedundant, tr("Redundancy (separate networks)"));
    }
    // Each navigation row carries its page id as its row id. refreshRavennaPage looks up the
    // second one as kPageRavennaAddress1 + 1, so the two page ids must stay adjacent.
    addSettingsRow(page,
                   kPageRavennaAddress1,
                   QVantelMenuItem::Navigation,
                   two ? tr("IP Addressing (Interface 1)") : tr("IP Addressing"));
    if (two)
        addSettingsRow(page,
                       kPageRavennaAddress2,
                       QVantelMenuItem::Navigation,
                       tr("IP Addressing (Interface 2)"));
    // The input and output rows are created together, so refreshRavennaPage asks for the slot
    // status keys and the output keys under the same condition.
    if (streamRowsPresent(maker)) {
        addSettingsRow(page, kPageRavennaInputs, QVantelMenuItem::Navigation, tr("Input Streams"));
        addSettingsRow(page, kPageRavennaOutput, QVantelMenuItem::Navigation, tr("Output Stream"));
    }

    // Status and information rows are indented, read-only text rows. setStatusRow later fills them
    // or marks them unread.
    const auto statusRow = [page](int id, const QString &label) {
        addSettingsRow(page, id, QVantelMenuItem::TextEntry, label, kIndentedLeft)
            ->setReadOnly(true);
    };
    addSettingsRow(page, kNoRow, QVantelMenuItem::Caption, tr("Status"), 10, 20);
    // Both branches use the label "Sync State", but they create different row ids.
    // refreshRavennaPage reads the sync key before kFirmware1_10 and the lock key from then on, so
    // only one of the two rows ever gets text.
    if (!firmwareAtLeast(kFirmware1_10))
        statusRow(kRowRavennaSyncState, tr("Sync State"));
    else
        statusRow(kRowRavennaLockState, tr("Sync State"));
    statusRow(kRowRavennaLinkState, tr("Link State"));
    statusRow(kRowRavennaPtpState, tr("PTP State"));
    addSettingsRow(page, kNoRow, QVantelMenuItem::Caption, tr("Information"), 10, 20);
    if (firmwareAtLeast(kFirmware1_7)) {
        statusRow(kRowRavennaManufacturer, tr("Manufacturer"));
        statusRow(kRowRavennaModel, tr("Model"));
        if (maker == Maker::Audinate && firmwareAtLeast(kFirmware1_15))
            statusRow(kRowRavennaFirmwareVersion, tr("Firmware Version"));
    }
    statusRow(kRowRavennaSoftwareRevision, tr("Software Revision"));
    if (maker == Maker::Merging && firmwareAtLeast(kFirmware1_10))
        statusRow(kRowRavennaMaintenanceRevision, tr("Maintenance Mode Revision"));
    statusRow(kRowRavennaHardwareRevision, tr("Hardware Revision"));

    // The page is filled before it is pushed, so it never appears showing its start values.
    refreshRavennaPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshRavennaPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    // All conditions are taken once, before the read, so the key list and the rows filled
    // afterwards follow the same maker and firmware choice as createRavennaPage.
    Controller *c = module();
    const bool locked = pageLocked();
    const bool more = moreSlots();
    const Maker maker = moduleMaker();
    const bool streams = streamRowsPresent(maker);
    const bool two = twoInterfaces();
    // The read waits for the module; the page may be gone by then.
    const QPointer<QVantelMenuItems> guard = page;
    bool unread = false;

    // A locked page reads nothing and unread stays false. Its rows show the controller's current
    // values, each set read-only.
    if (!locked) {
        std::vector<std::string> keys
            = {kRavennaKeyRavDeviceName, kRavennaKeyRavSampleRate, kRavennaKeyRavResolution};
        if (maker != Maker::Audinate)
            keys.push_back(kRavennaKeyRavPtpDomain);
        if (firmwareAtLeast(kFirmware1_10_1) && maker == Maker::Merging)
            keys.push_back(kRavennaKeyRavNetMode);
        keys.push_back(kRavennaKeyRavDhcp);
        keys.push_back(kRavennaKeyRavIpAddr);
        if (streams) {
            keys.push_back(kRavennaKeyRavStatusIn0);
            keys.push_back(kRavennaKeyRavStatusIn1);
            if (more) {
                keys.push_back(kRavennaKeyRavStatusIn2);
                keys.push_back(kRavennaKeyRavStatusIn3);
                keys.push_back(kRavennaKeyRavStatusIn4);
                if (firmwareAtLeast(kFirmware1_13))
                    keys.push_back(kRavennaKeyRavStatusIn5);
            }
            // Name and mode of the output are read only with the stream rows, because
            // outputSummary needs both to show a complete summary.
            keys.push_back(kRavennaKeyRavNameOu);
            keys.push_back(kRavennaKeyRavModeOu);
        }
        if (!firmwareAtLeast(kFirmware1_10)) {
            keys.push_back(kRavennaKeyRavSyncState);
        } else {
            keys.push_back(kRavennaKeyRavLockState);
            if (maker == Maker::Merging)
                keys.push_back(kRavennaKeyRavRescueosRev);
            if (maker == Maker::Audinate && firmwareAtLeast(kFirmware1_15))
                keys.push_back(kRavennaKeyRavFirmwareVer);
        }
        keys.push_back(kRavennaKeyRavLinkState);
        keys.push_back(kRavennaKeyRavPtpState);
        // The software revision key is not asked for when the manufacturer text carries this
        // prefix, matched case-insensitively as in moduleMaker. Its row is still created, and
        // setStatusRow marks it unread when the key is unknown.
        if (firmwareAtLeast(kFirmware1_7)
            && !toQString(c->manufacturer())
                    .startsWith(QLatin1String("ArchWave"), Qt::CaseInsensitive))
            keys.push_back(kRavennaKeyRavFirmwareRev);
        // A two-interface unit asks for four more keys, the "1" twins of the addressing, link and
        // PTP keys, which the second addressing row and the paired status texts use.
        if (two) {
            keys.push_back(kRavennaKeyRavDhcp1);
            keys.push_back(kRavennaKeyRavIpAddr1);
            keys.push_back(kRavennaKeyRavLinkState1);
            keys.push_back(kRavennaKeyRavPtpState1);
        }
        // A failed read is not reported at once: the rows are filled first, and showPageUnread
        // then marks the whole page.
        unread = !c->read(keys);
        if (!guard)
            return;
    }

    if (QVantelMenuItem *row = page->findItem(kRowRavennaDeviceName)) {
        row->setValueText(toQString(c->deviceName()));
        row->setReadOnly(locked || accessLevel != AccessLevel::Administrator);
    }
    // If the module's value is in the row's list, that entry is selected. If not, the formatted
    // text stands in, e.g. a rate of 44100 that is missing from the list shows "44.1 kHz".
    const auto showChoice = [page, locked](int id, int value, const QString &formatted) {
        QVantelMenuItem *row = page->findItem(id);
        if (!row)
            return;
        row->selectValue(value, true, true);
        if (!row->currentValue())
            row->setValueText(formatted, true);
        row->setReadOnly(locked);
    };
    showChoice(kRowRavennaSampleRate, c->sampleRate(), rateText(c->sampleRate()));
    showChoice(kRowRavennaResolution, c->resolution(), resolutionText(c->resolution()));
    if (QVantelMenuItem *row = page->findItem(kRowRavennaPtpDomain)) {
        row->setValueText(QString::number(c->ptpDomain()));
        row->setReadOnly(locked);
    }
    if (QVantelMenuItem *row = page->findItem(kRowRavennaNetMode)) {
        row->selectValue(c->netMode(), true, false);
        row->setReadOnly(locked);
    }
    for (int iface = 0; iface < 2; ++iface) {
        // The loop also visits interface 1 on a one-interface unit, where findItem finds no row
        // and nothing is shown.
        if (QVantelMenuItem *row = page->findItem(kPageRavennaAddress1 + iface)) {
            bool whole = false;
            const QString text = addressingText(iface, whole);
            setSummaryRow(row, text, whole, locked);
        }
    }
    // One line per slot. A unit with the option bit before kFirmware1_13 shows 5 lines, and a
    // single unknown slot greys the whole row.
    if (QVantelMenuItem *row = page->findItem(kPageRavennaInputs)) {
        QStringList lines;
        bool whole = true;
        for (int i = 0; i < slotCount(); ++i) {
            bool known = false;
            const QString state = slotStateText(i, known);
            whole = whole && known;
            lines << tr("Stream %1 [ %2 ]").arg(i + 1).arg(state);
        }
        setSummaryRow(row, lines.join(QLatin1Char('\n')), whole, locked);
    }
    if (QVantelMenuItem *row = page->findItem(kPageRavennaOutput)) {
        bool whole = false;
        const QString text = outputSummary(whole);
        setSummaryRow(row, text, whole, locked);
    }

    // What the module did not send says so, rather than a start value or an earlier read's.
    setStatusRow(page,
                 kRowRavennaSyncState,
                 kRavennaKeyRavSyncState,
                 c->syncState() != 0 ? tr("OK") : tr("Error"));
    setStatusRow(
        page, kRowRavennaLockState, kRavennaKeyRavLockState, lockStateText(c->lockState()));
    // On a one-interface unit the "1" keys are never read, and pair shows only the first word, so
    // their "Unknown" never appears.
    const auto linkWord = [c](int iface) {
        return knownText(iface == 0 ? kRavennaKeyRavLinkState : kRavennaKeyRavLinkState1,
                         c->netInterface(iface).linkState ? tr("Active") : tr("Disconnected"));
    };
    const auto ptpWord = [c](int iface) {
        return knownText(iface == 0 ? kRavennaKeyRavPtpState : kRavennaKeyRavPtpState1,
                         ptpStateText(c->netInterface(iface).ptpState));
    };
    const auto pair = [two](const QString &first, const QString &second) {
        return two ? QStringLiteral("%1 / %2").arg(first, second) : first;
    };
    setRowText(page, kRowRavennaLinkState, pair(linkWord(0), linkWord(1)));
    setRowText(page, kRowRavennaPtpState, pair(ptpWord(0), ptpWord(1)));
    setStatusRow(
        page, kRowRavennaManufacturer, kRavennaKeyRavManufacturer, toQString(c->manufacturer()));
    setStatusRow(page, kRowRavennaModel, kRavennaKeyRavHardwareName, toQString(c->hardwareName()));
    setStatusRow(
        page, kRowRavennaFirmwareVersion, kRavennaKeyRavFirmwareVer, toQString(c->firmwareVer()));
    setStatusRow(
        page, kRowRavennaSoftwareRevision, kRavennaKeyRavFirmwareRev, toQString(c->firmwareRev()));
    setStatusRow(page,
                 kRowRavennaMaintenanceRevision,
                 kRavennaKeyRavRescueosRev,
                 toQString(c->rescueosRev()));
    setStatusRow(
        page, kRowRavennaHardwareRevision, kRavennaKeyRavHardwareRev, toQString(c->hardwareRev()));
    // A setting the module did not send shows no default as its value and is never written.
    const std::pair<int, const std::string *> settings[] = {
        {kRowRavennaDeviceName, &kRavennaKeyRavDeviceName},
        {kRowRavennaSampleRate, &kRavennaKeyRavSampleRate},
        {kRowRavennaResolution, &kRavennaKeyRavResolution},
        {kRowRavennaPtpDomain, &kRavennaKeyRavPtpDomain},
        {kRowRavennaNetMode, &kRavennaKeyRavNetMode},
    };
    // Runs after every setting row was filled, so an unknown key overrides the value just written
    // into its row.
    for (const auto &[id, key] : settings)
        showRowByKey(page, id, *key);
    // Comes last, so a failed read marks every row, even those filled from earlier values.
    if (unread)
        showPageUnread(page);
}

// Every write waits for the module; the row is gone when its page went meanwhile.
void QVantelSettingsPage::commitRavennaSettingsItem(QVantelMenuItem *item)
{
    // The write goes through the controller with its second argument true, and the row's text is
    // left as typed when the module takes it.
    Controller *c = module();
    const int id = item->id();
    const QPointer<QVantelMenuItem> row = item;
    // Not taken: the row shows what the module holds.
    const WriteWatch watch;
    // The restore function receives only a row that still exists. Each one puts back the value the
    // controller holds after the refused write.
    const auto refuse = [this, &row, &watch](const std::function<void(QVantelMenuItem *)> &show) {
        showWriteFailed(this, row, watch, show);
    };

    // An empty name is refused without a write, and the row gets the controller's name back.
    if (id == kRowRavennaDeviceName) {
        const QString text = item->valueText();
        if (text.isEmpty() || !c->setDeviceName(toStdString(text), true))
            refuse([c](QVantelMenuItem *r) { r->setValueText(toQString(c->deviceName())); });
    } else if (id == kRowRavennaSampleRate || id == kRowRavennaResolution
               || id == kRowRavennaNetMode) {
        const QVantelMenuItem::Value *value = item->currentValue();
        // Nothing to write when the module already has the value (and no power cycle to
        // announce).
        if (!value || (id == kRowRavennaNetMode && value->value == c->netMode()))
            return;
        // current is taken after the setter, so on a refusal it holds what the controller still
        // has.
        bool ok = false;
        int current = 0;
        if (id == kRowRavennaSampleRate) {
            ok = c->setSampleRate(value->value, true);
            current = c->sampleRate();
        } else if (id == kRowRavennaResolution) {
            ok = c->setResolution(value->value, true);
            current = c->resolution();
        } else {
            ok = c->setNetMode(value->value, true);
            current = c->netMode();
        }
        // Only a change of networking mode announces the power cycle. Rate and resolution return
        // with no message.
        if (ok) {
            if (id == kRowRavennaNetMode)
                showMessage(powerCycleText(), 0);
            return;
        }
        // The restore repeats showChoice's fallback: if the controller's value is not in the list,
        // the formatted rate or resolution text is shown.
        refuse([id, current](QVantelMenuItem *r) {
            r->selectValue(current, true, id != kRowRavennaNetMode);
            if (id == kRowRavennaSampleRate && !r->currentValue())
                r->setValueText(rateText(current), true);
            else if (id == kRowRavennaResolution && !r->currentValue())
                r->setValueText(resolutionText(current), true);
        });
    } else if (id == kRowRavennaPtpDomain) {
        // A text that is not a decimal number is refused before any write, and the row gets the
        // controller's domain back.
        int domain = 0;
        if (!decimal(item->valueText(), &domain) || !c->setPtpDomain(domain, true))
            refuse([c](QVantelMenuItem *r) { r->setValueText(QString::number(c->ptpDomain())); });
    }
}

// --- The section's pages ---------------------------------------------------------------------

void QVantelSettingsPage::ravennaPages(SettingsPageTable &rows)
{
    // Each table row binds a page id, or a range of ids, to the handlers the settings menu calls
    // for it. Only handlers given here are set.
    rows.push_back(SettingsPageRow(kPageRavenna)
                       .opens([](Page &menu, int) { menu.createRavennaPage(); })
                       .onReturn([](Page &menu, Items *page, int, int) {
                           // Returning from a lower page brings the refresh button back and
                           // re-reads, so the summary rows show what was applied there.
                           menu.header()->setRefreshVisible(true);
                           menu.refreshRavennaPage(page);
                       })
                       .refreshes([](Page &menu, Items *page) { menu.refreshRavennaPage(page); })
                       .commits([](Page &menu, Items *, Item *item) {
                           menu.commitRavennaSettingsItem(item);
                       }));

    // Both addressing pages share one set of handlers, and the id passed to opens tells the
    // interfaces apart.
    rows.push_back(
        SettingsPageRow(kPageRavennaAddress1, kPageRavennaAddress2)
            .opens([](Page &menu, int id) { menu.createRavennaAddressPage(id); })
            .changes([](Page &menu, Items *page) { return menu.ravennaAddressHasChanges(page); })
            .applies([](Page &menu, Items *page) {
                return settingsAppliedIf(menu.applyRavennaAddressPage(page));
            })
            .commits([](Page &menu, Items *page, Item *item) {
                menu.commitRavennaAddressItem(page, item);
            }));

    rows.push_back(
        SettingsPageRow(kPageRavennaInputs)
            .opens([](Page &menu, int) { menu.createRavennaInputsPage(); })
            .onReturn(
                [](Page &menu, Items *page, int, int) { menu.refreshRavennaInputsPage(page); })
            .commits([](Page &menu, Items *, Item *item) { menu.commitRavennaInputsItem(item); }));

    // The receive-slot pages use the id range kPageStreamFirst to kPageStreamLast, and the id
    // given to opens selects the slot.
    rows.push_back(
        SettingsPageRow(kPageStreamFirst, kPageStreamLast)
            .opens([](Page &menu, int id) { menu.createRavennaStreamPage(id); })
            .refreshes([](Page &menu, Items *page) { menu.refreshRavennaStreamPage(page); })
            .changes([](Page &menu, Items *page) { return menu.ravennaStreamHasChanges(page); })
            .applies([](Page &menu, Items *page) {
                return settingsAppliedIf(menu.applyRavennaStreamPage(page));
            })
            .afterApplying([](Page &menu, Items *page) {
                // After an apply, an editable channel row with no selected channel, while the
                // stream edit names a stream, asks for a refresh in red and shows the refresh
                // button.
                QVantelMenuItem *channel = page->findItem(kRowStreamChannel);
                if (channel && !channel->isReadOnly() && !channel->currentValue()
                    && menu.ravennaStreamEdit.id != Controller::NoStream) {
                    channel->setValueText(tr("Press refresh before selecting a channel"), Qt::red);
                    menu.header()->setRefreshVisible(true);
                }
            })
            .commits([](Page &menu, Items *page, Item *item) {
                menu.commitRavennaStreamItem(page, item);
            }));

    // After applying, the output page is read again, so its rows show what the module now holds.
    rows.push_back(
        SettingsPageRow(kPageRavennaOutput)
            .opens([](Page &menu, int) { menu.createRavennaOutputPage(); })
            .changes([](Page &menu, Items *page) { return menu.ravennaOutputHasChanges(page); })
            .applies([](Page &menu, Items *page) {
                return settingsAppliedIf(menu.applyRavennaOutputPage(page));
            })
            .afterApplying([](Page &menu, Items *page) { menu.refreshRavennaOutputPage(page); })
            .commits([](Page &menu, Items *page, Item *item) {
                menu.commitRavennaOutputItem(page, item);
            }));
}

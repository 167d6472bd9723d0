/*
 * Models one Wi-Fi interface on top of TComNetworkController. A static key table ties each device
 * key to a member or an applier, and every setter, applier and refresher hands the base that
 * member (store(), applyField(), refreshField()), so conversion, sending and reading happen in the
 * base. Word keys convert through the two text tables here. Signal readings are parsed into a 0 to
 * 31 level and a dBm value. Routed INFO and EVENT messages are taken only when they name this
 * controller's networkId().
 */
#include "model/comwificontroller.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/keytable.h"
#include "model/modelkeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace {

// The index of each word is its Authentication value; authenticationFromText() starts its search
// at AuthAuto, so "none" is never matched and falls through to AuthNone, the same result.
const std::array<std::string, 5> kAuthWords = {"none", "auto", "WEP", "WPA-PSK", "WPA2-PSK"};
// The index is the DataConnectionState value; slot 0 is never searched, so an empty text also ends
// in DataUnknown.
const std::array<std::string, 4> kDataStateWords = {"", "failure", "processing", "active"};

// dBm to the 0-31 scale that mobile modems report: -113 dBm and below is 0, -51 and above 31.
constexpr std::int64_t kDbmOffset = 113;
// Top of the level scale; signalLevelFromText() clamps to it.
constexpr int kMaxLevel = 31;

// Linear search from DataFailure: "processing" gives 2, an unknown word or "" gives DataUnknown.
int dataStateFromText(const std::string &text)
{
    for (std::size_t i = TComWifiController::DataFailure; i < kDataStateWords.size(); ++i) {
        if (kDataStateWords[i] == text)
            return static_cast<int>(i);
    }
    return TComWifiController::DataUnknown;
}

} // namespace

TComWifiController::TComWifiController(ksm::CCom *com)
    : TComNetworkController(com, WifiController)
{}

TComWifiController::~TComWifiController() = default;

// Range check before indexing: 7 or -1 returns "none" instead of reading past the array. AuthNone
// itself fails the check and also returns "none".
const std::string &TComWifiController::authenticationText(int value)
{
    if (value < AuthAuto || value > AuthWpa2Psk)
        return kAuthWords[AuthNone];
    return kAuthWords[static_cast<std::size_t>(value)];
}

int TComWifiController::authenticationFromText(const std::string &text)
{
    for (std::size_t i = AuthAuto; i < kAuthWords.size(); ++i) {
        if (kAuthWords[i] == text)
            return static_cast<int>(i);
    }
    return AuthNone;
}

// find_first_of() stops at the first of any of the characters ' ', 'd', 'B' or 'm', not at the
// whole " dBm": "-60 dBm" and "-60dBm" both cut to "-60". With none of them present npos keeps the
// whole text. The parsed number is clamped to the int range before narrowing, so a huge reading
// saturates instead of wrapping.
int TComWifiController::signalDbmFromText(const std::string &text)
{
    if (text.empty())
        return 0;
    // The device may add the unit ("-60 dBm"); the number is the same either way.
    const std::int64_t dbm = stringToLong(text.substr(0, text.find_first_of(" dBm")));
    return static_cast<int>(std::clamp<std::int64_t>(
        dbm, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Worked values: -60 gives (-60 + 113) / 2 = 26; -51 gives 31; -40 gives 36, clamped to 31. -120
// gives -7 / 2 = -3 (truncation toward zero), clamped to 0.
int TComWifiController::signalLevelFromText(const std::string &text)
{
    const std::int64_t dbm = signalDbmFromText(text);
    // A reading of 0, whether empty, unparsed or literally "0", means no reading and yields level
    // 0, not 56 clamped to 31.
    if (dbm == 0)
        return 0;
    const std::int64_t level = (dbm + kDbmOffset) / 2;
    return static_cast<int>(std::clamp<std::int64_t>(level, 0, kMaxLevel));
}

// Built once on first call and shared by every instance; rows hold pointers to members, so the
// same table serves whichever object the base runs it against. Both signal keys route to
// applySignalQuality(), so either one updates level and dBm together.
const KeyTable &TComWifiController::keyTable() const
{
    using C = TComWifiController;
    // In the order readAll() asks for them; the signal and the address last.
    static const KeyTable table = {
        KeyRow::text(kWifiKeySsid, &C::m_ssid),
        KeyRow::text(kWifiKeySsidCustom, &C::m_customSsid),
        KeyRow::word(kWifiKeyAuthentication,
                     &C::m_authentication,
                     &C::authenticationText,
                     &C::authenticationFromText)
            .unknownNeverSent()
            .initially(AuthNone),
        KeyRow::word(kWifiKeyAuthenticationCustom,
                     &C::m_customAuthentication,
                     &C::authenticationText,
                     &C::authenticationFromText)
            .unknownNeverSent()
            .initially(AuthNone),
        KeyRow::text(kWifiKeyPassphrase, &C::m_passphrase).inLatin1(),
        KeyRow::flag(kWifiKeyDataConnection, &C::m_dataConnection),
        KeyRow::word(
            kWifiKeyDataConnectionState, &C::m_dataConnectionState, nullptr, &dataStateFromText)
            .onlyReported(),
        networkQualityKey(),
        ajbProfileKey(),
        KeyRow::applied(kWifiKeySignalQuality, &C::applySignalQuality).notInReadAll(),
        KeyRow::applied(kWifiKeySignalQualityDbm, &C::applySignalQuality).notInReadAll(),
        KeyRow::text(kWifiKeyLocalAddr, &C::m_localAddress).onlyReported().notInReadAll(),
    };
    return table;
}

// Each setter hands store() the member itself. Comparing, the optional write and keeping the value
// all happen there, the same for every setter below.
bool TComWifiController::setSsid(const std::string &ssid, bool send)
{
    return store(m_ssid, ssid, send);
}

bool TComWifiController::setCustomSsid(const std::string &ssid, bool send)
{
    return store(m_customSsid, ssid, send);
}

bool TComWifiController::setAuthentication(int value, bool send)
{
    return store(m_authentication, value, send);
}

bool TComWifiController::setCustomAuthentication(int value, bool send)
{
    return store(m_customAuthentication, value, send);
}

bool TComWifiController::setPassphrase(const std::string &passphrase, bool send)
{
    return store(m_passphrase, passphrase, send);
}

bool TComWifiController::setDataConnection(bool on, bool send)
{
    return store(m_dataConnection, on, send);
}

// The appliers pass the member's address to applyField(), which converts the received text for
// that field. The passphrase's Latin-1 row takes effect there, not here.
bool TComWifiController::applySsid(const std::string &text)
{
    return applyField(&m_ssid, text);
}

bool TComWifiController::applyCustomSsid(const std::string &text)
{
    return applyField(&m_customSsid, text);
}

bool TComWifiController::applyAuthentication(const std::string &text)
{
    return applyField(&m_authentication, text);
}

bool TComWifiController::applyCustomAuthentication(const std::string &text)
{
    return applyField(&m_customAuthentication, text);
}

bool TComWifiController::applyPassphrase(const std::string &text)
{
    return applyField(&m_passphrase, text);
}

bool TComWifiController::applyDataConnection(const std::string &text)
{
    return applyField(&m_dataConnection, text);
}

bool TComWifiController::applyDataConnectionState(const std::string &text)
{
    return applyField(&m_dataConnectionState, text);
}

// Both values come from one text, so they never disagree. An empty text zeroes both and still
// returns true.
bool TComWifiController::applySignalQuality(const std::string &text)
{
    m_signalLevel = signalLevelFromText(text);
    m_signalDbm = signalDbmFromText(text);
    return true;
}

bool TComWifiController::applyLocalAddress(const std::string &text)
{
    return applyField(&m_localAddress, text);
}

// Refreshes go through refreshField() with the member's address; the result is that of the get.
bool TComWifiController::refreshSsid()
{
    return refreshField(&m_ssid);
}

bool TComWifiController::refreshCustomSsid()
{
    return refreshField(&m_customSsid);
}

bool TComWifiController::refreshAuthentication()
{
    return refreshField(&m_authentication);
}

bool TComWifiController::refreshCustomAuthentication()
{
    return refreshField(&m_customAuthentication);
}

bool TComWifiController::refreshPassphrase()
{
    return refreshField(&m_passphrase);
}

bool TComWifiController::refreshDataConnection()
{
    return refreshField(&m_dataConnection);
}

bool TComWifiController::refreshDataConnectionState()
{
    return refreshField(&m_dataConnectionState);
}

// The items are gathered in a local vector, so a failed list leaves the previous m_ssidList
// untouched. Only success moves the new items in.
bool TComWifiController::refreshSsidList()
{
    std::vector<std::string> items;
    if (!listNetwork(kWifiKeySsid, items, true))
        return false;
    m_ssidList = std::move(items);
    return true;
}

void TComWifiController::reset()
{
    // The SSID list stays: it is what the device last saw, not a setting.
    resetKeys();
    // The signal values belong to no key-table field (their rows are appliers), so resetKeys()
    // does not reach them and they are zeroed here.
    m_signalLevel = 0;
    m_signalDbm = 0;
    // clearKnown() after the reset values are in place, so a following write() does not send those
    // defaults as if read from the device.
    clearKnown();
    // The base reset comes last, after every field is back to its initial value.
    TComNetworkController::reset();
}

bool TComWifiController::readAll()
{
    // readAllKeys() skips the rows marked notInReadAll(): the two signal keys and the local
    // address.
    return read(keyTable().readAllKeys());
}

bool TComWifiController::read(const std::vector<std::string> &keys)
{
    return readKeys(keys);
}

bool TComWifiController::write(const std::vector<std::string> &keys)
{
    // An empty key list, or one with no known value left after knownWrites(), returns false
    // without sending anything.
    if (keys.empty())
        return false;
    const std::map<std::string, std::string> params = knownWrites(keys);
    if (params.empty())
        return false;
    return writeNetworkParams(params, true);
}

bool TComWifiController::applyInfo(const ksm::CMsg &msg)
{
    // Both the type and the source must match: a "network_info" from another network's source is
    // left for its own controller.
    const std::string &infoType = *msg.param(kKeyInfoType, true);
    const std::string &infoSource = *msg.param(kKeyInfoSource, true);
    if (infoType.empty() || infoSource.empty() || infoSource != networkId()
        || infoType != kEventNetworkInfo) {
        return false;
    }
    // Only the dBm reading is taken from the info.
    applySignalQuality(*msg.param(kWifiKeySignalQualityDbm, true));
    return true;
}

bool TComWifiController::applyEvent(const ksm::CMsg &msg)
{
    const std::string &eventType = *msg.param(kKeyEventType, true);
    const std::string &network = *msg.param(kKeyNetwork, true);
    if (eventType.empty() || network.empty() || network != networkId())
        return false;
    // Only these two event types are claimed for this network; nothing is changed for them.
    return eventType == kEventDefaultNetwork || eventType == kEventConfigInfo;
}

bool TComWifiController::setNetwork(const std::string &networkId, int flags, bool makeDefault)
{
    if (!TComNetworkController::setNetwork(networkId, flags, makeDefault))
        return false;
    // StateReady is set only after the base assignment succeeds; on failure the state is whatever
    // the base left.
    setState(StateReady);
    return true;
}

/*
 * Keeps a local copy of an audio-network module's settings and status, laid out in one static key
 * table that ties each protocol key to a member, its text conversion and its read and send rules.
 * Reads go to the audio target through readTargetParams, and the returned map is passed to
 * applyValues; setters go through store or storeRecord, and write() turns the chosen keys into
 * text with currentWrites before sendParams sends them. startWithIdentity reads the firmware
 * revision first, because the identity keys it asks for next depend on firmwareAtLeast. reset
 * blocks signals while it clears the table-held and known state, then runs the base reset.
 * ravennaController() hands out one shared instance.
 */
#include "model/comravennacontroller.h"

#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/protocolkeys.h"
#include "link/sharedobjects.h"
#include "link/valueconversions.h"
#include "model/firmwareversion.h"
#include "model/keytable.h"
#include "model/modelkeys.h"
#include "model/wordtable.h"

#include <algorithm>
#include <array>

namespace {

// Protocol words for switches, networking mode and addressing mode; the text helpers below compare
// with == against these, so a word in other case does not match.
const std::string kOn = "on";
const std::string kOff = "off";
const std::string kRedundant = "redund";
const std::string kSwitch = "switch";
const std::string kZeroconf = "zeroconf";

// Index in the table is the value; unknown words give -1.
const std::array<std::string, 10> kStreamStateWords = {"disabled",
                                                       "idle",
                                                       "waiting",
                                                       "transmitting",
                                                       "receiving",
                                                       "receiving warning",
                                                       "receiving no sync",
                                                       "receiving sync err",
                                                       "addr collision",
                                                       "not enough dec"};
// The index is the value here too: "master" sits at index 6, so ptpStateFromText("master") returns
// 6.
const std::array<std::string, 10> kPtpStateWords = {"not defined",
                                                    "initializing",
                                                    "faulty",
                                                    "disabled",
                                                    "listening",
                                                    "pre master",
                                                    "master",
                                                    "passive",
                                                    "not calibrated",
                                                    "slave"};
// Index + 1 is the value; unknown words give 0.
const std::array<std::string, 3> kLockStateWords = {"unlocked", "locking", "locked"};

// The reference returned points at a namespace-level constant, so it stays valid after the call.
const std::string &onOff(bool value)
{
    return value ? kOn : kOff;
}

// An interface's addressing is written as a switch: ZeroConf counts as on.
std::string dhcpText(int value)
{
    // Reading "on" back gives DhcpOn, so an interface in ZeroConf is written as "on" and comes
    // back as DhcpOn.
    return onOff(value != TComRavennaController::DhcpOff);
}

// At least one interface; an empty text is one.
int ifCountFromText(const std::string &text)
{
    // A count below 1 is raised to 1 by the max, as is empty text: "" gives 1, "2" gives 2.
    return std::max(text.empty() ? 1 : stringToInt(text), 1);
}

} // namespace

// --- StreamRef ---

std::string TComRavennaController::StreamRef::toText() const
{
    // With id 3, channel 1 and name "Mix" this gives "3/1/Mix"; an empty name still leaves the
    // trailing slash, "3/1/", which parse accepts as id 3, channel 1.
    return longToString(id) + '/' + longToString(channel) + '/' + name;
}

// Accepts "id/channel" or "id/channel/name". It rejects empty text, text with no slash, a leading
// slash, a slash that ends the text, and an empty channel between two slashes. A rejected text
// leaves every field as it was.
bool TComRavennaController::StreamRef::parse(const std::string &text)
{
    const std::size_t first = text.find('/');
    // "/2" fails on first == 0 and "5/" fails on first + 1 >= size, because a channel is needed
    // after the id.
    if (text.empty() || first == std::string::npos || first == 0 || first + 1 >= text.size())
        return false;
    const std::size_t second = text.find('/', first + 1);
    // "5//Main" is rejected here because the channel between the slashes is empty.
    if (second == first + 1)
        return false;

    id = stringToInt(text.substr(0, first));
    // With no second slash the rest is the channel and any earlier name is cleared; "5/2" gives id
    // 5, channel 2 and an empty name.
    if (second == std::string::npos) {
        channel = stringToInt(text.substr(first + 1));
        name.clear();
    } else {
        // For "5/2/Main", first is 1 and second is 3, so the channel is substr(2, 1) = "2" and the
        // name is "Main", converted from UTF-8 to Latin-1.
        channel = stringToInt(text.substr(first + 1, second - first - 1));
        name = utf8ToLatin1(std::string_view(text).substr(second + 1));
    }
    return true;
}

// --- construction and word tables ---

TComRavennaController::TComRavennaController(ksm::CCom *com)
    : TComKeyedController(com, GeneralController)
{}

TComRavennaController::~TComRavennaController() = default;

int TComRavennaController::streamStateFromText(const std::string &text)
{
    return wordIndex(kStreamStateWords, text);
}

int TComRavennaController::ptpStateFromText(const std::string &text)
{
    return wordIndex(kPtpStateWords, text);
}

int TComRavennaController::lockStateFromText(const std::string &text)
{
    // Adding 1 turns the -1 for an unknown word into 0, and "locked" at index 2 into 3.
    return wordIndex(kLockStateWords, text) + 1;
}

int TComRavennaController::netModeFromText(const std::string &text)
{
    // Any word other than "redund", empty text included, counts as switch mode.
    return text == kRedundant ? NetModeRedundant : NetModeSwitch;
}

int TComRavennaController::dhcpFromText(const std::string &text)
{
    // Unknown words and empty text fall back to DhcpOff.
    if (text == kOn)
        return DhcpOn;
    if (text == kZeroconf)
        return DhcpZeroconf;
    return DhcpOff;
}

std::string TComRavennaController::netModeToText(int value)
{
    // Any value other than NetModeRedundant is written as "switch".
    return value == NetModeRedundant ? kRedundant : kSwitch;
}

const TComRavennaController::StreamRef &TComRavennaController::streamIn(int stream) const
{
    // An out-of-range index gets a reference to one default-built record, shared by all such
    // calls, so m_streamsIn is never indexed past its end.
    static const StreamRef none;
    if (stream < 0 || stream >= StreamCount)
        return none;
    return m_streamsIn[stream];
}

// --- the key table ---

const KeyTable &TComRavennaController::keyRows()
{
    using C = TComRavennaController;
    using Net = NetInterface;
    using Tx = TxDestination;
    // Binds a row to one field of one entry of m_interfaces; rows below pass 0 for the first
    // interface and 1 for the second.
    const auto net
        = [](int iface, auto member) { return KeyRow::element(&C::m_interfaces, iface, member); };
    const auto tx = [](int iface, auto member) {
        return KeyRow::element(&C::m_txDestinations, iface, member);
    };
    // A stream row holds the whole StreamRef, read with parse and written with toText, in Latin-1.
    const auto stream = [](const std::string &key, int n) {
        return KeyRow::record(
                   key, KeyRow::element(&C::m_streamsIn, n), &StreamRef::parse, &StreamRef::toText)
            .inLatin1();
    };
    // In the order readAll() asks for them; the rows after the first interface's, the first two
    // streams' and the transmit stream's are read only where a page asks for them. The module's
    // identity, revisions, networking mode and receiver delays outlast a reset.
    static const KeyTable table = {
        KeyRow::text(kRavennaKeyRavManufacturer, &C::m_manufacturer)
            .inLatin1()
            .onlyReported()
            .readFrom(kFirmware1_7)
            .keptOverReset(),
        KeyRow::text(kRavennaKeyRavHardwareName, &C::m_hardwareName)
            .inLatin1()
            .onlyReported()
            .readFrom(kFirmware1_7)
            .keptOverReset(),
        KeyRow::word(kRavennaKeyRavIfCount, &C::m_ifCount, nullptr, &ifCountFromText)
            .initially(1)
            .onlyReported()
            .readFrom(kFirmware1_10),
        KeyRow::text(kRavennaKeyRavDeviceName, &C::m_deviceName).inLatin1().emptyNeverSent(),
        KeyRow::number(kRavennaKeyRavSampleRate, &C::m_sampleRate, 48000),
        KeyRow::number(kRavennaKeyRavResolution, &C::m_resolution, 24),
        KeyRow::number(kRavennaKeyRavPtpDomain, &C::m_ptpDomain, 0),
        KeyRow::word(kRavennaKeyRavDhcp, net(0, &Net::dhcp), &dhcpText, &C::dhcpFromText)
            .initially(DhcpOn),
        KeyRow::text(kRavennaKeyRavIpAddr, net(0, &Net::ipAddr))
            .emptyNeverSent()
            .sentWhile(&C::manualAddressing, 0),
        KeyRow::text(kRavennaKeyRavSubnet, net(0, &Net::subnet))
            .emptyNeverSent()
            .sentWhile(&C::manualAddressing, 0),
        KeyRow::text(kRavennaKeyRavGateway, net(0, &Net::gateway))
            .sentWhile(&C::manualAddressing, 0),
        KeyRow::text(kRavennaKeyRavHwAddr, net(0, &Net::hwAddr)).onlyReported(),
        stream(kRavennaKeyRavStreamIn0, 0),
        KeyRow::applied(kRavennaKeyRavStatusIn0, &C::applyStreamStatus, 0),
        stream(kRavennaKeyRavStreamIn1, 1),
        KeyRow::applied(kRavennaKeyRavStatusIn1, &C::applyStreamStatus, 1),
        KeyRow::number(kRavennaKeyRavDelayMinIn, &C::m_delayMinIn, 1)
            .onlyReported()
            .keptWhenEmpty()
            .keptOverReset(),
        KeyRow::number(kRavennaKeyRavDelayMaxIn, &C::m_delayMaxIn, 24000)
            .onlyReported()
            .keptWhenEmpty()
            .keptOverReset(),
        KeyRow::number(kRavennaKeyRavDelayIn, &C::m_delayIn, 512).keptWhenEmpty().keptOverReset(),
        KeyRow::text(kRavennaKeyRavNameOu, &C::m_nameOu).inLatin1().emptyNeverSent(),
        KeyRow::flag(kRavennaKeyRavModeOu, &C::m_modeOu),
        KeyRow::flag(kRavennaKeyRavAutoconfOu, tx(0, &Tx::autoconf)),
        KeyRow::text(kRavennaKeyRavMcAddrOu, tx(0, &Tx::mcAddr)).emptyNeverSent(),
        KeyRow::number(kRavennaKeyRavMcPortOu, tx(0, &Tx::mcPort), 5004).sentFrom(1),
        KeyRow::number(kRavennaKeyRavChCountOu, &C::m_chCountOu, 2).onlyReported(),
        KeyRow::applied(kRavennaKeyRavPtimeOu, &C::applyPtimeOu),
        KeyRow::number(kRavennaKeyRavSyncState, &C::m_syncState, 0).onlyReported(),
        KeyRow::flag(kRavennaKeyRavLinkState, net(0, &Net::linkState)).onlyReported(),
        KeyRow::word(kRavennaKeyRavPtpState, net(0, &Net::ptpState), nullptr, &C::ptpStateFromText)
            .initially(PtpUnknown)
            .onlyReported(),
        KeyRow::text(kRavennaKeyRavHardwareRev, &C::m_hardwareRev).onlyReported().keptOverReset(),
        KeyRow::text(kRavennaKeyRavFirmwareRev, &C::m_firmwareRev).onlyReported().keptOverReset(),

        KeyRow::word(kRavennaKeyRavNetMode, &C::m_netMode, &C::netModeToText, &C::netModeFromText)
            .notInReadAll()
            .keptOverReset(),
        KeyRow::number(kRavennaKeyRavVlanId, net(0, &Net::vlanId), 0).initially(1).notInReadAll(),
        KeyRow::number(kRavennaKeyRavNetifOu, &C::m_netifOu, 0).notInReadAll(),
        KeyRow::word(kRavennaKeyRavLockState, &C::m_lockState, nullptr, &C::lockStateFromText)
            .onlyReported()
            .notInReadAll(),
        KeyRow::text(kRavennaKeyRavFirmwareVer, &C::m_firmwareVer)
            .onlyReported()
            .notInReadAll()
            .keptOverReset(),
        KeyRow::text(kRavennaKeyRavRescueosRev, &C::m_rescueosRev)
            .onlyReported()
            .notInReadAll()
            .keptOverReset(),
        stream(kRavennaKeyRavStreamIn2, 2).notInReadAll(),
        KeyRow::applied(kRavennaKeyRavStatusIn2, &C::applyStreamStatus, 2).notInReadAll(),
        stream(kRavennaKeyRavStreamIn3, 3).notInReadAll(),
        KeyRow::applied(kRavennaKeyRavStatusIn3, &C::applyStreamStatus, 3).notInReadAll(),
        stream(kRavennaKeyRavStreamIn4, 4).notInReadAll(),
        KeyRow::applied(kRavennaKeyRavStatusIn4, &C::applyStreamStatus, 4).notInReadAll(),
        stream(kRavennaKeyRavStreamIn5, 5).notInReadAll(),
        KeyRow::applied(kRavennaKeyRavStatusIn5, &C::applyStreamStatus, 5).notInReadAll(),

        // The second interface.
        KeyRow::word(kRavennaKeyRavDhcp1, net(1, &Net::dhcp), &dhcpText, &C::dhcpFromText)
            .initially(DhcpOn)
            .notInReadAll(),
        KeyRow::text(kRavennaKeyRavIpAddr1, net(1, &Net::ipAddr))
            .emptyNeverSent()
            .sentWhile(&C::manualAddressing, 1)
            .notInReadAll(),
        KeyRow::text(kRavennaKeyRavSubnet1, net(1, &Net::subnet))
            .emptyNeverSent()
            .sentWhile(&C::manualAddressing, 1)
            .notInReadAll(),
        KeyRow::text(kRavennaKeyRavGateway1, net(1, &Net::gateway))
            .sentWhile(&C::manualAddressing, 1)
            .notInReadAll(),
        KeyRow::text(kRavennaKeyRavHwAddr1, net(1, &Net::hwAddr)).onlyReported().notInReadAll(),
        KeyRow::number(kRavennaKeyRavVlanId1, net(1, &Net::vlanId), 0).initially(1).notInReadAll(),
        KeyRow::flag(kRavennaKeyRavLinkState1, net(1, &Net::linkState))
            .onlyReported()
            .notInReadAll(),
        KeyRow::word(kRavennaKeyRavPtpState1, net(1, &Net::ptpState), nullptr, &C::ptpStateFromText)
            .initially(PtpUnknown)
            .onlyReported()
            .notInReadAll(),
        KeyRow::flag(kRavennaKeyRavAutoconfOu1, tx(1, &Tx::autoconf)).notInReadAll(),
        KeyRow::text(kRavennaKeyRavMcAddrOu1, tx(1, &Tx::mcAddr)).emptyNeverSent().notInReadAll(),
        KeyRow::number(kRavennaKeyRavMcPortOu1, tx(1, &Tx::mcPort), 5004)
            .sentFrom(1)
            .notInReadAll(),
    };
    // The function-local static is built once, on the first call; keyTable() and readAllKeys()
    // both use this same object.
    return table;
}

const KeyTable &TComRavennaController::keyTable() const
{
    // Every instance answers with the one shared table.
    return keyRows();
}

// --- requests ---

int TComRavennaController::readParams(const std::vector<std::string> &keys,
                                      std::map<std::string, std::string> &values,
                                      std::map<std::string, std::string> &failed)
{
    // All reads go to the audio target; read() treats a count below 1 as a failed read.
    return readTargetParams(kTargetAudio, keys, values, failed);
}

bool TComRavennaController::listValues(const std::string &key, std::vector<std::string> &items)
{
    // TComRequest::list refuses a message unless it carries at least one param and exactly one
    // list name; the target param and the single addList meet both.
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    msg.addList(key);
    return m_request.list(msg, items, TComRequest::DefaultTimeoutMs);
}

bool TComRavennaController::listStreamsIn(std::vector<StreamRef> &out)
{
    // The output is cleared first, so after a failed list the caller sees no stale entries.
    out.clear();
    std::vector<std::string> items;
    if (!listValues(kRavennaKeyRavStreamIn, items))
        return false;
    for (const std::string &item : items) {
        StreamRef stream;
        // Items that parse rejects, such as "7" with no slash, are dropped, and the call still
        // returns true.
        if (stream.parse(item))
            out.push_back(stream);
    }
    return true;
}

bool TComRavennaController::listSampleRates(std::vector<int> &out)
{
    out.clear();
    std::vector<std::string> items;
    if (!listValues(kRavennaKeyRavSampleRate, items))
        return false;
    // Every item is converted and kept; none is filtered out.
    for (const std::string &item : items)
        out.push_back(stringToInt(item));
    return true;
}

bool TComRavennaController::listResolutions(std::vector<int> &out)
{
    out.clear();
    std::vector<std::string> items;
    if (!listValues(kRavennaKeyRavResolution, items))
        return false;
    for (const std::string &item : items)
        out.push_back(stringToInt(item));
    return true;
}

bool TComRavennaController::sendParam(const std::string &key, int value)
{
    // Numbers go out as decimal text through the same single-key path as text values.
    return sendTextParam(key, longToString(value));
}

bool TComRavennaController::sendTextParam(const std::string &key, const std::string &value)
{
    return sendParams({{key, value}});
}

bool TComRavennaController::sendParams(const std::map<std::string, std::string> &values)
{
    return writeTargetParams(kTargetAudio, values);
}

bool TComRavennaController::writeKey(const std::string &key, const std::string &value)
{
    return sendTextParam(key, value);
}

// --- setters ---

bool TComRavennaController::setSampleRate(int value, bool send)
{
    return store(m_sampleRate, value, send);
}

bool TComRavennaController::setResolution(int value, bool send)
{
    return store(m_resolution, value, send);
}

bool TComRavennaController::setPtpDomain(int value, bool send)
{
    return store(m_ptpDomain, value, send);
}

bool TComRavennaController::setVlanId(int iface, int value, bool send)
{
    // iface & 1 keeps any interface number inside the two entries: 2 maps to 0, 3 to 1 and -1 to
    // 1.
    return store(m_interfaces[iface & 1].vlanId, value, send);
}

bool TComRavennaController::setDelayIn(int value, bool send)
{
    return store(m_delayIn, value, send);
}

bool TComRavennaController::setNetifOu(int value, bool send)
{
    return store(m_netifOu, value, send);
}

bool TComRavennaController::setMcPortOu(int iface, int value, bool send)
{
    return store(m_txDestinations[iface & 1].mcPort, value, send);
}

bool TComRavennaController::setDeviceName(const std::string &value, bool send)
{
    return store(m_deviceName, value, send);
}

bool TComRavennaController::setNetMode(int value, bool send)
{
    return store(m_netMode, value, send);
}

bool TComRavennaController::setDhcp(int iface, bool value, bool send)
{
    // Only the on/off sense is compared, so an interface in ZeroConf that is asked to turn DHCP on
    // stays ZeroConf, and true is returned with nothing sent.
    if (value == (m_interfaces[iface & 1].dhcp != DhcpOff))
        return true;
    return setDhcpMode(iface, value ? DhcpOn : DhcpOff, send);
}

bool TComRavennaController::setDhcpMode(int iface, int mode, bool send)
{
    // The mode is stored as given, with no check against the Dhcp values.
    return store(m_interfaces[iface & 1].dhcp, mode, send);
}

bool TComRavennaController::setIpAddr(int iface, const std::string &value, bool send)
{
    return store(m_interfaces[iface & 1].ipAddr, value, send);
}

bool TComRavennaController::setSubnet(int iface, const std::string &value, bool send)
{
    return store(m_interfaces[iface & 1].subnet, value, send);
}

bool TComRavennaController::setGateway(int iface, const std::string &value, bool send)
{
    return store(m_interfaces[iface & 1].gateway, value, send);
}

bool TComRavennaController::setStreamIn(int stream, const StreamRef &value, bool send)
{
    if (stream < 0 || stream >= StreamCount)
        return false;
    // A new reference's status is not known until the module reports it.
    StreamRef chosen = value;
    // Both statuses are reset before storing, so the record kept never carries the status values
    // the caller passed in.
    chosen.status = StreamUnknown;
    chosen.status2 = StreamUnknown;
    return storeRecord(m_streamsIn[stream], chosen, send, &StreamRef::sameStream);
}

bool TComRavennaController::setModeOu(bool value, bool send)
{
    return store(m_modeOu, value, send);
}

bool TComRavennaController::setNameOu(const std::string &value, bool send)
{
    return store(m_nameOu, value, send);
}

bool TComRavennaController::setAutoconfOu(int iface, bool value, bool send)
{
    return store(m_txDestinations[iface & 1].autoconf, value, send);
}

bool TComRavennaController::setMcAddrOu(int iface, const std::string &value, bool send)
{
    return store(m_txDestinations[iface & 1].mcAddr, value, send);
}

// --- applying received values ---

bool TComRavennaController::applyStreamStatus(int stream, const std::string &text)
{
    if (stream < 0 || stream >= StreamCount)
        return false;
    StreamRef &ref = m_streamsIn[stream];
    const std::size_t comma = text.find(',');
    // A single word sets the first status and marks the second disabled; "receiving" gives status
    // 4 and status2 StreamDisabled.
    if (comma == std::string::npos) {
        ref.status = streamStateFromText(text);
        ref.status2 = StreamDisabled;
        return true;
    }
    // "receiving,idle" gives status 4 and status2 1; a word missing from the table gives -1.
    ref.status = streamStateFromText(text.substr(0, comma));
    // For a trailing comma, as in "receiving,", the first status is already set, but status2 keeps
    // its old value and false is returned.
    if (comma + 1 == text.size())
        return false;
    ref.status2 = streamStateFromText(text.substr(comma + 1));
    return true;
}

bool TComRavennaController::applyPtimeOu(const std::string &text)
{
    // Empty text falls back to 1.0, the same value reset() sets.
    m_ptimeOu = text.empty() ? 1.0F : stringToFloat(text);
    return true;
}

bool TComRavennaController::applyParams(const std::map<std::string, std::string> &values)
{
    // An empty map counts as a failure, so read() returns false when no values came back.
    return !values.empty() && applyValues(values);
}

// --- writing ---

bool TComRavennaController::write(const std::vector<std::string> &keys)
{
    // False comes back both for no keys and when currentWrites yields nothing to send, so a false
    // result does not always mean a failed send.
    if (keys.empty())
        return false;
    const std::map<std::string, std::string> params = currentWrites(keys);
    if (params.empty())
        return false;
    return sendParams(params);
}

// --- controller operations ---

std::vector<std::string> TComRavennaController::readAllKeys()
{
    // The key list comes from the shared table, so read() and readAll() follow the same row order.
    return keyRows().readAllKeys();
}

bool TComRavennaController::readAll()
{
    return read(readAllKeys());
}

bool TComRavennaController::read(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // A count below 1 ends the read before anything is applied; the failed map is not used after
    // this call.
    if (readParams(keys, values, failed) < 1)
        return false;
    return applyParams(values);
}

bool TComRavennaController::start(const std::vector<std::string> &keys)
{
    // An empty key list counts as success without a read.
    return startReading([this, &keys] { return keys.empty() || read(keys); });
}

bool TComRavennaController::startWithIdentity()
{
    // The firmware revision has to be known before firmwareAtLeast can choose the identity keys
    // below, so it is read alone first.
    if (!start({kRavennaKeyRavFirmwareRev}))
        return false;
    std::vector<std::string> keys;
    // These version gates match the readFrom rows in the table: manufacturer and hardware name
    // from 1.7, interface count from 1.10.
    if (firmwareAtLeast(kFirmware1_7)) {
        keys.push_back(kRavennaKeyRavManufacturer);
        keys.push_back(kRavennaKeyRavHardwareName);
    }
    if (firmwareAtLeast(kFirmware1_10))
        keys.push_back(kRavennaKeyRavIfCount);
    keys.push_back(kRavennaKeyRavDeviceName);
    keys.push_back(kRavennaKeyRavHardwareRev);
    // This read's result is ignored: once start() has succeeded, the call returns true even if the
    // identity keys fail.
    read(keys);
    return true;
}

void TComRavennaController::reset()
{
    // Signals are blocked while state is cleared, and the earlier blocking state is restored
    // afterwards rather than forced off, so a caller's own blocking stays in place.
    const bool wasBlocked = blockSignals(true);
    // Whole stream records go, so that no status word of an already empty stream survives.
    resetKeys();
    clearKnown();
    // The packet time has no member row in the table, only an applied row, so it is set back here
    // by hand.
    m_ptimeOu = 1.0F;
    blockSignals(wasBlocked);
    // The base reset runs after signals are restored, so whatever it emits is delivered.
    TComController::reset();
}

TComRavennaController *ravennaController()
{
    // One instance is shared by all callers and is created on first use with comClient().
    static SharedObject<TComRavennaController> controller;
    return controller.instance([] { return comClient(); });
}

// TComDevice: the conversations of the front-panel window and its pages.

#include "model/comdevice.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "model/firmwareversion.h"
#include "model/modelkeys.h"

namespace {

// Most conversations below wait this long for an answer; readPanelKeys() uses m_readTimeoutMs and
// writePanelKeyReported() the request's write timeout.
constexpr int kTimeoutMs = TComRequest::DefaultTimeoutMs;

const std::string kOn = "on";
// Identity::isQuorix() compares the reported device name with this word exactly, so any difference
// in case or spelling gives false.
const std::string kQuorix = "vantel";

const std::string kKeyDevice = "device";
const std::string kKeyVersion = "version";
const std::string kKeyBuildDate = "builddate";

// The web program's settings record, which holds the tab name.
const std::string kKeyControllerId = "controller_id";
const std::string kWebController = "web";
const std::string kKeyTabName = "tabname";

// Ties one remote-number key of the front-panel record to its link (1 or 2) and transport kind;
// the table's order is the order of the numbers that readPanelRecord() and remoteNumbers() hand
// out.
struct RemoteNumberKey
{
    const char *key;
    int link;
    int kind;
};
// The voice entry exists only for link 2, which is why storeRemoteNumber() maps a voice number
// from either link onto it.
constexpr RemoteNumberKey kRemoteNumberKeys[] = {
    {"remote_aoip1", 1, TComNetworkIds::TransportIp},
    {"remote_aoip2", 2, TComNetworkIds::TransportIp},
    {"remote_isdn1", 1, TComNetworkIds::TransportIsdn},
    {"remote_isdn2", 2, TComNetworkIds::TransportIsdn},
    {"remote_voice", 2, TComNetworkIds::TransportVoice},
};

// Relay inputs, then outputs, 1 and 2.
constexpr const char *kRelayInputKeys[] = {"relay1_in", "relay2_in"};
// Indexed together with kRelayInputKeys; readPanelRecord() walks indexes 0 and 1 of both, so each
// array must hold exactly two keys.
constexpr const char *kRelayOutputKeys[] = {"relay1_out", "relay2_out"};

const std::string kKeyRecStatus = "rec_status";

const std::string kKeyPort = "port";
const std::string kKeyPeriod = "period";
const std::string kActionRequest = "request";
const std::string kCommEvents = "comm_events";

const std::string kKeyAutoRedial1 = "auto_redial_link1";
const std::string kKeyAutoRedial2 = "auto_redial_link2";
const std::string kAddressHistory = "addr-history";
const std::string kPhoneHistory = "phone-addr-history";

constexpr int kSoftkeyCount = 7;
constexpr int kLabelCount = 2;

// True only for the keys readPanelKeys() asks for: a known prefix followed by a single digit in
// range, e.g. the softkey prefix with "7" passes, with "8" or "10" it does not.
bool isPanelKey(const std::string &key)
{
    const auto numbered = [&key](const std::string &prefix, int count) {
        // Exactly one character after the prefix, so a two-digit suffix fails on length before any
        // digit check.
        if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0)
            return false;
        const char digit = key.back();
        // The range is '1' up to '1' + count - 1: a count of 2 accepts '1' and '2'.
        return digit >= '1' && digit < char('1' + count);
    };
    return numbered(kPanelKeySoftkey, kSoftkeyCount) || numbered(kPanelKeyInfoLabel, kLabelCount)
           || numbered(kPanelKeyContactLabel, kLabelCount);
}

} // namespace

bool TComDevice::Identity::isQuorix() const
{
    return device == kQuorix;
}

// On failure the identity is left untouched and m_lastReadFailure keeps the reason taken from the
// request's last call; a success resets it to None.
bool TComDevice::readIdentity(Identity &identity)
{
    std::map<std::string, std::string> values;
    if (!readAll(kTargetGeneral, {kKeyDevice, kKeyVersion, kKeyBuildDate}, values)) {
        m_lastReadFailure = readFailureOf(m_request.lastCallResult());
        return false;
    }
    m_lastReadFailure = ReadFailure::None;
    // operator[] yields an empty string for a key the answer left out, so a partial answer still
    // fills every field.
    identity.device = values[kKeyDevice];
    identity.version = values[kKeyVersion];
    identity.buildDate = values[kKeyBuildDate];
    return true;
}

// Reads the web controller's tab name from the database record chosen by the client's category and
// controller id; false without a client or when the answer lacks the key, leaving name unchanged.
bool TComDevice::readTabName(std::string &name)
{
    ksm::CCom *client = com();
    if (!client)
        return false;
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetDb);
    msg.setParam(kKeyCat, client->category());
    msg.setParam(kKeyType, client->controllerId());
    msg.setParam(kKeyControllerId, kWebController);
    msg.addGet(kKeyTabName);
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // The count returned is not used: only whether the tab name came back decides the result.
    m_request.getParams(msg, values, failed, kTimeoutMs);
    const auto found = values.find(kKeyTabName);
    if (found == values.end())
        return false;
    name = found->second;
    return true;
}

// Fills the record even when it returns false; the result is true only when the request reported
// no error and no asked key failed.
bool TComDevice::readPanelRecord(PanelRecord &record)
{
    if (!com())
        return false;
    // Subscribes to remote-number events each time the record is read, before the request goes
    // out.
    m_request.subscribe(kEventRemoteNumbers);

    // Relay keys are asked only from firmware 1.10 on; older units leave all four relay entries as
    // nullopt, which does not count as a failure since they were never asked.
    const bool withRelays = firmwareAtLeast(kFirmware1_10);
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetUi);
    msg.setParam(kTargetUi, kPanelKeyVnFrontpanel);
    for (const RemoteNumberKey &entry : kRemoteNumberKeys)
        msg.addGet(entry.key);
    if (withRelays) {
        for (const char *key : kRelayInputKeys)
            msg.addGet(key);
        for (const char *key : kRelayOutputKeys)
            msg.addGet(key);
    }
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    const int read = m_request.getParams(msg, values, failed, kTimeoutMs);

    // Rebuilt from scratch: a remote-number key missing from the answer leaves no entry, so the
    // list can hold fewer than five numbers.
    record.numbers.clear();
    for (const RemoteNumberKey &entry : kRemoteNumberKeys) {
        const auto found = values.find(entry.key);
        if (found != values.end())
            record.numbers.push_back({entry.link, entry.kind, found->second});
    }
    // A relay missing from the answer stays nullopt; a present one is true only for the exact text
    // "on", any other word gives false.
    for (size_t relay = 0; relay < 2; ++relay) {
        const auto input = values.find(kRelayInputKeys[relay]);
        record.relayInputs[relay]
            = input == values.end() ? std::nullopt : std::optional(input->second == kOn);
        const auto output = values.find(kRelayOutputKeys[relay]);
        record.relayOutputs[relay]
            = output == values.end() ? std::nullopt : std::optional(output->second == kOn);
    }
    return read >= 0 && failed.empty();
}

// Same table as readPanelRecord(), but taken from an info message; keys absent from it are
// skipped.
std::vector<TComDevice::RemoteNumber> TComDevice::remoteNumbers(const ksm::CMsg &info)
{
    std::vector<RemoteNumber> numbers;
    for (const RemoteNumberKey &entry : kRemoteNumberKeys) {
        if (const std::string *value = info.param(entry.key, false))
            numbers.push_back({entry.link, entry.kind, *value});
    }
    return numbers;
}

// Sends an info message and returns whether sendMsg() gave 0; no answer is awaited and nothing is
// stored here.
bool TComDevice::storeRemoteNumber(int link, const std::string &number, int kind)
{
    ksm::CCom *client = com();
    if (!client)
        return false;
    // Any link other than 2 counts as link 1, e.g. link 0 or 3 selects the link-1 key.
    const int wanted = link == 2 ? 2 : 1;
    const RemoteNumberKey *key = nullptr;
    for (const RemoteNumberKey &entry : kRemoteNumberKeys) {
        // The voice number belongs to link 2 whichever link asks.
        if (entry.kind == kind && (entry.link == wanted || kind == TransportVoice))
            key = &entry;
    }
    // A kind with no entry in the table sends nothing and gives false.
    if (!key)
        return false;
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam(kKeyInfoType, kEventRemoteNumbers);
    info.setParam(key->key, number);
    return client->sendMsg(info) == 0;
}

// False only when the status key is missing; then playing is left unchanged.
bool TComDevice::readRecorderPlaying(bool &playing)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    msg.addGet(kKeyRecStatus);
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    m_request.getParams(msg, values, failed, kTimeoutMs);
    const auto found = values.find(kKeyRecStatus);
    if (found == values.end())
        return false;
    // Both the playing and the paused-playing status count as playing; any other status gives
    // false.
    playing = found->second == kRecorderPlay || found->second == kRecorderPlayPaused;
    return true;
}

// Asks the unit to send audio levels to the client's datagram port every periodMs milliseconds,
// both sent as decimal text.
bool TComDevice::subscribeAudioLevels(int periodMs)
{
    ksm::CCom *client = com();
    if (!client)
        return false;
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionSubscribe);
    msg.setParam(kKeyEventType, kEventAudioLevels);
    msg.setParam(kKeyPort, std::to_string(client->datagramPort()));
    msg.setParam(kKeyPeriod, std::to_string(periodMs));
    return m_request.execute(msg, kTimeoutMs);
}

bool TComDevice::requestCommEvents()
{
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionRequest);
    msg.setParam(kKeyEventType, kCommEvents);
    return m_request.execute(msg, kTimeoutMs);
}

// Each link ends nullopt when missing, otherwise true only for "on". True only when both came back
// and getParams() counted 2: link 1 "on" with link 2 missing gives link1 true, link2 nullopt and
// false.
bool TComDevice::readAutoRedial(std::optional<bool> &link1, std::optional<bool> &link2)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetNetwork);
    msg.addGet(kKeyAutoRedial1);
    msg.addGet(kKeyAutoRedial2);
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    const int read = m_request.getParams(msg, values, failed, kTimeoutMs);
    const auto isOn = [&values](const std::string &key) -> std::optional<bool> {
        const auto found = values.find(key);
        if (found == values.end())
            return std::nullopt;
        return found->second == kOn;
    };
    link1 = isOn(kKeyAutoRedial1);
    link2 = isOn(kKeyAutoRedial2);
    return link1 && link2 && read == 2;
}

// Any link other than 2 writes the link-1 key.
bool TComDevice::setAutoRedial(int link, bool on)
{
    return writeAll(kTargetNetwork,
                    {{link == 2 ? kKeyAutoRedial2 : kKeyAutoRedial1, on ? kOn : "off"}});
}

// phoneNumbers selects the phone-number history list, otherwise the address history list.
bool TComDevice::readAddressHistory(bool phoneNumbers, std::vector<std::string> &entries)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetDb);
    msg.addList(phoneNumbers ? kPhoneHistory : kAddressHistory);
    return m_request.list(msg, entries, kTimeoutMs);
}

// Subscribes to config changesets first, then asks for 11 keys: info labels 1-2, contact labels
// 1-2, softkeys 1-7.
bool TComDevice::readPanelKeys(std::map<std::string, std::string> &values)
{
    if (!com())
        return false;
    m_request.subscribe(kEventConfigChangeset);
    std::vector<std::string> keys;
    for (int number = 1; number <= kLabelCount; ++number)
        keys.push_back(kPanelKeyInfoLabel + std::to_string(number));
    for (int number = 1; number <= kLabelCount; ++number)
        keys.push_back(kPanelKeyContactLabel + std::to_string(number));
    for (int number = 1; number <= kSoftkeyCount; ++number)
        keys.push_back(kPanelKeySoftkey + std::to_string(number));
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetGeneral);
    for (const std::string &key : keys)
        msg.addGet(key);
    std::map<std::string, std::string> read;
    std::map<std::string, std::string> failed;
    // A request error returns false and leaves values untouched.
    if (m_request.getParams(msg, read, failed, m_readTimeoutMs) < 0)
        return false;
    // The keys that came are the unit's even when others did not: each is handed out on its
    // own, so that one missing key leaves the others shown.
    bool whole = true;
    for (const std::string &key : keys) {
        // insert() does not replace an entry already in the caller's map, so values should come in
        // empty to get fresh texts.
        if (const auto it = read.find(key); it != read.end())
            values.insert(*it);
        else
            whole = false;
    }
    return whole;
}

// True only for a panel key whose write report holds the pair just written.
bool TComDevice::writePanelKey(const std::string &key, const std::string &value)
{
    return isPanelKey(key) && writePanelKeyReported(key, value).holds({{key, value}});
}

// A key isPanelKey() rejects is never sent: the report lists it under kept.
WriteReport TComDevice::writePanelKeyReported(const std::string &key, const std::string &value)
{
    if (!isPanelKey(key)) {
        WriteReport report;
        report.kept.insert(key);
        return report;
    }
    ksm::CMsg address(ksm::CMsg::Param);
    address.setParam(kKeyTarget, kTargetGeneral);
    return m_request.writeParams(address, {{key, value}}, TComRequest::writeTimeoutMs());
}

bool TComDevice::displayMessage(const std::string &text)
{
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionDisplay);
    msg.setParam(kKeyMessage, text);
    return m_request.execute(msg, kTimeoutMs);
}

// Only builds the core audio changeset info message; nothing is sent here.
ksm::CMsg TComDevice::coreAudioChangeset()
{
    ksm::CMsg core(ksm::CMsg::Info);
    core.setParam(kKeyInfoType, kEventAudioChangeset);
    core.setParam(kKeyInfoSource, kSourceCore);
    return core;
}

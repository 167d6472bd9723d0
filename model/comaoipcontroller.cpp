/*
 * Maps the device's audio-over-IP settings and status onto controller fields and moves them over
 * the network protocol. keyRows() builds one static table of wire keys, fields, converters, bounds
 * and firmware gates; applyValue() and wireText() look a key up there first and fall back to the
 * two SIP account records. read() splits the requested keys into status and setting groups,
 * fetches each group with readNetworkParams() and applies the answers, while write() gathers wire
 * texts and sends them in a single writeNetworkParams() call. setNetwork() subscribes to the
 * registration INFO types that applyInfo() passes to the accounts, and reset() drops those
 * subscriptions from a known state and restores the defaults with signals blocked.
 */
#include "model/comaoipcontroller.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/firmwareversion.h"
#include "model/keytable.h"
#include "model/modelkeys.h"
#include "model/wordtable.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// The array index is the AudioMode value, so "RTP" at index 1 is AudioModeRtp.
const std::array<std::string, 3> kAudioModeWords = {"SIP", "RTP", "MC"};
const std::array<std::string, 4> kStreamPatternWords = {"1-1", "1-2", "2-3", "1-3"};
// The index is the stored value, so the word "2" maps to 2 and back.
const std::array<std::string, 3> kReplicationWords = {"0", "1", "2"};
// Index + 1 is the NAT type; anything else is unknown (0).
const std::array<std::string, 8> kNatWords = {"failure",
                                              "nat-open",
                                              "nat-blocked",
                                              "nat-symmetric-udp",
                                              "nat-full-cone",
                                              "nat-symmetric",
                                              "nat-restricted",
                                              "nat-port-restricted"};

// Serves as the to-text converter of the keep-alive target row, writing the int as plain decimal
// text.
std::string decimal(int value)
{
    return longToString(value);
}

int keepAliveTargetFromText(const std::string &text)
{
    // Only a text that reads as 1 gives 1; any other number, such as 2, gives 0.
    return stringToInt(text) == 1 ? 1 : 0;
}

bool isStatusKey(const std::string &key)
{
    // read() fetches these keys with the last readNetworkParams() argument false and applies them
    // separately from the settings.
    return key == kAoipKeySipState || key == kAoipKeySipState2 || key == kAoipKeyStunNatType
           || key == kAoipKeyPublicAddr || key == kAoipKeyAoipVersion;
}

} // namespace

TComAoIPController::TComAoIPController(ksm::CCom *com)
    : TComNetworkController(com, AoipController)
{}

TComAoIPController::~TComAoIPController() = default;

// Built once on first call and shared by every instance. In each number row the second value
// equals the field's initializer, e.g. 5060 for m_sipUdpPort.
const KeyTable &TComAoIPController::keyRows()
{
    using C = TComAoIPController;
    // In the order readAll() asks for them; each firmware gate builds on the one before, as
    // later keys came with later firmware.
    static const KeyTable table = {
        KeyRow::word(
            kAoipKeyAudioMode, &C::m_audioMode, &C::audioModeToText, &C::audioModeFromText),
        KeyRow::flag(kAoipKeyDoubleCodec, &C::m_doubleCodec),
        KeyRow::flag(kAoipKeyDoubleStream, &C::m_doubleStream),
        KeyRow::flag(kAoipKeySipMode, &C::m_sipMode),
        KeyRow::flag(kAoipKeySipAccCalls, &C::m_sipAccCalls),
        KeyRow::text(kAoipKeySipProxy, &C::m_sipProxy).inLatin1(),
        KeyRow::number(kAoipKeySipKaInterval, &C::m_sipKaInterval, 1, 15),
        KeyRow::number(kAoipKeySipReRegTo, &C::m_sipReRegTo, 1, 300),
        KeyRow::number(kAoipKeySipUdpPort, &C::m_sipUdpPort, 1, 5060),
        KeyRow::number(kAoipKeyRtpStartPort, &C::m_rtpStartPort, 1, 5004),
        KeyRow::flag(kAoipKeyDrtpAccCalls, &C::m_drtpAccCalls),
        KeyRow::flag(kAoipKeyDrtpSendOnly, &C::m_drtpSendOnly),
        KeyRow::number(kAoipKeyDrtpRtpPort, &C::m_drtpRtpPort, 1, 9000),
        KeyRow::number(kAoipKeyDrtpRelTimeout, &C::m_drtpRelTimeout, 1, 30),
        KeyRow::number(kAoipKeyRtpTos, &C::m_rtpTos, 0, 0),
        KeyRow::flag(kAoipKeyStunMode, &C::m_stunMode),
        KeyRow::text(kAoipKeyStunServer, &C::m_stunServer).inLatin1(),
        KeyRow::applied(kAoipKeyStunNatType, &C::setStunNatTypeFromText),
        KeyRow::applied(kAoipKeyPublicAddr, &C::setPublicAddrFromText),
        KeyRow::word(kAoipKeyMpEcmBfShift,
                     &C::m_mpEcmBfShift,
                     &C::mpEcmBfShiftToText,
                     &C::mpEcmBfShiftFromText),
        KeyRow::flag(kAoipKeySipUseUport2, &C::m_sipUseUport2).readFrom(kFirmware1_7_2),
        KeyRow::flag(kAoipKeySipChkCalls, &C::m_sipChkCalls).readFrom(kFirmware1_8_2),
        KeyRow::number(kAoipKeySipDefAccount, &C::m_sipDefAccount, 1, 1).readFrom(kFirmware1_8_2),
        KeyRow::word(kAoipKeyStreamPattern,
                     &C::m_streamPattern,
                     &C::streamPatternToText,
                     &C::streamPatternFromText)
            .readFrom(kFirmware1_10),
        KeyRow::flag(kAoipKeySipSessTimers, &C::m_sipSessTimers).readFrom(kFirmware1_15),
        KeyRow::word(kAoipKeySipKaTarget, &C::m_sipKaTarget, &decimal, &keepAliveTargetFromText)
            .readFrom(kFirmware1_17),
        // Set by the device's "aoip_config" events, never read as a whole.
        KeyRow::flag(kAoipKeyJitterab, &C::m_jitterab).notInReadAll(),
    };
    return table;
}

const KeyTable &TComAoIPController::keyTable() const
{
    // Hands the base class the same static table that this file's own lookups use.
    return keyRows();
}

// --- wire words ---

std::string TComAoIPController::audioModeToText(int value)
{
    // Used by the word rows when writing; per the header, a value outside the array gives the
    // first word.
    return wordAt(kAudioModeWords, value);
}

std::string TComAoIPController::streamPatternToText(int value)
{
    return wordAt(kStreamPatternWords, value);
}

std::string TComAoIPController::mpEcmBfShiftToText(int value)
{
    return wordAt(kReplicationWords, value);
}

int TComAoIPController::audioModeFromText(const std::string &text)
{
    // The 0 fallback turns an unknown word into the first mode, AudioModeSip.
    return wordIndex(kAudioModeWords, text, 0);
}

int TComAoIPController::streamPatternFromText(const std::string &text)
{
    return wordIndex(kStreamPatternWords, text, 0);
}

int TComAoIPController::mpEcmBfShiftFromText(const std::string &text)
{
    return wordIndex(kReplicationWords, text, 0);
}

int TComAoIPController::natTypeFromText(const std::string &text)
{
    // No fallback is given, and the +1 shift must turn a miss into NatUnknown (0) while "failure"
    // at index 0 becomes NatFailure (1) and "nat-open" at index 1 becomes NatOpen (2).
    return wordIndex(kNatWords, text) + 1;
}

// --- setters ---

#define TALLYDESK_AOIP_SETTING(Name, Type, Field)                                                  \
    bool TComAoIPController::set##Name(Type value, bool send)                                      \
    {                                                                                              \
        return store(Field, value, send);                                                          \
    }                                                                                              \
    bool TComAoIPController::set##Name##FromText(const std::string &text)                          \
    {                                                                                              \
        return applyField(&Field, text);                                                           \
    }                                                                                              \
    bool TComAoIPController::read##Name()                                                          \
    {                                                                                              \
        return refreshField(&Field);                                                               \
    }

// Each line expands to set<Name>(), set<Name>FromText() and read<Name>(), all working through the
// key table entry for the field.
TALLYDESK_AOIP_SETTING(AudioMode, int, m_audioMode)
TALLYDESK_AOIP_SETTING(StreamPattern, int, m_streamPattern)
TALLYDESK_AOIP_SETTING(DoubleCodec, bool, m_doubleCodec)
TALLYDESK_AOIP_SETTING(DoubleStream, bool, m_doubleStream)
TALLYDESK_AOIP_SETTING(Jitterab, bool, m_jitterab)
TALLYDESK_AOIP_SETTING(SipMode, bool, m_sipMode)
TALLYDESK_AOIP_SETTING(SipAccCalls, bool, m_sipAccCalls)
TALLYDESK_AOIP_SETTING(SipChkCalls, bool, m_sipChkCalls)
TALLYDESK_AOIP_SETTING(SipUseUport2, bool, m_sipUseUport2)
TALLYDESK_AOIP_SETTING(SipProxy, const std::string &, m_sipProxy)
TALLYDESK_AOIP_SETTING(SipDefAccount, int, m_sipDefAccount)
TALLYDESK_AOIP_SETTING(SipKaInterval, int, m_sipKaInterval)
TALLYDESK_AOIP_SETTING(SipKaTarget, int, m_sipKaTarget)
TALLYDESK_AOIP_SETTING(SipReRegTo, int, m_sipReRegTo)
TALLYDESK_AOIP_SETTING(SipUdpPort, int, m_sipUdpPort)
TALLYDESK_AOIP_SETTING(RtpStartPort, int, m_rtpStartPort)
TALLYDESK_AOIP_SETTING(SipSessTimers, bool, m_sipSessTimers)
TALLYDESK_AOIP_SETTING(DrtpAccCalls, bool, m_drtpAccCalls)
TALLYDESK_AOIP_SETTING(DrtpSendOnly, bool, m_drtpSendOnly)
TALLYDESK_AOIP_SETTING(DrtpRtpPort, int, m_drtpRtpPort)
TALLYDESK_AOIP_SETTING(DrtpRelTimeout, int, m_drtpRelTimeout)
TALLYDESK_AOIP_SETTING(StunMode, bool, m_stunMode)
TALLYDESK_AOIP_SETTING(StunServer, const std::string &, m_stunServer)
TALLYDESK_AOIP_SETTING(RtpTos, int, m_rtpTos)
TALLYDESK_AOIP_SETTING(MpEcmBfShift, int, m_mpEcmBfShift)

#undef TALLYDESK_AOIP_SETTING

bool TComAoIPController::setStunNatTypeFromText(const std::string &text)
{
    // No range check is needed: natTypeFromText() only yields 0 to 8, which covers every NatType.
    m_stunNatType = natTypeFromText(text);
    return true;
}

bool TComAoIPController::setPublicAddrFromText(const std::string &text)
{
    // The text is stored as received, an empty one included.
    m_publicAddr = text;
    return true;
}

bool TComAoIPController::readStunNatType()
{
    std::string value;
    // Unlike the status group in read(), this request passes true.
    if (!readNetworkParam(kAoipKeyStunNatType, value, true))
        return false;
    // The dereference relies on the key having a row in keyRows(); the applied row routes the text
    // to setStunNatTypeFromText().
    return applyRow(*keyRows().find(kAoipKeyStunNatType), value);
}

bool TComAoIPController::readPublicAddr()
{
    std::string value;
    if (!readNetworkParam(kAoipKeyPublicAddr, value, true))
        return false;
    // Same pattern as readStunNatType(), ending in setPublicAddrFromText().
    return applyRow(*keyRows().find(kAoipKeyPublicAddr), value);
}

bool TComAoIPController::applyValue(const std::string &key, const std::string &text)
{
    if (const KeyRow *row = keyRows().find(key))
        return applyRow(*row, text);
    // The accounts' keys are known as the table's are, so that a page tells an account's
    // setting the unit did not send from one it sent empty.
    SipAccount::Field field;
    // Account 1 is tried first, so a key known to both records would only reach account 1.
    for (SipAccount *account : {&m_account1, &m_account2}) {
        if (account->fieldOfKey(key, field)) {
            markKnown(key);
            return account->setFromText(field, text);
        }
    }
    // Keys known neither to the table nor to an account return true, so they never fail read().
    return true;
}

bool TComAoIPController::wireText(const std::string &key, std::string &out, bool &refused)
{
    refused = false;
    if (const KeyRow *row = keyRows().find(key)) {
        // A row that is not writable returns false with refused still false, so write() skips the
        // key rather than aborting.
        if (!row->writable(*this))
            return false;
        out = row->currentWire(*this);
        return true;
    }
    SipAccount::Field field;
    for (const SipAccount *account : {&m_account1, &m_account2}) {
        if (account->fieldOfKey(key, field)) {
            // The account reports no wire text when, as the header says, a password cannot be
            // enciphered; write() then aborts.
            refused = !account->wireText(field, out);
            return !refused;
        }
    }
    // Status keys without a row and unknown keys also fall here and are skipped by write().
    return false;
}

// --- controller operations ---

std::vector<std::string> TComAoIPController::readAllKeys()
{
    // Gated and notInReadAll rows are already filtered out by the table; the account keys follow.
    std::vector<std::string> list = keyRows().readAllKeys();
    for (const std::string *key : {&kAoipKeySipState,
                                   &kAoipKeySipRegistrar,
                                   &kAoipKeySipUser,
                                   &kAoipKeySipDisplayName,
                                   &kAoipKeySipAuthUser,
                                   &kAoipKeySipPassword,
                                   &kAoipKeySipState2,
                                   &kAoipKeySipUser2,
                                   &kAoipKeySipDisplayName2,
                                   &kAoipKeySipAuthUser2,
                                   &kAoipKeySipPassword2})
        list.push_back(*key);
    // firmwareAtLeast() runs without an instance, so the gate depends on firmware state this
    // static function can reach.
    if (firmwareAtLeast(kFirmware1_8_2))
        list.push_back(kAoipKeySipRegistrar2);
    return list;
}

bool TComAoIPController::readAll()
{
    return read(readAllKeys());
}

bool TComAoIPController::read(const std::vector<std::string> &keys)
{
    // An empty list sends nothing and reports failure.
    if (keys.empty())
        return false;

    // Status keys are device-wide, settings belong to the network; a key listed twice is
    // asked for once.
    std::vector<std::string> statusKeys;
    std::vector<std::string> settingKeys;
    for (const std::string &key : keys) {
        std::vector<std::string> &group = isStatusKey(key) ? statusKeys : settingKeys;
        // A linear search keeps the first occurrence, so a key listed twice is requested once.
        if (std::find(group.begin(), group.end(), key) == group.end())
            group.push_back(key);
    }

    bool result = true;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> statusValues;
    std::map<std::string, std::string> failed;
    // When settings are requested and fewer than one comes back, the status group is not requested
    // at all; with no setting keys, status is read directly.
    if (!settingKeys.empty() && readNetworkParams(settingKeys, values, failed, true) < 1) {
        result = false;
    } else if (!statusKeys.empty()) {
        const int got = readNetworkParams(statusKeys, statusValues, failed, false);
        result = got > 0;
        // The version is no row that is known or not: an answer without it leaves none.
        if (got >= 0 && statusValues.count(kAoipKeyAoipVersion) == 0
            && std::find(statusKeys.begin(), statusKeys.end(), kAoipKeyAoipVersion)
                   != statusKeys.end())
            m_aoipVersion.clear();
    }

    // The call stands before && result so that every value is still applied after an earlier
    // failure.
    for (const auto &entry : values)
        result = applyValue(entry.first, entry.second) && result;

    // Registration states go to the accounts, STUN and public address go through their applied
    // rows, and the version text is stored as is.
    for (const auto &entry : statusValues) {
        const std::string &key = entry.first;
        if (key == kAoipKeySipState)
            result = m_account1.setRegistrationState(entry.second) && result;
        else if (key == kAoipKeySipState2)
            result = m_account2.setRegistrationState(entry.second) && result;
        else if (const KeyRow *row = keyRows().find(key))
            result = applyRow(*row, entry.second) && result;
        else if (key == kAoipKeyAoipVersion)
            m_aoipVersion = entry.second;
    }
    return result;
}

bool TComAoIPController::write(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return false;
    // A std::map sends keys in sorted order and keeps one entry per key.
    std::map<std::string, std::string> params;
    for (const std::string &key : keys) {
        std::string text;
        bool refused = false;
        if (wireText(key, text, refused))
            params[key] = text;
        else if (refused)
            return false;
    }
    // Fails when every key was skipped as unknown, status or not writable.
    if (params.empty())
        return false;
    return writeNetworkParams(params, true);
}

bool TComAoIPController::applyInfo(const ksm::CMsg &msg)
{
    const std::string &type = *msg.param(kKeyInfoType, true);
    if (type == kEventSipRegistration) {
        m_account1.setRegistration(*msg.param(kAoipKeySipState, true),
                                   *msg.param(kAoipKeySipStateCause, true));
        return true;
    }
    if (type == kEventSipRegistration2) {
        m_account2.setRegistration(*msg.param(kAoipKeySipState2, true),
                                   *msg.param(kAoipKeySipStateCause2, true));
        return true;
    }
    // Any other INFO type is reported as not handled.
    return false;
}

bool TComAoIPController::applyEvent(const ksm::CMsg &)
{
    // No event type is handled by this controller.
    return false;
}

bool TComAoIPController::setNetwork(const std::string &networkId, int flags, bool makeDefault)
{
    // If the base call fails, no state change and no subscription take place.
    if (!TComNetworkController::setNetwork(networkId, flags, makeDefault))
        return false;
    setState(StateReady);
    m_request.subscribe(kEventSipRegistration);
    m_request.subscribe(kEventSipRegistration2);
    return true;
}

void TComAoIPController::reset()
{
    // Subscriptions exist only after setNetwork(), which leaves the unknown state, so from the
    // unknown state there is nothing to drop.
    if (state() != StateUnknown) {
        m_request.unsubscribe(kEventSipRegistration);
        m_request.unsubscribe(kEventSipRegistration2);
    }
    // blockSignals() returns the previous setting, which is restored afterwards so an outer
    // caller's blocking survives.
    const bool wasBlocked = blockSignals(true);
    m_stunNatType = NatUnknown;
    m_publicAddr.clear();
    m_account1.reset();
    m_account2.reset();
    resetKeys();
    clearKnown();
    // The device's own reset value, unlike the 5004 of a fresh or empty reading.
    m_rtpStartPort = 5006;
    blockSignals(wasBlocked);
    // Runs after signals are unblocked, so anything the base reset emits reaches listeners, who
    // then see the restored fields.
    TComNetworkController::reset();
}

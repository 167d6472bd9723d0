/*
 * Implements the network-addressed request forms and the shared key-table plumbing of the
 * interface controllers. setNetwork() clears stale values, can ask for the default network, stores
 * the id, then reads every key with signals blocked before reporting StateNotReady. The PARAM
 * reads, writes and lists build their message through networkMessage(), so "target" "network" and,
 * when asked, this network's id always lead it. The streaming presets are plain fields reached
 * through their key rows: setters go through store(), appliers through applyField(), and refreshes
 * through refreshField(), which hands one key's answer to applyReceived() or its failure to
 * refused().
 */
#include "model/comnetworkcontroller.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/firmwareversion.h"
#include "model/keytable.h"
#include "model/modelkeys.h"
#include "model/wordtable.h"

#include <array>

namespace {

// The index of a word is its numeric value. kQualityFallback makes an out-of-range value read
// "low" and an unknown word give 2.
const std::array<std::string, 6> kQualityWords
    = {"very_bad", "bad", "low", "middle", "high", "very_high"};
constexpr int kQualityFallback = 2;

// As kQualityWords: an out-of-range value reads "standard", an unknown word gives 1.
const std::array<std::string, 3> kProfileWords = {"safe", "standard", "punchy"};
constexpr int kProfileFallback = 1;

} // namespace

TComNetworkController::TComNetworkController(ksm::CCom *com, int type)
    : TComKeyedController(com, type)
{}

TComNetworkController::~TComNetworkController() = default;

bool TComNetworkController::setNetwork(const std::string &networkId, int flags, bool makeDefault)
{
    // Checked before any reset, so an empty id leaves state, values and id untouched.
    if (networkId.empty())
        return false;
    // Values of another interface go even when the state was never confirmed (a reset
    // followed by a read leaves values with an unknown state): a failed read of the new
    // interface must not show the old one's.
    if (state() != StateUnknown || (!m_networkId.empty() && networkId != m_networkId))
        reset();
    // Runs after the reset but before the id is stored: a refusal leaves the controller reset with
    // its old id.
    if (makeDefault && !setDefaultNetwork(networkId))
        return false;
    m_networkId = networkId;

    // blockSignals() returns the previous setting; restoring that, not false, keeps a caller's own
    // blocking intact. While blocked, readAll()'s stores emit no controllerParamChanged.
    const bool wasBlocked = blockSignals(true);
    if ((flags & ReadAllFlag) && !readAll()) {
        // A failed read returns before setState(), so the state stays as the reset left it, with
        // whatever was read.
        blockSignals(wasBlocked);
        return false;
    }
    blockSignals(wasBlocked);
    // Set after signals are restored so that controllerStateChanged reaches listeners.
    setState(StateNotReady);
    return true;
}

ksm::CMsg TComNetworkController::networkMessage(bool withNetwork) const
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetNetwork);
    if (withNetwork)
        msg.setParam(kKeyNetwork, m_networkId);
    return msg;
}

bool TComNetworkController::readNetworkParam(const std::string &key,
                                             std::string &value,
                                             bool withNetwork)
{
    // Cleared first so that a failed request or an omitted key yields an empty value.
    value.clear();
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    readNetworkParams({key}, values, failed, withNetwork);
    if (const auto found = values.find(key); found != values.end()) {
        value = found->second;
        return true;
    }
    // A refused key still returns false, but with the unit's cause text as value.
    if (const auto refused = failed.find(key); refused != failed.end())
        value = refused->second;
    return false;
}

int TComNetworkController::readNetworkParams(const std::vector<std::string> &keys,
                                             std::map<std::string, std::string> &values,
                                             std::map<std::string, std::string> &failed,
                                             bool withNetwork)
{
    ksm::CMsg msg = networkMessage(withNetwork);
    for (const std::string &key : keys)
        msg.addGet(key);
    // A negative count means the request itself failed; then nothing is forgotten, since no answer
    // says which keys the unit lacks.
    const int got = m_request.getParams(msg, values, failed, TComRequest::DefaultTimeoutMs);
    if (got >= 0)
        forgetUnanswered(keys, values);
    return got;
}

bool TComNetworkController::writeNetworkParam(const std::string &key,
                                              const std::string &value,
                                              bool withNetwork,
                                              int timeoutMs)
{
    return writeNetworkParams({{key, value}}, withNetwork, timeoutMs);
}

bool TComNetworkController::writeNetworkParams(const std::map<std::string, std::string> &params,
                                               bool withNetwork,
                                               int timeoutMs)
{
    const ksm::CMsg address = networkMessage(withNetwork);
    // With no values only the address goes out; success needs every address entry accepted, e.g. 2
    // (target and network) with withNetwork, 1 without.
    if (params.empty())
        return m_request.setParams(address, timeoutMs) == static_cast<int>(address.params().size());
    std::map<std::string, std::string> values = params;
    // Address keys are dropped so an entry cannot redirect the message; holds() then checks only
    // the values actually written.
    values.erase(kKeyTarget);
    values.erase(kKeyNetwork);
    return m_request.writeParams(address, values, timeoutMs).holds(values);
}

bool TComNetworkController::listNetwork(const std::string &listName,
                                        std::vector<std::string> &items,
                                        bool withNetwork,
                                        int timeoutMs)
{
    ksm::CMsg msg = networkMessage(withNetwork);
    msg.addList(listName);
    return m_request.list(msg, items, timeoutMs);
}

// The network is named as the value, not the address, so withNetwork is false.
bool TComNetworkController::setDefaultNetwork(const std::string &networkId)
{
    // The key shares its text with the event that reports a new default network.
    return writeNetworkParams({{kEventDefaultNetwork, networkId}}, false);
}

bool TComNetworkController::reinitNetwork(const std::string &networkId, bool resetOwn)
{
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionReinit);
    msg.setParam(kKeyTarget, kTargetNetwork);
    msg.setParam(kKeyNetwork, networkId);
    const bool done = m_request.execute(msg, TComRequest::DefaultTimeoutMs);
    // Reinit of another network leaves this controller's values alone, even with resetOwn.
    if (done && resetOwn && networkId == m_networkId)
        reset();
    return done;
}

const std::string &TComNetworkController::networkQualityText(int value)
{
    return wordAt(kQualityWords, value, kQualityFallback);
}

int TComNetworkController::networkQualityFromText(const std::string &text)
{
    return wordIndex(kQualityWords, text, kQualityFallback);
}

const std::string &TComNetworkController::ajbProfileText(int value)
{
    return wordAt(kProfileWords, value, kProfileFallback);
}

int TComNetworkController::ajbProfileFromText(const std::string &text)
{
    return wordIndex(kProfileWords, text, kProfileFallback);
}

// --- The streaming presets --------------------------------------------------------------------

KeyRow TComNetworkController::networkQualityKey()
{
    // unknownNeverSent keeps -1 local: a bulk write skips the row while the value is unknown.
    return KeyRow::word(kNetworkKeyNetworkQuality,
                        &TComNetworkController::m_networkQuality,
                        &networkQualityText,
                        &networkQualityFromText)
        .unknownNeverSent();
}

KeyRow TComNetworkController::ajbProfileKey()
{
    // readFrom(kFirmware1_12) marks the key as read only from firmware 1.12 on.
    return KeyRow::word(kNetworkKeyAjbProfile,
                        &TComNetworkController::m_ajbProfile,
                        &ajbProfileText,
                        &ajbProfileFromText)
        .unknownNeverSent()
        .readFrom(kFirmware1_12);
}

bool TComNetworkController::setNetworkQuality(int quality, bool send)
{
    return store(m_networkQuality, quality, send);
}

bool TComNetworkController::setAjbProfile(int profile, bool send)
{
    return store(m_ajbProfile, profile, send);
}

bool TComNetworkController::applyNetworkQuality(const std::string &text)
{
    return applyField(&m_networkQuality, text);
}

bool TComNetworkController::applyAjbProfile(const std::string &text)
{
    return applyField(&m_ajbProfile, text);
}

bool TComNetworkController::refreshNetworkQuality()
{
    return refreshField(&m_networkQuality);
}

bool TComNetworkController::refreshAjbProfile()
{
    return refreshField(&m_ajbProfile);
}

// --- The key table ----------------------------------------------------------------------------

bool TComNetworkController::writeKey(const std::string &key, const std::string &value)
{
    return writeNetworkParam(key, value, true);
}

void TComNetworkController::rowChanged(const KeyRow &row)
{
    // A row without a parameter number (negative) stores silently.
    if (row.param >= 0)
        Q_EMIT controllerParamChanged(this, row.param);
}

// The base ignores refusals; the mobile controller clears capability bits here.
void TComNetworkController::refused(const KeyRow &) {}

bool TComNetworkController::refreshField(const void *field)
{
    // A field with no row in the key table fails without any request.
    const KeyRow *row = rowOfField(field);
    if (!row)
        return false;
    std::string value;
    // A refusal, an omitted key and a failed request all go to refused().
    if (!readNetworkParam(*row->key, value, true)) {
        refused(*row);
        return false;
    }
    // Noted before applying, so that earlier news of this key does not later overwrite the fresh
    // value.
    noteTaken(*row->key);
    return applyReceived(*row, value);
}

bool TComNetworkController::readKeys(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // Both a failed request (negative) and an answer with no values stop here, before anything is
    // applied or refused.
    if (readNetworkParams(keys, values, failed, true) < 1)
        return false;
    // The answer is as new as the unit's values get: news of these keys that came before it is
    // older and is not applied over them.
    for (const std::string &key : keys) {
        // Only answered keys are noted; refused or omitted ones keep accepting later news.
        if (values.count(key) != 0)
            noteTaken(key);
    }
    applyValues(values);
    // Refusals of keys outside the table are ignored.
    for (const auto &entry : failed) {
        if (const KeyRow *row = keyTable().find(entry.first))
            refused(*row);
    }
    return true;
}

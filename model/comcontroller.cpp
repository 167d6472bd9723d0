/*
 * Holds the part shared by every parameter controller: the state and its change signal, a start-up
 * that reads with signals blocked, and reads and writes addressed to one target.
 * readTargetParams() and writeTargetParams() store per key the client's Signal count at the unit's
 * answer (noteTaken()). handleInfo() and handleEvent() compare each message key against that mark
 * and hand applyInfo()/applyEvent() a copy without the keys whose news arrived no later. reset()
 * drops every mark, so after it each message passes whole.
 */
#include "model/comcontroller.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/protocolkeys.h"

#include <algorithm>
#include <set>

TComController::TComController(ksm::CCom *com, int type)
    : m_request(com)
    , m_type(type)
{}

TComController::~TComController() = default;

void TComController::reset()
{
    // Marks are cleared before the state changes, so a slot of controllerStateChanged already sees
    // no key as taken.
    forgetTaken();
    setState(StateUnknown);
}

bool TComController::handleInfo(const ksm::CMsg &msg)
{
    // spare must outlive the applyInfo() call, because newerThanTaken() may return a reference to
    // it instead of msg.
    ksm::CMsg spare;
    return applyInfo(newerThanTaken(msg, spare));
}

bool TComController::handleEvent(const ksm::CMsg &msg)
{
    ksm::CMsg spare;
    return applyEvent(newerThanTaken(msg, spare));
}

bool TComController::applyInfo(const ksm::CMsg &)
{
    return false;
}

bool TComController::applyEvent(const ksm::CMsg &)
{
    return false;
}

void TComController::forgetUnanswered(const std::vector<std::string> &,
                                      const std::map<std::string, std::string> &)
{}

void TComController::noteTaken(const std::string &key)
{
    // A later note of the same key overwrites the mark with the newer count.
    if (const ksm::CCom *com = m_request.com())
        m_takenAt[key] = com->signalsBeforeLastReply();
}

bool TComController::isOlderThanTaken(const std::string &key) const
{
    const ksm::CCom *com = m_request.com();
    const auto taken = m_takenAt.find(key);
    // The comparison is inclusive: with a mark of 40, news handled at a count of 38 or 40 is older
    // and dropped, at 41 it passes.
    return com && taken != m_takenAt.end() && com->handledSignal() <= taken->second;
}

const ksm::CMsg &TComController::newerThanTaken(const ksm::CMsg &msg, ksm::CMsg &spare) const
{
    // What a message is addressed by tells nothing of a setting: it stays, whatever an answer
    // gave of the same keys.
    static const std::set<std::string> addressing
        = {kKeyTarget, kKeyNetwork, kKeyId, kKeyEventType, kKeyInfoType, kKeyInfoSource};
    // Addressing keys are never counted as older, even when a read or write noted them.
    const auto older = [this](const auto &entry) {
        return isOlderThanTaken(entry.first) && addressing.count(entry.first) == 0;
    };
    const ksm::CMsg::ParamMap &params = msg.params();
    // With no marks, or no older key, the original message goes on without any copy.
    if (m_takenAt.empty() || std::none_of(params.begin(), params.end(), older))
        return msg;
    // The copy keeps msg's type and the remaining keys in the order params gives them.
    spare.clear(msg.type());
    for (const auto &entry : params) {
        if (!older(entry))
            spare.setParam(entry.first, entry.second);
    }
    return spare;
}

void TComController::setState(int state)
{
    // An equal state returns at once, so a repeated setState never emits twice.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT controllerStateChanged(this);
}

bool TComController::startReading(const std::function<bool()> &readStep)
{
    if (m_state != StateUnknown)
        reset();
    // The earlier blocking is restored rather than switched off, so a caller that had blocked
    // signals stays blocked; setState calls inside readStep change m_state without notifying.
    const bool wasBlocked = blockSignals(true);
    const bool read = readStep();
    blockSignals(wasBlocked);
    if (!read)
        return false;
    setState(StateReady);
    return true;
}

int TComController::readTargetParams(const std::string &target,
                                     const std::vector<std::string> &keys,
                                     std::map<std::string, std::string> &values,
                                     std::map<std::string, std::string> &failed)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, target);
    for (const std::string &key : keys)
        msg.addGet(key);
    const int got = m_request.getParams(msg, values, failed, TComRequest::DefaultTimeoutMs);
    // A failed request notes no key and skips forgetUnanswered().
    if (got < 0)
        return got;
    // The answer is as new as the unit's values get.
    for (const std::string &key : keys) {
        // Only keys present in values are noted; keys the unit refused by name stay unnoted.
        if (values.count(key) != 0)
            noteTaken(key);
    }
    forgetUnanswered(keys, values);
    return got;
}

bool TComController::writeTargetParams(const std::string &target,
                                       const std::map<std::string, std::string> &params)
{
    ksm::CMsg address(ksm::CMsg::Param);
    address.setParam(kKeyTarget, target);
    std::map<std::string, std::string> values = params;
    // The target travels only in the address, so holds() checks just the keys actually written.
    values.erase(kKeyTarget);
    const WriteReport report
        = m_request.writeParams(address, values, TComRequest::writeTimeoutMs());
    // Keys the unit held are noted even when the whole write returns false.
    for (const auto &entry : report.held)
        noteTaken(entry.first);
    return report.holds(values);
}

int TComController::stateFromCause(const std::string &cause)
{
    // Several codes share a state: 11 and 124 both give StateSimLocked; a code missing from the
    // list, such as 99, gives StateNotReady.
    switch (causeCodeFromText(cause)) {
    case 0:
    case 200:
        return StateReady;
    case 123:
        return StateNotRegistered;
    case 15:
        return StateNotAllowed;
    case 10:
        return StateSimMissing;
    case 11:
    case 124:
        return StateSimLocked;
    case 122:
        return StatePinRequired;
    default:
        return StateNotReady;
    }
}

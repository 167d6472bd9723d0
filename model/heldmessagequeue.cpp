#include "model/heldmessagequeue.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/rpcconnection.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Whether every key of older is also in newer.
bool covers(const ksm::CMsg &newer, const ksm::CMsg &older)
{
    const ksm::CMsg::ParamMap &have = newer.params();
    const ksm::CMsg::ParamMap &want = older.params();
    if (want.size() > have.size())
        return false;
    return std::includes(
        have.begin(), have.end(), want.begin(), want.end(), [](const auto &a, const auto &b) {
            return a.first < b.first;
        });
}

} // namespace

HeldMessageQueue::HeldMessageQueue(int countLimit, qint64 byteLimit)
    : m_countLimit(std::max(1, countLimit))
    , m_byteLimit(byteLimit)
{}

std::string HeldMessageQueue::foldKey(const ksm::CMsg &body)
{
    // The reports whose newest word is all that counts: what they tell is a state, set anew by
    // each one, and their handlers take each key by itself.
    static const std::array<const std::string *, 8> events = {
        &kEventDefaultNetwork,
        &kEventSecondaryNetwork,
        &kEventDefaultCodec,
        &kEventCodecChange,
        &kEventConfigInfo,
        &kEventAoipConfig,
        &kEventRecStatus,
        &kEventReinit,
    };
    static const std::array<const std::string *, 6> infos = {
        &kEventBatteryLevel,
        &kEventNetworkInfo,
        &kEventAudioChangeset,
        &kEventSipRegistration,
        &kEventSipRegistration2,
        &kEventRemoteNumbers,
    };
    const auto listed = [](const auto &list, const std::string &word) {
        return !word.empty() && std::any_of(list.begin(), list.end(), [&](const std::string *w) {
            return *w == word;
        });
    };
    std::string kind;
    if (body.type() == ksm::CMsg::Event) {
        const std::string &type = body.value(kKeyEventType);
        if (!listed(events, type))
            return {};
        kind = "EVENT/" + type;
    } else if (body.type() == ksm::CMsg::Info) {
        const std::string &type = body.value(kKeyInfoType);
        const std::string &source = body.value(kKeyInfoSource);
        // The audio-over-IP module's reports count progress and reset the module: each one
        // is handled.
        const bool panel = type == kEventConfigChangeset && source == kSourceHcc;
        const bool module
            = type == kEventAudioChangeset && (source == kSourceZman0 || source == kSourceBklyn0);
        if ((!panel && !listed(infos, type)) || module)
            return {};
        kind = "INFO/" + type + '/' + source;
    } else {
        return {};
    }
    // The target: the network or link the report is about. The default and the secondary
    // network's reports name the network they now are: that is their value.
    const bool networkIsValue
        = kind == "EVENT/" + kEventDefaultNetwork || kind == "EVENT/" + kEventSecondaryNetwork;
    return kind + '/' + (networkIsValue ? std::string() : body.value(kKeyNetwork)) + '/'
           + body.value(kKeyId);
}

void HeldMessageQueue::append(const RpcMessage &message,
                              qint64 arrival,
                              std::vector<Entry> *dropped)
{
    Held held{
        {message, arrival}, foldKey(message.body()), RpcConnection::footprint(message.body())};
    if (!held.foldKey.empty()) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->foldKey == held.foldKey && covers(message.body(), it->entry.message.body())) {
                m_bytes -= it->bytes;
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_bytes += held.bytes;
    m_entries.push_back(std::move(held));
    while (m_entries.size() > 1
           && (int(m_entries.size()) > m_countLimit || m_bytes > m_byteLimit)) {
        Held &oldest = m_entries.front();
        m_bytes -= oldest.bytes;
        if (dropped)
            dropped->push_back(std::move(oldest.entry));
        m_entries.pop_front();
    }
}

HeldMessageQueue::Entry HeldMessageQueue::takeFirst()
{
    Held first = std::move(m_entries.front());
    m_entries.pop_front();
    m_bytes -= first.bytes;
    return std::move(first.entry);
}

void HeldMessageQueue::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

#pragma once

#include "link/rpcmessage.h"

#include <QtGlobal>

#include <deque>
#include <string>
#include <vector>

// The unit's INFO and EVENT messages that wait to be handled, in the order they came, each with
// its arrival number (ksm::CCom::signalArrival()).
//
// The unit may send faster than the program can follow (a page built while it answers slowly
// holds every message back), so the queue is bounded twice:
// - A message that reports a state (a network's "config info", the default or secondary network,
//   the codec mode, a battery or network report, an audio or panel change set, a SIP
//   registration, the remote numbers, the recorder, a re-initialisation) replaces an older one
//   of the same kind and target that is still held, when it carries every key the older one
//   does: handled, the older one would only have been overwritten. Where it carries fewer, both
//   stay, so that no key of the older one is lost and none is said to be newer than the message
//   that brought it. Every other message (calls, popups, relays) keeps its place and is never
//   folded.
// - Past kCountLimit messages or kByteLimit bytes (RpcConnection::footprint()) the oldest are
//   dropped; append() hands them to the caller, which reads afresh what they would have told.
//
// A plain value type. GUI thread only, as the window that holds it.
class HeldMessageQueue
{
public:
    static constexpr int kCountLimit = 1000;
    static constexpr qint64 kByteLimit = 4 * 1024 * 1024;

    struct Entry
    {
        RpcMessage message;
        qint64 arrival = 0;
    };

    explicit HeldMessageQueue(int countLimit = kCountLimit, qint64 byteLimit = kByteLimit);

    // Queues message behind the others, folding an older state report it replaces. The messages
    // dropped past the bound, the oldest first, are appended to dropped when it is given. The
    // newest message always stays, even alone past the byte limit: it is already in memory.
    void append(const RpcMessage &message, qint64 arrival, std::vector<Entry> *dropped = nullptr);
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] int size() const { return int(m_entries.size()); }
    [[nodiscard]] qint64 bytes() const { return m_bytes; }
    // The oldest message; the queue must not be empty.
    Entry takeFirst();
    void clear();

    // The kind and target a state report folds by; empty for a message that is never folded.
    [[nodiscard]] static std::string foldKey(const ksm::CMsg &body);

private:
    struct Held
    {
        Entry entry;
        std::string foldKey;
        qint64 bytes = 0;
    };

    std::deque<Held> m_entries;
    int m_countLimit;
    qint64 m_byteLimit;
    qint64 m_bytes = 0;
};

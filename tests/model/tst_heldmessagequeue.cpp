/*
 * Checks HeldMessageQueue, which keeps RPC signal messages together with their arrival numbers. It
 * folds a newer report over the older ones whose keys it covers, and it drops the oldest entries
 * once a count bound or a byte bound is passed. Messages are CMsg bodies wrapped by
 * RpcMessage::signal. arrivals() drains a copy of the queue to read what is left, oldest first.
 * Entries that are dropped come back through the optional vector given to append, oldest first.
 */
#include "model/heldmessagequeue.h"

#include "link/cmsg.h"
#include "link/rpcconnection.h"

#include <QtTest>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Wraps a CMsg of the given type, carrying each pair as a parameter, in the signal form the queue
// takes.
RpcMessage message(int type, const Pairs &pairs)
{
    ksm::CMsg body(type);
    for (const auto &[key, value] : pairs)
        body.setParam(key, value);
    return RpcMessage::signal(body);
}

// Events carry their kind in event_type, put first so each row's own pairs follow it.
RpcMessage unitEvent(const std::string &type, const Pairs &pairs = {})
{
    Pairs all{{"event_type", type}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    return message(ksm::CMsg::Event, all);
}

// Infos carry info_type and info_source; the audio_changeset rows below show that the source
// decides whether reports fold.
RpcMessage unitInfo(const std::string &type, const std::string &source, const Pairs &pairs = {})
{
    Pairs all{{"info_type", type}, {"info_source", source}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    return message(ksm::CMsg::Info, all);
}

// The arrival numbers left in the queue, oldest first.
QList<qint64> arrivals(HeldMessageQueue queue)
{
    // The queue is taken by value, so draining it here leaves the caller's queue whole for the
    // checks that follow.
    QList<qint64> result;
    while (!queue.isEmpty())
        result << queue.takeFirst().arrival;
    return result;
}

} // namespace

class tst_HeldMessageQueue : public QObject
{
    Q_OBJECT

private slots:
    void folding_data();
    void folding();
    void countBound();
    void byteBound();
};

using Messages = QList<RpcMessage>;

// Each row: the messages appended (arrivals 1, 2, ...) and the arrivals left, in order.
void tst_HeldMessageQueue::folding_data()
{
    QTest::addColumn<Messages>("appended");
    QTest::addColumn<QList<qint64>>("left");

    // gw and gwDns share network eth.1, and gwDns holds every key of gw plus dns1, so gwDns covers
    // gw but gw does not cover gwDns.
    const RpcMessage gw = unitEvent("config info", {{"network", "eth.1"}, {"gateway", "10.0.0.1"}});
    const RpcMessage gwDns
        = unitEvent("config info", {{"network", "eth.1"}, {"gateway", "10.0.0.2"}, {"dns1", "x"}});
    const RpcMessage call = unitEvent("call_active", {{"id", "7"}});
    // clang-format off
    QTest::newRow("newer report covering the older one")
        << Messages{gw, gwDns} << QList<qint64>{2};
    // The newer gw lacks dns1, so it does not cover gwDns and both are kept.
    QTest::newRow("newer report with fewer keys: both stay")
        << Messages{gwDns, gw} << QList<qint64>{1, 2};
    // The third report's keys include those of both earlier reports, so arrivals 1 and 2 are
    // folded away and only 3 is left.
    QTest::newRow("one report covers every older one it covers")
        << Messages{gw, unitEvent("config info", {{"network", "eth.1"}, {"dns1", "y"}}), gwDns}
        << QList<qint64>{3};
    QTest::newRow("another network's report stays")
        << Messages{gw, unitEvent("config info", {{"network", "eth.0"}, {"gateway", "a"}})}
        << QList<qint64>{1, 2};
    // Arrival 1 is removed and the covering report keeps its own place at the end, so call (2)
    // stays ahead of it (3).
    QTest::newRow("the folded report leaves the others' order")
        << Messages{gw, call, gwDns} << QList<qint64>{2, 3};
    QTest::newRow("calls are never folded")
        << Messages{call, call, call} << QList<qint64>{1, 2, 3};
    QTest::newRow("default network")
        << Messages{unitEvent("default_network", {{"network", "eth.0"}}),
                    unitEvent("default_network", {{"network", "mobile.0"}})}
        << QList<qint64>{2};
    QTest::newRow("battery")
        << Messages{unitInfo("battery_level", "", {{"level", "40"}}),
                    unitInfo("battery_level", "", {{"level", "39"}})}
        << QList<qint64>{2};
    QTest::newRow("audio change sets of one source")
        << Messages{unitInfo("audio_changeset", "aic", {{"input1_gain", "3"}}),
                    unitInfo("audio_changeset", "aic", {{"input1_gain", "4"}, {"input2_gain", "1"}})}
        << QList<qint64>{2};
    // Same type and same key as the audio change sets above, but with this source both reports are
    // kept.
    QTest::newRow("the module's reports each count")
        << Messages{unitInfo("audio_changeset", "bklyn.0", {{"progress", "10"}}),
                    unitInfo("audio_changeset", "bklyn.0", {{"progress", "20"}})}
        << QList<qint64>{1, 2};
    QTest::newRow("popups each count")
        << Messages{unitEvent("display", {{"message", "a"}}), unitEvent("display", {{"message", "b"}})}
        << QList<qint64>{1, 2};
    // Same type word, but an Event and an Info never fold into each other.
    QTest::newRow("an event and an info of one word are apart")
        << Messages{unitEvent("battery_level", {{"level", "1"}}),
                    unitInfo("battery_level", "", {{"level", "2"}})}
        << QList<qint64>{1, 2};
    // clang-format on
}

void tst_HeldMessageQueue::folding()
{
    QFETCH(Messages, appended);
    QFETCH(QList<qint64>, left);
    // A default-built queue; its bounds are never reached by rows this short.
    HeldMessageQueue queue;
    qint64 arrival = 0;
    for (const RpcMessage &m : appended)
        queue.append(m, ++arrival);
    QCOMPARE(arrivals(queue), left);
    // What it holds is the messages themselves, and what they weigh.
    qint64 bytes = 0;
    while (!queue.isEmpty()) {
        const HeldMessageQueue::Entry entry = queue.takeFirst();
        // Arrivals start at 1, so arrival - 1 indexes the message appended with it, and the body
        // held must be that one.
        QCOMPARE(entry.message.body(), appended.at(int(entry.arrival - 1)).body());
        bytes += RpcConnection::footprint(entry.message.body());
    }
    QVERIFY(bytes > 0);
    // Taking every entry out brings bytes() back to zero.
    QCOMPARE(queue.bytes(), 0);
}

void tst_HeldMessageQueue::countBound()
{
    // Count bound of 3: each append past it moves the oldest entry into dropped, oldest first.
    HeldMessageQueue queue(3);
    std::vector<HeldMessageQueue::Entry> dropped;
    for (qint64 arrival = 1; arrival <= 5; ++arrival)
        queue.append(unitEvent("call_active", {{"id", "1"}}), arrival, &dropped);
    QCOMPARE(arrivals(queue), (QList<qint64>{3, 4, 5}));
    QCOMPARE(int(dropped.size()), 2);
    QCOMPARE(dropped.at(0).arrival, 1);
    QCOMPARE(dropped.at(1).arrival, 2);
}

void tst_HeldMessageQueue::byteBound()
{
    const RpcMessage small = unitEvent("call_active", {{"id", "1"}});
    const qint64 each = RpcConnection::footprint(small.body());
    // The count bound is far off and the byte bound is two footprints, so only bytes decide what
    // is dropped.
    HeldMessageQueue queue(1000, 2 * each);
    std::vector<HeldMessageQueue::Entry> dropped;
    for (qint64 arrival = 1; arrival <= 4; ++arrival)
        queue.append(small, arrival, &dropped);
    QCOMPARE(arrivals(queue), (QList<qint64>{3, 4}));
    QCOMPARE(queue.bytes(), 2 * each);

    // One message heavier than the bound alone stays: it is in memory already.
    ksm::CMsg big(ksm::CMsg::Event);
    big.setParam("event_type", "call_active");
    big.setParam("text", std::string(size_t(4 * each), 'x'));
    // The big body alone weighs more than the bound, so every older entry is dropped (four in
    // all), yet the big one is kept.
    queue.append(RpcMessage::signal(big), 5, &dropped);
    QCOMPARE(arrivals(queue), (QList<qint64>{5}));
    QCOMPARE(int(dropped.size()), 4);
}

QTEST_GUILESS_MAIN(tst_HeldMessageQueue)
#include "tst_heldmessagequeue.moc"

// The unit's reports outrunning the program: while one synchronous call waits (a page build whose
// reads come late), the front-panel window is handed 2,000 INFO and EVENT messages a second, a
// mix of state reports (the default network, LAN2's configuration, the battery, an audio change
// set) and messages that are never folded (time stamps). Figures: the most messages held at
// once, how far the process's peak resident memory rose during the flood, and how long handling
// what was held took once the call had returned.
#include "bench/benchqt.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "link/rpcmessage.h"
#include "link/sharedobjects.h"
#include "tests/support/fakequorix.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kPerSecond = 2000;
constexpr int kFloodMs = 2000;
constexpr int kTickMs = 5;

using BenchQt::resetPeak;
using BenchQt::spinUntil;
using BenchQt::statusKiB;

// The n-th message of the flood.
RpcMessage report(qint64 n)
{
    ksm::CMsg body(ksm::CMsg::Event);
    switch (n % 5) {
    case 0:
        body.setParam("event_type", "default_network");
        body.setParam("network", "eth.0");
        break;
    case 1:
        body.setParam("event_type", "config info");
        body.setParam("network", "eth.1");
        body.setParam("gateway", "10.0.0." + std::to_string(n % 200));
        body.setParam("dns1", "10.0.0.1");
        break;
    case 2:
        body.setType(ksm::CMsg::Info);
        body.setParam("info_type", "battery_level");
        body.setParam("level", std::to_string(n % 100));
        break;
    case 3:
        body.setType(ksm::CMsg::Info);
        body.setParam("info_type", "audio_changeset");
        body.setParam("info_source", "aic");
        body.setParam("input1_gain", std::to_string(n % 60));
        break;
    default:
        body.setParam("event_type", "time_stamp");
        body.setParam("time", std::to_string(n));
        break;
    }
    return RpcMessage::signal(body);
}

struct Rig
{
    FakeQuorix fake;
    std::unique_ptr<QVantelWindow> window;

    bool start()
    {
        if (!fake.listen())
            return false;
        window = std::make_unique<QVantelWindow>();
        window->setTiming({100, 3600000, 3600000});
        window->show();
        return comClient()->connect(QStringLiteral("127.0.0.1"), fake.port(), 1)
               && spinUntil([] { return comClient()->state() == RpcConnection::Connected; });
    }

    ~Rig()
    {
        window.reset();
        destroySharedObjects();
    }
};

void BM_ReportsDuringASlowCall(benchmark::State &state)
{
    Rig rig;
    if (!rig.start()) {
        state.SkipWithError("no window connected to the fake unit");
        return;
    }
    int mostHeld = 0;
    qint64 growthKiB = 0;
    qint64 drainNs = 0;
    qint64 handedOn = 0;
    for (auto _ : state) {
        rig.fake.setReplyDelay(kFloodMs + 200);
        (void)resetPeak();
        const qint64 before = statusKiB("VmRSS");
        // The flood, at its rate, while the call below waits.
        QElapsedTimer flooding;
        flooding.start();
        qint64 sent = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 due = std::min<qint64>(flooding.elapsed(), kFloodMs) * kPerSecond / 1000;
            for (; sent < due; ++sent) {
                rig.window->messageReceived(report(handedOn + sent));
                mostHeld = std::max(mostHeld, rig.window->deferredMessageCount());
            }
        });
        tick.start(kTickMs);
        ksm::CMsg query(ksm::CMsg::Param);
        query.setParam("target", "general");
        query.addGet("device");
        if (comClient()->sendSyncMsg(query, query, 0, 10000) != 0) {
            state.SkipWithError("the slow call failed");
            return;
        }
        tick.stop();
        rig.fake.setReplyDelay(0);
        handedOn += sent;
        growthKiB = std::max(growthKiB, statusKiB("VmHWM") - before);
        QElapsedTimer draining;
        draining.start();
        if (!spinUntil([&] { return rig.window->deferredMessageCount() == 0; }, 30000)) {
            state.SkipWithError("what was held was not handled");
            return;
        }
        drainNs = std::max(drainNs, draining.nsecsElapsed());
        (void)spinUntil([] { return comClient()->isReady(); }, 10000);
    }
    state.counters["held_most"] = mostHeld;
    state.counters["peak_rss_growth_kib"] = double(growthKiB);
    state.counters["handling_ms"] = double(drainNs) / 1e6;
    state.counters["messages"] = double(handedOn);
}
BENCHMARK(BM_ReportsDuringASlowCall)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    setLogDebugWritten(false);
    return BenchQt::runBenchmarks<QApplication>(argc, argv);
}

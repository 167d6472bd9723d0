// The operator's tap while the unit reports without end: the demo unit sends 2,000 reports a
// second and answers every read 4.5 seconds late, so that every read afresh overflows the held
// queue again and the program keeps reading the unit afresh. Once a read afresh is under way (the
// unit has received its first read), the main page's Settings button is tapped through the window
// system. Figures, the median over the taps: the time from the tap until the settings page shows,
// and the reads of the read afresh the unit received after the tap before the page showed (the
// answer in flight was asked for before it).
#include "bench/benchqt.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "settings/qvantelsettingspage.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kReportsPerSecond = 2000;
constexpr int kReadDelayMs = 4500;
// Each tap waits for a read afresh of 4.5 s answers: one keeps the test run's brief pass of the
// benchmarks short; raise it to see the spread.
constexpr int kTaps = 1;

using BenchQt::spinUntil;

// The first read of a read afresh.
bool startsReadAfresh(const FakeRequest &request)
{
    return request.isListOf(QStringLiteral("device_opts"));
}

// Reads that only a read afresh of the device's state sends (the page tapped reads networks too).
bool isReadAfresh(const FakeRequest &request)
{
    return request.isListOf(QStringLiteral("device_opts"))
           || request.isGetOf(QStringLiteral("aoip_version"))
           || request.isGetOf(QStringLiteral("default_network"))
           || request.isGetOf(QStringLiteral("aes67_reset"));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Rig
{
    FakeQuorix fake;
    std::unique_ptr<QVantelWindow> window;

    bool start()
    {
        accessLevel = AccessLevel::Administrator;
        qputenv("FAKE_QUORIX_EVENT_FLOOD", QByteArray::number(kReportsPerSecond));
        installDemoUnit(fake);
        qunsetenv("FAKE_QUORIX_EVENT_FLOOD");
        if (!fake.listen())
            return false;
        QVantelSettingsPage::registerPage();
        window = std::make_unique<QVantelWindow>();
        // The keep-alive's read, answered late, lets the first flood overflow the queue.
        window->setTiming({100, 3600000, 15000});
        window->show();
        if (!comClient()->connect(QStringLiteral("127.0.0.1"), fake.port(), 1)
            || !spinUntil([] { return comClient()->state() == RpcConnection::Connected; })) {
            return false;
        }
        // Past the login: the main page, and the set-up a login starts.
        window->pageActivated(QVantel::MainPage);
        window->startInitialization();
        return spinUntil([] { return comDevice()->loaded() && comClient()->isReady(); }, 60000);
    }

    ~Rig()
    {
        fake.setReadDelay(0);
        window.reset();
        destroySharedObjects();
        for (int page = 1; page < QVantelWindow::kPageCount; ++page)
            QVantelWindow::setPageFactory(QVantel::Page(page), nullptr);
        accessLevel = AccessLevel::Operator;
        firmwareVersion = kFirmwareVersionUnknown;
    }
};

void BM_TapDuringLastingFlood(benchmark::State &state)
{
    Rig rig;
    if (!rig.start()) {
        state.SkipWithError("the window did not load the demo unit");
        return;
    }
    rig.fake.setReadDelay(kReadDelayMs);
    std::vector<double> tapToPage;
    std::vector<double> readsAfter;
    for (auto _ : state) {
        for (int tap = 0; tap < kTaps; ++tap) {
            rig.window->pageActivated(QVantel::MainPage);
            const int from = rig.fake.requestCount();
            if (!spinUntil(
                    [&] {
                        const QList<FakeRequest> sent = rig.fake.requests();
                        return std::any_of(sent.begin() + std::min(from, int(sent.size())),
                                           sent.end(),
                                           startsReadAfresh);
                    },
                    120000)) {
                state.SkipWithError("no read afresh began");
                return;
            }
            QWidget *window = rig.window->window();
            QWidget *button = rig.window->mainPage()->settingsButton();
            const int tapped = rig.fake.requestCount();
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(window->windowHandle(),
                              Qt::LeftButton,
                              {},
                              button->mapTo(window, button->rect().center()));
            if (!spinUntil([&] { return rig.window->currentPage() == QVantel::SettingsPage; },
                           120000)) {
                state.SkipWithError("the tapped page did not show");
                return;
            }
            tapToPage.push_back(double(clock.nsecsElapsed()) / 1e6);
            const QList<FakeRequest> sent = rig.fake.requests();
            readsAfter.push_back(double(std::count_if(
                sent.begin() + std::min(tapped, int(sent.size())), sent.end(), isReadAfresh)));
        }
    }
    state.counters["tap_to_page_ms"] = median(tapToPage);
    state.counters["tap_to_page_ms_max"] = *std::max_element(tapToPage.begin(), tapToPage.end());
    state.counters["afresh_reads_after_tap"] = median(readsAfter);
    state.counters["read_delay_ms"] = kReadDelayMs;
}
BENCHMARK(BM_TapDuringLastingFlood)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    setLogDebugWritten(false);
    return BenchQt::runBenchmarks<QApplication>(argc, argv);
}

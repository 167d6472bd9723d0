// Texts of a megabyte from the unit: the demo unit answers every text it reports (names, labels
// and addresses of the device, the networks and the SIP accounts, the matrix inputs' names, the
// RAVENNA streams' names, the Book's items, ...: everyTextValues(), as FAKE_QUORIX_LONG_TEXTS
// sets them up) with 1 MiB texts, once without a break anywhere
// ("solid") and once as words ("words", a blank every seven characters). The program's main
// window, offscreen with its menus, its status bar and the button bar below the front panel,
// connects through its Connect dialog to a known device that has no name yet, logs in as
// Administrator and opens every page of the front panel: the main and connection pages, the
// audio and headphone pages, every section of the settings menu and every page a row of it leads
// to. On the RAVENNA module's first receive slot it picks another stream, whose list names each
// with a megabyte.
//
// A pause is the longest stretch the window's thread spends without coming back to its event
// loop (a request that waits for the unit runs the loop, so the waiting is no pause), from the
// tap until the window has nothing left to do, layout and painting included. Reported: the
// pause of the log-in and the CPU time the window's thread spends on it (the demo unit answers
// from a thread of its own), the size of the configuration file after the log-in (which names
// the known device then), the longest pause of opening a page and which page it was, the sum
// of the pauses of opening every page, and the pause of the stream choice.

#include "bench/benchqt.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "shell/applicationdirectory.h"
#include "shell/configuration.h"
#include "shell/quorix.h"
#include "tests/shell/dialogscript.h"
#include "tests/support/demoarea.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpopup.h"
#include "widgets/qvantelvirtual.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

// The CPU time the calling thread has used, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures
{
    double loginMs = 0.0;
    double loginCpuMs = 0.0;
    qint64 configurationBytes = 0;
    double worstPageMs = 0.0;
    std::string worstPage;
    double allPagesMs = 0.0;
    int pages = 0;
    double streamChoiceMs = 0.0;
};

class Rig
{
public:
    explicit Rig(const QString &text)
    {
        const QHash<QString, QString> values = everyTextValues(text);
        installDemoUnit(m_fake);
        if (auto *demo = m_fake.findChild<DemoUnit *>(); demo && !text.isEmpty())
            demo->addFilter(overrideValues(values));
    }

    ~Rig()
    {
        closePopups();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        destroySharedObjects();
        setApplicationDirectory(QString());
        if (m_unitThread.isRunning()) {
            QThread *home = QCoreApplication::instance()->thread();
            QMetaObject::invokeMethod(
                &m_fake, [this, home] { m_fake.moveToThread(home); }, Qt::BlockingQueuedConnection);
            m_unitThread.quit();
            m_unitThread.wait();
        }
        firmwareVersion = kFirmwareVersionUnknown;
        accessLevel = AccessLevel::Operator;
    }

    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    bool logIn(Figures &figures)
    {
        if (!m_dir.isValid() || !m_fake.listen())
            return false;
        const quint16 port = m_fake.port();
        // The unit is a known device without a name: the log-in names it.
        setApplicationDirectory(m_dir.path());
        Configuration configuration(configurationFile());
        KnownDevice known;
        known.address = QHostAddress(QHostAddress::LocalHost);
        known.port = port;
        known.audioLevels = true;
        if (!configuration.addKnownDevice(known) || !configuration.writeConfiguration())
            return false;
        // The demo unit answers from a thread of its own, so that the window's thread spends
        // only its own time.
        m_fake.moveToThread(&m_unitThread);
        m_unitThread.start();
        m_window = std::make_unique<Quorix>();
        m_window->show();
        {
            DialogScript script;
            script.thenConnectTo(port);
            m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
            if (!script.allUsed()
                || !BenchQt::spinUntil(
                    [] { return comClient()->state() == RpcConnection::Connected; }, 10000)) {
                return false;
            }
        }
        BenchQt::settle();
        QVantelWindow *panel = m_window->frontPanel();
        QVantelLoginPage *login = panel->loginPage();
        login->switchClicked(int(AccessLevel::Administrator));
        login->loginButton()->click();
        QVantelVirtual *keyboard = login->keyboard();
        if (!keyboard)
            return false;
        keyboard->lineEdit()->setText(QStringLiteral("admin"));
        const double cpuBefore = threadCpuMs();
        figures.loginMs = BenchQt::longestPauseMs([&] {
            keyboard->key(31)->click();
            BenchQt::spinUntil([] { return comDevice()->loaded(); }, 60000);
        });
        figures.loginCpuMs = threadCpuMs() - cpuBefore;
        figures.configurationBytes = QFileInfo(configurationFile()).size();
        auto *info = m_window->findChild<QLabel *>(QStringLiteral("infoLabel"));
        return comDevice()->loaded() && panel->currentPage() == QVantel::MainPage && info
               && info->isVisible();
    }

    void visitEverything(Figures &figures)
    {
        QVantelWindow *panel = m_window->frontPanel();
        for (int page = QVantel::MainPage; page <= QVantel::Headphone4Page; ++page) {
            measure(figures, QStringLiteral("page %1").arg(page), [&] {
                panel->pageActivated(QVantel::Page(page));
            });
        }
        measure(figures, QStringLiteral("settings"), [&] {
            panel->pageActivated(QVantel::SettingsPage);
        });
        auto *menu = qobject_cast<QVantelSettingsPage *>(panel->settingsPage());
        if (!menu)
            return;
        for (int id = kPageNetwork; id <= kPageStatus; ++id) {
            QVantelMenuEntries *entries = menu->entries();
            QVantelMenuEntry *entry = entries->findEntry(id);
            if (!entry)
                continue;
            measure(figures, QStringLiteral("section %1").arg(id), [&] {
                entries->childClicked(entry->titleLabel());
            });
            closePopups();
            visitMenuPage(menu, figures);
        }
    }

private:
    QString configurationFile() const { return m_dir.filePath(QStringLiteral("Tallydesk.xml")); }

    void measure(Figures &figures, const QString &name, const std::function<void()> &action)
    {
        const double ms = BenchQt::longestPauseMs(action);
        figures.allPagesMs += ms;
        ++figures.pages;
        if (ms > figures.worstPageMs) {
            figures.worstPageMs = ms;
            figures.worstPage = name.toStdString();
        }
    }

    void visitMenuPage(QVantelSettingsPage *menu, Figures &figures)
    {
        QVantelMenuItems *page = menu->currentPage();
        if (!page)
            return;
        m_visited.insert(QStringLiteral("%1/%2").arg(page->id()).arg(page->data()));
        QList<QPointer<QVantelMenuItem>> rows;
        for (QVantelMenuItem *row : page->items())
            rows << row;
        for (const QPointer<QVantelMenuItem> &row : rows) {
            if (!row || menu->currentPage() != page || row->isReadOnly() || row->isHidden()
                || row->kind() != QVantelMenuItem::Navigation) {
                continue;
            }
            measure(figures, QStringLiteral("row %1/%2").arg(page->id()).arg(row->id()), [&] {
                page->childClicked(row->titleLabel());
            });
            closePopups();
            QVantelMenuItems *opened = menu->currentPage();
            if (!opened || opened == page)
                continue;
            if (opened->id() == kPageStreamFirst)
                chooseStream(menu, opened, figures);
            if (!m_visited.contains(QStringLiteral("%1/%2").arg(opened->id()).arg(opened->data())))
                visitMenuPage(menu, figures);
            while (menu->currentPage() && menu->currentPage() != page
                   && menu->findPage(page->id(), page->data())) {
                menu->backClicked();
                closePopups();
            }
            if (menu->currentPage() != page)
                return;
        }
    }

    // Picks the second listed stream for the first receive slot, as a tap in the row's choice
    // popup does, then the first again.
    static void chooseStream(QVantelSettingsPage *menu, QVantelMenuItems *page, Figures &figures)
    {
        QVantelMenuItem *row = page->findItem(kRowStreamId);
        if (!row || row->values().size() < 2)
            return;
        const int first = row->values().at(0).value;
        const int second = row->values().at(1).value;
        figures.streamChoiceMs = BenchQt::longestPauseMs([&] {
            if (row->selectValue(second, true, true) >= 0)
                menu->itemCommitted(row);
        });
        if (row->selectValue(first, true, true) >= 0)
            menu->itemCommitted(row);
        BenchQt::settle();
    }

    void closePopups()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *popup = qobject_cast<QVantelPopup *>(widget); popup && popup->isVisible())
                popup->close();
        }
        if (m_window) {
            QVantelWindow *panel = m_window->frontPanel();
            if (QVantelMessage *message = panel->messagePopup())
                message->close();
            if (auto *menu = qobject_cast<QVantelMenuWidget *>(panel->settingsPage()))
                menu->closeMessage();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir m_dir;
    FakeQuorix m_fake;
    QThread m_unitThread;
    std::unique_ptr<Quorix> m_window;
    QSet<QString> m_visited;
};

void runTexts(benchmark::State &state, const QString &text)
{
    Figures figures;
    for (auto _ : state) {
        figures = {};
        Rig rig(text);
        if (!rig.logIn(figures)) {
            state.SkipWithError("the log-in did not end on the main page");
            return;
        }
        rig.visitEverything(figures);
    }
    state.counters["login_ms"] = figures.loginMs;
    state.counters["login_cpu_ms"] = figures.loginCpuMs;
    state.counters["config_bytes"] = double(figures.configurationBytes);
    state.counters["worst_page_ms"] = figures.worstPageMs;
    state.counters["all_pages_ms"] = figures.allPagesMs;
    state.counters["pages"] = figures.pages;
    state.counters["stream_choice_ms"] = figures.streamChoiceMs;
    state.SetLabel("worst: " + figures.worstPage);
}

void BM_MegabyteSolid(benchmark::State &state)
{
    runTexts(state, QString(kMegabyte, QLatin1Char('x')));
}
BENCHMARK(BM_MegabyteSolid)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MegabyteWords(benchmark::State &state)
{
    runTexts(state, QStringLiteral("Studio ").repeated(kMegabyte / 7));
}
BENCHMARK(BM_MegabyteWords)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same pages with the demo's own texts, for comparison.
void BM_DemoTexts(benchmark::State &state)
{
    runTexts(state, QString());
}
BENCHMARK(BM_DemoTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return BenchQt::runBenchmarks<QApplication>(argc, argv);
}

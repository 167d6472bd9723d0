// Texts of a megabyte from the unit: the demo unit answers its names, labels and addresses (the
// soft keys' labels, the SIP accounts, the Wi-Fi and mobile names, the Book's items, ...) with
// 1 MiB texts, once without a break anywhere ("solid") and once as words ("words", a blank every
// seven characters), and the window, offscreen at the front panel's size for an Administrator,
// logs in and opens every page: the main and connection pages, the audio and headphone pages,
// every section of the settings menu and every page a row of it leads to.
//
// A pause is the longest stretch the window's thread spends without coming back to its event
// loop (a request that waits for the unit runs the loop, so the waiting is no pause), from the
// tap until the window has nothing left to do, layout and painting included. Reported: the
// pause of the log-in, the longest pause of opening a page and which page it was, and the sum
// of the pauses of opening every page.

#include "bench/benchqt.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "pages/pageregistration.h"
#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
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
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

// The unit's texts: names, labels and addresses.
const char *const kTextKeys[] = {
    "info_label1",    "info_label2",   "contact_label1",    "contact_label2",
    "remote_aoip1",   "remote_aoip2",  "ntp_addr",          "ntp_addr_custom",
    "sip_registrar",  "sip_user",      "sip_display_name",  "sip_auth_user",
    "sip_registrar2", "sip_user2",     "sip_display_name2", "sip_auth_user2",
    "sip_proxy",      "ssid",          "ssid_custom",       "apn",
    "plmn",           "public_addr",   "remote_addr",       "name",
    "tabname",        "builddate",     "serialno",          "local_addr",
    "hw_addr",        "stun_nat_type", "rav_stream_in",     "rav_stream_in1",
};

struct Figures
{
    double loginMs = 0.0;
    double worstPageMs = 0.0;
    std::string worstPage;
    double allPagesMs = 0.0;
    int pages = 0;
};

class Rig
{
public:
    explicit Rig(const QString &text)
    {
        QHash<QString, QString> values;
        for (const char *key : kTextKeys)
            values.insert(QLatin1String(key), text);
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
        firmwareVersion = kFirmwareVersionUnknown;
        accessLevel = AccessLevel::Operator;
    }

    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    bool logIn(Figures &figures)
    {
        if (!m_fake.listen())
            return false;
        m_window = std::make_unique<QVantelWindow>();
        m_window->resize(800, 480);
        m_window->show();
        if (!comClient()->connect(QStringLiteral("127.0.0.1"), m_fake.port(), 0)
            || !BenchQt::spinUntil([] { return comClient()->state() == RpcConnection::Connected; },
                                   10000)) {
            return false;
        }
        BenchQt::settle();
        QVantelLoginPage *login = m_window->loginPage();
        login->switchClicked(int(AccessLevel::Administrator));
        login->loginButton()->click();
        QVantelVirtual *keyboard = login->keyboard();
        if (!keyboard)
            return false;
        keyboard->lineEdit()->setText(QStringLiteral("admin"));
        figures.loginMs = BenchQt::longestPauseMs([&] {
            keyboard->key(31)->click();
            BenchQt::spinUntil([] { return comDevice()->loaded(); }, 60000);
        });
        return comDevice()->loaded() && m_window->currentPage() == QVantel::MainPage;
    }

    void visitEverything(Figures &figures)
    {
        for (int page = QVantel::MainPage; page <= QVantel::Headphone4Page; ++page) {
            measure(figures, QStringLiteral("page %1").arg(page), [&] {
                m_window->pageActivated(QVantel::Page(page));
            });
        }
        measure(figures, QStringLiteral("settings"), [&] {
            m_window->pageActivated(QVantel::SettingsPage);
        });
        auto *menu = qobject_cast<QVantelSettingsPage *>(m_window->settingsPage());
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

    void closePopups()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *popup = qobject_cast<QVantelPopup *>(widget); popup && popup->isVisible())
                popup->close();
        }
        if (m_window) {
            if (QVantelMessage *message = m_window->messagePopup())
                message->close();
            if (auto *menu = qobject_cast<QVantelMenuWidget *>(m_window->settingsPage()))
                menu->closeMessage();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeQuorix m_fake;
    std::unique_ptr<QVantelWindow> m_window;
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
    state.counters["worst_page_ms"] = figures.worstPageMs;
    state.counters["all_pages_ms"] = figures.allPagesMs;
    state.counters["pages"] = figures.pages;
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
    registerPages();
    QVantelSettingsPage::registerPage();
    return BenchQt::runBenchmarks<QApplication>(argc, argv);
}

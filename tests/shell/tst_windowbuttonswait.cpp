// The window's own buttons below the front panel (headphones, phone, message), tapped while the
// program waits for a slow unit, in the same wait as a page button of the panel: the real main
// window against the demo unit.

#include "dialogscript.h"

#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "settings/settingsids.h"
#include "shell/applicationdirectory.h"
#include "shell/configuration.h"
#include "shell/quorix.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "tests/support/logcounter.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What the client logs of a read it left unsent because its task had ended.
const QLatin1String kUnsentRead("not sent, its task has ended");

// The reads of the Network section's page and of the Status page.
bool isSectionRead(const FakeRequest &request)
{
    return request.isListOf(QStringLiteral("network"))
           || request.isGetOf(QStringLiteral("default_network"))
           || request.isGetOf(QStringLiteral("serialno"))
           || request.isGetOf(QStringLiteral("remote_access_status"));
}

} // namespace

class TestWindowButtonsWait : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barButtonHeldBehindAPageButton_data();
    void barButtonHeldBehindAPageButton();

private:
    // Opens the main window, connects it to the demo unit through the Connect dialog and logs
    // in as Administrator; no set-up pass or keep-alive comes between the requests afterwards.
    bool openAndLogIn();
    // Taps control as the operator does, through the main window's window-system window.
    void tap(QWidget *control) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeQuorix> m_fake;
    std::unique_ptr<Quorix> m_window;
};

void TestWindowButtonsWait::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    setApplicationDirectory(m_dir->path());
    QVERIFY(Configuration(m_dir->filePath(QStringLiteral("Tallydesk.xml"))).writeConfiguration());
    m_fake = std::make_unique<FakeQuorix>();
    QVERIFY(m_fake->listen());
    installDemoUnit(*m_fake);
    comClient()->setTickInterval(100);
}

void TestWindowButtonsWait::cleanup()
{
    m_window.reset();
    destroySharedObjects();
    m_fake.reset();
    setApplicationDirectory(QString());
}

bool TestWindowButtonsWait::openAndLogIn()
{
    m_window = std::make_unique<Quorix>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    DialogScript script;
    script.thenConnectTo(m_fake->port());
    m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
    if (!QTest::qWaitFor([] { return comClient()->state() == RpcConnection::Connected; }, 10000))
        return false;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelLoginPage *login = panel->loginPage();
    login->switchClicked(2);
    login->loginButton()->click();
    if (!QTest::qWaitFor([login] { return login->keyboard() != nullptr; }, 10000))
        return false;
    login->keyboard()->lineEdit()->setText(QStringLiteral("admin"));
    login->keyboard()->key(31)->click();
    if (!QTest::qWaitFor([panel] { return panel->currentPage() == QVantel::MainPage; }, 20000))
        return false;
    panel->setTiming({10, 600000, 600000});
    return QTest::qWaitFor([] { return comClient()->isReady(); }, 5000);
}

void TestWindowButtonsWait::tap(QWidget *control) const
{
    QWidget *window = m_window.get();
    QTest::mouseClick(window->windowHandle(),
                      Qt::LeftButton,
                      {},
                      control->mapTo(window, control->rect().center()));
}

void TestWindowButtonsWait::barButtonHeldBehindAPageButton_data()
{
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<QString>("barButton");
    QTest::addColumn<int>("shown"); // the page the panel shows in the end

    QTest::newRow("Settings, then the headphone button")
        << "settings"
        << "headphoneButton" << int(QVantel::Headphone1Page);
    QTest::newRow("Status, then the phone button") << "status"
                                                   << "phoneButton" << int(QVantel::ConnectionPage);
    QTest::newRow("Status, then the headphone button")
        << "status"
        << "headphoneButton" << int(QVantel::Headphone1Page);
    // The message button leaves nothing: its keyboard opens over the page the Settings button
    // opens, which is read to its end.
    QTest::newRow("Settings, then the message button")
        << "settings"
        << "messageButton" << int(QVantel::SettingsPage);
}

// A page button of the panel, then a button of the window's bar, tapped while the program waits
// for the unit on something of its own (a keep-alive): the page button is carried out when the
// wait is over and starts its page's build; the headphone or phone button, which shows another
// page of the panel, ends that build before its first read, and the page the operator went to
// shows, never covered by the page that was being built.
void TestWindowButtonsWait::barButtonHeldBehindAPageButton()
{
    QFETCH(QString, pageButton);
    QFETCH(QString, barButton);
    QFETCH(int, shown);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    QWidget *first = pageButton == QLatin1String("settings") ? panel->mainPage()->settingsButton()
                                                             : panel->mainPage()->statusButton();
    auto *second = m_window->findChild<QVantelButton *>(barButton);
    QVERIFY(first && second && second->isVisible());
    const bool leaves = barButton != QLatin1String("messageButton");

    m_fake->setReplyDelay(200);
    m_fake->clearLog();
    const LogLineCounter unsentReads(kUnsentRead);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, connection] {
        disconnect(*connection);
        tap(first);
        tap(second);
    });
    ksm::CMsg keepAlive(ksm::CMsg::Param);
    keepAlive.addGet("device");
    keepAlive.setParam("target", "general");
    QCOMPARE(comClient()->sendSyncMsg(keepAlive, keepAlive, 0, 5000), 0);
    const int afterWait = int(m_fake->requests().size());

    QTRY_COMPARE(panel->currentPage(), shown);
    QTRY_VERIFY(comClient()->isReady());
    // Long enough for a build that went on to show its page.
    QTest::qWait(800);
    QCOMPARE(panel->currentPage(), shown);
    QCOMPARE(panel->shownPage(), shown);
    int sectionReads = 0;
    const QList<FakeRequest> requests = m_fake->requests();
    for (int i = afterWait; i < requests.size(); ++i)
        sectionReads += isSectionRead(requests.at(i)) ? 1 : 0;
    if (leaves) {
        // The build began and ended before its first read: nothing of that page was asked for.
        QVERIFY(unsentReads.count() > 0);
        QCOMPARE(sectionReads, 0);
        QVERIFY(!panel->settingsPage()->isVisible());
        // Back to the main page, where the operator came from.
        tap(second);
        QTRY_COMPARE(panel->currentPage(), int(QVantel::MainPage));
        return;
    }
    QCOMPARE(unsentReads.count(), 0);
    QVERIFY(sectionReads > 0);
    auto *keyboard = m_window->findChild<QVantelVirtual *>(QStringLiteral("messageKeyboard"));
    QVERIFY(keyboard && keyboard->isVisible());
    keyboard->close();
}

QTEST_MAIN(TestWindowButtonsWait)
#include "tst_windowbuttonswait.moc"

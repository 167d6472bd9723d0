// The window's own buttons below the front panel (headphones, phone, message), its title bar's
// Close and its menu's Disconnect, used while the program waits for a slow unit, in the same wait
// as a tap on the panel: the real main window against the demo unit.

#include "demosessionfixture.h"
#include "dialogscript.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "settings/settingsids.h"
#include "shell/applicationdirectory.h"
#include "shell/closerequestwatch.h"
#include "shell/configuration.h"
#include "shell/quorix.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "tests/support/logcounter.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelswitch.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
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

// A request that sets something on the unit.
bool isWrite(const FakeRequest &request)
{
    return request.typeWord() == QLatin1String("PARAM") && request.gets().isEmpty()
           && request.lists().isEmpty();
}

} // namespace

class TestWindowButtonsWait : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barButtonHeldBehindAPageButton_data();
    void barButtonHeldBehindAPageButton();
    void tapHeldBeforeAQuestionToEndWaitsForItsAnswer_data();
    void tapHeldBeforeAQuestionToEndWaitsForItsAnswer();

private:
    // One read of the unit that it answers late; during runs while it waits.
    void whileWaiting(const std::function<void()> &during);
};

void TestWindowButtonsWait::init()
{
    QVERIFY(startSession());
}

void TestWindowButtonsWait::cleanup()
{
    endSession();
}

void TestWindowButtonsWait::whileWaiting(const std::function<void()> &during)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [=] {
        disconnect(*connection);
        during();
    });
    ksm::CMsg keepAlive(ksm::CMsg::Param);
    keepAlive.addGet("device");
    keepAlive.setParam("target", "general");
    QCOMPARE(comClient()->sendSyncMsg(keepAlive, keepAlive, 0, 5000), 0);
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

void TestWindowButtonsWait::tapHeldBeforeAQuestionToEndWaitsForItsAnswer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Close, Cancel") << "close" << false;
    QTest::newRow("Disconnect, Cancel") << "disconnect" << false;
    QTest::newRow("Disconnect, Yes") << "disconnect" << true;
    QTest::newRow("Disconnect by its shortcut, Cancel") << "disconnect by key" << false;
}

// A tap on the panel that writes to the unit, then the title bar's Close or the menu's
// Disconnect (clicked or by its shortcut), in one wait: the command is asked first, and only its
// Yes ends anything. After Yes the tap is dropped with its mark and nothing is written; after
// Cancel the tap is carried out, its write sent once the question has been answered.
void TestWindowButtonsWait::tapHeldBeforeAQuestionToEndWaitsForItsAnswer()
{
    QFETCH(QString, command);
    QFETCH(bool, yes);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    panel->pageActivated(QVantel::AudioInputPage);
    QTRY_COMPARE(panel->shownPage(), int(QVantel::AudioInputPage));
    QTRY_VERIFY(comClient()->isReady());
    // A switch of INPUT 1 (its power): a tap on it writes the setting to the unit.
    auto *toggle = panel->page(QVantel::AudioInputPage)
                       ->findChild<QVantelSwitch *>(QStringLiteral("switch1_0"));
    QVERIFY(toggle);
    QVERIFY(toggle->isVisible() && toggle->isEnabled());
    const bool onBefore = toggle->isChecked();
    auto *bar = m_window->findChild<QMenuBar *>(QStringLiteral("menubar"));
    auto *disconnect = m_window->findChild<QAction *>(QStringLiteral("connectAction"));
    QCOMPARE(disconnect->text(), QStringLiteral("&Disconnect"));
    auto *gate = panel->findChild<BusyInputGate *>();
    QSignalSpy dropped(gate, &BusyInputGate::inputDropped);
    const bool byKey = command == QLatin1String("disconnect by key");
    if (byKey) {
        // The menu bar's shortcuts are the active window's.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    DialogScript script;
    // The requests the unit had when the question was answered.
    int askedAt = -1;
    script.then([&](QDialog &) {
        askedAt = m_fake->requestCount();
        return int(yes ? QMessageBox::Yes : QMessageBox::Cancel);
    });
    m_fake->setReplyDelay(200);
    const int before = int(m_fake->requests().size());
    whileWaiting([&] {
        tap(toggle);
        if (command == QLatin1String("close")) {
            closeByTitleBar();
        } else if (byKey) {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
        } else {
            QTest::mouseClick(m_window->windowHandle(),
                              Qt::LeftButton,
                              {},
                              bar->mapTo(m_window.get(), bar->actionGeometry(disconnect).center()));
        }
    });

    QTRY_COMPARE(script.texts().size(), 1);
    QCOMPARE(script.texts().constFirst(),
             command == QLatin1String("close") ? QStringLiteral("Are you sure to exit?")
                                               : QStringLiteral("Are you sure to disconnect?"));
    QTRY_VERIFY(comClient()->isReady());
    QTRY_COMPARE(gate->heldBackCount(), 0);
    // Long enough for a tap carried out late to be written.
    QTest::qWait(500);
    const QList<FakeRequest> requests = m_fake->requests();
    int writes = 0;
    for (int i = before; i < requests.size(); ++i) {
        if (!isWrite(requests.at(i)))
            continue;
        ++writes;
        // Nothing of the tap went out before the question was answered.
        QVERIFY2(i >= askedAt, qPrintable(QString::fromUtf8(requests.at(i).body)));
    }
    QCOMPARE(writes, yes ? 0 : 1);
    // After Yes to Disconnect the page shows nothing of the unit any more.
    if (!yes)
        QCOMPARE(toggle->isChecked(), !onBefore);
    QCOMPARE(dropped.count(), yes ? 1 : 0);
    QVERIFY(m_window->isVisible());
    QCOMPARE(comClient()->isEngaged(), !yes);
    QCOMPARE(panel->shownPage(), int(yes ? QVantel::LoginPage : QVantel::AudioInputPage));
    QCOMPARE(script.unexpected(), 0);
}

QTEST_MAIN(TestWindowButtonsWait)
#include "tst_windowbuttonswait.moc"

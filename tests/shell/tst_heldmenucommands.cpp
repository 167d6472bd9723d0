// A command of the menu bar chosen while the program waits for a unit that does not answer: the
// wait ends in a failure (a page's read given up on, a keep-alive probe that fails), and the
// command is still carried out once the wait and the notice it brought are over, as the
// operator chose it. The real main window against the demo unit, the commands clicked on the
// menu bar through the window system's window.

#include "demosessionfixture.h"
#include "dialogscript.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/comdevice.h"
#include "settings/settingsids.h"
#include "shell/applicationdirectory.h"
#include "shell/closerequestwatch.h"
#include "shell/configuration.h"
#include "shell/connectdevicedialog.h"
#include "shell/quorix.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString kDisconnectQuestion = QStringLiteral("Are you sure to disconnect?");

} // namespace

class TestHeldMenuCommands : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandHeldThroughAReadGivenUp_data();
    void commandHeldThroughAReadGivenUp();
    void disconnectHeldThroughAFailedKeepAlive_data();
    void disconnectHeldThroughAFailedKeepAlive();
    void keepAliveFailingUnderTheQuestion_data();
    void keepAliveFailingUnderTheQuestion();
    void secondCommandFindsTheSessionClosed();
    void closeAgainDuringAReadUnderTheQuestionAsksNothing();
    void keyForTheWindowThroughAReadGivenUpIsDropped();
    void disconnectDuringARefusedApplyFollowsItsNotice_data();
    void disconnectDuringARefusedApplyFollowsItsNotice();
    void commandWhileApplyingChangesStands_data();
    void commandWhileApplyingChangesStands();

private:
    // The next request the unit receives goes unanswered; during runs when it has come.
    void leaveNextRequestUnanswered(const std::function<void()> &during);
    // A session afresh, its unit refusing the link mode's write where asked, logged in, with the
    // first LAN's link mode changed and not yet applied.
    void changeLinkModeOnFirstLan(bool refused);
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString connectText() const;
};

void TestHeldMenuCommands::init()
{
    QVERIFY(startSession());
}

void TestHeldMenuCommands::cleanup()
{
    endSession();
}

void TestHeldMenuCommands::leaveNextRequestUnanswered(const std::function<void()> &during)
{
    // Silence counts for the request received now, once its signal has been handled; the unit
    // answers the next ones.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto silent = std::make_shared<bool>(false);
    *connection = connect(
        m_fake.get(), &FakeQuorix::requestReceived, this, [this, during, connection, silent] {
            if (*silent) {
                disconnect(*connection);
                m_fake->setSilent(false);
                return;
            }
            *silent = true;
            m_fake->setSilent(true);
            during();
        });
}

void TestHeldMenuCommands::changeLinkModeOnFirstLan(bool refused)
{
    openNetworkPage(kPageEthernetFirst, refused ? "link_mode" : "");
    if (QTest::currentTestFailed())
        return;
    changeLinkMode();
}

QString TestHeldMenuCommands::statusText() const
{
    return m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
}

QString TestHeldMenuCommands::connectText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("connectAction"))->text();
}

void TestHeldMenuCommands::commandHeldThroughAReadGivenUp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("asked"); // the title of the dialog the command opens
    QTest::addColumn<bool>("tapFirst"); // a tap on the panel made before the command
    QTest::newRow("Disconnect") << "connectAction"
                                << "Disconnect" << false;
    QTest::newRow("the about box") << "aboutAction"
                                   << "About" << false;
    // The window system's Close of the main window, the title bar's X.
    QTest::newRow("Exit") << "close"
                          << "Exit application" << false;
    // Alt+D, after a tap on the panel that the Disconnect supersedes.
    QTest::newRow("Disconnect by its shortcut") << "connectAction by key"
                                                << "Disconnect" << true;
}

// The AoIP settings opened, and a command of the menu bar chosen while the unit does not answer
// their read: the read is given up on and "Failed to read the settings!" shows. The command is
// carried out once the notice is gone, never while it stands and never lost to it; a tap on
// the panel made before a Disconnect or Close is dropped.
void TestHeldMenuCommands::commandHeldThroughAReadGivenUp()
{
    QFETCH(QString, command);
    QFETCH(QString, asked);
    QFETCH(bool, tapFirst);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    panel->pageActivated(QVantel::SettingsNetwork);
    QVantelMenuWidget *settings = panel->settingsPage();
    QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPageNetwork);
    QTRY_VERIFY(comClient()->isReady());
    QVantelMenuItem *aoip = settings->currentPage()->findItem(kPageSip);
    QVERIFY(aoip && aoip->isVisible());
    QVantelMenuItem *other = settings->currentPage()->findItem(kPageEthernetFirst);
    QVERIFY(other && other->isVisible());
    QPoint otherAt;
    auto *gate = panel->findChild<BusyInputGate *>();
    QSignalSpy dropped(gate, &BusyInputGate::inputDropped);
    const bool byKey = command == QLatin1String("connectAction by key");
    if (byKey) {
        // The menu bar's shortcuts are the active window's.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        command = QStringLiteral("connectAction");
    }

    const bool close = command == QLatin1String("close");
    DialogScript script;
    script.thenButton(close ? QMessageBox::Cancel : QMessageBox::Yes);
    leaveNextRequestUnanswered([&] {
        if (tapFirst) {
            otherAt = other->mapToGlobal(other->rect().center());
            tap(other);
        }
        if (byKey) {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
            return;
        }
        if (!close) {
            clickMenu(command);
            return;
        }
        QCloseEvent closeEvent;
        QSpontaneKeyEvent::setSpontaneous(&closeEvent);
        QCoreApplication::instance()->notify(m_window->windowHandle(), &closeEvent);
    });
    tap(aoip);

    QTRY_VERIFY_WITH_TIMEOUT(settings->message() && settings->message()->isVisible(), 10000);
    QCOMPARE(settings->message()->text(), QStringLiteral("Failed to read the settings!"));
    // Nothing is asked over the notice.
    QTest::qWait(QVantelMessage::kClickGuardMs + 200);
    QVERIFY(settings->message() && settings->message()->isVisible());
    QCOMPARE(script.titles(), QStringList());

    // A tap on the notice dismisses it; then the command is carried out.
    QVantelMessage *notice = settings->message();
    QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, notice->rect().center());
    QTRY_VERIFY(!settings->message());
    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 1, 5000);
    QVERIFY2(script.titles().first().contains(asked), qPrintable(script.titles().first()));
    // The tap made before the command waited for its answer: Yes left it nothing to land on, and
    // it was dropped with its mark where it was made.
    QTRY_COMPARE(dropped.count(), tapFirst ? 1 : 0);
    if (tapFirst)
        QCOMPARE(dropped.constFirst().constFirst().toPoint(), otherAt);
    if (command == QLatin1String("connectAction")) {
        QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
        QCOMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QCOMPARE(statusText(), QStringLiteral("No active connection"));
        QVERIFY(!comClient()->isEngaged());
    }
    if (close) {
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(m_window->isVisible());
    }
    QTest::qWait(200);
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldMenuCommands::disconnectHeldThroughAFailedKeepAlive_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("Cancel") << false;
}

// Disconnect chosen right after the keep-alive's probe went out to a unit that never answers
// it: the probe fails, and Disconnect is asked, not taken for a Connect. While the question
// stands the program opens no new connection; Yes leaves it disconnected, Cancel lets the
// program's own reconnect go on.
void TestHeldMenuCommands::disconnectHeldThroughAFailedKeepAlive()
{
    QFETCH(bool, yes);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    QSignalSpy connections(m_fake.get(), &FakeQuorix::clientConnected);

    int connectionsAsked = -1;
    bool engagedAsked = false;
    DialogScript script;
    script.then([&](QDialog &) {
        connectionsAsked = int(connections.count());
        engagedAsked = comClient()->isEngaged();
        return int(yes ? QMessageBox::Yes : QMessageBox::Cancel);
    });
    leaveNextRequestUnanswered([&] { clickMenu(QStringLiteral("connectAction")); });
    QTimer::singleShot(0, panel, &QVantelWindow::keepAliveEvent);

    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 1, 10000);
    QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
    QCOMPARE(connectionsAsked, 0);
    QVERIFY(engagedAsked);
    if (yes) {
        QCOMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QCOMPARE(statusText(), QStringLiteral("No active connection"));
        QCOMPARE(connectText(), QStringLiteral("&Connect..."));
        QTRY_COMPARE(m_fake->clientCount(), 0);
        // Nothing reconnects later.
        QTest::qWait(500);
        QVERIFY(!comClient()->isEngaged());
        QCOMPARE(connections.count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(connections.count(), 1, 10000);
        QTRY_COMPARE(comClient()->state(), RpcConnection::Connected);
        QCOMPARE(connectText(), QStringLiteral("&Disconnect"));
    }
    // No Connect dialog, nor anything else, was opened.
    QCOMPARE(script.titles().size(), 1);
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(!m_window->findChild<ConnectDeviceDialog *>());
}

void TestHeldMenuCommands::keepAliveFailingUnderTheQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("Cancel") << false;
}

// "Are you sure to disconnect?" stands, and the keep-alive's probe, sent under it, is given up
// on: the program does not reconnect behind the question. Yes leaves it disconnected; Cancel
// lets it reconnect.
void TestHeldMenuCommands::keepAliveFailingUnderTheQuestion()
{
    QFETCH(bool, yes);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    QSignalSpy connections(m_fake.get(), &FakeQuorix::clientConnected);

    QPointer<QMessageBox> box;
    bool probeFailed = false;
    int connectionsAtAnswer = -1;
    RpcConnection::ConnectionState stateAtAnswer = RpcConnection::Unconnected;
    QTimer questionWatch;
    questionWatch.setInterval(10);
    connect(&questionWatch, &QTimer::timeout, this, [&] {
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QCOMPARE(box->text(), kDisconnectQuestion);
            leaveNextRequestUnanswered([] {});
            QTimer::singleShot(0, panel, &QVantelWindow::keepAliveEvent);
            return;
        }
        // The probe has been given up on: the client is free again, the question still stands.
        if (!probeFailed && comClient()->isReady()
            && m_fake->requests().last().isListOf(QStringLiteral("network"))) {
            probeFailed = true;
            // Long enough for a reconnect to show.
            QTimer::singleShot(800, this, [&] {
                questionWatch.stop();
                connectionsAtAnswer = int(connections.count());
                stateAtAnswer = comClient()->state();
                QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::Cancel),
                                  Qt::LeftButton);
            });
        }
    });
    questionWatch.start();
    const int before = int(m_fake->requests().size());
    QTimer::singleShot(0, this, [this] { clickMenu(QStringLiteral("connectAction")); });

    QTRY_VERIFY_WITH_TIMEOUT(connectionsAtAnswer >= 0, 20000);
    QVERIFY(int(m_fake->requests().size()) > before);
    QCOMPARE(connectionsAtAnswer, 0);
    QCOMPARE(stateAtAnswer, RpcConnection::Connected);
    QTRY_VERIFY(!box);
    if (yes) {
        QCOMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QCOMPARE(statusText(), QStringLiteral("No active connection"));
        QTRY_COMPARE(m_fake->clientCount(), 0);
        QTest::qWait(500);
        QVERIFY(!comClient()->isEngaged());
        QCOMPARE(connections.count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(connections.count(), 1, 10000);
        QTRY_COMPARE(comClient()->state(), RpcConnection::Connected);
        QCOMPARE(connectText(), QStringLiteral("&Disconnect"));
    }
}

// Disconnect and then the about box chosen in one wait: Yes to Disconnect closes the link, and
// the about box opens once the program has shown what it shows disconnected, not from inside
// the closing of the link (the session then neither open nor closed).
void TestHeldMenuCommands::secondCommandFindsTheSessionClosed()
{
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    m_fake->setReplyDelay(300);
    QString statusAtAbout;
    int pageAtAbout = -1;
    DialogScript script;
    script.thenButton(QMessageBox::Yes);
    script.then([&](QDialog &) {
        statusAtAbout = statusText();
        pageAtAbout = panel->currentPage();
        return int(QDialog::Accepted);
    });
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, connection] {
        disconnect(*connection);
        clickMenu(QStringLiteral("connectAction"));
        clickMenu(QStringLiteral("aboutAction"));
    });
    QTimer::singleShot(0, panel, &QVantelWindow::keepAliveEvent);

    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 2, 10000);
    QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
    QCOMPARE(statusAtAbout, QStringLiteral("No active connection"));
    QCOMPARE(pageAtAbout, int(QVantel::LoginPage));
    QVERIFY(!comClient()->isEngaged());
    QCOMPARE(script.unexpected(), 0);
}

// The title bar's Close asks whether to exit; under the question the keep-alive's read waits
// for a slow unit, and the window system's Close comes again (the window, in its close, lets it
// through) and Cancel is chosen, both during that read. The question has answered both Closes:
// nothing more is asked once the read is over, and the window stays.
void TestHeldMenuCommands::closeAgainDuringAReadUnderTheQuestionAsksNothing()
{
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    auto *gate = panel->findChild<BusyInputGate *>();
    QVERIFY(gate);
    m_fake->setReplyDelay(600);
    bool heldAtCancel = false;
    bool waitingAtCancel = false;
    DialogScript script;
    script.then([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection
            = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, box, connection] {
                  disconnect(*connection);
                  closeByTitleBar();
                  QTimer::singleShot(100, box, [&, box] {
                      heldAtCancel = gate->heldBackCount() > 0;
                      waitingAtCancel = !comClient()->isReady();
                      QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
                  });
              });
        QTimer::singleShot(0, panel, &QVantelWindow::keepAliveEvent);
        return dialog.exec();
    });
    closeByTitleBar();

    QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
    QVERIFY(heldAtCancel);
    QVERIFY(waitingAtCancel);
    QTRY_VERIFY(comClient()->isReady());
    QTRY_COMPARE(gate->heldBackCount(), 0);
    QTest::qWait(300);
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(m_window->isVisible());
    QVERIFY(comClient()->isEngaged());
}

// A key typed into the main window where no widget has the focus, while the AoIP settings'
// read is given up on: the notice the read ended with replaced what it was aimed at. The key is
// dropped with its mark as a key on the panel is; it does not wait behind the notice to be
// handed on to whatever shows once the notice has gone.
void TestHeldMenuCommands::keyForTheWindowThroughAReadGivenUpIsDropped()
{
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    panel->pageActivated(QVantel::SettingsNetwork);
    QVantelMenuWidget *settings = panel->settingsPage();
    QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPageNetwork);
    QTRY_VERIFY(comClient()->isReady());
    QVantelMenuItem *aoip = settings->currentPage()->findItem(kPageSip);
    QVERIFY(aoip && aoip->isVisible());
    if (QWidget *focus = m_window->focusWidget())
        focus->clearFocus();
    QVERIFY(!m_window->focusWidget());
    auto *gate = panel->findChild<BusyInputGate *>();
    QSignalSpy dropped(gate, &BusyInputGate::inputDropped);

    DialogScript script;
    leaveNextRequestUnanswered([&] { QTest::keyClick(m_window->windowHandle(), Qt::Key_7); });
    tap(aoip);

    QTRY_VERIFY_WITH_TIMEOUT(settings->message() && settings->message()->isVisible(), 10000);
    QTRY_COMPARE(dropped.count(), 1);
    QCOMPARE(gate->heldBackCount(), 0);
    QVERIFY(settings->message() && settings->message()->isVisible());
    QCOMPARE(script.titles(), QStringList());
}

void TestHeldMenuCommands::disconnectDuringARefusedApplyFollowsItsNotice_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("clicked") << false;
    QTest::newRow("by its shortcut") << true;
}

// Disconnect chosen, by a click or by its shortcut, while an Apply's write waits for a unit
// that refuses it and answers only after the program gave up: the program reads the setting
// back and says "Failed to apply changes!". The question comes after that notice, never between
// the write and its read-back, where Yes would leave the operator untold.
void TestHeldMenuCommands::disconnectDuringARefusedApplyFollowsItsNotice()
{
    QFETCH(bool, byKey);
    changeLinkModeOnFirstLan(true);
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelMenuWidget *settings = panel->settingsPage();
    if (byKey) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    m_fake->setWriteDelay(20000);

    DialogScript script;
    script.thenButton(QMessageBox::Yes);
    // Chosen once "Applying changes..." has gone by itself, while the write still waits.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection
        = connect(m_fake.get(),
                  &FakeQuorix::requestReceived,
                  this,
                  [this, settings, byKey, connection](const FakeRequest &request) {
                      if (!request.isSetOf(QStringLiteral("link_mode")))
                          return;
                      disconnect(*connection);
                      QVantelMessage *progress = settings->message();
                      QVERIFY(progress && progress->showsProgress());
                      connect(progress, &QVantelPopup::popupClosed, this, [this, byKey] {
                          if (byKey)
                              QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
                          else
                              clickMenu(QStringLiteral("connectAction"));
                      });
                  });
    tap(settings->header()->applyIcon());

    QTRY_VERIFY_WITH_TIMEOUT(settings->message() && !settings->message()->showsProgress(), 10000);
    QCOMPARE(settings->message()->text(), QStringLiteral("Failed to apply changes!"));
    QVERIFY(m_fake->requests().last().isGetOf(QStringLiteral("link_mode")));
    // Nothing is asked over the notice; once it is tapped away, Disconnect is.
    QTest::qWait(QVantelMessage::kClickGuardMs + 200);
    QCOMPARE(script.titles(), QStringList());
    QVantelMessage *notice = settings->message();
    QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, notice->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{kDisconnectQuestion}, 5000);
    QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
    QVERIFY(!comClient()->isEngaged());
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldMenuCommands::commandWhileApplyingChangesStands_data()
{
    // "click", "key" (Alt+D), "close" (the title bar's) or "close key" (Alt+F4, which reaches the
    // program, not the window manager, while the popup has the keyboard)
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    // Chosen once the wait is over, while the notice of the refusal stands, in place of while
    // the write waits.
    QTest::addColumn<bool>("overFailure");
    for (const bool refused : {true, false}) {
        const char *outcome = refused ? "refused" : "taken";
        QTest::addRow("Disconnect clicked, %s", outcome) << "click" << refused << false;
        QTest::addRow("Alt+D, %s", outcome) << "key" << refused << false;
        QTest::addRow("Close, %s", outcome) << "close" << refused << false;
        QTest::addRow("Alt+F4, %s", outcome) << "close key" << refused << false;
    }
    QTest::newRow("Disconnect clicked over the failure") << "click" << true << true;
    QTest::newRow("Alt+D over the failure") << "key" << true << true;
    QTest::newRow("Close over the failure") << "close" << true << true;
    QTest::newRow("Alt+F4 over the failure") << "close key" << true << true;
}

// A command of the window chosen while "Applying changes..." stands over the panel, its write
// waiting 2.5 s for the unit, or while the notice of a refusal stands after it: the notice has
// the mouse and the keyboard then, but the command is the window's, not the notice's. It is
// carried out once the Apply, its read-back and the notice a refusal ends with are done, never
// lost with the notice and never asked over it.
void TestHeldMenuCommands::commandWhileApplyingChangesStands()
{
    QFETCH(QString, command);
    QFETCH(bool, refused);
    QFETCH(bool, overFailure);
    changeLinkModeOnFirstLan(refused);
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelMenuWidget *settings = panel->settingsPage();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_fake->setWriteDelay(2500);

    const bool close = command.startsWith(QLatin1String("close"));
    // The question comes with nothing of the panel over it.
    bool askedOverPopup = false;
    DialogScript script;
    script.then([&askedOverPopup, close](QDialog &) {
        askedOverPopup = QApplication::activePopupWidget() != nullptr;
        return int(close ? QMessageBox::Cancel : QMessageBox::Yes);
    });
    const auto choose = [this, &command, close] {
        if (command == QLatin1String("key"))
            typeKey(Qt::Key_D, Qt::AltModifier);
        else if (command == QLatin1String("close key"))
            typeKey(Qt::Key_F4, Qt::AltModifier);
        else if (close)
            closeByTitleBar();
        else
            clickMenu(QStringLiteral("connectAction"));
    };
    bool madeUnderNotice = overFailure;
    auto connection = std::make_shared<QMetaObject::Connection>();
    if (!overFailure) {
        *connection = connect(m_fake.get(),
                              &FakeQuorix::requestReceived,
                              this,
                              [&, connection](const FakeRequest &request) {
                                  if (!request.isSetOf(QStringLiteral("link_mode")))
                                      return;
                                  disconnect(*connection);
                                  QVantelMessage *progress = settings->message();
                                  madeUnderNotice = progress && progress->isVisible()
                                                    && progress->showsProgress();
                                  choose();
                              });
    }
    tap(settings->header()->applyIcon());
    QTRY_VERIFY_WITH_TIMEOUT(madeUnderNotice, 10000);

    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(settings->message() && !settings->message()->showsProgress(),
                                 10000);
        QCOMPARE(settings->message()->text(), QStringLiteral("Failed to apply changes!"));
        QVantelMessage *notice = settings->message();
        if (overFailure) {
            QTRY_VERIFY(comClient()->isReady() && !comClient()->hasTask());
            QTest::qWait(QVantelMessage::kClickGuardMs + 200);
            choose();
        }
        // Nothing is asked over the notice, and the command does not take it away; once it is
        // tapped away, the command is asked.
        QTest::qWait(QVantelMessage::kClickGuardMs + 200);
        QCOMPARE(script.titles(), QStringList());
        QCOMPARE(settings->message(), notice);
        QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, notice->rect().center());
    }
    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 1, 10000);
    QVERIFY(!askedOverPopup);
    if (close) {
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(m_window->isVisible());
        QVERIFY(comClient()->isEngaged());
    } else {
        QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
        QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QVERIFY(!comClient()->isEngaged());
    }
    QTest::qWait(200);
    QCOMPARE(script.unexpected(), 0);
}

QTEST_MAIN(TestHeldMenuCommands)
#include "tst_heldmenucommands.moc"

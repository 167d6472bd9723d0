#include "dialogscript.h"

#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/comdevice.h"
#include "shell/applicationdirectory.h"
#include "shell/configuration.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <functional>
#include <memory>

// The operator ends the session (Exit, Disconnect) while the program waits for a slow unit in
// the middle of a run of reads: a page being built, the controllers' set-up, the log-in. Yes to
// Exit ends the program's event loop at once; Yes to Disconnect shows what an idle Disconnect
// shows. Either way the rest of the run is not sent, no page builds on and nothing is said of
// the reads the operator cut.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exitDuringARunOfReadsEndsTheProgram_data();
    void exitDuringARunOfReadsEndsTheProgram();
    void disconnectDuringAPageBuildShowsTheLoginPage();
    void disconnectChosenDuringAPageBuildIsAskedWithinOneAnswer_data();
    void disconnectChosenDuringAPageBuildIsAskedWithinOneAnswer();
    void yesWhileAReadWaitsActsAtOnce_data();
    void yesWhileAReadWaitsActsAtOnce();

private:
    // Opens the main window and connects it to the fake through the Connect dialog.
    bool openAndConnect();
    bool logIn();
    // Runs during at the start of the call that follows the first request of the unit's log
    // numbered from (the operator's input is handed on there, between two calls).
    void betweenCallsAfter(int from, const std::function<void()> &during);
    // Answers the question the test expects with Yes, noting in sentAtYes how many requests the
    // unit had then received.
    void answerYes(DialogScript &script, int &sentAtYes) const;
    // Nothing was asked of the unit after the question was answered (sentAtYes requests), and
    // nothing was said of the cut reads: no window but the main one, no message of the panel.
    void checkNothingAfterYes(int sentAtYes);
    // Asks the question the test expects: Exit through the window system's Close, Disconnect
    // through the menu bar.
    void ask(const QString &question);
    // Whether a window of the program other than the main window is shown.
    static QStringList otherWindowsShown(const QWidget *main);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeQuorix> m_fake;
    std::unique_ptr<Quorix> m_window;
};

void TestSessionEnd::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    setApplicationDirectory(m_dir->path());
    m_fake = std::make_unique<FakeQuorix>();
    QVERIFY(m_fake->listen());
    const QString general = QStringLiteral("general");
    m_fake->setValue(QStringLiteral("device"), QStringLiteral("vantel"), general);
    m_fake->setValue(QStringLiteral("version"), QStringLiteral("2.00.7"), general);
    const QString network = QStringLiteral("network");
    m_fake->setList(network, {QStringLiteral("eth.0"), QStringLiteral("eth.1")}, network);
    comClient()->setTickInterval(100);
}

void TestSessionEnd::cleanup()
{
    m_window.reset();
    destroySharedObjects();
    m_fake.reset();
    setApplicationDirectory(QString());
}

bool TestSessionEnd::openAndConnect()
{
    m_window = std::make_unique<Quorix>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    DialogScript script;
    script.thenConnectTo(m_fake->port());
    m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
    return QTest::qWaitFor([] { return comClient()->state() == RpcConnection::Connected; }, 10000);
}

bool TestSessionEnd::logIn()
{
    QVantelWindow *panel = m_window->frontPanel();
    QTest::mouseClick(panel->loginPage()->loginButton(), Qt::LeftButton);
    return QTest::qWaitFor([panel] { return panel->currentPage() == QVantel::MainPage; }, 10000);
}

void TestSessionEnd::betweenCallsAfter(int from, const std::function<void()> &during)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(comClient(), &ksm::CCom::callStarting, this, [=] {
        if (m_fake->requests().size() <= from)
            return;
        disconnect(*connection);
        during();
    });
}

void TestSessionEnd::answerYes(DialogScript &script, int &sentAtYes) const
{
    script.then([this, &sentAtYes](QDialog &) {
        sentAtYes = int(m_fake->requests().size());
        return int(QMessageBox::Yes);
    });
}

void TestSessionEnd::checkNothingAfterYes(int sentAtYes)
{
    QCOMPARE(int(m_fake->requests().size()), sentAtYes);
    QCOMPARE(otherWindowsShown(m_window.get()), QStringList());
    QVantelWindow *panel = m_window->frontPanel();
    QVERIFY(!panel->messagePopup());
    QVERIFY(!panel->settingsPage()->message());
}

void TestSessionEnd::ask(const QString &question)
{
    if (question == QLatin1String("exit")) {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(m_window->windowHandle(), &close);
    } else {
        m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
    }
}

QStringList TestSessionEnd::otherWindowsShown(const QWidget *main)
{
    QStringList shown;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window != main && window->isVisible())
            shown << QString::fromLatin1(window->metaObject()->className());
    }
    return shown;
}

void TestSessionEnd::exitDuringARunOfReadsEndsTheProgram_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<bool>("quitAsked"); // the program asked to quit, not its window closed
    QTest::newRow("status page built from the main page") << "status" << false;
    QTest::newRow("network section built from the main page") << "network" << false;
    QTest::newRow("controllers set up") << "setup" << false;
    QTest::newRow("log-in") << "login" << false;
    QTest::newRow("status page built, the program asked to quit") << "status" << true;
}

void TestSessionEnd::exitDuringARunOfReadsEndsTheProgram()
{
    QFETCH(QString, during);
    QFETCH(bool, quitAsked);
    QVERIFY(openAndConnect());
    if (during != QLatin1String("login"))
        QVERIFY(logIn());
    QVantelWindow *panel = m_window->frontPanel();
    // Every answer comes late: a run of reads takes long, and the operator closes the window
    // while it goes on.
    m_fake->setReplyDelay(300);
    const int before = int(m_fake->requests().size());
    int sentAtYes = -1;
    DialogScript script;
    answerYes(script, sentAtYes);
    betweenCallsAfter(before, [this, quitAsked] {
        if (quitAsked) {
            QCoreApplication::quit();
            return;
        }
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(m_window->windowHandle(), &close);
    });
    QTimer::singleShot(0, this, [&] {
        if (during == QLatin1String("status"))
            panel->pageActivated(QVantel::SettingsStatus);
        else if (during == QLatin1String("network"))
            panel->pageActivated(QVantel::SettingsNetwork);
        else if (during == QLatin1String("setup"))
            panel->setupControllers();
        else
            QTest::mouseClick(panel->loginPage()->loginButton(), Qt::LeftButton);
    });
    // A program that does not end is stopped here, with another code. The timer ends with the
    // row, so that it cannot stop the event loop of a later one.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    giveUp.start(60000);

    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
    QVERIFY(sentAtYes > before);
    checkNothingAfterYes(sentAtYes);
}

void TestSessionEnd::disconnectDuringAPageBuildShowsTheLoginPage()
{
    QVERIFY(openAndConnect());
    QVERIFY(logIn());
    QVantelWindow *panel = m_window->frontPanel();
    m_fake->setReplyDelay(300);
    const int before = int(m_fake->requests().size());
    int sentAtYes = -1;
    DialogScript script;
    answerYes(script, sentAtYes);
    // The Disconnect of the menu bar is handed on between two calls of the build.
    betweenCallsAfter(before, [this] {
        m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
    });
    panel->pageActivated(QVantel::SettingsStatus);

    QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to disconnect?")});
    QVERIFY(sentAtYes > before);
    // As an idle Disconnect: the login page, the idle menus, and nothing else.
    QCOMPARE(panel->currentPage(), int(QVantel::LoginPage));
    QCOMPARE(panel->shownPage(), int(QVantel::LoginPage));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
             QStringLiteral("No active connection"));
    QCOMPARE(m_window->findChild<QAction *>(QStringLiteral("connectAction"))->text(),
             QStringLiteral("&Connect..."));
    QTest::qWait(100);
    checkNothingAfterYes(sentAtYes);
}

void TestSessionEnd::disconnectChosenDuringAPageBuildIsAskedWithinOneAnswer_data()
{
    QTest::addColumn<bool>("byKey"); // the menu's shortcut, Alt+D, rather than a click on it
    QTest::addColumn<bool>("yes");
    QTest::newRow("clicked, Yes") << false << true;
    QTest::newRow("clicked, Cancel") << false << false;
    QTest::newRow("by its shortcut, Yes") << true << true;
    QTest::newRow("by its shortcut, Cancel") << true << false;
}

// Disconnect chosen in the menu bar, by a click or by its shortcut, while a page tapped on the
// panel is being read from a slow unit: the question comes as soon as the read in flight is
// answered, before the page's next read, not at the end of the build. Yes ends the build there;
// Cancel lets it go on to its page.
void TestSessionEnd::disconnectChosenDuringAPageBuildIsAskedWithinOneAnswer()
{
    QFETCH(bool, byKey);
    QFETCH(bool, yes);
    QVERIFY(openAndConnect());
    QVERIFY(logIn());
    QVantelWindow *panel = m_window->frontPanel();
    QTRY_VERIFY(comClient()->isReady());
    // The menu bar's shortcuts are the active window's.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWindow *window = m_window->windowHandle();
    auto *disconnectAction = m_window->findChild<QAction *>(QStringLiteral("connectAction"));
    QCOMPARE(disconnectAction->text(), QStringLiteral("&Disconnect"));
    m_fake->setReplyDelay(300);
    const int before = int(m_fake->requests().size());

    int sentAtInput = -1;
    int sentAtQuestion = -1;
    DialogScript script;
    script.then([&](QDialog &) {
        sentAtQuestion = int(m_fake->requests().size());
        return int(yes ? QMessageBox::Yes : QMessageBox::Cancel);
    });
    // Chosen while the build's first read waits for its answer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, connection] {
        disconnect(*connection);
        sentAtInput = int(m_fake->requests().size());
        if (byKey) {
            QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
        } else {
            QMenuBar *bar = m_window->menuBar();
            const QRect entry = bar->actionGeometry(disconnectAction);
            QTest::mouseClick(
                window, Qt::LeftButton, {}, bar->mapTo(m_window.get(), entry.center()));
        }
    });
    QWidget *status = panel->mainPage()->statusButton();
    QTest::mouseClick(
        window, Qt::LeftButton, {}, status->mapTo(m_window.get(), status->rect().center()));

    QTRY_COMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to disconnect?")});
    QVERIFY(sentAtInput > before);
    // Asked at the start of the build's next read, before it went out.
    QCOMPARE(sentAtQuestion, sentAtInput);
    if (yes) {
        QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QCOMPARE(disconnectAction->text(), QStringLiteral("&Connect..."));
        QTest::qWait(100);
        checkNothingAfterYes(sentAtQuestion);
        return;
    }
    // The build goes on, reads the rest of its page and shows it.
    QTRY_COMPARE(panel->currentPage(), int(QVantel::SettingsPage));
    QTRY_VERIFY(comClient()->isReady());
    QVERIFY(int(m_fake->requests().size()) > sentAtQuestion);
    QVERIFY(comClient()->isEngaged());
    QCOMPARE(disconnectAction->text(), QStringLiteral("&Disconnect"));
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(otherWindowsShown(m_window.get()), QStringList());
}

void TestSessionEnd::yesWhileAReadWaitsActsAtOnce_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("betweenCalls"); // asked between two reads of a page being built
    QTest::addColumn<bool>("byKey");        // Yes chosen with its shortcut, not clicked
    QTest::newRow("exit") << "exit" << false << false;
    QTest::newRow("exit, by its shortcut") << "exit" << false << true;
    QTest::newRow("exit, asked during a page build") << "exit" << true << false;
    QTest::newRow("disconnect") << "disconnect" << false << false;
    QTest::newRow("disconnect, asked during a page build") << "disconnect" << true << false;
}

// The question stands, and a read that the unit never answers begins under it (the keep-alive's,
// from its timer): Yes, chosen while that read waits, acts at once. The read is abandoned with
// the link, which stays closed, nothing more is sent, and Exit ends the program's event loop
// (Disconnect shows the login page) well before the read would have been given up on.
void TestSessionEnd::yesWhileAReadWaitsActsAtOnce()
{
    QFETCH(QString, question);
    QFETCH(bool, betweenCalls);
    QFETCH(bool, byKey);
    // With an audio-over-IP interface the device model loads, and the keep-alive probes it.
    const QString network = QStringLiteral("network");
    m_fake->setList(network,
                    {QStringLiteral("aoip"), QStringLiteral("eth.0"), QStringLiteral("eth.1")},
                    network);
    QVERIFY(openAndConnect());
    QVERIFY(logIn());
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->loaded() && comClient()->isReady(), 10000);
    QVantelWindow *panel = m_window->frontPanel();
    const bool exit = question == QLatin1String("exit");
    const int before = int(m_fake->requests().size());

    int sentAtYes = -1;
    bool waitingAtYes = false;
    QString asked;
    QElapsedTimer sinceYes;
    // Ends a loop that Yes did not end within a second; the read is given up on after five.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.setInterval(1000);
    connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    QPointer<QMessageBox> box;
    const auto chooseYes = [&] {
        waitingAtYes = !comClient()->isReady();
        sentAtYes = int(m_fake->requests().size());
        sinceYes.start();
        giveUp.start();
        if (byKey)
            QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier);
        else
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    };
    // Once the question shows, the unit answers nothing more; the keep-alive's probe goes out
    // under the question, and Yes is chosen while it waits.
    QTimer questionWatch;
    questionWatch.setInterval(10);
    connect(&questionWatch, &QTimer::timeout, this, [&] {
        box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        questionWatch.stop();
        asked = box->text();
        m_fake->setSilent(true);
        QTimer::singleShot(0, panel, &QVantelWindow::keepAliveEvent);
    });
    auto probeSent = std::make_shared<QMetaObject::Connection>();
    *probeSent = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, probeSent] {
        if (!box)
            return;
        disconnect(*probeSent);
        QTimer::singleShot(100, this, chooseYes);
    });

    if (betweenCalls) {
        m_fake->setReplyDelay(100);
        betweenCallsAfter(before, [&] {
            questionWatch.start();
            ask(question);
        });
    }
    QTimer::singleShot(0, this, [&] {
        if (betweenCalls) {
            panel->pageActivated(QVantel::SettingsStatus);
        } else {
            questionWatch.start();
            ask(question);
        }
        // Disconnect leaves the program running: its loop ends here, once the question has
        // returned.
        if (!exit && sentAtYes >= 0)
            QCoreApplication::exit(0);
    });

    QCOMPARE(QCoreApplication::exec(), 0);
    giveUp.stop();
    QVERIFY(waitingAtYes);
    QVERIFY(sentAtYes > before);
    QVERIFY(sinceYes.elapsed() < 1000);
    QCOMPARE(asked,
             exit ? QStringLiteral("Are you sure to exit?")
                  : QStringLiteral("Are you sure to disconnect?"));
    QVERIFY(!comClient()->isEngaged());
    if (exit) {
        QVERIFY(!m_window->isVisible());
    } else {
        QCOMPARE(panel->currentPage(), int(QVantel::LoginPage));
        QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("No active connection"));
    }
    // The probe that Yes cut does not reconnect.
    QTest::qWait(300);
    QVERIFY(!comClient()->isEngaged());
    QCOMPARE(m_fake->clientCount(), 0);
    checkNothingAfterYes(sentAtYes);
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"

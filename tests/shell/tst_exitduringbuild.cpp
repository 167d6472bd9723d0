// The title bar's close button pressed while a section of the settings menu is being built
// against a slow unit that keeps reporting its news: the question whether to exit is asked once
// the read in flight has been answered, with nothing of the build under it; nothing goes out
// while it stands, only the question's Yes ends the program, and a Cancel finds the section
// built afresh. The real main window with its real
// question box, against the demo unit, the close requested of the window-system window.
// Escape is Cancel too, though the key comes up only after the question has gone: over the main
// window, while the section is built afresh.

#include "demosessionfixture.h"

#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuitems.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure to exit?");
// Reads are answered this late; the close comes this far into the section's first read.
constexpr int kReadDelayMs = 3000;
constexpr int kCloseAfterMs = 2500;

QMessageBox *exitQuestion()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text() == kExitQuestion ? box : nullptr;
}

} // namespace

class TestExitDuringBuild : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyYesEndsTheProgram_data();
    void onlyYesEndsTheProgram();
    void programReadsNothingUnderTheQuestion();
    void closeWhileTheMenuOpensFromTheMainPage();

private:
    // Logs in, opens the settings (their first section is built) and then Status, and waits
    // until both are built.
    void logInAndOpenStatus();
    void tapEntry(int id);
    // Presses the close button kCloseAfterMs into the first request the unit gets from now on;
    // sentAtClose takes the number of requests it had by then. The caller cuts the connection.
    QMetaObject::Connection closeIntoFirstRead(int &sentAtClose);
    [[nodiscard]] QVantelSettingsPage *menu() const;
};

void TestExitDuringBuild::init()
{
    // The unit's everyday reports (LAN changes, cable, battery, default network, the mobile
    // signal, audio changes), one about every 0.6 s.
    qputenv("FAKE_QUORIX_EVENT_MIX", "600");
    QVERIFY(startSession());
    qunsetenv("FAKE_QUORIX_EVENT_MIX");
}

void TestExitDuringBuild::cleanup()
{
    qunsetenv("FAKE_QUORIX_EVENT_MIX");
    endSession();
}

QVantelSettingsPage *TestExitDuringBuild::menu() const
{
    return qobject_cast<QVantelSettingsPage *>(m_window->frontPanel()->settingsPage());
}

void TestExitDuringBuild::logInAndOpenStatus()
{
    QVERIFY(openAndLogIn());
    // The window's set-up pass runs on its own timer, as in use; the keep-alive is kept out of
    // the way, since its probe is the same read as the Network section's first.
    m_window->frontPanel()->setTiming({100, 5000, 600000});
    auto *settings = m_window->findChild<QVantelButton *>(QStringLiteral("settingsButton"));
    QVERIFY(settings);
    tap(settings);
    QTRY_COMPARE(m_window->frontPanel()->currentPage(), int(QVantel::SettingsPage));
    QVERIFY(menu());
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && menu()->currentPage(), 20000);
    tapEntry(kPageStatus);
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady(), 20000);
}

void TestExitDuringBuild::tapEntry(int id)
{
    QVantelMenuEntry *entry = menu()->entries()->findEntry(id);
    QVERIFY(entry && entry->isVisible());
    tap(entry->titleLabel());
}

QMetaObject::Connection TestExitDuringBuild::closeIntoFirstRead(int &sentAtClose)
{
    auto armed = std::make_shared<bool>(false);
    return connect(m_fake.get(), &FakeQuorix::requestReceived, this, [this, armed, &sentAtClose] {
        if (*armed)
            return;
        *armed = true;
        QTimer::singleShot(kCloseAfterMs, this, [this, &sentAtClose] {
            sentAtClose = m_fake->requestCount();
            closeByTitleBar();
        });
    });
}

void TestExitDuringBuild::onlyYesEndsTheProgram_data()
{
    QTest::addColumn<QString>("answer");
    // The question left standing well past a read's time-out, then cancelled.
    QTest::newRow("nothing, then Cancel") << "nothing";
    QTest::newRow("Escape") << "Escape";
    // Pressed on the question's window and let go once the rebuild's first read is on its way:
    // the window system hands the release to the main window, which has the keyboard again.
    QTest::newRow("Escape key, let go over the window") << "Escape key";
    QTest::newRow("Cancel") << "Cancel";
    // The close button pressed again while the question stands.
    QTest::newRow("Close again, then Cancel") << "Close again";
    QTest::newRow("Yes") << "Yes";
}

// Settings opened (the first section is built), Status opened and built, Network opened again
// against a unit that answers 3 s late: 2.5 s into its first read the close button is pressed.
// What the operator does with the question is done from timers, since a build may hold the
// test's own stack meanwhile.
void TestExitDuringBuild::onlyYesEndsTheProgram()
{
    QFETCH(QString, answer);
    logInAndOpenStatus();
    if (QTest::currentTestFailed())
        return;

    m_fake->setReadDelay(kReadDelayMs);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    int sentAtClose = -1;
    int sentAtQuestion = -1;
    int sentAtAnswer = -1;
    bool taskUnderQuestion = false;
    bool questionGoneUnanswered = false;
    bool answered = false;
    QPointer<QMessageBox> asked;
    QElapsedTimer standing;
    const auto firstRead = closeIntoFirstRead(sentAtClose);
    // The Escape key still down: it comes up during the next read the unit gets.
    bool escapeDown = false;
    QObject keyHeld;
    connect(m_fake.get(), &FakeQuorix::requestReceived, &keyHeld, [&] {
        if (!std::exchange(escapeDown, false))
            return;
        QTimer::singleShot(
            0, this, [this] { QTest::keyRelease(m_window->windowHandle(), Qt::Key_Escape); });
    });
    QTimer operatorAtQuestion;
    operatorAtQuestion.setInterval(50);
    connect(&operatorAtQuestion, &QTimer::timeout, this, [&] {
        QMessageBox *box = exitQuestion();
        if (!asked) {
            if (!box)
                return;
            asked = box;
            standing.start();
            sentAtQuestion = m_fake->requestCount();
            taskUnderQuestion = comClient()->hasTask();
        }
        if (answered)
            return;
        if (!box) {
            questionGoneUnanswered = true;
            answered = true;
            return;
        }
        if (standing.elapsed() < 300)
            return;
        sentAtAnswer = m_fake->requestCount();
        if (answer == QLatin1String("Escape")) {
            answered = true;
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (answer == QLatin1String("Escape key")) {
            answered = true;
            escapeDown = true;
            QTest::keyPress(box->windowHandle(), Qt::Key_Escape);
        } else if (answer == QLatin1String("Cancel")) {
            answered = true;
            box->button(QMessageBox::Cancel)->click();
        } else if (answer == QLatin1String("Yes")) {
            answered = true;
            box->button(QMessageBox::Yes)->click();
        } else if (standing.elapsed() > 9000) {
            // Past a read's time-out, with the unit's reports and the set-up pass meanwhile.
            answered = true;
            box->button(QMessageBox::Cancel)->click();
        } else if (answer == QLatin1String("Close again") && standing.elapsed() < 400) {
            closeByTitleBar();
        }
    });
    operatorAtQuestion.start();
    tapEntry(kPageNetwork);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    disconnect(firstRead);
    operatorAtQuestion.stop();

    QVERIFY(!questionGoneUnanswered);
    // The question came with the answer to the read in flight, not after the rest of the build,
    // and with no task of the build's under it.
    QCOMPARE(sentAtQuestion, sentAtClose);
    QVERIFY(!taskUnderQuestion);
    if (answer == QLatin1String("Yes")) {
        QTRY_VERIFY(!m_window->isVisible());
        QTRY_COMPARE(comClient()->state(), RpcConnection::Unconnected);
        return;
    }
    // Nothing went out while the question stood.
    QCOMPARE(sentAtAnswer, sentAtQuestion);
    // Cancelled: the program goes on, and the section the close interrupted is built afresh,
    // once: the read the close came into goes out once more.
    QTRY_VERIFY_WITH_TIMEOUT(menu()->currentPage() && menu()->currentPage()->id() == kPageNetwork,
                             60000);
    QVERIFY(!escapeDown);
    const QList<FakeRequest> requests = m_fake->requests();
    QVERIFY(sentAtClose >= 1 && requests.size() > sentAtAnswer);
    const QByteArray interrupted = requests.at(sentAtClose - 1).body;
    const auto again = std::count_if(requests.cbegin() + sentAtAnswer,
                                     requests.cend(),
                                     [&](const FakeRequest &r) { return r.body == interrupted; });
    QCOMPARE(again, 1);
    QVERIFY(!exitQuestion());
    QVERIFY(m_window->isVisible());
    QCOMPARE(lastClosed.count(), 0);
    QCOMPARE(comClient()->state(), RpcConnection::Connected);
}

// The close button pressed while the Status page stands: the unit's news keeps coming and asks
// for the page to be read again, but nothing the program chose goes out while the question
// stands; once it is cancelled, the page's re-reads go out.
void TestExitDuringBuild::programReadsNothingUnderTheQuestion()
{
    logInAndOpenStatus();
    if (QTest::currentTestFailed())
        return;

    int sentAtQuestion = -1;
    int sentUnderQuestion = 0;
    bool answered = false;
    QElapsedTimer standing;
    QTimer operatorAtQuestion;
    operatorAtQuestion.setInterval(50);
    connect(&operatorAtQuestion, &QTimer::timeout, this, [&] {
        QMessageBox *box = exitQuestion();
        if (answered || !box)
            return;
        if (sentAtQuestion < 0) {
            sentAtQuestion = m_fake->requestCount();
            standing.start();
        }
        sentUnderQuestion = m_fake->requestCount() - sentAtQuestion;
        // Long enough for the news to ask for several re-reads of the page.
        if (standing.elapsed() > 12000) {
            answered = true;
            box->button(QMessageBox::Cancel)->click();
        }
    });
    operatorAtQuestion.start();
    QTimer::singleShot(0, this, [this] { closeByTitleBar(); });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    operatorAtQuestion.stop();
    QCOMPARE(sentUnderQuestion, 0);
    // What the news asked for was kept, and is read once the question has gone.
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->requestCount() > sentAtQuestion, 30000);
    QVERIFY(m_window->isVisible());
    QCOMPARE(comClient()->state(), RpcConnection::Connected);
}

// The menu entered from the main page (its Settings button) against a unit that answers 3 s
// late: 2.5 s into the first read of the section it opens, the close button is pressed. The
// question comes with the answer to that read, not after the section's whole build, and after
// Cancel the operator is still on the main page.
void TestExitDuringBuild::closeWhileTheMenuOpensFromTheMainPage()
{
    QVERIFY(openAndLogIn());
    m_window->frontPanel()->setTiming({100, 5000, 600000});
    QCOMPARE(m_window->frontPanel()->currentPage(), int(QVantel::MainPage));
    auto *settings = m_window->findChild<QVantelButton *>(QStringLiteral("settingsButton"));
    QVERIFY(settings);

    m_fake->setReadDelay(kReadDelayMs);
    int sentAtClose = -1;
    int sentAtQuestion = -1;
    bool taskUnderQuestion = false;
    bool answered = false;
    const auto firstRead = closeIntoFirstRead(sentAtClose);
    QTimer operatorAtQuestion;
    operatorAtQuestion.setInterval(50);
    connect(&operatorAtQuestion, &QTimer::timeout, this, [&] {
        QMessageBox *box = exitQuestion();
        if (answered || !box)
            return;
        answered = true;
        sentAtQuestion = m_fake->requestCount();
        taskUnderQuestion = comClient()->hasTask();
        box->button(QMessageBox::Cancel)->click();
    });
    operatorAtQuestion.start();
    tap(settings);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    disconnect(firstRead);
    operatorAtQuestion.stop();

    QCOMPARE(sentAtQuestion, sentAtClose);
    QVERIFY(!taskUnderQuestion);
    // Only Yes ends anything: after Cancel the settings the operator tapped are shown, their
    // first section built afresh.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->frontPanel()->currentPage() == QVantel::SettingsPage
                                 && menu() && menu()->currentPage()
                                 && menu()->currentPage()->id() == kPageNetwork,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && !comClient()->hasTask(), 20000);
    QVERIFY(m_window->isVisible());
    QCOMPARE(comClient()->state(), RpcConnection::Connected);
}

QTEST_MAIN(TestExitDuringBuild)
#include "tst_exitduringbuild.moc"

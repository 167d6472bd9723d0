// Taps the operator makes while the program waits for the unit, where what they were made on
// goes away or is interrupted meanwhile, through the real main window against the demo unit:
// - a tap made while "Applying changes..." stands, a notice that only shows progress and goes by
//   itself: once the notice has gone it lands on what lay under it, as if the notice had never
//   been there; while the notice stands the tap is the notice's;
// - the main page's Status tapped and the title bar's Close pressed in one wait or during the
//   page's build: only Yes to the question whether to exit ends anything, so after Cancel or
//   Escape the page tapped is shown, built once.

#include "demosessionfixture.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "settings/settingsids.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuentries.h"
#include "widgets/qvantelmenuentry.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The Apply's write of the first LAN's link mode.
bool isLinkModeWrite(const FakeRequest &request)
{
    return request.isSetOf(QStringLiteral("link_mode"));
}

const QString kExitQuestion = QStringLiteral("Are you sure to exit?");
const QString kApplyFailed = QStringLiteral("Failed to apply changes!");

QMessageBox *exitQuestion()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text() == kExitQuestion ? box : nullptr;
}

// The Status page's read of the first LAN, which the unit answers late while the page is built
// from the main page.
bool isSlowRead(const FakeRequest &request)
{
    return request.network() == QLatin1String("eth.0")
           && request.isGetOf(QStringLiteral("link_mode_neg"));
}

// A request that sets something on the unit.
bool isWrite(const FakeRequest &request)
{
    return request.typeWord() == QLatin1String("PARAM") && request.gets().isEmpty()
           && request.lists().isEmpty();
}

int countOf(const QList<FakeRequest> &requests,
            int from,
            const std::function<bool(const FakeRequest &)> &matches)
{
    return int(std::count_if(
        requests.cbegin() + std::clamp(from, 0, int(requests.size())), requests.cend(), matches));
}

} // namespace

class TestTapsUnderProgress : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tapUnderApplyingChanges_data();
    void tapUnderApplyingChanges();
    void statusTappedAndCloseCancelled_data();
    void statusTappedAndCloseCancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How long a progress notice that goes by itself stands from now on; 0: as long as the
    // program says.
    int m_progressMs = 0;
};

void TestTapsUnderProgress::initTestCase()
{
    qApp->installEventFilter(this);
}

void TestTapsUnderProgress::cleanupTestCase()
{
    qApp->removeEventFilter(this);
}

void TestTapsUnderProgress::init()
{
    QVERIFY(startSession());
}

void TestTapsUnderProgress::cleanup()
{
    m_progressMs = 0;
    endSession();
}

bool TestTapsUnderProgress::eventFilter(QObject *watched, QEvent *event)
{
    // Before its show starts the notice's timer with the time it was given.
    if (event->type() == QEvent::Show && m_progressMs > 0) {
        if (auto *message = qobject_cast<QVantelMessage *>(watched);
            message && message->showsProgress() && message->autoCloseMs() >= 1)
            message->setAutoCloseMs(m_progressMs);
    }
    return false;
}

void TestTapsUnderProgress::tapUnderApplyingChanges_data()
{
    // How long after "Applying changes..." came the tap on the Status section comes; -1: once
    // the notice has gone by itself.
    QTest::addColumn<int>("tapAfterMs");
    // How late the unit answers the write.
    QTest::addColumn<int>("writeDelayMs");
    // How long the notice stands; 0: as long as the program says (1 s).
    QTest::addColumn<int>("progressMs");
    // The unit refuses the write: "Failed to apply changes!" takes the progress notice's place.
    QTest::addColumn<bool>("refused");
    // The tap opens Status; else it is the notice's, and opens nothing.
    QTest::addColumn<bool>("opensStatus");

    // The notice stands a little longer than its second, so that a busy machine still taps it
    // while it stands, and goes well before the answer.
    QTest::newRow("0.4 s into the notice, which goes before the answer")
        << 400 << 2600 << 1500 << false << true;
    QTest::newRow("0.7 s into the notice, which goes before the answer")
        << 700 << 2600 << 1500 << false << true;
    QTest::newRow("once the notice has gone, before the answer")
        << -1 << 1800 << 0 << false << true;
    // The notice stands long enough for the answer and its read-back to come well before it goes.
    QTest::newRow("into the notice, which stands at the answer")
        << 150 << 300 << 2000 << false << false;
    QTest::newRow("into the notice, which the refusal keeps")
        << 150 << 300 << 2000 << true << false;
}

// The first LAN's link mode changed and applied against a unit that answers the write late: the
// operator taps the settings' Status section while "Applying changes..." stands over the page,
// or once it has gone, the write still unanswered. The notice covered nothing: once it has gone
// and the write has been answered, the tap opens Status, with no mark of a dropped tap, and the
// write went out once. While the notice stands the tap is its own: a notice that still stands
// when the write has been answered, or whose place a refusal's notice took, takes the tap, and
// Status does not open.
void TestTapsUnderProgress::tapUnderApplyingChanges()
{
    QFETCH(int, tapAfterMs);
    QFETCH(int, writeDelayMs);
    QFETCH(int, progressMs);
    QFETCH(bool, refused);
    QFETCH(bool, opensStatus);
    openNetworkPage(kPageEthernetFirst, refused ? QByteArray("link_mode") : QByteArray());
    if (QTest::currentTestFailed())
        return;
    changeLinkMode();
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelMenuWidget *settings = panel->settingsPage();
    QVantelMenuEntry *status = settings->entries()->findEntry(kPageStatus);
    QVERIFY(status && status->isVisible());
    QLabel *statusTitle = status->titleLabel();
    const QPoint statusAt = statusTitle->mapToGlobal(statusTitle->rect().center());
    auto *gate = panel->findChild<BusyInputGate *>();
    QVERIFY(gate);
    QSignalSpy dropped(gate, &BusyInputGate::inputDropped);

    m_fake->setWriteDelay(writeDelayMs);
    m_progressMs = progressMs;
    const int before = m_fake->requestCount();
    bool tapMade = false;
    bool waitingAtTap = false;
    bool underProgressAtTap = false;
    QPointer<QVantelMessage> progress;
    const auto makeTap = [&] {
        waitingAtTap = !comClient()->isReady();
        underProgressAtTap
            = progress && progress->isVisible() && QApplication::activePopupWidget() == progress;
        // While the notice stands it has the pointer: the window system hands the tap to it.
        clickAt(m_window.get(), statusAt);
        tapMade = true;
    };
    // Whether the notice stood when the tap was handed on or dropped.
    bool handedOn = false;
    bool noticeAtHandOn = false;
    connect(gate, &BusyInputGate::heldInputHandedOn, this, [&] {
        if (!tapMade || std::exchange(handedOn, true))
            return;
        noticeAtHandOn = progress && progress->isVisible();
    });
    onFirstRequest(isLinkModeWrite, [&](const FakeRequest &) {
        progress = settings->message();
        QVERIFY(progress && progress->isVisible() && progress->showsProgress());
        if (tapAfterMs >= 0) {
            // Timed from the notice's show, as its own timer is.
            const QTimer *timer = progress->autoCloseTimer();
            QVERIFY(timer->isActive());
            const int shownFor = timer->interval() - timer->remainingTime();
            QTimer::singleShot(std::max(0, tapAfterMs - shownFor), this, makeTap);
            return;
        }
        connect(progress, &QVantelPopup::popupClosed, this, [&] {
            QTimer::singleShot(100, this, makeTap);
        });
    });
    tap(settings->header()->applyIcon());
    QTRY_VERIFY_WITH_TIMEOUT(tapMade, 10000);
    QVERIFY(waitingAtTap);
    QCOMPARE(underProgressAtTap, tapAfterMs >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && !comClient()->hasTask(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(handedOn, 10000);
    QCOMPARE(noticeAtHandOn, !opensStatus);

    if (opensStatus) {
        QTRY_VERIFY_WITH_TIMEOUT(
            settings->currentPage() && settings->currentPage()->id() == kPageStatus, 10000);
        QCOMPARE(panel->currentPage(), int(QVantel::SettingsPage));
        QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && !comClient()->hasTask(), 10000);
    } else {
        if (refused) {
            QTRY_VERIFY_WITH_TIMEOUT(settings->message() && !settings->message()->showsProgress(),
                                     5000);
            QCOMPARE(settings->message()->text(), kApplyFailed);
        }
        QTRY_COMPARE(gate->heldBackCount(), 0);
        if (refused) {
            // It stays until it is tapped away, once read.
            QTest::qWait(QVantelMessage::kClickGuardMs + 100);
            QVantelMessage *notice = settings->message();
            QVERIFY(notice && notice->isVisible());
            QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, notice->rect().center());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!settings->message(), 5000);
        QTest::qWait(300);
        QCOMPARE(panel->currentPage(), int(QVantel::SettingsPage));
        QVERIFY(settings->currentPage());
        QCOMPARE(settings->currentPage()->id(), kPageEthernetFirst);
    }
    QTRY_COMPARE(gate->heldBackCount(), 0);
    QCOMPARE(dropped.count(), 0);
    const int writes = countOf(m_fake->requests(), before, [](const FakeRequest &request) {
        return request.isSetOf(QStringLiteral("link_mode"));
    });
    QCOMPARE(writes, 1);
}

void TestTapsUnderProgress::statusTappedAndCloseCancelled_data()
{
    // "build": the Close pressed 0.5 s after the tap, into the Status page's build, whose read of
    // the first LAN the unit answers late; "tap, close" and "close, tap": both made while the
    // keep-alive's probe waits, in that order.
    QTest::addColumn<QString>("order");
    // "Cancel" clicked on the question, or "Escape" typed into it.
    QTest::addColumn<QString>("answer");
    for (const char *answer : {"Cancel", "Escape"}) {
        QTest::addRow("close during the build, %s", answer) << "build" << answer;
        QTest::addRow("tap, then close in one wait, %s", answer) << "tap, close" << answer;
        QTest::addRow("close, then tap in one wait, %s", answer) << "close, tap" << answer;
    }
}

// The main page's Status tapped and the title bar's Close pressed while the program waits for
// the unit: during the page's build, or both in one wait of the keep-alive's probe. The question
// whether to exit is asked, and answered Cancel or Escape on the real question box: the window
// stays, connected, and shows the Status page, built once after the answer. Nothing is written.
void TestTapsUnderProgress::statusTappedAndCloseCancelled()
{
    QFETCH(QString, order);
    QFETCH(QString, answer);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    QCOMPARE(panel->currentPage(), int(QVantel::MainPage));
    QVantelButton *status = panel->mainPage()->statusButton();
    QVERIFY(status && status->isVisible());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    const bool inBuild = order == QLatin1String("build");
    // The unit answers the build's read of the first LAN, or the probe's first read, late; the
    // tap and the Close of a row made in one wait come as the probe's read reaches the unit.
    bool slowPending = inBuild;
    bool probePending = !inBuild;
    bool madeInWait = false;
    QObject unit;
    connect(m_fake.get(), &FakeQuorix::requestReceived, &unit, [&](const FakeRequest &request) {
        int delay = 0;
        if (slowPending && isSlowRead(request)) {
            slowPending = false;
            delay = 1500;
        } else if (probePending) {
            probePending = false;
            delay = 600;
            madeInWait = !comClient()->isReady();
            if (order == QLatin1String("tap, close")) {
                tap(status);
                closeByTitleBar();
            } else {
                closeByTitleBar();
                tap(status);
            }
        }
        m_fake->setReplyDelay(delay);
    });

    // The operator reads the question a moment, then answers it. What the operator does with it
    // is done from a timer, since the question's loop or a build may hold the test's stack.
    int sentAtAnswer = -1;
    bool answered = false;
    QElapsedTimer standing;
    QTimer operatorAtQuestion;
    operatorAtQuestion.setInterval(50);
    connect(&operatorAtQuestion, &QTimer::timeout, this, [&] {
        QMessageBox *box = exitQuestion();
        if (answered || !box)
            return;
        if (!standing.isValid())
            standing.start();
        if (standing.elapsed() < 200)
            return;
        answered = true;
        sentAtAnswer = m_fake->requestCount();
        if (answer == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::Cancel)->click();
    });
    operatorAtQuestion.start();

    const int before = m_fake->requestCount();
    bool buildAtClose = false;
    if (inBuild) {
        QTimer::singleShot(500, this, [&] {
            buildAtClose = comClient()->hasTask() && !comClient()->isReady();
            closeByTitleBar();
        });
        tap(status);
    } else {
        panel->keepAliveEvent();
    }
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    operatorAtQuestion.stop();
    QVERIFY(inBuild ? buildAtClose : madeInWait);

    QTRY_VERIFY_WITH_TIMEOUT(panel->currentPage() == QVantel::SettingsPage
                                 && panel->settingsPage()->currentPage()
                                 && panel->settingsPage()->currentPage()->id() == kPageStatus,
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && !comClient()->hasTask(), 10000);
    // Long enough for a second build to have started.
    QTest::qWait(300);
    QVERIFY(!exitQuestion());
    QVERIFY(m_window->isVisible());
    QCOMPARE(lastClosed.count(), 0);
    QCOMPARE(comClient()->state(), RpcConnection::Connected);
    // Built once after the answer: each of its reads went out once then, the read of the first
    // LAN among them, where the close ended the build before the answer.
    const QList<FakeRequest> requests = m_fake->requests();
    QVERIFY(sentAtAnswer >= before);
    QList<QByteArray> rebuilt;
    for (int i = sentAtAnswer; i < requests.size(); ++i) {
        const QByteArray &body = requests.at(i).body;
        QVERIFY2(!rebuilt.contains(body), body.constData());
        rebuilt << body;
    }
    QCOMPARE(countOf(requests, sentAtAnswer, isSlowRead), 1);
    QCOMPARE(countOf(requests, before, isSlowRead), inBuild ? 2 : 1);
    QCOMPARE(countOf(requests, before, isWrite), 0);
}

QTEST_MAIN(TestTapsUnderProgress)
#include "tst_tapsunderprogress.moc"

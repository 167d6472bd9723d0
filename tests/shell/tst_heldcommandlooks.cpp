// A window command the input gate holds waits for nothing but its conditions: it is carried out
// as soon as what held it goes, however it goes (a tool's key, a timer), and a command's key that
// reaches a popup as the popup goes still becomes the command. A dialog opened by input the gate
// hands on at the start of a call takes its own input. The real main window against the demo
// unit, driven through the window system's windows; only what a tool does goes around them.

#include "demosessionfixture.h"
#include "dialogscript.h"
#include "hidewatch.h"

#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "settings/settingsids.h"
#include "shell/connectdevicedialog.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The Apply's write of the first LAN's link mode.
bool isLinkModeWrite(const FakeRequest &request)
{
    return request.isSetOf(QStringLiteral("link_mode"));
}

const QString kDisconnectQuestion = QStringLiteral("Are you sure to disconnect?");
const QString kExitQuestion = QStringLiteral("Are you sure to exit?");

// Escape pressed and let go at window by a tool (an automation or accessibility tool), not by
// the window system: posted events, not spontaneous ones.
void escapeByATool(QWindow *window)
{
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

// Counts the passes of the event loop from its making: a timer of no interval times out once in
// each.
class PassCount : public QObject
{
public:
    PassCount()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { ++m_passes; });
        m_timer.start();
    }
    [[nodiscard]] int passes() const { return m_passes; }

private:
    QTimer m_timer;
    int m_passes = 0;
};

// The passes of the event loop a held command may take, once what held it has gone, to be
// carried out: it looks again at once, rather than at its next retry (a tenth of a second, many
// hundreds of passes).
constexpr int kPassesToLookAgain = 3;

} // namespace

class TestHeldCommandLooks : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandRunsOnceWhatHeldItGoes_data();
    void commandRunsOnceWhatHeldItGoes();
    void commandMadeAsADialogGoesQueuesBehind_data();
    void commandMadeAsADialogGoesQueuesBehind();
    void commandKeyTypedAsADialogGoes_data();
    void commandKeyTypedAsADialogGoes();
    void commandKeyReachingAPopupAsItGoes_data();
    void commandKeyReachingAPopupAsItGoes();
    void dialogOpenedByInputHandedOnTakesItsInput_data();
    void dialogOpenedByInputHandedOnTakesItsInput();

private:
    // reads reads of the unit, one after the other, as a set-up pass makes them, each answered
    // late; during runs while the first waits.
    void readRun(int reads, const std::function<void()> &during);
    // Disconnect chosen as the operator does: clicked on the menu bar, or by Alt+D.
    void chooseDisconnect(bool byKey) const;
};

void TestHeldCommandLooks::init()
{
    QVERIFY(startSession());
}

void TestHeldCommandLooks::cleanup()
{
    endSession();
}

void TestHeldCommandLooks::readRun(int reads, const std::function<void()> &during)
{
    onFirstRequest({}, [during](const FakeRequest &) { during(); });
    m_fake->setReplyDelay(300);
    for (int i = 0; i < reads; ++i) {
        ksm::CMsg read(ksm::CMsg::Param);
        read.addGet("device");
        read.setParam("target", "general");
        QCOMPARE(comClient()->sendSyncMsg(read, read, 0, 5000), 0);
    }
    m_fake->setReplyDelay(0);
}

void TestHeldCommandLooks::chooseDisconnect(bool byKey) const
{
    if (byKey)
        typeKey(Qt::Key_D, Qt::AltModifier);
    else
        clickMenu(QStringLiteral("connectAction"));
}

void TestHeldCommandLooks::commandRunsOnceWhatHeldItGoes_data()
{
    QTest::addColumn<bool>("behindAbout"); // else behind "Applying changes..."
    QTest::addColumn<bool>("byKey");
    QTest::newRow("behind the about box, clicked") << true << false;
    QTest::newRow("behind the about box, Alt+D") << true << true;
    QTest::newRow("behind Applying changes..., clicked") << false << false;
}

// Disconnect held behind what stands in front of it, which then goes with no input of the
// operator after it: the about box (chosen in the same wait, before it) that a tool closes with
// an Escape of its own, or "Applying changes..." going by its timer. The question is asked with
// nothing more from the operator, within a few passes of the event loop of its going, and nothing
// stands over it.
void TestHeldCommandLooks::commandRunsOnceWhatHeldItGoes()
{
    QFETCH(bool, behindAbout);
    QFETCH(bool, byKey);
    QVantelMenuWidget *settings = nullptr;
    if (behindAbout) {
        QVERIFY(openAndLogIn());
    } else {
        openNetworkPage(kPageEthernetFirst);
        if (QTest::currentTestFailed())
            return;
        changeLinkMode();
        if (QTest::currentTestFailed())
            return;
        settings = m_window->frontPanel()->settingsPage();
    }
    if (byKey) {
        // The menu bar's shortcuts are the active window's.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    DialogScript script;
    QPointer<QDialog> about;
    bool aboutShown = false;
    bool coveredAtQuestion = false;
    // Counted from the moment what stood in front of the command is hidden.
    std::unique_ptr<PassCount> sinceGone;
    const auto countOnHide = [&sinceGone](QWidget *standing) {
        new HideWatch(standing, [&sinceGone] { sinceGone = std::make_unique<PassCount>(); });
    };
    int passesToQuestion = -1;
    if (behindAbout) {
        script.then([&](QDialog &dialog) {
            about = &dialog;
            aboutShown = true;
            countOnHide(&dialog);
            QTimer::singleShot(200, &dialog, [&dialog] { escapeByATool(dialog.windowHandle()); });
            return dialog.exec();
        });
    }
    script.then([&](QDialog &) {
        coveredAtQuestion = (about && about->isVisible()) || (settings && settings->message());
        passesToQuestion = sinceGone ? sinceGone->passes() : -1;
        return int(QMessageBox::Cancel);
    });
    if (behindAbout) {
        readRun(1, [&] {
            clickMenu(QStringLiteral("aboutAction"));
            chooseDisconnect(byKey);
        });
        QTRY_VERIFY(aboutShown);
    } else {
        // Chosen while the write waits; the notice outlives the wait and goes by its timer.
        onFirstRequest(isLinkModeWrite, [&](const FakeRequest &) {
            QVantelMessage *progress = settings->message();
            QVERIFY(progress && progress->showsProgress());
            countOnHide(progress);
            chooseDisconnect(byKey);
        });
        tap(settings->header()->applyIcon());
        QTRY_VERIFY(comClient()->isReady() && !comClient()->hasTask());
    }

    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{kDisconnectQuestion}, 5000);
    QVERIFY(!coveredAtQuestion);
    QVERIFY2(passesToQuestion >= 0 && passesToQuestion <= kPassesToLookAgain,
             qPrintable(QStringLiteral("asked %1 passes after it went").arg(passesToQuestion)));
    QVERIFY(comClient()->isEngaged());
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldCommandLooks::commandMadeAsADialogGoesQueuesBehind_data()
{
    QTest::addColumn<bool>("close");    // the title bar's Close, else "?" clicked
    QTest::addColumn<QString>("third"); // the title the third dialog's starts with
    QTest::newRow("\"?\" clicked") << false << "About";
    QTest::newRow("the title bar's Close") << true << "Exit";
}

// "?" and Disconnect chosen in one wait: the about box opens, Disconnect waits behind it. The
// operator clicks "?" again, or the title bar's close button, as the box goes, before its loop has
// ended: that is for the main window, not the box's own, and its command queues behind
// Disconnect, in the order made.
void TestHeldCommandLooks::commandMadeAsADialogGoesQueuesBehind()
{
    QFETCH(bool, close);
    QFETCH(QString, third);
    QVERIFY(openAndLogIn());
    DialogScript script;
    script.then([this, close](QDialog &dialog) {
        QTimer::singleShot(100, &dialog, [this, &dialog, close] {
            dialog.done(QDialog::Accepted);
            if (close)
                closeByTitleBar();
            else
                clickMenu(QStringLiteral("aboutAction"));
        });
        return dialog.exec();
    });
    script.thenButton(QMessageBox::Cancel);
    script.then([](QDialog &dialog) {
        return int(qobject_cast<QMessageBox *>(&dialog) ? QMessageBox::Cancel : QDialog::Accepted);
    });
    readRun(1, [this] {
        clickMenu(QStringLiteral("aboutAction"));
        chooseDisconnect(false);
    });

    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 3, 5000);
    const QStringList titles = script.titles();
    QVERIFY2(titles.at(0).startsWith(QLatin1String("About"))
                 && titles.at(1) == QLatin1String("Disconnect") && titles.at(2).startsWith(third),
             qPrintable(titles.join(QStringLiteral(", "))));
    QVERIFY(m_window->isVisible());
    QVERIFY(comClient()->isEngaged());
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldCommandLooks::commandKeyTypedAsADialogGoes_data()
{
    QTest::addColumn<bool>("chosenInAWait");
    QTest::addColumn<bool>("toMainWindow"); // else to the box's window
    QTest::newRow("into the box, chosen in a wait") << true << false;
    QTest::newRow("to the main window taking the keyboard back, chosen in a wait") << true << true;
    QTest::newRow("to the main window taking the keyboard back") << false << true;
}

// The about box goes, and before its loop has ended Alt+D comes: to the box's window, which
// still had the keyboard, or to the main window, which the window system gives the keyboard back
// to before the program has heard that it is active again (no shortcut of the window takes a key
// then). "?" is chosen in a wait, where the gate hands it on once the wait is over, or with
// nothing under way. Either way the key is the window's command, and its question is asked.
void TestHeldCommandLooks::commandKeyTypedAsADialogGoes()
{
    QFETCH(bool, chosenInAWait);
    QFETCH(bool, toMainWindow);
    QVERIFY(openAndLogIn());
    DialogScript script;
    bool typedAsItWent = false;
    script.then([this, toMainWindow, &typedAsItWent](QDialog &dialog) {
        QTimer::singleShot(100, &dialog, [this, &dialog, toMainWindow, &typedAsItWent] {
            dialog.done(QDialog::Accepted);
            QWindow *window = toMainWindow ? m_window->windowHandle() : dialog.windowHandle();
            typedAsItWent
                = window && !dialog.isVisible() && (!toMainWindow || !m_window->isActiveWindow());
            QTest::simulateEvent(window, true, Qt::Key_Alt, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, true, Qt::Key_D, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, false, Qt::Key_D, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, false, Qt::Key_Alt, Qt::NoModifier, {}, false);
        });
        return dialog.exec();
    });
    script.thenButton(QMessageBox::Cancel);
    if (chosenInAWait)
        readRun(1, [this] { clickMenu(QStringLiteral("aboutAction")); });
    else
        clickMenu(QStringLiteral("aboutAction"));

    QTRY_VERIFY_WITH_TIMEOUT(typedAsItWent, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 2, 5000);
    QVERIFY2(script.titles().at(0).startsWith(QLatin1String("About")),
             qPrintable(script.titles().join(QStringLiteral(", "))));
    QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
    QVERIFY(comClient()->isEngaged());
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldCommandLooks::commandKeyReachingAPopupAsItGoes_data()
{
    QTest::addColumn<Qt::Key>("key"); // with Alt
    QTest::addColumn<QString>("asked");
    QTest::newRow("Alt+D") << Qt::Key_D << kDisconnectQuestion;
    QTest::newRow("Alt+F4") << Qt::Key_F4 << kExitQuestion;
}

// "Applying changes..." goes by its timer, and at that moment a key of the window's commands
// reaches it (the window system aimed it at the popup, which had the keyboard): hidden, the popup
// is waiting to be deleted. The key is still the command, and its question is asked.
void TestHeldCommandLooks::commandKeyReachingAPopupAsItGoes()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, asked);
    openNetworkPage(kPageEthernetFirst);
    if (QTest::currentTestFailed())
        return;
    changeLinkMode();
    if (QTest::currentTestFailed())
        return;
    QVantelMenuWidget *settings = m_window->frontPanel()->settingsPage();
    // The main window is not made the active one: Qt's shortcuts would then take Alt+D wherever
    // it came, and the popup, not the main window, had the keyboard.
    QVERIFY(!m_window->isActiveWindow());

    DialogScript script;
    script.thenButton(QMessageBox::Cancel);
    bool typedAsItWent = false;
    onFirstRequest(isLinkModeWrite, [&](const FakeRequest &) {
        QPointer<QVantelMessage> progress = settings->message();
        QVERIFY(progress && progress->showsProgress());
        new HideWatch(progress, [&, progress] {
            QWindow *window = progress->windowHandle();
            typedAsItWent = window && !progress->isVisible();
            QTest::simulateEvent(window, true, Qt::Key_Alt, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, true, key, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, false, key, Qt::AltModifier, {}, false);
            QTest::simulateEvent(window, false, Qt::Key_Alt, Qt::NoModifier, {}, false);
        });
    });
    tap(settings->header()->applyIcon());

    QTRY_VERIFY_WITH_TIMEOUT(typedAsItWent, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{asked}, 5000);
    QVERIFY(m_window->isVisible());
    QVERIFY(comClient()->isEngaged());
    QTest::qWait(200);
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

void TestHeldCommandLooks::dialogOpenedByInputHandedOnTakesItsInput_data()
{
    QTest::addColumn<int>("reads"); // in the run during whose first read the clicks are made
    QTest::newRow("handed on once the wait is over") << 1;
    QTest::newRow("handed on at the start of the next read") << 3;
}

// The Connect dialog stands, and reads of the unit run behind it. The operator clicks its OK
// with the address empty, then into the address field, both during a read: the gate holds the
// two clicks and hands the first on once the wait is over, or at the start of the next read of
// the run, where the dialog's check opens its message box ("IP Address ..."), whose loop then
// runs inside that call's start. The second click is still held meanwhile. The operator clicks
// the box's OK through the window system: the box takes the click and closes, and the check goes
// on. Should the box take nothing, a tool closes it after a while, so that the test ends.
void TestHeldCommandLooks::dialogOpenedByInputHandedOnTakesItsInput()
{
    QFETCH(int, reads);
    QVERIFY(openAndLogIn());
    // The shell opens the Connect dialog only while disconnected; here it stands over the session
    // so that reads run behind it, as a log-in's do behind the one the operator opened.
    ConnectDeviceDialog form(m_window.get());
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.addressEdit()->text().isEmpty());
    const auto clickInForm = [&form](QWidget *control) {
        QTest::mouseClick(form.windowHandle(),
                          Qt::LeftButton,
                          {},
                          control->mapTo(&form, control->rect().center()));
    };

    // The box is run for real; the operator answers it as soon as it stands.
    QString asked;
    bool runOver = false;
    bool openedInRun = false;
    bool answered = false;
    bool closedByTool = false;
    int result = -1;
    DialogScript script;
    script.then([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked = box->text();
        openedInRun = !runOver;
        QTimer::singleShot(100, box, [&, box] {
            answered = true;
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            QTest::mouseClick(
                box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
            QTimer::singleShot(3000, box, [&, box] {
                closedByTool = true;
                box->done(QMessageBox::Cancel);
            });
        });
        result = box->exec();
        return result;
    });

    readRun(reads, [&] {
        clickInForm(form.okButton());
        clickInForm(form.addressEdit());
    });
    runOver = true;

    QTRY_VERIFY(answered);
    QCOMPARE(openedInRun, reads > 1);
    QVERIFY(!closedByTool);
    QCOMPARE(result, int(QMessageBox::Ok));
    QVERIFY2(asked.startsWith(QLatin1String("IP Address")), qPrintable(asked));
    // The check went on: the form stands, on the field it named.
    QVERIFY(form.isVisible());
    QTRY_COMPARE(form.focusWidget(), form.addressEdit());
    QCOMPARE(script.titles().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

QTEST_MAIN(TestHeldCommandLooks)
#include "tst_heldcommandlooks.moc"

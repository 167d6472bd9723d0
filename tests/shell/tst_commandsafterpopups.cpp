// Window commands (the menu bar's Disconnect and "?", Alt+D) made while a popup of the panel
// stands, and clicks (those commands, the window's buttons, the settings header's Back) made in
// a wait after a tap that a notice took: a command waits for the popup and follows what the
// popup's answer sets off, and every click is carried out once, never eaten by input the notice
// took with it. The real main window against the demo unit, driven through the window system's
// windows.

#include "demosessionfixture.h"
#include "dialogscript.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "pages/qvantelaudioinputpage.h"
#include "pages/qvantelheadphonepositionpage.h"
#include "settings/settingsids.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelconninfo.h"
#include "widgets/qvantelconnpanel.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelpopup.h"
#include "widgets/qvantelvirtual.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kDisconnectQuestion = QStringLiteral("Are you sure to disconnect?");

// The popups of the panel whose OK sets off a write or a command to the unit.
enum class Popup { MessageKeyboard, RenameKeyboard, CopyQuestion, DeleteQuestion, HangUpQuestion };

// A request that sets something on the unit.
bool isWrite(const FakeRequest &request)
{
    return request.typeWord() == QLatin1String("PARAM") && request.gets().isEmpty()
           && request.lists().isEmpty();
}

} // namespace

Q_DECLARE_METATYPE(Popup)

class TestCommandsAfterPopups : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disconnectFollowsWhatThePopupsOkSetsOff_data();
    void disconnectFollowsWhatThePopupsOkSetsOff();
    void clickAfterATapTheNoticeTookIsCarriedOut_data();
    void clickAfterATapTheNoticeTookIsCarriedOut();
    void altDForTheWindowFollowsARefusedApply();
    void disconnectFollowsTheUnitsReportOfTheOk();
    void closeRightAfterTheOkFollowsTheHeldDisconnect();

private:
    // An open popup of the panel, its OK, and whether what the OK sets off has gone out to the
    // unit by now.
    struct OpenPopup
    {
        QPointer<QVantelPopup> popup;
        QPointer<QWidget> ok;
        std::function<bool()> carriedOut;
    };
    // Opens the popup as the operator does, filled in where it takes text.
    void openPopup(Popup which, OpenPopup &open);
    // Clicks a control of a popup through the popup's window, as the window system hands it on.
    static void clickInPopup(QWidget *control);
    // The newest popup of the panel's kind shown, once it stands.
    [[nodiscard]] static QVantelPopup *standingPopup();
    // Whether the unit has received a request matching since index from.
    [[nodiscard]] bool receivedSince(int from,
                                     const std::function<bool(const FakeRequest &)> &match) const;
};

void TestCommandsAfterPopups::init()
{
    QVERIFY(startSession());
}

void TestCommandsAfterPopups::cleanup()
{
    endSession();
}

QVantelPopup *TestCommandsAfterPopups::standingPopup()
{
    auto *popup = qobject_cast<QVantelPopup *>(QApplication::activePopupWidget());
    return popup && popup->isVisible() ? popup : nullptr;
}

void TestCommandsAfterPopups::clickInPopup(QWidget *control)
{
    QWidget *popup = control->window();
    QTest::mouseClick(
        popup->windowHandle(), Qt::LeftButton, {}, control->mapTo(popup, control->rect().center()));
}

bool TestCommandsAfterPopups::receivedSince(
    int from, const std::function<bool(const FakeRequest &)> &match) const
{
    const QList<FakeRequest> requests = m_fake->requests();
    for (int i = from; i < requests.size(); ++i) {
        if (match(requests.at(i)))
            return true;
    }
    return false;
}

void TestCommandsAfterPopups::openPopup(Popup which, OpenPopup &open)
{
    QVantelWindow *panel = m_window->frontPanel();
    switch (which) {
    case Popup::MessageKeyboard: {
        tap(m_window->findChild<QVantelButton *>(QStringLiteral("messageButton")));
        auto *keyboard = m_window->findChild<QVantelVirtual *>(QStringLiteral("messageKeyboard"));
        QVERIFY(keyboard);
        QTRY_VERIFY(keyboard->isVisible());
        keyboard->lineEdit()->setText(QStringLiteral("On air in 5"));
        open.popup = keyboard;
        open.ok = keyboard->key(QVantelVirtual::kKeyCount - 1);
        const int from = m_fake->requestCount();
        open.carriedOut = [this, from] {
            return receivedSince(from, [](const FakeRequest &request) {
                return request.isCommand(QStringLiteral("display"))
                       && request.value(QStringLiteral("message")) == QLatin1String("On air in 5");
            });
        };
        break;
    }
    case Popup::RenameKeyboard: {
        panel->pageActivated(QVantel::AudioInputPage);
        QTRY_COMPARE(panel->shownPage(), int(QVantel::AudioInputPage));
        QTRY_VERIFY(comClient()->isReady());
        auto *page = qobject_cast<QVantelAudioInputPage *>(panel->page(QVantel::AudioInputPage));
        QVERIFY(page);
        tap(page->nameButton(0));
        QTRY_VERIFY(page->keyboard() && page->keyboard()->isVisible());
        page->keyboard()->lineEdit()->setText(QStringLiteral("Studio Mic"));
        open.popup = page->keyboard();
        open.ok = page->keyboard()->key(QVantelVirtual::kKeyCount - 1);
        const int from = m_fake->requestCount();
        open.carriedOut = [this, from] {
            return receivedSince(from, [](const FakeRequest &request) {
                return request.isSetOf(QStringLiteral("matrix_in1"))
                       && request.value(QStringLiteral("matrix_in1"))
                              .endsWith(QLatin1String(",Studio Mic"));
            });
        };
        break;
    }
    case Popup::CopyQuestion: {
        panel->pageActivated(QVantel::Headphone1Page);
        QTRY_COMPARE(panel->shownPage(), int(QVantel::Headphone1Page));
        QTRY_VERIFY(comClient()->isReady());
        auto *page
            = qobject_cast<QVantelHeadphonePositionPage *>(panel->page(QVantel::Headphone1Page));
        QVERIFY(page);
        tap(page->copyButton(0));
        QTRY_VERIFY(standingPopup());
        auto *question = qobject_cast<QVantelMessage *>(standingPopup());
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Copy gain and routing settings to position 2?"));
        open.popup = question;
        open.ok = question->okButton();
        // The copy is over once the page's request for it has been handled: every write it
        // makes waits for the unit's answer.
        auto copied = std::make_shared<bool>(false);
        connect(page, &QVantelHeadphonePositionPage::copySettingsClicked, this, [copied] {
            *copied = true;
        });
        const int from = m_fake->requestCount();
        open.carriedOut = [this, from, copied] { return *copied && receivedSince(from, isWrite); };
        break;
    }
    case Popup::DeleteQuestion: {
        panel->pageActivated(QVantel::SettingsBook);
        QVantelMenuWidget *settings = panel->settingsPage();
        QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPageBook);
        QTRY_VERIFY(comClient()->isReady());
        tap(settings->currentPage()->findItem(kPagePresets));
        QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPagePresets);
        QTRY_VERIFY(comClient()->isReady());
        tap(settings->currentPage()->findItem(kFirstStoredRow + 2, kPagePresets));
        QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPageStoredItem);
        QTRY_VERIFY(comClient()->isReady());
        tap(settings->currentPage()->findItem(kRowStoredItemDelete));
        QTRY_VERIFY(standingPopup());
        auto *question = qobject_cast<QVantelMessage *>(standingPopup());
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Delete the preset?"));
        open.popup = question;
        open.ok = question->okButton();
        const int from = m_fake->requestCount();
        open.carriedOut = [this, from] {
            return receivedSince(from, [](const FakeRequest &request) {
                return request.isCommand(QStringLiteral("delete"))
                       && request.value(QStringLiteral("id")) == QLatin1String("2");
            });
        };
        break;
    }
    case Popup::HangUpQuestion: {
        tap(m_window->findChild<QVantelButton *>(QStringLiteral("phoneButton")));
        QTRY_COMPARE(panel->shownPage(), int(QVantel::ConnectionPage));
        QTRY_VERIFY(comClient()->isReady());
        QVantelConnectionPage *page = panel->connectionPage();
        QVantelConnPanel *link1 = page->panel(1);
        tap(link1->dialButton());
        auto *keyboard = qobject_cast<QVantelVirtual *>(page->openPopup());
        QVERIFY(keyboard);
        QTRY_VERIFY(keyboard->isVisible());
        keyboard->lineEdit()->setText(QStringLiteral("10.0.0.9"));
        clickInPopup(keyboard->key(QVantelVirtual::kKeyCount - 1));
        QTRY_VERIFY(!page->openPopup());
        QTRY_VERIFY(comClient()->isReady());
        // A tap on the tile dials; the unit answers and the call is established.
        tap(link1->connInfo());
        QTRY_COMPARE_WITH_TIMEOUT(
            link1->stateLabel()->text(), QStringLiteral("Call established (synchronized)"), 10000);
        // The keep-alive's probe reads the unit meanwhile, as it does every 15 s: the hang-up
        // does not follow the dial's command straight away.
        QTRY_VERIFY(comClient()->isReady());
        const int probe = m_fake->requestCount();
        panel->keepAliveEvent();
        QTRY_VERIFY(receivedSince(probe, [](const FakeRequest &) { return true; }));
        QTRY_VERIFY(comClient()->isReady());
        QVERIFY(!comClient()->lastCallWrote());
        tap(link1->connInfo());
        QTRY_VERIFY(standingPopup());
        auto *question = qobject_cast<QVantelMessage *>(standingPopup());
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Are you sure you want to hang up?"));
        open.popup = question;
        open.ok = question->okButton();
        const int from = m_fake->requestCount();
        open.carriedOut = [this, from] {
            return receivedSince(from, [](const FakeRequest &request) {
                return request.isCommand(QStringLiteral("dcon"));
            });
        };
        break;
    }
    }
    QVERIFY(open.popup && open.ok && open.ok->isVisible());
}

void TestCommandsAfterPopups::disconnectFollowsWhatThePopupsOkSetsOff_data()
{
    QTest::addColumn<Popup>("popup");
    QTest::addColumn<bool>("byKey"); // Alt+D in place of a click on the menu bar
    const struct
    {
        const char *name;
        Popup popup;
    } popups[] = {
        {"the message keyboard", Popup::MessageKeyboard},
        {"an input's rename keyboard", Popup::RenameKeyboard},
        {"the copy question of Headphone 1", Popup::CopyQuestion},
        {"the question to delete a preset", Popup::DeleteQuestion},
        {"the question to hang up", Popup::HangUpQuestion},
    };
    for (const auto &entry : popups) {
        QTest::addRow("%s, menu click", entry.name) << entry.popup << false;
        QTest::addRow("%s, Alt+D", entry.name) << entry.popup << true;
    }
}

// Disconnect chosen while a keyboard or a question of the panel stands: the popup has the
// pointer and the keyboard, and the command waits for it. The operator then answers the popup
// with OK, which sends something to the unit (a message, a name, a copy, a delete, a hang-up).
// The OK came first: what it sets off goes out before "Are you sure to disconnect?" is asked,
// and Yes then ends the session.
void TestCommandsAfterPopups::disconnectFollowsWhatThePopupsOkSetsOff()
{
    QFETCH(Popup, popup);
    QFETCH(bool, byKey);
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    if (byKey) {
        // The menu bar's shortcuts are the active window's.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    OpenPopup open;
    openPopup(popup, open);
    if (QTest::currentTestFailed())
        return;

    bool carriedOutAtQuestion = false;
    DialogScript script;
    script.then([&](QDialog &) {
        carriedOutAtQuestion = open.carriedOut();
        return int(QMessageBox::Yes);
    });
    if (byKey)
        typeKey(Qt::Key_D, Qt::AltModifier);
    else
        clickMenu(QStringLiteral("connectAction"));
    // Nothing is asked over the popup, and the command does not take it away.
    QTest::qWait(200);
    QCOMPARE(script.titles(), QStringList());
    QVERIFY(open.popup && open.popup->isVisible());

    clickInPopup(open.ok);
    QTRY_VERIFY_WITH_TIMEOUT(!script.texts().isEmpty(), 10000);
    QCOMPARE(script.texts().constFirst(), kDisconnectQuestion);
    QVERIFY2(carriedOutAtQuestion, "asked before what the OK sets off had gone out");
    QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
    QVERIFY(!comClient()->isEngaged());
    QTest::qWait(200);
    QCOMPARE(script.texts(), QStringList{kDisconnectQuestion});
    QCOMPARE(script.unexpected(), 0);
}

void TestCommandsAfterPopups::clickAfterATapTheNoticeTookIsCarriedOut_data()
{
    QTest::addColumn<QString>("click"); // "about", "headphoneButton" or "back"
    // Made in a later wait of the program's, in place of the Apply's own.
    QTest::addColumn<bool>("nextWait");
    for (const bool next : {false, true}) {
        const char *when = next ? "in the next wait" : "in the same wait";
        QTest::addRow("? on the menu bar, %s", when) << "about" << next;
        QTest::addRow("the headphone button, %s", when) << "headphoneButton" << next;
        QTest::addRow("Back on the header, %s", when) << "back" << next;
    }
}

// An Apply whose write waits 3 s for the unit: the operator taps "Applying changes..." in its
// first second, and the notice takes that tap with it when its timer closes it. A click made
// later while the program still waits (on the menu bar's "?", the window's headphone button or
// the header's Back), or in a later wait, is the operator's own: it is carried out once, after
// the answer, and not eaten as the rest of the tap the notice took.
void TestCommandsAfterPopups::clickAfterATapTheNoticeTookIsCarriedOut()
{
    QFETCH(QString, click);
    QFETCH(bool, nextWait);
    openNetworkPage(kPageEthernetFirst);
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelMenuWidget *settings = panel->settingsPage();
    changeLinkMode();
    if (QTest::currentTestFailed())
        return;
    m_fake->setWriteDelay(3000);

    bool readyAtAbout = false;
    DialogScript script;
    script.then([&readyAtAbout](QDialog &) {
        readyAtAbout = comClient()->isReady();
        return int(QDialog::Accepted);
    });
    const auto makeClick = [&] {
        if (click == QLatin1String("about"))
            clickMenu(QStringLiteral("aboutAction"));
        else if (click == QLatin1String("back"))
            tap(settings->header()->backIcon());
        else
            tap(m_window->findChild<QVantelButton *>(click));
    };
    bool clickMade = false;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection
        = connect(m_fake.get(),
                  &FakeQuorix::requestReceived,
                  this,
                  [&, connection](const FakeRequest &request) {
                      if (!request.isSetOf(QStringLiteral("link_mode")))
                          return;
                      disconnect(*connection);
                      QVantelMessage *progress = settings->message();
                      QVERIFY(progress && progress->isVisible() && progress->showsProgress());
                      // The operator's tap on the notice, within its first second: the notice's.
                      QTest::mouseClick(
                          progress->windowHandle(), Qt::LeftButton, {}, progress->rect().center());
                      if (nextWait)
                          return;
                      // Once the notice has gone by itself, while the write still waits.
                      connect(progress, &QVantelPopup::popupClosed, this, [&] {
                          QVERIFY(!comClient()->isReady());
                          makeClick();
                          clickMade = true;
                      });
                  });
    tap(settings->header()->applyIcon());
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady() && !comClient()->hasTask(), 10000);
    QTRY_VERIFY(!settings->message());
    if (nextWait) {
        // Nothing the operator made is left over the Apply.
        QTRY_COMPARE(panel->findChild<BusyInputGate *>()->heldBackCount(), 0);
        m_fake->setWriteDelay(0);
        m_fake->setReplyDelay(300);
        auto during = std::make_shared<QMetaObject::Connection>();
        *during = connect(m_fake.get(), &FakeQuorix::requestReceived, this, [&, during] {
            disconnect(*during);
            makeClick();
            clickMade = true;
        });
        ksm::CMsg keepAlive(ksm::CMsg::Param);
        keepAlive.addGet("device");
        keepAlive.setParam("target", "general");
        QCOMPARE(comClient()->sendSyncMsg(keepAlive, keepAlive, 0, 5000), 0);
    }
    QTRY_VERIFY(clickMade);

    if (click == QLatin1String("about")) {
        QTRY_COMPARE_WITH_TIMEOUT(script.titles().size(), 1, 5000);
        QVERIFY2(script.titles().first().contains(QLatin1String("About")),
                 qPrintable(script.titles().first()));
        QVERIFY(readyAtAbout);
    } else if (click == QLatin1String("back")) {
        QTRY_VERIFY_WITH_TIMEOUT(
            settings->currentPage() && settings->currentPage()->id() == kPageNetwork, 5000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(panel->currentPage(), int(QVantel::Headphone1Page), 5000);
        QTRY_COMPARE(panel->shownPage(), int(QVantel::Headphone1Page));
    }
    QTest::qWait(200);
    QCOMPARE(script.titles().size(), click == QLatin1String("about") ? 1 : 0);
    QCOMPARE(script.unexpected(), 0);
}

// Alt+D typed into the main window early in an Apply that the unit refuses 2.5 s late, where no
// widget has the focus and the window is not the active one, so that Qt finds no shortcut for it
// and hands it on as a plain key for the window. The key stands for Disconnect, not for a key on
// the panel that "Failed to apply changes!" replaced: once that notice is tapped away, Disconnect
// is asked once, and Yes ends the session.
void TestCommandsAfterPopups::altDForTheWindowFollowsARefusedApply()
{
    openNetworkPage(kPageEthernetFirst + 1, "mode");
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QVantelMenuWidget *settings = panel->settingsPage();
    QVantelMenuItem *dhcp = settings->currentPage()->findItem(kRowEthernetDhcp);
    QVERIFY(dhcp && !dhcp->isChecked());
    dhcp->setChecked(true);
    settings->itemCommitted(dhcp);
    QVERIFY(settings->header()->applyIcon()->isVisible());
    if (QWidget *focus = m_window->focusWidget())
        focus->clearFocus();
    QVERIFY(!m_window->focusWidget());
    m_fake->setWriteDelay(2500);

    DialogScript script;
    script.thenButton(QMessageBox::Yes);
    bool keyMade = false;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection
        = connect(m_fake.get(),
                  &FakeQuorix::requestReceived,
                  this,
                  [&, connection](const FakeRequest &request) {
                      if (!request.isSetOf(QStringLiteral("mode")))
                          return;
                      disconnect(*connection);
                      QVantelMessage *progress = settings->message();
                      QVERIFY(progress && progress->showsProgress());
                      // While "Applying changes..." stands it is application-modal, and
                      // Qt hands no key to the main window; once it has gone by itself,
                      // the main window takes keys until the refusal's notice comes.
                      connect(progress, &QVantelPopup::popupClosed, this, [&] {
                          QVERIFY(!comClient()->isReady());
                          QVERIFY(!m_window->isActiveWindow());
                          QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
                          keyMade = true;
                      });
                  });
    tap(settings->header()->applyIcon());
    QTRY_VERIFY(keyMade);

    QTRY_VERIFY_WITH_TIMEOUT(settings->message() && !settings->message()->showsProgress(), 10000);
    QCOMPARE(settings->message()->text(), QStringLiteral("Failed to apply changes!"));
    QTRY_VERIFY(comClient()->isReady() && !comClient()->hasTask());
    // Nothing is asked over the notice; once it is tapped away, Disconnect is.
    QTest::qWait(QVantelMessage::kClickGuardMs + 200);
    QCOMPARE(script.titles(), QStringList());
    QVantelMessage *notice = settings->message();
    QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, notice->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{kDisconnectQuestion}, 5000);
    QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
    QVERIFY(!comClient()->isEngaged());
    QTest::qWait(200);
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

// Disconnect chosen while the message keyboard stands, then its OK: the unit shows the message on
// its display and, before it answers, reports that to its controllers, this program too. The
// report comes while the OK's call waits, so the window shows it once the OK's answer is over,
// from the event loop. It is part of what the OK set off: it shows before "Are you sure to
// disconnect?" is asked, and the question waits until it has been tapped away; asked first, the
// question would stand over a panel that had not yet shown what the unit did with the message.
void TestCommandsAfterPopups::disconnectFollowsTheUnitsReportOfTheOk()
{
    QVERIFY(openAndLogIn());
    QVantelWindow *panel = m_window->frontPanel();
    OpenPopup open;
    openPopup(Popup::MessageKeyboard, open);
    if (QTest::currentTestFailed())
        return;
    onFirstRequest(
        [](const FakeRequest &request) { return request.isCommand(QStringLiteral("display")); },
        [this](const FakeRequest &request) {
            const QString message = request.value(QStringLiteral("message"));
            QVERIFY(m_fake->pushEvent(QStringLiteral("display"),
                                      {{QStringLiteral("message"), message}}));
        });

    DialogScript script;
    script.thenButton(QMessageBox::Yes);
    clickMenu(QStringLiteral("connectAction"));
    QTest::qWait(200);
    QCOMPARE(script.titles(), QStringList());
    clickInPopup(open.ok);

    QTRY_VERIFY_WITH_TIMEOUT((panel->messagePopup() && panel->messagePopup()->isVisible())
                                 || !script.titles().isEmpty(),
                             10000);
    QVERIFY2(script.titles().isEmpty(), "asked before the unit's report of the message showed");
    QPointer<QVantelMessage> report = panel->messagePopup();
    QCOMPARE(report->text(), QStringLiteral("On air in 5"));
    QVERIFY(open.carriedOut());
    // Nothing is asked over the report; once it is tapped away, Disconnect is.
    QTest::qWait(QVantelMessage::kClickGuardMs + 200);
    QCOMPARE(script.titles(), QStringList());
    QVERIFY(report && report->isVisible());
    QTest::mouseClick(report->windowHandle(), Qt::LeftButton, {}, report->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{kDisconnectQuestion}, 5000);
    QVERIFY(!report || !report->isVisible());
    QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
    QVERIFY(!comClient()->isEngaged());
    QTest::qWait(200);
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

// Disconnect chosen while the message keyboard stands, then its OK, which sends the message;
// Disconnect then waits one pass of the event loop for what the OK's answer posted. The title
// bar's Close comes in that pass, when the program waits for nothing and no popup stands, but
// Disconnect is still queued: the Close is carried out after it, in the order the two were made,
// not asked at once ahead of it. Cancel to both keeps the window and the session.
void TestCommandsAfterPopups::closeRightAfterTheOkFollowsTheHeldDisconnect()
{
    QVERIFY(openAndLogIn());
    auto *gate = m_window->frontPanel()->findChild<BusyInputGate *>();
    QVERIFY(gate);
    OpenPopup open;
    openPopup(Popup::MessageKeyboard, open);
    if (QTest::currentTestFailed())
        return;

    DialogScript script;
    script.thenButton(QMessageBox::Cancel);
    script.thenButton(QMessageBox::Cancel);
    bool closeMade = false;
    bool disconnectQueuedAtClose = false;
    bool freeAtClose = false;
    // Connected after the window's own slot, the OK's answer: runs once the message has gone out.
    connect(open.popup, &QVantelPopup::popupClosed, this, [&] {
        QTimer::singleShot(0, this, [&] {
            disconnectQueuedAtClose = gate->holdsInputOffPanel() && script.titles().isEmpty();
            freeAtClose = comClient()->isReady() && !comClient()->hasTask()
                          && !QApplication::activePopupWidget()
                          && !QApplication::activeModalWidget();
            closeMade = true;
            closeByTitleBar();
        });
    });
    clickMenu(QStringLiteral("connectAction"));
    QTest::qWait(200);
    QCOMPARE(script.titles(), QStringList());
    clickInPopup(open.ok);

    QTRY_COMPARE_WITH_TIMEOUT(script.texts().size(), 2, 10000);
    QVERIFY(closeMade);
    QVERIFY(disconnectQueuedAtClose);
    QVERIFY(freeAtClose);
    QVERIFY(open.carriedOut());
    QCOMPARE(script.texts(),
             (QStringList{kDisconnectQuestion, QStringLiteral("Are you sure to exit?")}));
    QTest::qWait(200);
    QCOMPARE(script.texts().size(), 2);
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(m_window->isVisible());
    QVERIFY(comClient()->isEngaged());
    QCOMPARE(gate->heldBackCount(), 0);
}

QTEST_MAIN(TestCommandsAfterPopups)
#include "tst_commandsafterpopups.moc"

#pragma once

#include "dialogscript.h"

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
#include "shell/quorix.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelpopup.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// The real main window against the demo unit on loopback, with a configuration directory of its
// own, driven as the operator drives it: through the window-system window of the main window. A
// test class derives from it beside QObject and starts and ends a session in init() and
// cleanup().
class DemoSessionFixture
{
protected:
    // The demo unit listening, an empty configuration; a read is given up on after 5 ticks.
    [[nodiscard]] bool startSession()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        setApplicationDirectory(m_dir->path());
        if (!Configuration(m_dir->filePath(QStringLiteral("Tallydesk.xml"))).writeConfiguration())
            return false;
        m_fake = std::make_unique<FakeQuorix>();
        if (!m_fake->listen())
            return false;
        installDemoUnit(*m_fake);
        comClient()->setTickInterval(100);
        return true;
    }

    void endSession()
    {
        m_window.reset();
        destroySharedObjects();
        m_fake.reset();
        setApplicationDirectory(QString());
    }

    // Opens the main window, connects it to the demo unit through the Connect dialog and logs
    // in as Administrator; no set-up pass or keep-alive comes of their timers afterwards.
    [[nodiscard]] bool openAndLogIn()
    {
        m_window = std::make_unique<Quorix>();
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        DialogScript script;
        script.thenConnectTo(m_fake->port());
        m_window->findChild<QAction *>(QStringLiteral("connectAction"))->trigger();
        if (!QTest::qWaitFor([] { return comClient()->state() == RpcConnection::Connected; },
                             10000))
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
        return QTest::qWaitFor([] { return comDevice()->loaded() && comClient()->isReady(); },
                               20000);
    }

    // A session afresh, its unit refusing the writes of refusedKeys (a "," list, none when
    // empty), logged in, with the page pageId of the settings' Network section open (a LAN's).
    void openNetworkPage(int pageId, const QByteArray &refusedKeys = {})
    {
        endSession();
        if (!refusedKeys.isEmpty())
            qputenv("FAKE_QUORIX_REFUSE", refusedKeys);
        const bool started = startSession();
        qunsetenv("FAKE_QUORIX_REFUSE");
        QVERIFY(started);
        QVERIFY(openAndLogIn());
        QVantelWindow *panel = m_window->frontPanel();
        panel->pageActivated(QVantel::SettingsNetwork);
        QVantelMenuWidget *settings = panel->settingsPage();
        QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == kPageNetwork);
        QTRY_VERIFY(comClient()->isReady());
        tap(settings->currentPage()->findItem(pageId));
        QTRY_VERIFY(settings->currentPage() && settings->currentPage()->id() == pageId);
        QTRY_VERIFY(comClient()->isReady());
    }

    // On the first LAN's page: changes its link mode to another of its values, not applied.
    void changeLinkMode() const
    {
        QVantelMenuWidget *settings = m_window->frontPanel()->settingsPage();
        QVERIFY(settings->currentPage() && settings->currentPage()->id() == kPageEthernetFirst);
        QVantelMenuItem *linkMode = settings->currentPage()->findItem(kRowEthernetLinkMode);
        QVERIFY(linkMode && linkMode->currentValue());
        const QList<QVantelMenuItem::Value> values = linkMode->values();
        const auto other = std::find_if(values.cbegin(), values.cend(), [&](const auto &value) {
            return value.value != linkMode->currentValue()->value;
        });
        QVERIFY(other != values.cend());
        linkMode->selectValue(other->value, true, false);
        settings->itemCommitted(linkMode);
        QVERIFY(settings->header()->applyIcon()->isVisible());
    }

    // Clicks an entry of the menu bar (an action's object name) as the operator does. While a
    // popup stands, the window system hands the click to the popup, which has grabbed the
    // pointer, where it lies outside it.
    void clickMenu(const QString &actionName) const
    {
        QMenuBar *bar = m_window->menuBar();
        auto *action = m_window->findChild<QAction *>(actionName);
        QVERIFY(action);
        clickAt(m_window.get(), bar->mapToGlobal(bar->actionGeometry(action).center()));
    }

    // Presses the left button at global and lets it go, as the window system hands the two on:
    // each to the popup that has grabbed the pointer, if one stands, else the press to window and
    // the release to the window that took the press; a window that no longer shows takes nothing,
    // the main window under it does.
    void clickAt(QWidget *window, const QPoint &global) const
    {
        const auto taker = [this](QWidget *other) {
            QWidget *popup = QApplication::activePopupWidget();
            QWidget *chosen = popup ? popup : other;
            return chosen && chosen->isVisible() ? chosen : m_window.get();
        };
        const QPointer<QWidget> pressed = taker(window);
        m_buttonDown = true;
        QTest::mousePress(
            pressed->windowHandle(), Qt::LeftButton, {}, pressed->mapFromGlobal(global));
        m_buttonDown = false;
        QWidget *released = taker(pressed);
        QTest::mouseRelease(
            released->windowHandle(), Qt::LeftButton, {}, released->mapFromGlobal(global));
    }

    // Types a key as the window system hands it on: each press and release (of the modifiers
    // held for it, too) to the window that has the keyboard when it comes (a popup, while one
    // stands: it has grabbed the keyboard), else to the main window. pressing runs just before
    // the key itself goes down, after its modifiers (what they set off may run in between).
    void typeKey(Qt::Key key,
                 Qt::KeyboardModifiers modifiers = {},
                 const std::function<void()> &pressing = {}) const
    {
        const auto send = [this](bool press, int code, Qt::KeyboardModifiers held) {
            QWindow *window = QGuiApplication::focusWindow();
            if (QWidget *popup = QApplication::activePopupWidget())
                window = popup->windowHandle();
            QTest::simulateEvent(
                window ? window : m_window->windowHandle(), press, code, held, QString(), false);
        };
        const std::pair<Qt::KeyboardModifier, Qt::Key> keysOf[]
            = {{Qt::ShiftModifier, Qt::Key_Shift},
               {Qt::ControlModifier, Qt::Key_Control},
               {Qt::AltModifier, Qt::Key_Alt}};
        Qt::KeyboardModifiers held;
        for (const auto &[modifier, modifierKey] : keysOf) {
            if (modifiers & modifier)
                send(true, modifierKey, held |= modifier);
        }
        if (pressing)
            pressing();
        send(true, key, held);
        send(false, key, held);
        for (const auto &[modifier, modifierKey] : keysOf) {
            if (modifiers & modifier)
                send(false, modifierKey, held &= ~modifier);
        }
    }

    // Taps control as the operator does.
    void tap(QWidget *control) const
    {
        QTest::mouseClick(m_window->windowHandle(),
                          Qt::LeftButton,
                          {},
                          control->mapTo(m_window.get(), control->rect().center()));
    }

    // Runs act once, on the first request from now on that matches (any request where matches
    // is empty), as the unit receives it: while the program waits for the answer.
    void onFirstRequest(const std::function<bool(const FakeRequest &)> &matches,
                        const std::function<void(const FakeRequest &)> &act) const
    {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(m_fake.get(),
                                       &FakeQuorix::requestReceived,
                                       m_fake.get(),
                                       [connection, matches, act](const FakeRequest &request) {
                                           if (matches && !matches(request))
                                               return;
                                           QObject::disconnect(*connection);
                                           act(request);
                                       });
    }

    // Closes the window as the window manager's close button does.
    void closeByTitleBar() const
    {
        // The watch hears of it first; with nothing blocking the window Qt hands it on. While a
        // modal popup of the panel's kind blocks the window Qt drops it, and only the watch
        // keeps it (the question whether to exit, standing in the window's own close, lets it
        // through).
        m_window->closeRequestWatch()->noteCloseRequest();
        if (qobject_cast<QVantelPopup *>(QApplication::activeModalWidget()))
            return;
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(m_window->windowHandle(), &close);
    }

    // clickAt() holds the button down: the program carries out its press (and may wait for the
    // unit while doing so) before the release comes.
    mutable bool m_buttonDown = false;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeQuorix> m_fake;
    std::unique_ptr<Quorix> m_window;
};

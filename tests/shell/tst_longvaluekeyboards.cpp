// A value from the unit longer than the on-screen keyboard's line holds (32767 characters), met
// where the panel opens a keyboard on it outside the settings menu: the connection page's Dial
// and the rename of an audio input. The real main window against the demo unit, whose values
// come from its switches as someone trying it by hand gives them.

#include "demosessionfixture.h"

#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/comdevice.h"
#include "model/matrixsettings.h"
#include "pages/qvantelaudioinputpage.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelconnpanel.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelvirtual.h"

#include <QtTest>

class TestLongValueKeyboards : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void cleanup();

    void dialOnAnAddressTooLongForTheKeyboard();
    void renameOfAnInputNameTooLongForTheKeyboard();

private:
    // The demo unit reporting value, repeated, for name; then the session logged in.
    void startWith(const char *name, const char *value, int repeats);
    // The operator takes whatever keyboard opened as it stands: OK without an edit.
    void pressOkOnAnOpenKeyboard();
    // The texts of the notices standing over the panel.
    QStringList notices() const;
    // Everything the program sent so far has reached the unit: a read of the unit's own, answered
    // after it on the same link.
    void settle();

    int countOf(const FakeRequestPredicate &predicate) const;
};

void TestLongValueKeyboards::cleanup()
{
    endSession();
    qunsetenv("FAKE_QUORIX_VALUES");
    qunsetenv("FAKE_QUORIX_VALUES_REPEAT");
}

void TestLongValueKeyboards::startWith(const char *name, const char *value, int repeats)
{
    qputenv("FAKE_QUORIX_VALUES", QByteArray(name) + '=' + value);
    qputenv("FAKE_QUORIX_VALUES_REPEAT", QByteArray::number(repeats));
    QVERIFY(startSession());
    QVERIFY(openAndLogIn());
}

void TestLongValueKeyboards::pressOkOnAnOpenKeyboard()
{
    const QList<QVantelVirtual *> keyboards = m_window->findChildren<QVantelVirtual *>();
    for (QVantelVirtual *keyboard : keyboards) {
        if (keyboard->isVisible())
            QTest::mouseClick(keyboard->key(QVantelVirtual::kKeyCount - 1), Qt::LeftButton);
    }
}

QStringList TestLongValueKeyboards::notices() const
{
    QStringList texts;
    const QList<QVantelMessage *> messages = m_window->findChildren<QVantelMessage *>();
    for (const QVantelMessage *message : messages) {
        if (message->isVisible())
            texts << message->text();
    }
    return texts;
}

void TestLongValueKeyboards::settle()
{
    ksm::CMsg read(ksm::CMsg::Param);
    read.addGet("device");
    read.setParam("target", "general");
    QCOMPARE(comClient()->sendSyncMsg(read, read, 0, 5000), 0);
}

int TestLongValueKeyboards::countOf(const FakeRequestPredicate &predicate) const
{
    int count = 0;
    const QList<FakeRequest> log = m_fake->requests();
    for (const FakeRequest &request : log) {
        if (predicate(request))
            ++count;
    }
    return count;
}

// "studio-b.demo " 131072 times: the address of link 1 is 1835008 characters long.
void TestLongValueKeyboards::dialOnAnAddressTooLongForTheKeyboard()
{
    startWith("remote_aoip1", "studio-b.demo ", 131072);
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    tap(m_window->findChild<QVantelButton *>(QStringLiteral("phoneButton")));
    QTRY_COMPARE(panel->currentPage(), int(QVantel::ConnectionPage));
    QVantelConnectionPage *page = panel->connectionPage();
    QVantelConnPanel *link1 = page->panel(1);
    const QString address = link1->remoteAddress(QVantelConnPanel::IpAddress);
    QCOMPARE(address.size(), 1835008);

    tap(link1->dialButton());
    pressOkOnAnOpenKeyboard();
    settle();
    QCOMPARE(notices(), QStringList{QStringLiteral("The value is too long to be edited here.")});
    QVERIFY(!page->openPopup());
    const auto remoteNumbers = [](const FakeRequest &request) {
        return request.typeWord() == QLatin1String("INFO")
               && request.value(QStringLiteral("info_type")) == QLatin1String("remote_numbers");
    };
    QCOMPARE(countOf(remoteNumbers), 0);
    QCOMPARE(link1->remoteAddress(QVantelConnPanel::IpAddress), address);
}

// Input 1's row "0020,Studio B " 8572 times: a name of 120003 characters.
void TestLongValueKeyboards::renameOfAnInputNameTooLongForTheKeyboard()
{
    startWith("matrix_in1", "0020,Studio B ", 8572);
    if (QTest::currentTestFailed())
        return;
    QVantelWindow *panel = m_window->frontPanel();
    QTRY_VERIFY(matrixSettings()->state() == TComController::StateReady);
    const QString name = matrixSettings()->inputNames(0);
    QCOMPARE(name.size(), 120003);
    tap(panel->mainPage()->findChild<QVantelButton *>(QStringLiteral("mixingButton")));
    QTRY_COMPARE(panel->currentPage(), int(QVantel::AudioPage));
    tap(panel->page(QVantel::AudioPage)
            ->findChild<QVantelButton *>(QStringLiteral("inputSettingsButton")));
    QTRY_COMPARE(panel->currentPage(), int(QVantel::AudioInputPage));
    auto *page = qobject_cast<QVantelAudioInputPage *>(panel->page(QVantel::AudioInputPage));
    QVERIFY(page);

    tap(page->nameButton(0));
    pressOkOnAnOpenKeyboard();
    settle();
    QCOMPARE(notices(), QStringList{QStringLiteral("The value is too long to be edited here.")});
    QVERIFY(!page->keyboard());
    QCOMPARE(countOf([](const FakeRequest &request) {
                 return request.isSetOf(QStringLiteral("matrix_in1"));
             }),
             0);
    QCOMPARE(matrixSettings()->inputNames(0), name);
}

QTEST_MAIN(TestLongValueKeyboards)
#include "tst_longvaluekeyboards.moc"

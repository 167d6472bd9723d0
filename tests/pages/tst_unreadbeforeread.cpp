// The front-panel window logged in to the demo unit, whose device read after log-in stops at the
// coding read before the audio settings, the matrix and the soft keys are read: every audio,
// headphone and matrix control is unread from the start. It shows no number, is locked, and no
// tap, "+" or wheel step writes anything; the main page names no input, coding, soft-key
// assignment or relay state the unit did not send, the headphone positions name no source, and
// the settings menu's rows of the coding say "Unknown". When a later pass reads everything, the
// controls show the unit's values and come alive by themselves.

#include "frontpanel/busyinputgate.h"
#include "frontpanel/qvantelbanner.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/sharedobjects.h"
#include "model/accesslevel.h"
#include "model/audiosettings.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/matrixsettings.h"
#include "pages/matrixrowlock.h"
#include "pages/pageregistration.h"
#include "pages/qvantelaudioinputpage.h"
#include "pages/qvantelheadphonepositionpage.h"
#include "pages/qvantelheadphonewidget.h"
#include "settings/qvantelsettingspage.h"
#include "settings/settingsids.h"
#include "tests/support/demounit.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelaudiobutton.h"
#include "widgets/qvantelaudioinput.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelknob.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelswitch.h"
#include "widgets/qvantelvirtual.h"
#include "widgets/qvantelwheel.h"
#include "widgets/unreadvalue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

namespace {

// A control of a page of the window, and the value of the unit it shows once it is read.
struct Control
{
    QVantel::Page page;
    std::function<QWidget *(QWidget *page)> find;
    // The number a knob shows once read; empty for a switch.
    QString unitValue;
};

QWidget *named(QWidget *page, const char *name)
{
    return page->findChild<QWidget *>(QLatin1String(name));
}

// The headphone page the window holds, maybe inside a frame of its own.
template<typename Page>
Page *headphonePage(QWidget *page)
{
    auto *headphone = qobject_cast<Page *>(page);
    return headphone ? headphone : page->findChild<Page *>();
}

const QString kUnknown = QStringLiteral("Unknown");

// The controls the test goes through: audio settings and matrix rows and words, on the audio,
// input, output and headphone pages.
QList<Control> controls()
{
    return {
        {QVantel::AudioPage, [](QWidget *p) { return named(p, "input1Knob"); }, "32"},
        {QVantel::AudioPage, [](QWidget *p) { return named(p, "input2Knob"); }, "28"},
        {QVantel::AudioPage, [](QWidget *p) { return named(p, "usbKnob"); }, "0"},
        {QVantel::AudioPage, [](QWidget *p) { return named(p, "programKnob"); }, "0"},
        {QVantel::AudioInputPage,
         [](QWidget *p) {
             return static_cast<QWidget *>(static_cast<QVantelAudioInputPage *>(p)->switchAt(
                 0, QVantelAudioInputPage::Phantom));
         },
         QString()},
        {QVantel::AudioInputPage,
         [](QWidget *p) {
             return static_cast<QWidget *>(static_cast<QVantelAudioInputPage *>(p)->switchAt(
                 0, QVantelAudioInputPage::ProgramLeft));
         },
         QString()},
        {QVantel::AudioOutputPage, [](QWidget *p) { return named(p, "levelKnob1"); }, "16"},
        {QVantel::Headphone4Page,
         [](QWidget *p) {
             return static_cast<QWidget *>(
                 headphonePage<QVantelHeadphoneWidget>(p)->strip(QVantel::Input1)->knob());
         },
         "-6"},
        // A position: its source, gain and routing.
        {QVantel::Headphone1Page,
         [](QWidget *p) {
             return static_cast<QWidget *>(
                 headphonePage<QVantelHeadphonePositionPage>(p)->positionButton(1));
         },
         QString()},
    };
}

} // namespace

class TestUnreadBeforeRead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingShownNorWrittenBeforeTheRead_data();
    void nothingShownNorWrittenBeforeTheRead();

private:
    // Starts the demo unit with the switch variable=value, connects, logs in as Administrator
    // and waits until the first set-up pass asked for the coding and ended. The next pass waits
    // for nextPass().
    void logInWith(const char *variable, const QByteArray &value);
    // The set-up passes after the first come again, one every half second.
    void nextPass();
    // Waits until the input the gate may have held has gone on and no call is on its way: what
    // the operator's input sets off has been sent.
    void inputSettled();
    // The window's page, shown.
    QWidget *show(QVantel::Page page);
    // A tap, a "+" and a wheel step on control, as the window system delivers them.
    void tapPlusAndWheel(QWidget *control);
    // Whether any write of the audio target reached the unit since the log was cleared.
    bool anyAudioWrite() const;
    // The same for the audio and the network targets, which the coding rows write.
    bool anyCodingWrite() const;
    // The settings menu's section entry, shown.
    QVantelMenuItems *showSettings(int entry);

    std::unique_ptr<FakeQuorix> m_fake;
    std::unique_ptr<QVantelWindow> m_window;
};

void TestUnreadBeforeRead::init()
{
    firmwareVersion = kFirmwareVersionUnknown;
    registerPages();
    // The window reads the unit's passwords through the settings page.
    QVantelSettingsPage::registerPage();
}

void TestUnreadBeforeRead::cleanup()
{
    m_window.reset();
    destroySharedObjects();
    m_fake.reset();
    for (int page = 1; page < QVantelWindow::kPageCount; ++page)
        QVantelWindow::setPageFactory(QVantel::Page(page), nullptr);
    firmwareVersion = kFirmwareVersionUnknown;
    accessLevel = AccessLevel::Operator;
}

void TestUnreadBeforeRead::logInWith(const char *variable, const QByteArray &value)
{
    m_fake = std::make_unique<FakeQuorix>();
    qputenv(variable, value);
    installDemoUnit(*m_fake);
    qunsetenv(variable);
    QVERIFY(m_fake->listen());
    m_window = std::make_unique<QVantelWindow>();
    // No pass after the first until the test has looked at what the first left unread: on a
    // loaded machine the looking may outlast any interval, and the next pass reads the unit and
    // makes the writes a pass makes once the matrix is ready (the headphone mixes' PROGRAM and
    // COORD strips set to no ear).
    m_window->setTiming({10, 600000, 600000});
    m_window->resize(800, 480);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A read the unit leaves unanswered is given up on after half a second.
    comClient()->setTickInterval(100);
    QVERIFY(comClient()->connect(QStringLiteral("127.0.0.1"), m_fake->port(), 1));
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->state() == RpcConnection::Connected, 15000);
    QVantelLoginPage *login = m_window->loginPage();
    login->switchClicked(2);
    login->loginButton()->click();
    QVantelVirtual *keyboard = login->keyboard();
    QVERIFY(keyboard);
    keyboard->lineEdit()->setText(QStringLiteral("admin"));
    keyboard->key(31)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), int(QVantel::MainPage), 10000);
    QVERIFY(m_fake->waitForRequest(
        [](const FakeRequest &request) {
            return request.isGetOf(QStringLiteral("operation_mode"));
        },
        10000));
    QTRY_VERIFY_WITH_TIMEOUT(comClient()->isReady(), 10000);
    QVERIFY(!comDevice()->loaded());
}

void TestUnreadBeforeRead::nextPass()
{
    m_window->setTiming({10, 500, 600000});
}

void TestUnreadBeforeRead::inputSettled()
{
    QTRY_VERIFY(comClient()->isReady() && m_window->inputGate()->isIdle());
}

QWidget *TestUnreadBeforeRead::show(QVantel::Page page)
{
    m_window->pageActivated(page);
    return m_window->page(page);
}

void TestUnreadBeforeRead::tapPlusAndWheel(QWidget *control)
{
    QWindow *window = m_window->windowHandle();
    const QPoint at = control->mapTo(m_window.get(), control->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTest::keyClick(window, Qt::Key_Plus);
    QWheelEvent wheel(at,
                      m_window->mapToGlobal(at),
                      QPoint(),
                      QPoint(0, 120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(window, &wheel);
}

bool TestUnreadBeforeRead::anyAudioWrite() const
{
    const QList<FakeRequest> requests = m_fake->requests();
    return std::any_of(requests.begin(), requests.end(), [](const FakeRequest &request) {
        return request.message.type == FakeMessage::Param && request.gets().isEmpty()
               && request.lists().isEmpty() && request.target() == QLatin1String("audio");
    });
}

bool TestUnreadBeforeRead::anyCodingWrite() const
{
    const QList<FakeRequest> requests = m_fake->requests();
    return std::any_of(requests.begin(), requests.end(), [](const FakeRequest &request) {
        return request.message.type == FakeMessage::Param && request.gets().isEmpty()
               && request.lists().isEmpty()
               && (request.target() == QLatin1String("audio")
                   || request.target() == QLatin1String("network"));
    });
}

QVantelMenuItems *TestUnreadBeforeRead::showSettings(int entry)
{
    auto *settings = qobject_cast<QVantelSettingsPage *>(show(QVantel::SettingsPage));
    if (!settings || !settings->showEntry(entry, 0))
        return nullptr;
    return settings->currentPage();
}

void TestUnreadBeforeRead::nothingShownNorWrittenBeforeTheRead_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("laterPassReads");
    // The unit never sends its operation mode, or its double-streaming mode: the device read
    // never gets past the coding.
    QTest::newRow("operation mode left out")
        << QByteArray("FAKE_QUORIX_MISS") << QByteArray("operation_mode") << false;
    QTest::newRow("double-streaming mode left out")
        << QByteArray("FAKE_QUORIX_MISS") << QByteArray("dstream_mode") << false;
    // The first coding read goes unanswered; the next pass reads everything.
    QTest::newRow("first coding read unanswered")
        << QByteArray("FAKE_QUORIX_SLOW_READ") << QByteArray("operation_mode") << true;
}

void TestUnreadBeforeRead::nothingShownNorWrittenBeforeTheRead()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, setting);
    QFETCH(bool, laterPassReads);
    logInWith(variable.constData(), setting);
    if (QTest::currentTestFailed())
        return;

    // The main page names neither an input, a coding, a soft key's assignment nor a relay's
    // state the unit did not send.
    auto *main = qobject_cast<QVantelMainPage *>(m_window->page(QVantel::MainPage));
    QVERIFY(main);
    for (int index = 0; index < QVantelMainPage::kInputButtons; ++index)
        QCOMPARE(main->inputButton(index)->text(), kUnknown);
    QVERIFY(!main->banner()->linkLabel(1)->text().contains(QLatin1String("Invalid")));
    for (int index = 0; index < QVantelMainPage::kSoftkeyButtons; ++index)
        QCOMPARE(main->softkeyButton(index)->text(), kUnknown);
    for (int index = 0; index < 2; ++index) {
        QVERIFY2(main->contactLamp(index)->text().endsWith(kUnknown),
                 qPrintable(main->contactLamp(index)->text()));
        QVERIFY(!QVantelMainPage::isLampKnown(main->contactLamp(index)));
        QVERIFY(!QVantelMainPage::isLampKnown(main->infoLamp(index)));
    }

    // The headphone positions name no source: the unit has not said which.
    auto *positions = headphonePage<QVantelHeadphonePositionPage>(show(QVantel::Headphone1Page));
    QVERIFY(positions);
    for (int position = 1; position <= QVantelHeadphonePositionPage::kPositionCount; ++position)
        QCOMPARE(positions->positionButton(position)->button()->text(), kUnknown);

    const QRegularExpression number(QStringLiteral("\\d"));
    m_fake->clearLog();
    for (const Control &entry : controls()) {
        QWidget *page = show(entry.page);
        QWidget *control = entry.find(page);
        QVERIFY(control && control->isVisible());
        auto *lock = page->findChild<MatrixRowLock *>();
        QVERIFY(lock && lock->isHeld(control));
        QVERIFY(QVantel::isUnreadValue(control));
        if (auto *knob = qobject_cast<QVantelKnob *>(control))
            QVERIFY2(!knob->displayText().contains(number), qPrintable(knob->displayText()));
        auto *notice = page->findChild<QLabel *>(QStringLiteral("rowNotice"));
        QVERIFY(notice && notice->isVisible());
        tapPlusAndWheel(control);
        inputSettled();
        QVERIFY2(!anyAudioWrite(), qPrintable(control->objectName()));
    }

    // Settings, Audio: a threshold row says Unknown, locked, and its wheel points at nothing.
    QVantelMenuItems *audioRows = showSettings(kPageAudio);
    QVERIFY(audioRows);
    QVantelMenuItem *limiter = audioRows->findItem(kRowLimiterThreshold);
    QVERIFY(limiter && limiter->wheel());
    QCOMPARE(limiter->valueText(), kUnknown);
    QVERIFY(limiter->isReadOnly());
    QVERIFY(QVantel::isUnreadValue(limiter->wheel()));

    // Settings, Coding: the codings the unit did not send, locked.
    QVantelMenuItems *codingRows = showSettings(kPageCoding);
    QVERIFY(codingRows);
    for (const int id : {kPageCodec1, kPageCodec2}) {
        QVantelMenuItem *row = codingRows->findItem(id);
        QVERIFY(row);
        QCOMPARE(row->valueText(), kUnknown);
        QVERIFY(row->isReadOnly());
    }
    // The coding button of a link opens its codec page without the row: each row says so too.
    m_window->pageActivated(QVantel::SettingsCodingLink1);
    auto *settings = qobject_cast<QVantelSettingsPage *>(m_window->page(QVantel::SettingsPage));
    QVERIFY(settings && settings->currentPage());
    QCOMPARE(settings->currentPage()->id(), kPageCodec1);
    for (const int id : {kRowCodecAlgorithm, kRowCodecBitRate}) {
        QVantelMenuItem *row = settings->currentPage()->findItem(id);
        QVERIFY(row);
        QCOMPARE(row->valueText(), kUnknown);
        QVERIFY(row->isReadOnly());
    }
    m_window->pageActivated(QVantel::MainPage);

    // Settings, Network: the codec mode, which the unit did not send, says so, is locked and a
    // tap writes nothing. The page stays shown for the pass that reads it.
    QVantelMenuItems *networkRows = showSettings(kPageNetwork);
    QVERIFY(networkRows);
    const QPointer<QVantelMenuItem> codecMode = networkRows->findItem(kRowCodecMode);
    QVERIFY(codecMode);
    QCOMPARE(codecMode->valueText(), kUnknown);
    QVERIFY(codecMode->isReadOnly());
    m_fake->clearLog();
    tapPlusAndWheel(codecMode);
    inputSettled();
    QVERIFY(!anyCodingWrite());

    nextPass();
    if (!laterPassReads) {
        // Passes go on failing at the coding: nothing is read, nothing comes alive.
        QVERIFY(m_fake->waitForRequest(
            [](const FakeRequest &request) {
                return request.isGetOf(QStringLiteral("operation_mode"));
            },
            5000));
        QTRY_VERIFY(comClient()->isReady());
        QCOMPARE(audioSettings()->state(), int(TComController::StateUnknown));
        QWidget *page = show(QVantel::AudioPage);
        QVERIFY(page->findChild<MatrixRowLock *>()->isHeld(named(page, "input1Knob")));
        return;
    }

    // The next pass reads the device, the matrix and the audio settings: each control shows the
    // unit's value and is live, without another tap. The codec mode row shown meanwhile first.
    QTRY_COMPARE_WITH_TIMEOUT(audioSettings()->state(), int(TComController::StateReady), 15000);
    QCOMPARE(matrixSettings()->state(), int(TComController::StateReady));
    QVERIFY(codecMode);
    QCOMPARE(codecMode->valueText(), QStringLiteral("Single Codec"));
    QVERIFY(!codecMode->isReadOnly());
    QVERIFY(main->inputButton(0)->text() != kUnknown);
    for (int index = 0; index < QVantelMainPage::kSoftkeyButtons; ++index)
        QTRY_VERIFY(main->softkeyButton(index)->text() != kUnknown);
    QTRY_COMPARE(main->contactLamp(0)->text(), QStringLiteral("Door\nOn"));
    QVERIFY(QVantelMainPage::isLampOn(main->infoLamp(1)));
    for (int position = 1; position <= QVantelHeadphonePositionPage::kPositionCount; ++position)
        QVERIFY(positions->positionButton(position)->button()->text() != kUnknown);
    for (const Control &entry : controls()) {
        QWidget *page = show(entry.page);
        QWidget *control = entry.find(page);
        QTRY_VERIFY(!page->findChild<MatrixRowLock *>()->isHeld(control));
        QVERIFY(!QVantel::isUnreadValue(control));
        if (auto *knob = qobject_cast<QVantelKnob *>(control))
            QCOMPARE(knob->displayText(), entry.unitValue);
    }
    // The row read again shows the unit's threshold, and its wheel points at it.
    audioRows = showSettings(kPageAudio);
    QVERIFY(audioRows);
    limiter = audioRows->findItem(kRowLimiterThreshold);
    QTRY_VERIFY(!limiter->isReadOnly());
    QVERIFY(limiter->valueText() != QLatin1String("Unknown"));
    QVERIFY(!QVantel::isUnreadValue(limiter->wheel()));
    QWidget *audioPage = show(QVantel::AudioPage);
    m_fake->clearLog();
    tapPlusAndWheel(named(audioPage, "input1Knob"));
    QVERIFY(m_fake->waitForRequest(
        [](const FakeRequest &request) { return request.isSetOf(QStringLiteral("input1_gain")); },
        5000));
}

QTEST_MAIN(TestUnreadBeforeRead)
#include "tst_unreadbeforeread.moc"

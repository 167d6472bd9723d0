/*
 * Drives the front panel window against a fake device link to check the call flow end to end:
 * dialling from the connection page, incoming calls and hang-up, refused and lost calls, the
 * coordination line, address history, auto-redial switches, bit-rate choices and how model events
 * reach the banner and main page. Each test starts the WindowFixture, logs in and waits for the
 * model to load. It then acts on widgets and pushes fake events, asserting both what the fake
 * received and what the widgets show. Predicates from the anonymous namespace are matched against
 * the fake's request log. Most checks use QTRY_ because model updates arrive asynchronously.
 */
#include "tests/frontpanel/windowfixture.h"

#include "frontpanel/qvantelbanner.h"
#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "frontpanel/qvantelsoftkeys.h"
#include "link/codecconfig.h"
#include "model/audiosettings.h"
#include "model/comaudioconnection.h"
#include "model/comdevice.h"
#include "widgets/qvantelconninfo.h"
#include "widgets/qvantelconnpanel.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuselect.h"
#include "widgets/qvantelmenuselectable.h"
#include "widgets/qvantelstatuspanel.h"
#include "widgets/qvantelswitch.h"
#include "widgets/unreadvalue.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Network of link 1's IP calls; the dial command must carry it, and the tests pair it with the
// call id in every event they push for a link-1 call.
const QString kEth = QStringLiteral("eth.0");

// Builds a predicate over the fake's request log: a request matches when it is the given command
// and each listed key holds exactly the listed value. Keys that are not listed are ignored, so
// commandOf with an empty pair list matches any request of that action.
FakeRequestPredicate commandOf(const QString &action, const FakePairs &pairs)
{
    return [action, pairs](const FakeRequest &r) {
        if (!r.isCommand(action))
            return false;
        // The first key whose value differs rejects the request; a key missing from the request
        // fails the same way unless the expected value equals what value() returns for it.
        for (const auto &[key, value] : pairs) {
            if (r.value(key) != value)
                return false;
        }
        return true;
    };
}

// Matches the INFO request that writes a remote number: info_type must be remote_numbers and the
// given key must hold the number. The tests use remote_aoip1 for link 1's IP address and
// remote_voice for the coordination line.
FakeRequestPredicate remoteNumber(const QString &key, const QString &number)
{
    return [key, number](const FakeRequest &r) {
        return r.typeWord() == QLatin1String("INFO")
               && r.value(QStringLiteral("info_type")) == QLatin1String("remote_numbers")
               && r.value(key) == number;
    };
}

// Expected coding text for a codec string, built by the same localize routine the widgets use, so
// assertions do not hard-code the summary wording.
QString codingText(const char *codec)
{
    return QVantelLocalize::codingSummary(codecConfigFromString(codec));
}

} // namespace

// Each private slot is one Qt Test function, run in declaration order. bitRateChoices_data
// supplies the rows for bitRateChoices, and cleanup runs after every function, including one that
// failed.
class TestQVantelCalls : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void dialFromTheConnectionPage();
    void incomingCallAndHangUp();
    void callLost();
    void dialRefused();
    void coordinationLine();
    void addressHistory();
    void autoRedial();
    void bitRateChoices_data();
    void bitRateChoices();
    void bitRateChoiceSendsItsCommand();
    void codingButtonWithoutOpus();
    void modelEventsReachBannerAndMainPage();
    void remoteNumbersFromTheDevice();

private:
    // Logs in without password at level and waits until the model and the controllers are up.
    void loginAndLoad(int level = 0);
    void showConnectionPage();
    // These accessors ask f.window again on every call rather than caching widget pointers.
    QVantelConnectionPage *page() const { return f.window->connectionPage(); }
    QVantelConnPanel *panel(int link) const { return page()->panel(link); }
    QVantelStatusPanel *status() const { return page()->statusPanel(); }
    QVantelBanner *banner() const { return f.window->mainPage()->banner(); }
    // Types text on the link's dial pad and presses OK.
    void typeAddress(int link, const QString &text);
    // Dials link 1 to address; the fake names the call id.
    void dialLink1(const QString &address, int id);
    // Pushes a device event through the fake. Its QVERIFY returns only from this helper, so a
    // refused push marks the test failed but the calling test keeps running until its next check.
    void push(const QString &eventType, const FakePairs &pairs);

    // One fixture for all tests: each test starts it, either directly or through loginAndLoad, and
    // cleanup stops it, so no window or fake state carries over into the next test.
    WindowFixture f;
};

void TestQVantelCalls::cleanup()
{
    f.stop();
}

// Login must land on the main page before the model waits begin. The device load and the audio
// settings get a 10 s timeout, while client readiness uses the QTRY default.
void TestQVantelCalls::loginAndLoad(int level)
{
    QVERIFY(f.start());
    f.pressLogin(level);
    QCOMPARE(f.window->currentPage(), int(QVantel::MainPage));
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->loaded(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(audioSettings()->state() == TComController::StateReady, 10000);
    QTRY_VERIFY(comClient()->isReady());
}

void TestQVantelCalls::showConnectionPage()
{
    // Switches by calling pageActivated directly; the comparison confirms that the window accepted
    // the switch.
    f.window->pageActivated(QVantel::ConnectionPage);
    QCOMPARE(f.window->currentPage(), int(QVantel::ConnectionPage));
}

void TestQVantelCalls::typeAddress(int link, const QString &text)
{
    panel(link)->dialButton()->click();
    // The dial pad is expected to be the page's open popup. The title and mode 0 checks make sure
    // it is the dial pad and not another keyboard popup.
    auto *keyboard = qobject_cast<QVantelVirtual *>(page()->openPopup());
    QVERIFY(keyboard);
    QCOMPARE(keyboard->titleLabel()->text(), QStringLiteral("Dial Number"));
    QCOMPARE(keyboard->mode(), 0);
    keyboard->lineEdit()->setText(text);
    keyboard->key(31)->click();
    // Flushing posted DeferredDelete events lets a popup closed through deleteLater be destroyed
    // before the check below; without it, openPopup() could still report the old popup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page()->openPopup());
}

void TestQVantelCalls::dialLink1(const QString &address, int id)
{
    typeAddress(1, address);
    // The con reply is staged before the tap, because the tap sends con and the returned id
    // becomes the call id. The check right after the tap shows that the connection object exists
    // without waiting for any event.
    f.fake->setCommandReply(QStringLiteral("con"), {{QStringLiteral("id"), QString::number(id)}});
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    QVERIFY(comDevice()->audioConnection(1));
}

void TestQVantelCalls::push(const QString &eventType, const FakePairs &pairs)
{
    QVERIFY(f.fake->pushEvent(eventType, pairs));
}

// Follows one outgoing call through its whole life. Link-1 state values traced here: 1 before an
// address is set, 2 once it is, 3 after con is sent and while the call is proceeding or active
// without sync, 4 after the DSP reports sync, and 2 again after release because the address is
// kept.
void TestQVantelCalls::dialFromTheConnectionPage()
{
    loginAndLoad();
    showConnectionPage();
    // The idle coding is taken from coder1 before the call, so the last check can confirm that the
    // banner returns to it after release.
    const QString idleCoding = QVantelLocalize::codingSummary(comDevice()->coder1());
    QCOMPARE(panel(1)->connInfo()->stateLabel()->text(),
             QStringLiteral("Ethernet / ") + idleCoding);
    QCOMPARE(status()->linkState(1), 1);

    // The dial pad stores the address on the panel, on the device and on the banner.
    typeAddress(1, QStringLiteral("10.0.0.9"));
    // The typed address reaches the device as a remote_aoip1 INFO. The panel, the status strip and
    // the banner all update without any dial.
    QVERIFY(f.received(remoteNumber(QStringLiteral("remote_aoip1"), QStringLiteral("10.0.0.9"))));
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("10.0.0.9"));
    QCOMPARE(status()->linkState(1), 2);
    QCOMPARE(panel(1)->connInfo()->state(), 2);
    QCOMPARE(banner()->record(1).detailText, QStringLiteral("10.0.0.9"));

    // A tap on the tile dials it.
    f.fake->setCommandReply(QStringLiteral("con"), {{QStringLiteral("id"), QStringLiteral("5")}});
    // With an address set and no call, a tap on the connection info tile sends con carrying the
    // address, the link's network and comm_link audio.
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    QVERIFY(f.received(commandOf(QStringLiteral("con"),
                                 {{QStringLiteral("remote_addr"), QStringLiteral("10.0.0.9")},
                                  {QStringLiteral("network"), kEth},
                                  {QStringLiteral("comm_link"), QStringLiteral("audio")}})));
    TComAudioConnection *call = comDevice()->audioConnection(1);
    QVERIFY(call);
    // The id from the staged reply becomes the call's id; every event pushed below must repeat it.
    QCOMPARE(call->id(), 5);
    QCOMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call in progress..."));
    QCOMPARE(status()->linkState(1), 3);
    QCOMPARE(panel(1)->connInfo()->state(), 3);

    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("5")},
                        {QStringLiteral("network"), kEth}};
    // A proceeding event alone leaves the text shown while dialling unchanged.
    push(QStringLiteral("0100-call proceeding"), ids);
    QTRY_COMPARE(call->status(), int(TComAudioConnection::StatusProceeding));
    QCOMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call in progress..."));

    const char *opus = "OPUS/48000/stereo/64000";
    // Call active with codecs but no DSP sync yet: the panel shows the negotiating text and the
    // link state stays at 3. The expected string must match the widget's spelling exactly.
    push(QStringLiteral("1000-call active"),
         ids
             + FakePairs{{QStringLiteral("codec_rx"), QLatin1String(opus)},
                         {QStringLiteral("codec_tx"), QLatin1String(opus)},
                         {QStringLiteral("remote_addr"), QStringLiteral("10.0.0.9")}});
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call in progress (negociating)"));
    QCOMPARE(status()->linkState(1), 3);

    // dsp_status with state sync moves the link to 4 and gives the tile two lines: the interface,
    // a newline, then the coding summary of the active codec.
    push(QStringLiteral("dsp_status"),
         ids + FakePairs{{QStringLiteral("state"), QStringLiteral("sync")}});
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call established (synchronized)"));
    QCOMPARE(status()->linkState(1), 4);
    QCOMPARE(panel(1)->connInfo()->state(), 4);
    QCOMPARE(panel(1)->connInfo()->stateLabel()->text(),
             QStringLiteral("Ethernet\n") + codingText(opus));
    // The address label keeps the address reported by the active event.
    QCOMPARE(panel(1)->connInfo()->addressLabel()->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(banner()->record(1).interfaceText, QStringLiteral("Ethernet"));
    QCOMPARE(banner()->record(1).codingText, codingText(opus));
    // An IP call shows its link quality.
    QVERIFY(status()->isLinkEnabled(1));

    // On release the call object goes away but the address stays, so the state returns to 2 rather
    // than 1. Link quality turns off again, and the banner goes back to the idle coding captured
    // earlier.
    push(QStringLiteral("1900-call released"), ids);
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call released"));
    QTRY_VERIFY(!comDevice()->audioConnection(1));
    QCOMPARE(status()->linkState(1), 2);
    QVERIFY(!status()->isLinkEnabled(1));
    QCOMPARE(panel(1)->connInfo()->addressLabel()->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(banner()->record(1).codingText, idleCoding);
}

// An incoming call is driven only by events, with no dial. After release the state drops to 1, the
// value seen elsewhere when no address was typed.
void TestQVantelCalls::incomingCallAndHangUp()
{
    loginAndLoad();
    showConnectionPage();

    // The unit rings: the call appears on link 1 with the caller's number.
    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("9")},
                        {QStringLiteral("network"), kEth},
                        {QStringLiteral("comm_link"), QStringLiteral("audio")}};
    // call received opens the call; the ring that follows carries the caller's number, which the
    // tile and the banner then show.
    push(QStringLiteral("0600-call received"), ids);
    push(QStringLiteral("call ring"),
         ids + FakePairs{{QStringLiteral("remote_addr"), QStringLiteral("0041790001122")}});
    QTRY_COMPARE(panel(1)->connInfo()->addressLabel()->text(), QStringLiteral("0041790001122"));
    QCOMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Incoming call..."));
    QCOMPARE(banner()->record(1).detailText, QStringLiteral("0041790001122"));
    QCOMPARE(status()->linkState(1), 3);
    TComAudioConnection *call = comDevice()->audioConnection(1);
    QVERIFY(call);
    // The call object records its direction as incoming.
    QCOMPARE(call->direction(), int(TComAudioConnection::DirectionIncoming));

    // Answered at the unit: the call runs.
    push(QStringLiteral("1000-call active"),
         ids + FakePairs{{QStringLiteral("codec_rx"), QStringLiteral("G722")}});
    // No remote address and only codec_rx here; the sync event alone brings the link to 4.
    push(QStringLiteral("dsp_status"),
         ids + FakePairs{{QStringLiteral("state"), QStringLiteral("sync")}});
    QTRY_COMPARE(status()->linkState(1), 4);

    // A tap asks first; Cancel keeps the call.
    f.fake->clearLog();
    // With a call up, a tap on the tile asks for confirmation instead of dialling.
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    auto *question = qobject_cast<QVantelMessage *>(page()->openPopup());
    QVERIFY(question);
    QCOMPARE(question->text(), QStringLiteral("Are you sure you want to hang up?"));
    QCOMPARE(question->kind(), int(QVantelMessage::CancelAndOk));
    question->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The log was cleared before the tap, and the short wait gives any request time to reach the
    // fake, so a zero count means Cancel sent no dcon.
    QTest::qWait(50);
    QCOMPARE(f.countOf([](const FakeRequest &r) { return r.isCommand(QStringLiteral("dcon")); }),
             0);

    // OK hangs up.
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    question = qobject_cast<QVantelMessage *>(page()->openPopup());
    QVERIFY(question);
    // OK sends dcon with the call's id and network. The call stays until the release event
    // arrives, showing the releasing text with link state 6 and link quality off in the meantime.
    question->okButton()->click();
    QVERIFY(f.received(commandOf(
        QStringLiteral("dcon"),
        {{QStringLiteral("id"), QStringLiteral("9")}, {QStringLiteral("network"), kEth}})));
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Releasing call..."));
    QCOMPARE(status()->linkState(1), 6);
    QVERIFY(!status()->isLinkEnabled(1));

    // A cause in the release event is appended to the panel text in parentheses.
    push(QStringLiteral("1900-call released"),
         ids + FakePairs{{QStringLiteral("cause"), QStringLiteral("normal clearing")}});
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call released (normal clearing)"));
    QTRY_VERIFY(!comDevice()->audioConnection(1));
    QCOMPARE(status()->linkState(1), 1);
}

// A lost call ends like a release: its cause appears in parentheses, and because the dialled
// address is kept the link returns to 2.
void TestQVantelCalls::callLost()
{
    loginAndLoad();
    showConnectionPage();
    dialLink1(QStringLiteral("studio.example"), 12);
    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("12")},
                        {QStringLiteral("network"), kEth}};
    // call active without a DSP sync keeps the link at 3.
    push(QStringLiteral("1000-call active"), ids);
    QTRY_COMPARE(status()->linkState(1), 3);
    push(QStringLiteral("1901-call lost"),
         ids + FakePairs{{QStringLiteral("cause"), QStringLiteral("link timeout")}});
    QTRY_COMPARE(panel(1)->stateLabel()->text(), QStringLiteral("Call released (link timeout)"));
    QTRY_VERIFY(!comDevice()->audioConnection(1));
    QCOMPARE(status()->linkState(1), 2);
    QCOMPARE(panel(1)->connInfo()->state(), 2);
}

void TestQVantelCalls::dialRefused()
{
    loginAndLoad();
    showConnectionPage();
    typeAddress(1, QStringLiteral("10.0.0.77"));
    // The fake refuses con with an error. The test checks only the message prefix up to the
    // opening parenthesis, then that no call object was created and that the typed address stayed
    // on the panel.
    f.fake->refuseCommand(QStringLiteral("con"), QStringLiteral("409-remote busy"));
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    QVERIFY(f.message().startsWith(QStringLiteral("Failed to initiate call\n(")));
    QVERIFY(!comDevice()->audioConnection(1));
    QVERIFY(comDevice()->connections().empty());
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("10.0.0.77"));
    // Closed so that the empty-message check at the end sees only what the second tap produces.
    f.closeMessage();

    // Without an address nothing is dialled at all.
    f.fake->clearLog();
    // Typing an empty string clears the address and the state drops to 1. A tap then sends no con
    // and shows no message; qWait gives a stray request time to arrive before the count.
    typeAddress(1, QString());
    QCOMPARE(status()->linkState(1), 1);
    QTest::mouseClick(panel(1)->connInfo(), Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(f.countOf([](const FakeRequest &r) { return r.isCommand(QStringLiteral("con")); }), 0);
    QVERIFY(f.message().isEmpty());
}

void TestQVantelCalls::coordinationLine()
{
    QVERIFY(f.start());
    const QString audio = QStringLiteral("audio");
    // Set before login so the first load already sees codec_mode normal with coord_mode enabled;
    // with these values the test expects hasCoordinationLine and treats link 2 as the coordination
    // line.
    f.fake->setValue(QStringLiteral("codec_mode"), QStringLiteral("cmode_normal"), audio);
    f.fake->setValue(QStringLiteral("coord_mode"), QStringLiteral("enabled"), audio);
    f.fake->setValue(QStringLiteral("codec"), QStringLiteral("G722"), audio);
    f.pressLogin(0);
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->loaded(), 10000);
    QTRY_VERIFY(comClient()->isReady());
    QVERIFY(comDevice()->hasCoordinationLine());
    showConnectionPage();

    // Idle link 2 shows Mobile with the name of the GSM algorithm rather than a codec from the
    // audio settings.
    const QString voice = QVantelLocalize::codecName(TComDevice::GsmAlgorithm);
    QCOMPARE(panel(2)->connInfo()->stateLabel()->text(), QStringLiteral("Mobile / ") + voice);
    QCOMPARE(panel(2)->connInfo()->titleLabel()->text(), QStringLiteral("Coordination"));

    // A number typed on link 2 is written as remote_voice and kept as the panel's voice address.
    typeAddress(2, QStringLiteral("+41790001122"));
    QVERIFY(
        f.received(remoteNumber(QStringLiteral("remote_voice"), QStringLiteral("+41790001122"))));
    QCOMPARE(panel(2)->remoteAddress(QVantelConnPanel::VoiceAddress),
             QStringLiteral("+41790001122"));

    f.fake->setCommandReply(QStringLiteral("con"), {{QStringLiteral("id"), QStringLiteral("6")}});
    QTest::mouseClick(panel(2)->connInfo(), Qt::LeftButton);
    // Dialling link 2 uses the mobile network and comm_link coord_line, and it creates a
    // connection of type CoordinationLine.
    QVERIFY(f.received(commandOf(QStringLiteral("con"),
                                 {{QStringLiteral("remote_addr"), QStringLiteral("+41790001122")},
                                  {QStringLiteral("network"), QStringLiteral("mobile.0")},
                                  {QStringLiteral("comm_link"), QStringLiteral("coord_line")}})));
    TComAudioConnection *call = comDevice()->audioConnection(2);
    QVERIFY(call);
    QCOMPARE(call->type(), int(TComBaseConnection::CoordinationLine));
    QCOMPARE(status()->linkState(2), 3);

    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("6")},
                        {QStringLiteral("network"), QStringLiteral("mobile.0")}};
    // Unlike an IP call, call active alone takes link 2 to 4 and shows the synchronized text; no
    // dsp_status is pushed.
    push(QStringLiteral("1000-call active"), ids);
    QTRY_COMPARE(status()->linkState(2), 4);
    QCOMPARE(panel(2)->stateLabel()->text(), QStringLiteral("Call established (synchronized)"));
    // Its statistics never reach the status strip.
    push(QStringLiteral("rx-quality-report"),
         ids + FakePairs{{QStringLiteral("net-quality"), QStringLiteral("40")}});
    // The quality report reaches the call's statistics, but link quality on the status strip stays
    // off for the coordination line.
    QTRY_COMPARE(call->rxStatistics(0).netQuality, 40);
    QVERIFY(!status()->isLinkEnabled(2));

    // When it ends the link's mobile voice description and remembered number come back.
    push(QStringLiteral("1900-call released"), ids);
    // After release the banner shows the idle mobile description and the remembered number again,
    // and the state settles at 2 because a number is set.
    QTRY_COMPARE(panel(2)->stateLabel()->text(), QStringLiteral("Call released"));
    QCOMPARE(banner()->record(2).interfaceText, QStringLiteral("Mobile"));
    QCOMPARE(banner()->record(2).codingText, voice);
    QCOMPARE(banner()->record(2).detailText, QStringLiteral("+41790001122"));
    QTRY_COMPARE(status()->linkState(2), 2);
}

void TestQVantelCalls::addressHistory()
{
    loginAndLoad();
    showConnectionPage();
    const QString db = QStringLiteral("db");
    // History is requested from target db on each press of the history button, and the fake's list
    // is replaced between the steps below.
    f.fake->setList(
        QStringLiteral("addr-history"),
        {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3")},
        db);
    typeAddress(1, QStringLiteral("10.0.0.2"));

    // The row of the current address is preselected; OK takes the chosen one.
    panel(1)->historyButton()->click();
    // Rows are numbered from 0 in list order, so the entry equal to the typed address, second in
    // the list, has id 1, and picking id 2 selects the third entry.
    QVERIFY(f.received([](const FakeRequest &r) {
        return r.isListOf(QStringLiteral("addr-history")) && r.target() == QLatin1String("db");
    }));
    auto *list = qobject_cast<QVantelMenuSelect *>(page()->openPopup());
    QVERIFY(list);
    QVERIFY(list->currentSelectable());
    QCOMPARE(list->currentSelectable()->id(), 1);
    list->setCurrentSelectable(list->findSelectable(2));
    list->okButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // OK copies the chosen entry into the panel and writes it to the device as a remote_aoip1
    // INFO, just like a typed address.
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("10.0.0.3"));
    QVERIFY(f.received(remoteNumber(QStringLiteral("remote_aoip1"), QStringLiteral("10.0.0.3"))));

    // Without a match the first row is preselected; Cancel changes nothing.
    typeAddress(1, QStringLiteral("192.168.1.1"));
    panel(1)->historyButton()->click();
    list = qobject_cast<QVantelMenuSelect *>(page()->openPopup());
    QVERIFY(list);
    // No entry matches the typed address, so row 0 is current; Cancel leaves the panel untouched.
    QCOMPARE(list->currentSelectable()->id(), 0);
    list->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("192.168.1.1"));

    // An empty history still opens an empty list; OK there does nothing.
    f.fake->setList(QStringLiteral("addr-history"), {}, db);
    // With an empty history the popup still opens, but no row is current, and OK with nothing
    // selected leaves the address unchanged.
    panel(1)->historyButton()->click();
    list = qobject_cast<QVantelMenuSelect *>(page()->openPopup());
    QVERIFY(list);
    QVERIFY(!list->currentSelectable());
    list->okButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("192.168.1.1"));
}

void TestQVantelCalls::autoRedial()
{
    QVERIFY(f.start());
    const QString network = QStringLiteral("network");
    // Auto-redial values live under target network and are read when the page is shown; logging in
    // at level 1 leaves link 1's switch enabled.
    f.fake->setValue(QStringLiteral("auto_redial_link1"), QStringLiteral("on"), network);
    f.fake->setValue(QStringLiteral("auto_redial_link2"), QStringLiteral("off"), network);
    f.pressLogin(1);
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->loaded(), 10000);
    QTRY_VERIFY(comClient()->isReady());
    showConnectionPage();
    QVERIFY(panel(1)->autoRedialSwitch()->isChecked());
    QVERIFY(!panel(2)->autoRedialSwitch()->isChecked());
    QVERIFY(panel(1)->autoRedialSwitch()->isEnabled());

    // The test sets the switch, then calls autoRedialClicked, which sends a set of
    // auto_redial_link2 with the new position to target network, and the fake stores that value.
    panel(2)->autoRedialSwitch()->setChecked(true);
    page()->autoRedialClicked(panel(2));
    QVERIFY(f.received([](const FakeRequest &r) {
        return r.isSetOf(QStringLiteral("auto_redial_link2"), QStringLiteral("on"))
               && r.target() == QLatin1String("network");
    }));
    QCOMPARE(f.fake->value(QStringLiteral("auto_redial_link2"), network), QStringLiteral("on"));

    // A switch the unit refuses to tell shows no position and is locked: a tap writes nothing.
    // Sent again, it is back the next time the page is shown.
    f.window->pageActivated(QVantel::MainPage);
    // refuseKey makes the fake refuse this key, so on the next show the switch is marked as an
    // unread value: unchecked and disabled. Link 1's switch is not affected.
    f.fake->refuseKey(QStringLiteral("auto_redial_link2"), QStringLiteral("015-not allowed"));
    showConnectionPage();
    QVantelSwitch *unsent = panel(2)->autoRedialSwitch();
    QVERIFY(QVantel::isUnreadValue(unsent));
    QVERIFY(!unsent->isChecked());
    QVERIFY(!unsent->isEnabled());
    QVERIFY(!QVantel::isUnreadValue(panel(1)->autoRedialSwitch()));
    f.fake->clearLog();
    // Neither a real click nor a direct autoRedialClicked call may send anything; the second
    // argument to received bounds how long it waits for one.
    QTest::mouseClick(unsent, Qt::LeftButton);
    page()->autoRedialClicked(panel(2));
    QVERIFY(!f.received(
        [](const FakeRequest &r) { return r.isSetOf(QStringLiteral("auto_redial_link2")); }, 300));
    f.window->pageActivated(QVantel::MainPage);
    // After acceptKey the next show reads the key again, and the same switch object comes back
    // checked with the earlier stored value and enabled.
    f.fake->acceptKey(QStringLiteral("auto_redial_link2"));
    showConnectionPage();
    QVERIFY(!QVantel::isUnreadValue(unsent));
    QVERIFY(unsent->isChecked());
    QVERIFY(unsent->isEnabled());

    // An Operator sees the switches but cannot use them.
    f.window->pageActivated(QVantel::MainPage);
    // accessLevel is changed directly, without logging in again, and showing the page applies it:
    // link 2's switch keeps its position while link 1's is disabled.
    accessLevel = AccessLevel::Operator;
    showConnectionPage();
    QVERIFY(!panel(1)->autoRedialSwitch()->isEnabled());
    QVERIFY(panel(2)->autoRedialSwitch()->isChecked());
}

void TestQVantelCalls::bitRateChoices_data()
{
    // Each row holds the rates the unit offers, the current rate, and the expected choices.
    QTest::addColumn<QList<int>>("rates");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("choices");

    // The current rate is merged into the offered list in ascending order and listed only once if
    // already present; an empty offer stays empty even when a current rate is given.
    QTest::newRow("between") << QList<int>{32000, 64000} << 48000
                             << QList<int>{32000, 48000, 64000};
    QTest::newRow("above all") << QList<int>{32000, 64000} << 128000
                               << QList<int>{32000, 64000, 128000};
    QTest::newRow("below all") << QList<int>{32000, 64000} << 16000
                               << QList<int>{16000, 32000, 64000};
    QTest::newRow("listed once") << QList<int>{32000, 64000} << 64000 << QList<int>{32000, 64000};
    QTest::newRow("empty list") << QList<int>{} << 64000 << QList<int>{};
}

void TestQVantelCalls::bitRateChoices()
{
    QFETCH(QList<int>, rates);
    QFETCH(int, current);
    QFETCH(QList<int>, choices);
    // bitRateChoices is static, so it is tested without a window; the rates are converted between
    // QList and std::vector for the call and for the comparison.
    const std::vector<int> result = QVantelConnectionPage::bitRateChoices(
        std::vector<int>(rates.cbegin(), rates.cend()), current);
    QCOMPARE(QList<int>(result.cbegin(), result.cend()), choices);
}

void TestQVantelCalls::bitRateChoiceSendsItsCommand()
{
    loginAndLoad(1);
    showConnectionPage();
    // The offered rates are staged under target audio; the button's request asks for them with the
    // call's algorithm and sample rate as alg and samplerate.
    f.fake->setList(QStringLiteral("bitrate"),
                    {QStringLiteral("32000"), QStringLiteral("64000")},
                    QStringLiteral("audio"));
    dialLink1(QStringLiteral("10.0.0.9"), 5);
    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("5")},
                        {QStringLiteral("network"), kEth}};
    // The call runs at 48000, which is not offered, so the popup lists 32000, 48000 and 64000 with
    // 48000 current, as in the between row of the data table.
    push(QStringLiteral("1000-call active"),
         ids
             + FakePairs{{QStringLiteral("codec_rx"), QStringLiteral("OPUS/48000/stereo/48000")},
                         {QStringLiteral("codec_tx"), QStringLiteral("OPUS/48000/stereo/48000")},
                         {QStringLiteral("auto_bitrate"), QStringLiteral("off")}});
    QTRY_COMPARE(comDevice()->audioConnection(1)->status(), int(TComAudioConnection::StatusActive));

    panel(1)->codingButton()->click();
    QVERIFY(f.received([](const FakeRequest &r) {
        return r.isListOf(QStringLiteral("bitrate")) && r.value(QStringLiteral("alg")) == "OPUS"
               && r.value(QStringLiteral("samplerate")) == "48000";
    }));
    auto *list = qobject_cast<QVantelMenuSelect *>(page()->openPopup());
    QVERIFY(list);
    QVERIFY(list->findSelectable(32000));
    QVERIFY(list->findSelectable(64000));
    QCOMPARE(list->findSelectable(48000)->label()->text(), QStringLiteral("48 kbit/s"));
    QCOMPARE(list->currentSelectable()->id(), 48000);
    QCOMPARE(f.window->currentPage(), int(QVantel::ConnectionPage));
    list->setCurrentSelectable(list->findSelectable(64000));
    // OK sends the choice for this call id as send_user_info, with the rate inside an AT#TXBITRATE
    // string.
    list->okButton()->click();
    QVERIFY(
        f.received(commandOf(QStringLiteral("send_user_info"),
                             {{QStringLiteral("id"), QStringLiteral("5")},
                              {QStringLiteral("info"), QStringLiteral("AT#TXBITRATE=64000;")}})));
    // Flushes the closed list popup so that the no-popup check after the next click is not fooled
    // by it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With the automatic bit rate on, the button only tells the current rates.
    push(QStringLiteral("1000-call active"),
         ids + FakePairs{{QStringLiteral("auto_bitrate"), QStringLiteral("on")}});
    // Once the call reports auto_bitrate on, the coding button shows a message with the Tx and Rx
    // codec, channel mode and rate instead of a list, and no popup opens.
    QTRY_VERIFY(comDevice()->audioConnection(1)->autoBitrate());
    panel(1)->codingButton()->click();
    // The codec and channel names come from the localize routines; 48kbit/s reflects the 48000 at
    // the end of both codec strings.
    QCOMPARE(f.message(),
             QStringLiteral("Auto bit rate is active\n\nTx: %1 %2 48kbit/s\nRx: %1 %2 48kbit/s")
                 .arg(QVantelLocalize::codecName(19), QVantelLocalize::channelModeName(2)));
    QVERIFY(!page()->openPopup());
}

void TestQVantelCalls::codingButtonWithoutOpus()
{
    loginAndLoad(0);
    showConnectionPage();
    // An Operator without a call cannot open the link's coding settings.
    panel(1)->codingButton()->click();
    // The page stays on the connection page after the press.
    QCOMPARE(f.window->currentPage(), int(QVantel::ConnectionPage));

    dialLink1(QStringLiteral("10.0.0.9"), 5);
    push(QStringLiteral("1000-call active"),
         {{QStringLiteral("id"), QStringLiteral("5")},
          {QStringLiteral("network"), kEth},
          {QStringLiteral("codec_tx"), QStringLiteral("G722")}});
    QTRY_COMPARE(comDevice()->audioConnection(1)->status(), int(TComAudioConnection::StatusActive));
    f.fake->clearLog();
    // The log was cleared just before, so requestCount 0 covers only these two taps on a G722
    // call: neither opens a popup, shows a message or reaches the fake.
    panel(1)->codingButton()->click();
    panel(1)->bookButton()->click();
    QVERIFY(!page()->openPopup());
    QVERIFY(f.message().isEmpty());
    QCOMPARE(f.fake->requestCount(), 0);
    QCOMPARE(f.window->currentPage(), int(QVantel::ConnectionPage));
}

void TestQVantelCalls::modelEventsReachBannerAndMainPage()
{
    loginAndLoad();
    QVantelMainPage *main = f.window->mainPage();
    QCOMPARE(main->banner()->roleLabel(1)->text(), QStringLiteral("Program"));
    // The keep-alive timer is running once the login has finished.
    QVERIFY(f.window->keepAliveTimer()->isActive());

    // Double codec with a stereo coder 1: both rows are used.
    push(QStringLiteral("default_codec"),
         {{QStringLiteral("codec_mode"), QStringLiteral("cmode_double")},
          {QStringLiteral("dcodec_1"), QStringLiteral("OPUS/48000/stereo/64000")},
          {QStringLiteral("dcodec_2"), QStringLiteral("G722")}});
    // In double codec mode the status panel reports codec mode 32, and row 2 of the banner becomes
    // visible with the second codec's coding.
    QTRY_COMPARE(main->statusPanel()->codecMode(), 32);
    QCOMPARE(main->banner()->roleLabel(2)->text(), QStringLiteral("Coord"));
    QVERIFY(main->banner()->linkLabel(2)->isVisibleTo(main));
    QCOMPARE(main->banner()->record(2).codingText, codingText("G722"));

    // The operation mode is the coordination argument of the codec mode.
    push(QStringLiteral("default_codec"),
         {{QStringLiteral("operation_mode"), QStringLiteral("extended")}});
    // operation_mode, sent alone in another default_codec event, sets the coordination mode to 1
    // and relabels row 1.
    QTRY_COMPARE(main->statusPanel()->coordinationMode(), 1);
    QCOMPARE(main->banner()->roleLabel(1)->text(), QStringLiteral("Prog. L/R"));

    // Relay inputs light the contact lamps; the soft keys follow "hcc" change-sets.
    push(QStringLiteral("relay_in"),
         {{QStringLiteral("relay1"), QStringLiteral("on")},
          {QStringLiteral("relay2"), QStringLiteral("off")}});
    // relay_in drives the contact lamps by index: relay1 lamp 0, relay2 lamp 1.
    QTRY_VERIFY(QVantelMainPage::isLampOn(main->contactLamp(0)));
    QVERIFY(!QVantelMainPage::isLampOn(main->contactLamp(1)));
    QCOMPARE(main->contactLamp(0)->text(), QStringLiteral("Contact 1\nOn"));

    // A changeset from source hcc updates the soft keys and info labels; softkey2 lands on soft
    // key button 1 and info_label1 on info lamp 0.
    QVERIFY(f.fake->pushInfo(QStringLiteral("config_changeset"),
                             {{QStringLiteral("info_source"), QStringLiteral("hcc")},
                              {QStringLiteral("softkey2"), QStringLiteral("C06F04B03")},
                              {QStringLiteral("info_label1"), QStringLiteral("ON AIR")}}));
    QTRY_COMPARE(main->softkeyButton(1)->text(), QStringLiteral("Network"));
    QCOMPARE(main->infoLamp(0)->text(), QStringLiteral("ON AIR"));
    // Another source is not the soft keys'.
    QVERIFY(f.fake->pushInfo(QStringLiteral("config_changeset"),
                             {{QStringLiteral("info_source"), QStringLiteral("web")},
                              {QStringLiteral("softkey2"), QStringLiteral("C04F01B02")}}));
    // The web changeset must be ignored. To be sure it was processed before checking, a marker
    // event follows it, the test waits for the deferred message queue to empty, and then it waits
    // a little longer.
    QVERIFY(f.fake->pushEvent(QStringLiteral("marker")));
    QTRY_COMPARE(f.window->deferredMessageCount(), 0);
    QTest::qWait(50);
    QCOMPARE(main->softkeyButton(1)->text(), QStringLiteral("Network"));

    // A link-1 call's relay outputs light the info lamps.
    f.fake->setCommandReply(QStringLiteral("con"), {{QStringLiteral("id"), QStringLiteral("3")}});
    const FakePairs ids{{QStringLiteral("id"), QStringLiteral("3")},
                        {QStringLiteral("network"), kEth},
                        {QStringLiteral("comm_link"), QStringLiteral("audio")}};
    // The call here is created from the proceeding event alone, with no tap; comm_link audio puts
    // it on link 1, and its banner record shows state 3.
    push(QStringLiteral("0100-call proceeding"), ids);
    QTRY_VERIFY(comDevice()->audioConnection(1));
    QCOMPARE(main->banner()->record(1).state, 3);
    // relay_out for the call lights info lamps by index: relay2 lights lamp 1, while lamp 0 stays
    // off.
    push(QStringLiteral("relay_out"),
         ids + FakePairs{{QStringLiteral("relay2"), QStringLiteral("on")}});
    QTRY_VERIFY(QVantelMainPage::isLampOn(main->infoLamp(1)));
    QVERIFY(!QVantelMainPage::isLampOn(main->infoLamp(0)));
}

void TestQVantelCalls::remoteNumbersFromTheDevice()
{
    QVERIFY(f.start());
    const QString ui = QStringLiteral("ui");
    // Remote numbers are set under target ui before login, so the first load fills the panels and
    // the banner; the client also subscribes to remote_numbers INFO.
    f.fake->setValue(QStringLiteral("remote_aoip1"), QStringLiteral("10.1.1.1"), ui);
    f.fake->setValue(QStringLiteral("remote_voice"), QStringLiteral("+4179"), ui);
    f.pressLogin(0);
    QTRY_VERIFY_WITH_TIMEOUT(comDevice()->loaded(), 10000);
    QTRY_VERIFY(comClient()->isReady());
    QVERIFY(f.fake->isSubscribed(QStringLiteral("remote_numbers")));
    QCOMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("10.1.1.1"));
    QCOMPARE(panel(2)->remoteAddress(QVantelConnPanel::VoiceAddress), QStringLiteral("+4179"));
    QCOMPARE(banner()->record(1).detailText, QStringLiteral("10.1.1.1"));
    QCOMPARE(f.window->mainPage()->statusPanel()->linkState(1), 2);

    // Another client changes them.
    QVERIFY(f.fake->pushInfo(QStringLiteral("remote_numbers"),
                             {{QStringLiteral("remote_aoip1"), QStringLiteral("10.2.2.2")},
                              {QStringLiteral("remote_isdn2"), QStringLiteral("0221")}}));
    // A pushed remote_numbers INFO updates only the keys it lists; remote_isdn2 fills link 2's
    // ISDN address.
    QTRY_COMPARE(panel(1)->remoteAddress(QVantelConnPanel::IpAddress), QStringLiteral("10.2.2.2"));
    QCOMPARE(panel(2)->remoteAddress(QVantelConnPanel::IsdnAddress), QStringLiteral("0221"));
    QCOMPARE(banner()->record(1).detailText, QStringLiteral("10.2.2.2"));
}

// QTEST_MAIN creates the application object and runs every test slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestQVantelCalls)
#include "tst_qvantelcalls.moc"

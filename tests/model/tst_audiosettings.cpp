/*
 * Tests the audio settings controller against a fake unit reached over a live link, and with a
 * null link where no link is needed. The tests cover parsing of reported text into typed fields,
 * the text each setter sends and how the global firmwareVersion gates keys, plus reads, starts,
 * resets and change reports. They also cover tracking of values the unit has not reported, which
 * setters refuse to overwrite. init resets firmwareVersion and starts the LinkedFake before each
 * test, and cleanup stops it. The helpers map a parameter number to its getter and setter, so data
 * rows can name a parameter by number.
 */
#include "model/audiosettings.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/rpcconnection.h"
#include "link/sharedobjects.h"
#include "model/firmwareversion.h"
#include "tests/model/linkedfake.h"
#include "tests/support/demoarea.h"
#include "tests/support/fakequorix.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The target every audio request is checked against, and the section in which the fake's values
// are set and read.
const QString kAudio = QStringLiteral("audio");

// The stored value of a parameter, as a QVariant of the field's type.
QVariant valueOf(const TAudioSettings &s, int param)
{
    // Returns the getter's value wrapped in a QVariant so rows can compare it generically. The
    // wave file is turned into a QString, and an unknown number gives an invalid QVariant.
    switch (param) {
    case TAudioSettings::Input1Gain:
        return s.input1Gain();
    case TAudioSettings::Input1Power:
        return s.input1Power();
    case TAudioSettings::Input1Limiter:
        return s.input1Limiter();
    case TAudioSettings::Input2Gain:
        return s.input2Gain();
    case TAudioSettings::Input2Power:
        return s.input2Power();
    case TAudioSettings::Input2Limiter:
        return s.input2Limiter();
    case TAudioSettings::Input2Pair:
        return s.input2Pair();
    case TAudioSettings::Input3Gain:
        return s.input3Gain();
    case TAudioSettings::Input3Power:
        return s.input3Power();
    case TAudioSettings::Input3Level:
        return s.input3Level();
    case TAudioSettings::Input3Limiter:
        return s.input3Limiter();
    case TAudioSettings::Input3Filter:
        return s.input3Filter();
    case TAudioSettings::Input3Pad:
        return s.input3Pad();
    case TAudioSettings::Input4Gain:
        return s.input4Gain();
    case TAudioSettings::Input4Level:
        return s.input4Level();
    case TAudioSettings::Input4Limiter:
        return s.input4Limiter();
    case TAudioSettings::Input4Filter:
        return s.input4Filter();
    case TAudioSettings::Input4Pad:
        return s.input4Pad();
    case TAudioSettings::Input4Pair:
        return s.input4Pair();
    case TAudioSettings::LineOutputLevel:
        return s.lineOutputLevel();
    case TAudioSettings::LineOutput2Level:
        return s.lineOutput2Level();
    case TAudioSettings::LimiterThreshold:
        return s.limiterThreshold();
    case TAudioSettings::InputSource:
        return s.inputSource();
    case TAudioSettings::WaveFile:
        return QString::fromStdString(s.waveFile());
    case TAudioSettings::WaveScut:
        return s.waveScut();
    case TAudioSettings::DrcState:
        return s.drcState();
    case TAudioSettings::DrcLimThreshold:
        return s.drcLimThreshold();
    case TAudioSettings::DrcThresholdCmp:
        return s.drcThresholdCmp();
    case TAudioSettings::DrcRatioCmp:
        return s.drcRatioCmp();
    case TAudioSettings::DrcAttack:
        return s.drcAttack();
    case TAudioSettings::AuxPair:
        return s.auxPair();
    case TAudioSettings::AesPair:
        return s.aesPair();
    case TAudioSettings::RavInPair:
        return s.ravInPair();
    case TAudioSettings::RavOuPair:
        return s.ravOuPair();
    case TAudioSettings::LinePair:
        return s.linePair();
    default:
        return {};
    }
}

// Calls the typed setter of a parameter.
bool setValue(TAudioSettings &s, int param, const QVariant &v, bool send)
{
    using A = TAudioSettings;
    // Converts the variant to the setter's argument type and passes send through. It returns the
    // setter's result, so a refused, missing or failed write shows as false, and a number with no
    // case returns false.
    switch (param) {
    case A::Input1Limiter:
        return s.setInput1Limiter(v.toBool(), send);
    case A::Input2Gain:
        return s.setInput2Gain(v.toInt(), send);
    case A::Input2Power:
        return s.setInput2Power(v.toBool(), send);
    case A::Input2Limiter:
        return s.setInput2Limiter(v.toBool(), send);
    case A::Input2Pair:
        return s.setInput2Pair(v.toBool(), send);
    case A::Input3Gain:
        return s.setInput3Gain(v.toInt(), send);
    case A::Input3Power:
        return s.setInput3Power(v.toBool(), send);
    case A::Input3Level:
        return s.setInput3Level(v.toInt(), send);
    case A::Input3Limiter:
        return s.setInput3Limiter(v.toBool(), send);
    case A::Input3Filter:
        return s.setInput3Filter(v.toBool(), send);
    case A::Input4Gain:
        return s.setInput4Gain(v.toInt(), send);
    case A::Input4Level:
        return s.setInput4Level(v.toInt(), send);
    case A::Input4Limiter:
        return s.setInput4Limiter(v.toBool(), send);
    case A::Input4Filter:
        return s.setInput4Filter(v.toBool(), send);
    case A::Input4Pad:
        return s.setInput4Pad(v.toBool(), send);
    case A::Input4Pair:
        return s.setInput4Pair(v.toBool(), send);
    case A::DrcState:
        return s.setDrcState(v.toBool(), send);
    case A::DrcThresholdCmp:
        return s.setDrcThresholdCmp(v.toInt(), send);
    case A::AuxPair:
        return s.setAuxPair(v.toBool(), send);
    case A::AesPair:
        return s.setAesPair(v.toBool(), send);
    case A::RavInPair:
        return s.setRavInPair(v.toBool(), send);
    case A::RavOuPair:
        return s.setRavOuPair(v.toBool(), send);
    case TAudioSettings::Input1Gain:
        return s.setInput1Gain(v.toInt(), send);
    case TAudioSettings::Input1Power:
        return s.setInput1Power(v.toBool(), send);
    case TAudioSettings::Input3Pad:
        return s.setInput3Pad(v.toBool(), send);
    case TAudioSettings::LineOutputLevel:
        return s.setLineOutputLevel(v.toInt(), send);
    case TAudioSettings::LineOutput2Level:
        return s.setLineOutput2Level(v.toInt(), send);
    case TAudioSettings::LimiterThreshold:
        return s.setLimiterThreshold(v.toInt(), send);
    case TAudioSettings::InputSource:
        return s.setInputSource(v.toInt(), send);
    case TAudioSettings::WaveFile:
        return s.setWaveFile(v.toString().toStdString(), send);
    case TAudioSettings::WaveScut:
        return s.setWaveScut(v.toBool(), send);
    case TAudioSettings::DrcRatioCmp:
        return s.setDrcRatioCmp(v.toFloat(), send);
    case TAudioSettings::DrcAttack:
        return s.setDrcAttack(v.toInt(), send);
    case TAudioSettings::DrcLimThreshold:
        return s.setDrcLimThreshold(v.toInt(), send);
    case TAudioSettings::LinePair:
        return s.setLinePair(v.toBool(), send);
    default:
        return false;
    }
}

// Every value marked read, as a unit reporting the start values would: each key with an empty
// text, which gives the start value.
void markRead(TAudioSettings &s)
{
    std::map<std::string, std::string> values;
    // Covers every parameter number from 0 through LinePair, the last one, each key once.
    for (int param = 0; param <= TAudioSettings::LinePair; ++param)
        values[TAudioSettings::paramKey(param)] = std::string();
    // One applyParams call marks all values as read. Empty text restores each start value, so no
    // value changes, and spies created afterwards see no signal from this.
    s.applyParams(values);
}

// Another value than v, of the same type.
QVariant otherValue(const QVariant &v)
{
    // Flips a bool and adds one to a float; any other non-string type is treated as an int and
    // incremented. A string becomes a fixed file name, which differs from the empty start file
    // name.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return !v.toBool();
    case QMetaType::Float:
        return v.toFloat() + 1.0F;
    case QMetaType::QString:
        return QStringLiteral("id.wav");
    default:
        return v.toInt() + 1;
    }
}

} // namespace

// Each test works on the fake brought up in init. Tests that give the controller nullptr run
// without any link traffic.
class tst_AudioSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaults();
    void fromText_data();
    void fromText();
    void deviceOnlyKeys();
    void writeWords_data();
    void writeWords();
    void unchangedValueSendsNothing();
    void refusedWriteKeepsValue();
    void audioProfileHasNoSignal();
    void readAllKeys_data();
    void readAllKeys();
    void readAppliesReportedValues();
    void startReadsSilently();
    void startFailsWhenReadFails();
    void resetRestoresDefaults();
    void infoChangeset();
    void newsOlderThanWhatWasTaken();
    void valueLeftOutIsMissing_data();
    void valueLeftOutIsMissing();
    void failedStartLeavesEveryValueMissing();
    void unreadBeforeAnyRead();
    void accessorIsShared();

private:
    // Holds the link (com) and the fake unit (fake) it talks to. It is started in init and stopped
    // in cleanup around each test.
    LinkedFake m_link;
};

void tst_AudioSettings::init()
{
    // firmwareVersion is a global that the controller's gates read. Setting it to unknown here
    // means no key is gated unless a test sets a version.
    firmwareVersion = kFirmwareVersionUnknown;
    QVERIFY(m_link.start());
}

void tst_AudioSettings::cleanup()
{
    m_link.stop();
}

void tst_AudioSettings::defaults()
{
    // A controller with no link can still be built and queried. The nonzero defaults checked here
    // are the values that empty reported text restores in fromText.
    TAudioSettings s(nullptr);
    QCOMPARE(s.state(), int(TComController::StateUnknown));
    QCOMPARE(s.type(), int(TComController::GeneralController));
    QCOMPARE(s.lineOutputLevel(), 16);
    QCOMPARE(s.lineOutput2Level(), 16);
    QCOMPARE(s.limiterThreshold(), -9);
    QCOMPARE(s.drcLimThreshold(), -2);
    QCOMPARE(s.drcThresholdCmp(), -3);
    QCOMPARE(s.drcRatioCmp(), 2.0F);
    QCOMPARE(s.inputSource(), int(TAudioSettings::SourceAnalog));
    QVERIFY(!s.auxiliaryBoard());
    QVERIFY(s.audioProfile().empty());
    QCOMPARE(TAudioSettings::paramKey(TAudioSettings::LinePair), std::string("line_pair"));
    // 35 lies past the last parameter and -1 before the first; both give an empty key.
    QVERIFY(TAudioSettings::paramKey(35).empty());
    QVERIFY(TAudioSettings::paramKey(-1).empty());
}

void tst_AudioSettings::fromText_data()
{
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("before"); // a text applied first, so that the result is a change

    using A = TAudioSettings;
    // before is applied first whenever the expected value equals the start value, so the tested
    // text still makes a change and one signal.
    QTest::newRow("gain") << int(A::Input1Gain) << "12" << QVariant(12) << QString();
    QTest::newRow("gain negative") << int(A::Input3Gain) << "-6" << QVariant(-6) << QString();
    // Empty or non-numeric text reads as 0. Fields with a nonzero default are the exception: empty
    // text restores the default, while non-numeric text still gives 0, as the level rows show.
    QTest::newRow("gain empty") << int(A::Input2Gain) << "" << QVariant(0) << QStringLiteral("4");
    QTest::newRow("gain not a number")
        << int(A::Input4Gain) << "abc" << QVariant(0) << QStringLiteral("4");
    QTest::newRow("level empty") << int(A::LineOutputLevel) << "" << QVariant(16)
                                 << QStringLiteral("3");
    QTest::newRow("level not a number")
        << int(A::LineOutputLevel) << "abc" << QVariant(0) << QStringLiteral("3");
    QTest::newRow("level2 empty") << int(A::LineOutput2Level) << "" << QVariant(16)
                                  << QStringLiteral("3");
    QTest::newRow("limiter threshold empty")
        << int(A::LimiterThreshold) << "" << QVariant(-9) << QStringLiteral("1");
    QTest::newRow("drc limit empty")
        << int(A::DrcLimThreshold) << "" << QVariant(-2) << QStringLiteral("1");
    QTest::newRow("drc threshold empty")
        << int(A::DrcThresholdCmp) << "" << QVariant(-3) << QStringLiteral("1");
    QTest::newRow("ratio") << int(A::DrcRatioCmp) << "1.5" << QVariant(1.5F) << QString();
    QTest::newRow("ratio empty") << int(A::DrcRatioCmp) << "" << QVariant(2.0F)
                                 << QStringLiteral("3");
    // Attack takes 1 and 2; both 3 and empty give 0.
    QTest::newRow("attack 1") << int(A::DrcAttack) << "1" << QVariant(1) << QString();
    QTest::newRow("attack 2") << int(A::DrcAttack) << "2" << QVariant(2) << QString();
    QTest::newRow("attack 3") << int(A::DrcAttack) << "3" << QVariant(0) << QStringLiteral("2");
    QTest::newRow("attack empty") << int(A::DrcAttack) << "" << QVariant(0) << QStringLiteral("1");
    // Power is true only for the exact text 48V, and switches and pairs only for lowercase on. So
    // on, ON and empty all read as false.
    QTest::newRow("power 48V") << int(A::Input1Power) << "48V" << QVariant(true) << QString();
    QTest::newRow("power on") << int(A::Input1Power) << "on" << QVariant(false)
                              << QStringLiteral("48V");
    QTest::newRow("power empty") << int(A::Input3Power) << "" << QVariant(false)
                                 << QStringLiteral("48V");
    QTest::newRow("switch on") << int(A::Input3Limiter) << "on" << QVariant(true) << QString();
    QTest::newRow("switch ON") << int(A::Input3Limiter) << "ON" << QVariant(false)
                               << QStringLiteral("on");
    QTest::newRow("switch off") << int(A::Input4Pad) << "off" << QVariant(false)
                                << QStringLiteral("on");
    QTest::newRow("pair on") << int(A::LinePair) << "on" << QVariant(true) << QString();
    // Source becomes 1 only for lowercase digital; DIGITAL and analog give 0.
    QTest::newRow("source digital") << int(A::InputSource) << "digital" << QVariant(1) << QString();
    QTest::newRow("source DIGITAL")
        << int(A::InputSource) << "DIGITAL" << QVariant(0) << QStringLiteral("digital");
    QTest::newRow("source analog")
        << int(A::InputSource) << "analog" << QVariant(0) << QStringLiteral("digital");
    QTest::newRow("wave file") << int(A::WaveFile) << "take 1.wav"
                               << QVariant(QStringLiteral("take 1.wav")) << QString();
    QTest::newRow("wave file empty")
        << int(A::WaveFile) << "" << QVariant(QString()) << QStringLiteral("w");
}

void tst_AudioSettings::fromText()
{
    QFETCH(int, param);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(QString, before);

    TAudioSettings s(nullptr);
    const std::string key = TAudioSettings::paramKey(param);
    if (!before.isEmpty())
        QVERIFY(s.applyParams({{key, before.toStdString()}}));
    // Guards the row itself: an expected value already held would pass without any change
    // happening.
    QVERIFY(valueOf(s, param) != expected);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);

    QVERIFY(s.applyParams({{key, text.toStdString()}}));
    QCOMPARE(valueOf(s, param), expected);
    // Exactly one controllerParamChanged must fire, carrying the parameter as its second argument.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).value<TAudioSettings::CtlrParam>(), TAudioSettings::CtlrParam(param));
}

void tst_AudioSettings::deviceOnlyKeys()
{
    TAudioSettings s(nullptr);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);
    // auxiliary_board and audio_profile are stored, but they are not parameters, so no
    // controllerParamChanged fires. The unknown key is ignored and the call still returns true.
    QVERIFY(
        s.applyParams({{"auxiliary_board", "yes"}, {"audio_profile", "Studio"}, {"bogus", "1"}}));
    QVERIFY(s.auxiliaryBoard());
    QCOMPARE(s.audioProfile(), std::string("Studio"));
    // Only lowercase yes sets the board flag, so Yes clears it.
    QVERIFY(s.applyParams({{"auxiliary_board", "Yes"}}));
    QVERIFY(!s.auxiliaryBoard());
    QCOMPARE(spy.count(), 0);
}

void tst_AudioSettings::writeWords_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<int>("param");
    QTest::addColumn<QVariant>("value");
    // wire is the exact text the fake must receive. A null QString means a firmware gate keeps the
    // value local: the setter still stores it and returns true, but sends nothing.
    QTest::addColumn<QString>("wire"); // null: nothing is sent

    using A = TAudioSettings;
    // Unknown firmware passes every gate.
    const quint32 any = kFirmwareVersionUnknown;
    QTest::newRow("gain") << any << int(A::Input1Gain) << QVariant(5) << "5";
    QTest::newRow("threshold") << any << int(A::LimiterThreshold) << QVariant(-12) << "-12";
    QTest::newRow("phantom power") << any << int(A::Input1Power) << QVariant(true) << "48V";
    QTest::newRow("switch") << any << int(A::Input3Pad) << QVariant(true) << "on";
    QTest::newRow("pair") << any << int(A::LinePair) << QVariant(true) << "on";
    // Firmware before 2.0 has no pair keys: the value is kept here.
    QTest::newRow("pair on 1.13.9") << 0x10d09U << int(A::LinePair) << QVariant(true) << QString();
    // Whole ratios go out without a fractional part.
    QTest::newRow("ratio whole") << any << int(A::DrcRatioCmp) << QVariant(4.0F) << "4";
    QTest::newRow("ratio fraction") << any << int(A::DrcRatioCmp) << QVariant(2.5F) << "2.5";
    QTest::newRow("attack") << any << int(A::DrcAttack) << QVariant(2) << "2";
    // The rows sit on either side of each gate. line_output2_level, input_source and wave_file
    // need 1.7.0, and wave_scut needs 1.10.0.
    QTest::newRow("level2 on 1.6.255")
        << 0x106ffU << int(A::LineOutput2Level) << QVariant(12) << QString();
    QTest::newRow("level2 on 1.7.0")
        << 0x10700U << int(A::LineOutput2Level) << QVariant(12) << "12";
    QTest::newRow("source 1 on 1.6.255")
        << 0x106ffU << int(A::InputSource) << QVariant(1) << QString();
    // Source 1 is sent as digital and 2 as analog.
    QTest::newRow("source 1") << 0x10700U << int(A::InputSource) << QVariant(1) << "digital";
    QTest::newRow("source 2") << 0x10700U << int(A::InputSource) << QVariant(2) << "analog";
    QTest::newRow("wave file old")
        << 0x10600U << int(A::WaveFile) << QVariant(QStringLiteral("a.wav")) << QString();
    QTest::newRow("wave file") << 0x10700U << int(A::WaveFile) << QVariant(QStringLiteral("a.wav"))
                               << "a.wav";
    QTest::newRow("wave scut on 1.9.255")
        << 0x109ffU << int(A::WaveScut) << QVariant(true) << QString();
    QTest::newRow("wave scut on 1.10.0") << 0x10a00U << int(A::WaveScut) << QVariant(true) << "on";
}

void tst_AudioSettings::writeWords()
{
    QFETCH(quint32, firmware);
    QFETCH(int, param);
    QFETCH(QVariant, value);
    QFETCH(QString, wire);

    // Set before the write so that the setter's gate sees this version.
    firmwareVersion = firmware;
    TAudioSettings s(m_link.com.get());
    // Without this every value would be missing and the setter would refuse to send, as
    // unreadBeforeAnyRead shows.
    markRead(s);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);

    QVERIFY(setValue(s, param, value, true));
    QCOMPARE(valueOf(s, param), value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).value<TAudioSettings::CtlrParam>(), TAudioSettings::CtlrParam(param));

    const QList<FakeRequest> requests = m_link.fake->requests();
    if (wire.isNull()) {
        QCOMPARE(requests.size(), 0);
        return;
    }
    QCOMPARE(requests.size(), 1);
    const FakeRequest &request = requests.first();
    // A single request with exactly two params is expected.
    QCOMPARE(request.message.params.size(), 2);
    QCOMPARE(request.target(), kAudio);
    QVERIFY(request.isSetOf(QString::fromStdString(TAudioSettings::paramKey(param)), wire));
    // The fake also keeps the written text under the audio section, so the write is checked from
    // the unit's side too.
    QCOMPARE(m_link.fake->value(QString::fromStdString(TAudioSettings::paramKey(param)), kAudio),
             wire);
}

void tst_AudioSettings::unchangedValueSendsNothing()
{
    // Each call passes the value already held after markRead. The setter returns true with no
    // signal and no request.
    TAudioSettings s(m_link.com.get());
    markRead(s);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);
    QVERIFY(s.setLineOutputLevel(16, true));
    QVERIFY(s.setInput1Power(false, true));
    QVERIFY(s.setDrcRatioCmp(2.0F, true));
    QVERIFY(s.setWaveFile(std::string(), true));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_link.fake->requestCount(), 0);
}

void tst_AudioSettings::refusedWriteKeepsValue()
{
    TAudioSettings s(m_link.com.get());
    markRead(s);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);
    // With these keys refused, the setter returns false and keeps the old value without a signal.
    m_link.fake->refuseKey(QStringLiteral("input2_gain"), QStringLiteral("015-not allowed"));
    m_link.fake->refuseKey(QStringLiteral("wave_file"), QStringLiteral("015-not allowed"));

    QVERIFY(!s.setInput2Gain(7, true));
    QCOMPARE(s.input2Gain(), 0);
    QVERIFY(!s.setWaveFile("x.wav", true));
    QVERIFY(s.waveFile().empty());
    QCOMPARE(spy.count(), 0);

    // Without a connection the write fails the same way.
    m_link.com->disconnect();
    QVERIFY(!s.setInput1Limiter(true, true));
    QVERIFY(!s.input1Limiter());
    QCOMPARE(spy.count(), 0);

    // Without sending the value is stored whatever the link does.
    QVERIFY(s.setInput1Limiter(true, false));
    QVERIFY(s.input1Limiter());
    // A local store fires the signal even though nothing was sent.
    QCOMPARE(spy.count(), 1);
}

void tst_AudioSettings::audioProfileHasNoSignal()
{
    TAudioSettings s(m_link.com.get());
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);
    firmwareVersion = 0x10000; // no gate applies to the profile
    // The profile is sent and stored without markRead, so missing values do not block it. It fires
    // no parameter signal.
    QVERIFY(s.setAudioProfile("Speech", true));
    QCOMPARE(s.audioProfile(), std::string("Speech"));
    QCOMPARE(m_link.fake->value(QStringLiteral("audio_profile"), kAudio), QStringLiteral("Speech"));
    QCOMPARE(spy.count(), 0);

    m_link.fake->refuseKey(QStringLiteral("audio_profile"), QStringLiteral("015-not allowed"));
    // When refused, the setter returns false and Speech stays.
    QVERIFY(!s.setAudioProfile("Music", true));
    QCOMPARE(s.audioProfile(), std::string("Speech"));
}

void tst_AudioSettings::readAllKeys_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // count is the number of keys in the single get request. Unknown firmware and 2.0.0 ask for
    // all 37, while older versions leave out gated keys: 26 at 1.6.255, 29 from 1.7.0 and 30 from
    // 1.10.0.
    QTest::newRow("unknown") << kFirmwareVersionUnknown << 37
                             << QStringList{"wave_scut", "line_pair", "input2_pair"}
                             << QStringList{};
    QTest::newRow("1.6.255") << 0x106ffU << 26 << QStringList{"drc_attack", "auxiliary_board"}
                             << QStringList{"line_output2_level", "input_source"};
    QTest::newRow("1.7.0") << 0x10700U << 29
                           << QStringList{"line_output2_level", "input_source", "wave_file"}
                           << QStringList{"wave_scut"};
    QTest::newRow("1.9.3") << 0x10903U << 29 << QStringList{"wave_file"}
                           << QStringList{"wave_scut", "aux_pair"};
    QTest::newRow("1.10.0") << 0x10a00U << 30 << QStringList{"wave_scut"}
                            << QStringList{"line_pair"};
    QTest::newRow("1.255.255") << 0x1ffffU << 30 << QStringList{} << QStringList{"rav_ou_pair"};
    QTest::newRow("2.0.0") << 0x20000U << 37 << QStringList{"rav_ou_pair", "input4_pair"}
                           << QStringList{};
}

void tst_AudioSettings::readAllKeys()
{
    QFETCH(quint32, firmware);
    QFETCH(int, count);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    firmwareVersion = firmware;
    TAudioSettings s(m_link.com.get());
    m_link.fake->setValue(QStringLiteral("input1_gain"), QStringLiteral("3"), kAudio);
    // readAll sends every key in one get request, with auxiliary_board first. It then applies the
    // fake's reply, so input1_gain comes back as 3.
    QVERIFY(s.readAll());

    QCOMPARE(m_link.fake->requestCount(), 1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.target(), kAudio);
    const QStringList gets = request.gets();
    QCOMPARE(gets.size(), count);
    QCOMPARE(gets.first(), QStringLiteral("auxiliary_board"));
    for (const QString &key : present)
        QVERIFY2(gets.contains(key), qPrintable(key));
    for (const QString &key : absent)
        QVERIFY2(!gets.contains(key), qPrintable(key));
    QCOMPARE(s.input1Gain(), 3);
}

void tst_AudioSettings::readAppliesReportedValues()
{
    TAudioSettings s(m_link.com.get());
    // Stored locally without sending, so the read below can overwrite these values or leave them.
    QVERIFY(s.setLineOutputLevel(4, false));
    QVERIFY(s.setInput3Gain(9, false));
    m_link.fake->setValue(QStringLiteral("input1_gain"), QStringLiteral("7"), kAudio);
    m_link.fake->setValue(QStringLiteral("input1_power"), QStringLiteral("48V"), kAudio);
    m_link.fake->setValue(QStringLiteral("auxiliary_board"), QStringLiteral("yes"), kAudio);
    m_link.fake->refuseKey(QStringLiteral("input3_gain"), QStringLiteral("015-not allowed"));
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);

    // Three signals follow: input1_gain 0 to 7, input1_power to true, and line_output_level 4 back
    // to 16 because the fake holds no value for it. auxiliary_board emits nothing, and the refused
    // input3_gain keeps 9.
    QVERIFY(s.read(
        {"input1_gain", "input1_power", "auxiliary_board", "line_output_level", "input3_gain"}));
    QCOMPARE(s.input1Gain(), 7);
    QVERIFY(s.input1Power());
    QVERIFY(s.auxiliaryBoard());
    QCOMPARE(s.lineOutputLevel(), 16); // reported as not set: back to the default
    QCOMPARE(s.input3Gain(), 9);       // refused: left alone
    QCOMPARE(spy.count(), 3);

    // An empty key list returns false. With the fake silent and the link down, both read and write
    // fail.
    QVERIFY(!s.read({}));
    m_link.fake->setSilent(true);
    m_link.com->disconnect();
    QVERIFY(!s.read({"input1_gain"}));
    QVERIFY(!s.write({"input1_gain"}));
}

void tst_AudioSettings::startReadsSilently()
{
    TAudioSettings s(m_link.com.get());
    m_link.fake->setValue(QStringLiteral("input2_gain"), QStringLiteral("11"), kAudio);
    QSignalSpy paramSpy(&s, &TAudioSettings::controllerParamChanged);
    QSignalSpy stateSpy(&s, &TComController::controllerStateChanged);

    // start(true) reads everything with signals blocked, so 11 arrives without
    // controllerParamChanged. Only the state change to ready is emitted, and the block is lifted
    // afterwards.
    QVERIFY(s.start(true));
    QCOMPARE(s.input2Gain(), 11);
    QCOMPARE(s.state(), int(TComController::StateReady));
    QCOMPARE(paramSpy.count(), 0);
    QCOMPARE(stateSpy.count(), 1);
    QVERIFY(!s.signalsBlocked());
    // QTRY_VERIFY waits until the fake reports the audio_changeset subscription.
    QTRY_VERIFY(m_link.fake->isSubscribed(QStringLiteral("audio_changeset")));

    // A second start resets first: unknown, then ready again.
    stateSpy.clear();
    QVERIFY(s.start(false));
    QCOMPARE(stateSpy.count(), 2);
    // start(false) does not read, so after its reset input2_gain stays at 0.
    QCOMPARE(s.input2Gain(), 0);
}

void tst_AudioSettings::startFailsWhenReadFails()
{
    TAudioSettings s(m_link.com.get());
    QSignalSpy stateSpy(&s, &TComController::controllerStateChanged);
    m_link.com->disconnect();
    // The failed read leaves the state unknown with no state signal, and signals are unblocked
    // again.
    QVERIFY(!s.start(true));
    QCOMPARE(s.state(), int(TComController::StateUnknown));
    QCOMPARE(stateSpy.count(), 0);
    QVERIFY(!s.signalsBlocked());
}

void tst_AudioSettings::resetRestoresDefaults()
{
    TAudioSettings s(m_link.com.get());
    // start(false) brings the controller to ready without reading; the values below are applied
    // directly.
    QVERIFY(s.start(false));
    QVERIFY(s.applyParams({{"auxiliary_board", "yes"},
                           {"audio_profile", "P"},
                           {"input1_gain", "5"},
                           {"drc_ratio_cmp", "3"},
                           {"line_pair", "on"},
                           {"line_output2_level", "2"}}));
    QTRY_VERIFY(m_link.fake->isSubscribed(QStringLiteral("audio_changeset")));
    m_link.fake->clearLog();
    QSignalSpy paramSpy(&s, &TAudioSettings::controllerParamChanged);
    QSignalSpy stateSpy(&s, &TComController::controllerStateChanged);

    // reset restores parameters and profile to their defaults and drops the state to unknown. It
    // emits one state signal and no parameter signals, and it keeps the auxiliary board flag.
    s.reset();
    QVERIFY(s.auxiliaryBoard());
    QVERIFY(s.audioProfile().empty());
    QCOMPARE(s.input1Gain(), 0);
    QCOMPARE(s.drcRatioCmp(), 2.0F);
    QVERIFY(!s.linePair());
    QCOMPARE(s.lineOutput2Level(), 16);
    QCOMPARE(s.state(), int(TComController::StateUnknown));
    QCOMPARE(paramSpy.count(), 0);
    QCOMPARE(stateSpy.count(), 1);
    // The only request is the end of the subscription.
    QCOMPARE(m_link.fake->requestCount(), 1);
    QVERIFY(m_link.fake->lastRequest().isCommand(QStringLiteral("unsubscribe")));
    QVERIFY(!m_link.fake->isSubscribed(QStringLiteral("audio_changeset")));
}

void tst_AudioSettings::infoChangeset()
{
    TAudioSettings s(nullptr);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);

    // handleInfo applies only messages whose info_type is audio_changeset, emitting a signal per
    // changed parameter.
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    info.setParam("line_pair", "on");
    QVERIFY(s.handleInfo(info));
    QVERIFY(s.linePair());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).value<TAudioSettings::CtlrParam>(), TAudioSettings::LinePair);

    ksm::CMsg other(ksm::CMsg::Info);
    other.setParam("info_type", "config_changeset");
    other.setParam("input1_gain", "4");
    // Another info_type, or none at all, returns false and changes nothing.
    QVERIFY(!s.handleInfo(other));
    ksm::CMsg untyped(ksm::CMsg::Info);
    untyped.setParam("input1_gain", "4");
    QVERIFY(!s.handleInfo(untyped));
    QCOMPARE(s.input1Gain(), 0);
    // The same message is not taken as an event.
    QVERIFY(!s.handleEvent(info));
}

// A change report that arrived before the unit's answer to a write or a read of a key waited
// while the call ran: handled afterwards, it is older than that answer and leaves the value the
// unit took or gave. Keys it was not asked about, a write the unit refused and a report that came
// after the answer follow the unit.
void tst_AudioSettings::newsOlderThanWhatWasTaken()
{
    ksm::CCom *com = m_link.com.get();
    TAudioSettings s(com);
    markRead(s);
    QList<QPair<ksm::CMsg, qint64>> arrived;
    // Records each message body with the arrival mark the link gives it. A report can then be
    // handled later as if inside its own signal.
    connect(com, &ksm::CCom::messageReceived, this, [&](const RpcMessage &message) {
        arrived.append({message.body(), com->signalArrival()});
    });
    // Pushes an audio_changeset from the fake and waits up to 5 seconds for it to arrive, without
    // handling it.
    const auto unitReports = [&](const FakePairs &pairs) {
        const int before = int(arrived.size());
        (void)m_link.fake->pushInfo(
            QStringLiteral("audio_changeset"),
            FakePairs{{QStringLiteral("info_source"), QStringLiteral("aic")}} + pairs);
        return QTest::qWaitFor([&] { return arrived.size() > before; }, 5000);
    };
    // Replays a recorded report inside a HandledSignal scope that carries its arrival mark, as a
    // slot on messageReceived would see it.
    const auto handle = [&](int index) {
        const ksm::HandledSignal handled(com, arrived.at(index).second);
        return s.handleInfo(arrived.at(index).first);
    };

    QVERIFY(unitReports({{QStringLiteral("input1_gain"), QStringLiteral("36")},
                         {QStringLiteral("input2_gain"), QStringLiteral("20")},
                         {QStringLiteral("input3_gain"), QStringLiteral("12")},
                         {QStringLiteral("input4_gain"), QStringLiteral("8")}}));
    // All three calls get their answers after report 0 arrived: input1 written as 37, input2
    // refused, and input3 read as 13. Input4 is not touched.
    QVERIFY(s.setInput1Gain(37, true));
    m_link.fake->refuseKey(QStringLiteral("input2_gain"), QStringLiteral("015-not allowed"));
    QVERIFY(!s.setInput2Gain(21, true));
    m_link.fake->setValue(QStringLiteral("input3_gain"), QStringLiteral("13"), kAudio);
    QVERIFY(s.read({"input3_gain"}));
    // Report 0 is older than those answers, so input1 stays 37 and input3 stays 13. It still sets
    // input2 to 20, since the refusal took nothing, and input4 to 8.
    QVERIFY(handle(0));
    QCOMPARE(s.input1Gain(), 37);
    QCOMPARE(s.input2Gain(), 20);
    QCOMPARE(s.input3Gain(), 13);
    QCOMPARE(s.input4Gain(), 8);

    // News that came after the answers is the unit's newest word.
    QVERIFY(unitReports({{QStringLiteral("input1_gain"), QStringLiteral("38")},
                         {QStringLiteral("input3_gain"), QStringLiteral("15")}}));
    QVERIFY(handle(1));
    QCOMPARE(s.input1Gain(), 38);
    QCOMPARE(s.input3Gain(), 15);

    // Handled as the newest (no arrival said), and after a reset, news always applies.
    QVERIFY(s.setInput1Gain(30, true));
    // Outside a HandledSignal there is no arrival mark, so report 0 counts as newest and 36
    // replaces 30.
    QVERIFY(s.handleInfo(arrived.at(0).first));
    QCOMPARE(s.input1Gain(), 36);
    QVERIFY(s.setInput1Gain(30, true));
    // reset forgets the answer times, so the old report applies again.
    s.reset();
    QVERIFY(handle(0));
    QCOMPARE(s.input1Gain(), 36);
}

void tst_AudioSettings::valueLeftOutIsMissing_data()
{
    QTest::addColumn<int>("param");
    // One row per parameter, named by its key.
    for (int param = 0; param <= TAudioSettings::LinePair; ++param) {
        const std::string &key = TAudioSettings::paramKey(param);
        QTest::newRow(key.c_str()) << param;
    }
}

// A unit that leaves a value out of its answer at the start: the value is missing, and no write
// goes over it, whatever the held start value, until the unit sends it (a change report, a later
// read). A later read that leaves it out again makes it missing again; a reset forgets it all.
void tst_AudioSettings::valueLeftOutIsMissing()
{
    QFETCH(int, param);
    const QString key = QString::fromStdString(TAudioSettings::paramKey(param));
    TAudioSettings s(m_link.com.get());
    // missKeys makes the fake drop this key from its replies, so the start read returns without
    // it.
    m_link.fake->setReplyHook(missKeys(*m_link.fake, {key}));

    QVERIFY(s.start(true));
    QVERIFY(!s.isKnown(param));
    QVERIFY(s.isMissing(param));
    for (int other = 0; other <= TAudioSettings::LinePair; ++other) {
        if (other != param)
            QVERIFY2(s.isKnown(other) && !s.isMissing(other),
                     TAudioSettings::paramKey(other).data());
    }

    const QVariant held = valueOf(s, param);
    const QVariant changed = otherValue(held);
    QSignalSpy spy(&s, &TAudioSettings::controllerParamChanged);
    QSignalSpy knownSpy(&s, &TAudioSettings::paramKnownChanged);
    m_link.fake->clearLog();
    // Neither another value nor the one held goes out.
    QVERIFY(!setValue(s, param, changed, true));
    QVERIFY(!setValue(s, param, held, true));
    QCOMPARE(valueOf(s, param), held);
    QCOMPARE(m_link.fake->requestCount(), 0);
    QCOMPARE(spy.count(), 0);

    // The unit's change report carries it, with the value already held: known, and writable.
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    // The start values: switches off, numbers as held, no file.
    info.setParam(TAudioSettings::paramKey(param),
                  held.typeId() == QMetaType::Bool ? "off" : held.toString().toStdString());
    // A report carrying the held value makes the parameter known. It fires paramKnownChanged once,
    // with no value change.
    QVERIFY(s.handleInfo(info));
    QCOMPARE(valueOf(s, param), held);
    QVERIFY(s.isKnown(param));
    QCOMPARE(knownSpy.count(), 1);
    QVERIFY(setValue(s, param, changed, true));
    QCOMPARE(m_link.fake->requestCount(), 1);
    QVERIFY(m_link.fake->lastRequest().isSetOf(key));

    // A read the unit answers without it: missing again.
    QVERIFY(s.read({"auxiliary_board", TAudioSettings::paramKey(param)}));
    QVERIFY(s.isMissing(param));
    QCOMPARE(knownSpy.count(), 2);
    m_link.fake->clearLog();
    QVERIFY(!setValue(s, param, held, true));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // A later read that carries it.
    m_link.fake->setReplyHook({});
    // With the hook removed, readMissing asks for the listed parameter and gets it back.
    QVERIFY(s.readMissing({TAudioSettings::CtlrParam(param)}));
    QVERIFY(s.isKnown(param));

    // reset returns it to missing, as before any read.
    s.reset();
    QVERIFY(!s.isKnown(param));
    QVERIFY(s.isMissing(param));
}

// A start whose read fails leaves every value missing, so that nothing is written over what the
// unit holds, until a start reads them.
void tst_AudioSettings::failedStartLeavesEveryValueMissing()
{
    TAudioSettings s(m_link.com.get());
    QSignalSpy failed(&s, &TAudioSettings::readFailed);
    // Every reply from the fake now carries an error, so start's read fails.
    m_link.fake->replyWithErrorCode(3);
    QVERIFY(!s.start(true));
    // The second failed start does not emit readFailed again, so the count stays at 1.
    QVERIFY(!s.start(true));
    QCOMPARE(failed.count(), 1);
    QVERIFY(s.readHasFailed());
    QVERIFY(s.isMissing(TAudioSettings::Input1Gain));
    QVERIFY(s.isMissing(TAudioSettings::LineOutputLevel));
    m_link.fake->clearLog();
    QVERIFY(!s.setInput1Gain(1, true));
    QVERIFY(!s.setLineOutputLevel(17, true));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Once replies stop carrying the error, a start reads everything and clears the failed flag.
    m_link.fake->clearErrorReply();
    QVERIFY(s.start(true));
    QVERIFY(!s.readHasFailed());
    QVERIFY(!s.isMissing(TAudioSettings::Input1Gain));
    QVERIFY(s.setInput1Gain(1, true));
}

// Every value the firmware has is unread from the start, before any read is made: missing, and
// its setter writes nothing. Firmware before 2.0 has none of the seven pair keys: they are never
// missing there, and never asked for.
void tst_AudioSettings::unreadBeforeAnyRead()
{
    TAudioSettings s(m_link.com.get());
    // Under unknown firmware every parameter starts missing. Setters refuse all writes, even the
    // default 16, and send nothing.
    for (int param = 0; param <= TAudioSettings::LinePair; ++param)
        QVERIFY2(s.isMissing(param), TAudioSettings::paramKey(param).data());
    QVERIFY(!s.setInput1Gain(1, true));
    QVERIFY(!s.setDrcState(true, true));
    QVERIFY(!s.setLineOutputLevel(16, true));
    QVERIFY(!s.setLinePair(true, true));
    QCOMPARE(s.input1Gain(), 0);
    QVERIFY(!s.drcState());
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Firmware 1.13.9 gates off all seven pair keys.
    firmwareVersion = firmwareVersionOf(1, 13, 9);
    QVERIFY(s.start(true));
    const std::vector<TAudioSettings::CtlrParam> pairs = {TAudioSettings::Input2Pair,
                                                          TAudioSettings::Input4Pair,
                                                          TAudioSettings::AuxPair,
                                                          TAudioSettings::AesPair,
                                                          TAudioSettings::RavInPair,
                                                          TAudioSettings::RavOuPair,
                                                          TAudioSettings::LinePair};
    // After this start nothing is missing, the pair keys included, even though those were never
    // read.
    for (int param = 0; param <= TAudioSettings::LinePair; ++param)
        QVERIFY2(!s.isMissing(param), TAudioSettings::paramKey(param).data());
    m_link.fake->clearLog();
    // readMissing over the gated pair keys succeeds without sending any request.
    QVERIFY(s.readMissing(pairs));
    QCOMPARE(m_link.fake->requestCount(), 0);
}

void tst_AudioSettings::accessorIsShared()
{
    // audioSettings() returns one shared instance on the shared comClient(). destroySharedObjects
    // then tears the shared objects down.
    TAudioSettings *first = audioSettings();
    QVERIFY(first);
    QCOMPARE(audioSettings(), first);
    QCOMPARE(first->request().com(), comClient());
    destroySharedObjects();
}

QTEST_GUILESS_MAIN(tst_AudioSettings)
#include "tst_audiosettings.moc"

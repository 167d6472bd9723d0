/*
 * Exercises the audio input page: master and input gain knobs, pad and pair switching, meters fed
 * through IVantelMeterPage, and the layout and locks that follow firmware, device options, the
 * auxiliary board, the operation mode and the input source. Each test builds the page itself
 * through showPage, after any firmware global or device option it sets first. Tests drive the
 * settings models directly or turn knobs, then compare widget state, the matrix model's gains and
 * the fixture's write log. Only the user's changes may appear in that log.
 */
#include "pages/qvantelaudiopage.h"

#include "frontpanel/ivantelmeterpage.h"
#include "tests/pages/pagefixture.h"
#include "widgets/qvantelbars.h"
#include "widgets/qvantelknob.h"
#include "widgets/qvantelpair.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

// Lets data rows carry std::function steps, which the microphone gain test uses for its starting
// change and for the change under test.
Q_DECLARE_METATYPE(std::function<void()>)

class TestQVantelAudioPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void masterScale_data();
    void masterScale();
    void masterGainFromTheModel_data();
    void masterGainFromTheModel();
    void padSwitchingWritesTheKeyOfTheTurnedKnob();
    void modelValuesAreNeverWrittenBack();
    void metersAreFedThroughTheMeterInterface();
    void firmwareGates_data();
    void firmwareGates();
    void compactUnitLayoutAndReset();
    void aoipGroupLabel();
    void boardlessUnitLocksBoardSources();
    void microphoneGainsClearedInTheStandardMode_data();
    void microphoneGainsClearedInTheStandardMode();
    void lineLevelPlusStoredGain_data();
    void lineLevelPlusStoredGain();
    void pairButtons_data();
    void pairButtons();
    void inputSourceSwapsAux2AndAes_data();
    void inputSourceSwapsAux2AndAes();

private:
    // Builds, resets and shows a new page. It returns null if the window is never exposed, so
    // QVERIFY(showPage()) fails the test in that case.
    QVantelAudioPage *showPage();
    template<typename T>
    T *child(const char *name) const
    {
        // Looks up a child widget by object name. findChild gives null when no child of that type
        // and name exists, so the names used throughout have to match the page's.
        return m_page->findChild<T *>(QLatin1String(name));
    }

    PageFixture m_fixture;
    // init leaves this empty; each test calls showPage after any setup the page needs to see when
    // it is built.
    std::unique_ptr<QVantelAudioPage> m_page;
};

void TestQVantelAudioPage::init()
{
    QVERIFY(m_fixture.start());
    // The unit's values and rows as read: what the tests change is written. Values the unit
    // did not send are the business of tst_unsentmatrixrows and tst_unreadbeforeread.
    PageFixture::matrixRowsReported();
    PageFixture::audioValuesReported();
}

void TestQVantelAudioPage::cleanup()
{
    // The page is destroyed before the fixture stops, the reverse of the order of setup.
    m_page.reset();
    m_fixture.stop();
}

QVantelAudioPage *TestQVantelAudioPage::showPage()
{
    m_page = std::make_unique<QVantelAudioPage>();
    // resetView runs before show, as at a login, so each page starts from the full layout.
    m_page->resetView();
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    return m_page.get();
}

void TestQVantelAudioPage::masterScale_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("turnTo");
    QTest::addColumn<int>("knobValue");
    QTest::addColumn<float>("gain");
    QTest::addColumn<QString>("shown");

    // In extended mode the knob goes down to -17, and its steps below -12 map to a list of gains:
    // -13 is -20 dB, -16 is -50 dB, and -17, the bottom, is -120 dB shown as Off.
    QTest::newRow("extended -13 is -20 dB") << 1 << -13 << -13 << -20.0F << "-20";
    QTest::newRow("extended -16 is -50 dB") << 1 << -16 << -16 << -50.0F << "-50";
    // Turned to -40, below its bottom, the knob stops at -17.
    QTest::newRow("extended minimum is -120 dB") << 1 << -40 << -17 << -120.0F << "Off";
    QTest::newRow("extended -12 is a number") << 1 << -12 << -12 << -12.0F << "-12";
    QTest::newRow("extended top") << 1 << 12 << 12 << 12.0F << "12";
    // The standard mode's knob stops at -12, so turning it to -17 lands on -12 dB; at the top both
    // modes stop at 12.
    QTest::newRow("standard stops at -12") << 0 << -17 << -12 << -12.0F << "-12";
    QTest::newRow("standard top") << 0 << 30 << 12 << 12.0F << "12";
}

void TestQVantelAudioPage::masterScale()
{
    QFETCH(int, mode);
    QFETCH(int, turnTo);
    QFETCH(int, knobValue);
    QFETCH(float, gain);
    QFETCH(QString, shown);

    QVERIFY(showPage());
    PageFixture::refreshed(mode);
    QVantelKnob *program = child<QVantelKnob>("programKnob");
    QVantelKnob *coord = child<QVantelKnob>("coordKnob");
    // The minimum follows the mode reported by refreshed: -17 in extended mode and -12 in standard
    // mode.
    QCOMPARE(program->minimum(), mode ? -17 : -12);

    // Both master knobs turn to the same value, so outputs 0, 18 and 1 all carry the one gain.
    program->setValue(turnTo);
    coord->setValue(turnTo);
    QCOMPARE(program->value(), knobValue);
    QCOMPARE(program->displayText(), shown);
    QCOMPARE(matrixSettings()->outputGain(0), gain);
    QCOMPARE(matrixSettings()->outputGain(18), gain);
    QCOMPARE(matrixSettings()->outputGain(1), gain);
}

void TestQVantelAudioPage::masterGainFromTheModel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("knobValue");

    // In this direction a gain in the list picks its step. A fraction is cut toward zero (-3.5
    // gives -3), and a gain below -12 that is not in the list falls to the bottom step.
    QTest::newRow("extended -50 dB is its step") << 1 << -50.0F << -16;
    QTest::newRow("extended -120 dB is Off") << 1 << -120.0F << -17;
    QTest::newRow("extended -3.5 dB cut toward zero") << 1 << -3.5F << -3;
    QTest::newRow("extended -25 dB not in the list") << 1 << -25.0F << -17;
    QTest::newRow("standard -50 dB clamped") << 0 << -50.0F << -12;
}

void TestQVantelAudioPage::masterGainFromTheModel()
{
    QFETCH(int, mode);
    QFETCH(float, gain);
    QFETCH(int, knobValue);

    QVERIFY(showPage());
    PageFixture::refreshed(mode);
    matrixSettings()->setState(TComController::StateReady);
    m_fixture.fake->clearLog();
    // The master gain word holds the gain plus 128 in its top byte; -50 dB gives 78 << 24. Output
    // 0's gain is set to match.
    matrixSettings()->setMasterGain(quint32(int(gain) + 128) << 24, false);
    matrixSettings()->setOutputGain(0, gain);
    // Cycling the matrix state through unknown back to ready is what this test relies on to make
    // the page read the master gain from the model again.
    matrixSettings()->setState(TComController::StateUnknown);
    matrixSettings()->setState(TComController::StateReady);
    QCOMPARE(child<QVantelKnob>("programKnob")->value(), knobValue);
    // Showing the device's gain sends nothing back, even where the knob cannot show it exactly.
    QVERIFY(m_fixture.writesOf(QStringLiteral("matrix_mgn")).isEmpty());
}

void TestQVantelAudioPage::padSwitchingWritesTheKeyOfTheTurnedKnob()
{
    QVERIFY(showPage());
    PageFixture::audioReady();
    // INPUT 3 has two knobs: the gain knob for use without the pad and the level knob for use with
    // it. Only one of them is visible at a time.
    QVantelKnob *gain = child<QVantelKnob>("input3GainKnob");
    QVantelKnob *level = child<QVantelKnob>("input3LevelKnob");
    QVERIFY(gain->isVisible());
    QVERIFY(!level->isVisible());

    QVERIFY(audioSettings()->setInput3Pad(true, true));
    QVERIFY(!gain->isVisible());
    QVERIFY(level->isVisible());
    m_fixture.fake->clearLog();
    // With the pad on, turning the level knob writes only input3_level, and matrix input 2 follows
    // at -7 dB.
    level->setValue(-7);
    QCOMPARE(m_fixture.writesOf(QStringLiteral("input3_level")), QStringList{"-7"});
    QVERIFY(m_fixture.writesOf(QStringLiteral("input3_gain")).isEmpty());
    QCOMPARE(matrixSettings()->inputGain(2), -7.0F);

    // The pad's switch-off puts the gain knob back; the gain knob writes the gain.
    QVERIFY(audioSettings()->setInput3Pad(false, true));
    // Switching the pad off returns matrix input 2 to 0 dB.
    QCOMPARE(matrixSettings()->inputGain(2), 0.0F);
    gain->setValue(31);
    QCOMPARE(m_fixture.writesOf(QStringLiteral("input3_gain")), QStringList{"31"});

    // INPUT 4 likewise.
    QVERIFY(audioSettings()->setInput4Pad(true, true));
    // The log is cleared after the INPUT 4 pad change, so only the knob's own write is checked.
    m_fixture.fake->clearLog();
    child<QVantelKnob>("input4LevelKnob")->setValue(5);
    QCOMPARE(m_fixture.writesOf(QStringLiteral("input4_level")), QStringList{"5"});
    QVERIFY(m_fixture.writesOf(QStringLiteral("input4_gain")).isEmpty());
}

void TestQVantelAudioPage::modelValuesAreNeverWrittenBack()
{
    QVERIFY(showPage());
    m_fixture.fake->clearLog();

    // Out of range on a shown page: shown clamped, the unit keeps its value.
    QVERIFY(audioSettings()->setInput1Gain(70, false));
    // The knob stops at 50 while the model keeps 70; the final checks confirm that nothing was
    // written back.
    QCOMPARE(child<QVantelKnob>("input1Knob")->value(), 50);
    QVERIFY(audioSettings()->setInput3Level(-40, false));
    // Matrix input 4 is AUX 1; -3.5 dB shows as -3 on its knob, cut toward zero.
    matrixSettings()->setInputGain(4, -3.5F);
    QCOMPARE(child<QVantelKnob>("aux1Knob")->value(), -3);

    // A hidden page takes every value without a word to the unit.
    m_page->hide();
    QVERIFY(audioSettings()->setInput2Gain(12, false));
    QVERIFY(audioSettings()->setInput1Gain(20, false));
    // Matrix input 8 is USB; -40 dB shows as -30, the bottom of its knob.
    matrixSettings()->setInputGain(8, -40.0F);
    QCOMPARE(child<QVantelKnob>("input2Knob")->value(), 12);
    QCOMPARE(child<QVantelKnob>("usbKnob")->value(), -30);

    // These are the keys the model-driven changes above touched; none of them may have a write in
    // the log.
    for (const char *key :
         {"input1_gain", "input2_gain", "input3_level", "matrix_in5", "matrix_in9"}) {
        QVERIFY2(m_fixture.writesOf(QLatin1String(key)).isEmpty(), key);
    }
    // The model still holds the last values set, including unclamped ones, so only the display was
    // clamped.
    QCOMPARE(audioSettings()->input1Gain(), 20);
    QCOMPARE(matrixSettings()->inputGain(4), -3.5F);
}

void TestQVantelAudioPage::metersAreFedThroughTheMeterInterface()
{
    QVERIFY(showPage());
    IVantelMeterPage *meters = m_page.get();
    const int levels[] = {0, 1, 2, 3, 99, 5, 6, 7, 8, 9, 10};
    // Eleven levels for eleven meters, in input order; every call here passes true as the last
    // argument.
    meters->setMeterLevels(levels, 11, true);
    // The meters in input order: in5 is AUX 1 (input 4), in9 is USB (input 8).
    const auto &map = m_page->meters();
    QCOMPARE(int(map.size()), 11);
    QCOMPARE(map.at(0)->level(), 0);
    QCOMPARE(map.at(3)->level(), 3);
    QCOMPARE(map.at(4)->level(), map.at(4)->maximum()); // missing value: silence
    QCOMPARE(map.at(8)->level(), 8);
    QCOMPARE(map.at(10)->level(), 10);

    // Fewer values than meters stop early; none at all does nothing.
    const int two[] = {20, 21};
    // Two values update only the first two meters, and the third keeps its earlier 2.
    meters->setMeterLevels(two, 2, true);
    QCOMPARE(map.at(0)->level(), 20);
    QCOMPARE(map.at(1)->level(), 21);
    QCOMPARE(map.at(2)->level(), 2);
    // A null array and a zero count are both ignored, so meter 0 keeps 20.
    meters->setMeterLevels(nullptr, 11, true);
    meters->setMeterLevels(levels, 0, true);
    QCOMPARE(map.at(0)->level(), 20);
}

void TestQVantelAudioPage::firmwareGates_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<bool>("masterEnabled");
    QTest::addColumn<bool>("metersShown");

    // By the row names, the master knobs are enabled from 1.6.0 and the meters shown from 1.8.0;
    // an unknown firmware gets both.
    QTest::newRow("1.5.255") << quint32(0x105ff) << false << false;
    QTest::newRow("1.6.0") << quint32(0x10600) << true << false;
    QTest::newRow("1.7.255") << quint32(0x107ff) << true << false;
    QTest::newRow("1.8.0") << quint32(0x10800) << true << true;
    QTest::newRow("unknown") << kFirmwareVersionUnknown << true << true;
}

void TestQVantelAudioPage::firmwareGates()
{
    QFETCH(quint32, firmware);
    QFETCH(bool, masterEnabled);
    QFETCH(bool, metersShown);

    // Set before showPage, so the page is built for this firmware.
    firmwareVersion = firmware;
    QVERIFY(showPage());
    QCOMPARE(child<QVantelKnob>("programKnob")->isEnabled(), masterEnabled);
    QCOMPARE(child<QVantelKnob>("coordKnob")->isEnabled(), masterEnabled);
    for (const auto &[input, meter] : m_page->meters()) {
        QCOMPARE(meter->isVisible(), metersShown);
        // Every meter starts at its maximum, the silent reading, whether it is shown or not.
        QCOMPARE(meter->level(), meter->maximum());
    }
    // Hidden meters still take their levels.
    const int levels[11] = {4};
    // Count 1 passes only the 4; the zeros after it in the array are not read.
    m_page->setMeterLevels(levels, 1, true);
    QCOMPARE(m_page->meters().at(0)->level(), 4);
}

void TestQVantelAudioPage::compactUnitLayoutAndReset()
{
    QVERIFY(showPage());
    // hardware_2 marks the compact unit, whose layout is applied once refreshed reports it.
    QVERIFY(m_fixture.setDeviceOptions({QStringLiteral("hardware_2"), QStringLiteral("ravenna")}));
    PageFixture::refreshed(1);

    // The compact unit hides INPUT 4, USB, AUX 2 and the AES inputs with their labels, and the
    // loop below checks that every pair button is hidden too.
    for (const char *name : {"input4GainKnob",
                             "input4LevelKnob",
                             "usbKnob",
                             "aux2Knob",
                             "aes1Knob",
                             "aes2Knob",
                             "input4Label",
                             "usbLabel",
                             "aesLabel"}) {
        QVERIFY2(!child<QWidget>(name)->isVisible(), name);
    }
    for (const char *name :
         {"pair12Button", "pair34Button", "auxPairButton", "aesPairButton", "aoipPairButton"}) {
        QVERIFY2(!child<QWidget>(name)->isVisible(), name);
    }
    // The remaining knobs shift left by 224 pixels: AUX 1 from 586 to 362, and the first
    // audio-over-IP knob from 250 to 26, as the full layout after resetView shows.
    QCOMPARE(child<QWidget>("aux1Knob")->pos(), QPoint(362, 171));
    QCOMPARE(child<QWidget>("aoip1Knob")->pos(), QPoint(26, 347));
    QCOMPARE(child<QWidget>("aoipLabel")->pos(), QPoint(26, 315));

    // resetView alone restores the full layout, even though the options still describe the compact
    // unit.
    m_page->resetView();
    for (const char *name : {"input4GainKnob", "usbKnob", "aux2Knob", "aes1Knob", "aesLabel"})
        QVERIFY2(child<QWidget>(name)->isVisible(), name);
    QCOMPARE(child<QWidget>("aux1Knob")->pos(), QPoint(586, 171));
    QCOMPARE(child<QWidget>("aoip1Knob")->pos(), QPoint(250, 347));
}

void TestQVantelAudioPage::aoipGroupLabel()
{
    // This option pair picks the first audio-over-IP label; with no options the page falls back to
    // the other label.
    QVERIFY(m_fixture.setDeviceOptions({QStringLiteral("ravenna_2"), QStringLiteral("ravenna")}));
    QVERIFY(showPage());
    QCOMPARE(child<QLabel>("aoipLabel")->text(), QStringLiteral("DANTE"));
    m_page->hide();
    QVERIFY(m_fixture.setDeviceOptions({}));
    // Options changed while the page is hidden take effect when it is shown again.
    m_page->show();
    QCOMPARE(child<QLabel>("aoipLabel")->text(), QStringLiteral("RAVENNA"));
}

// Without the auxiliary board its sources are greyed and their knobs locked; the reset after the
// next login gives them back.
void TestQVantelAudioPage::boardlessUnitLocksBoardSources()
{
    QVERIFY(showPage());
    // The settings start without the auxiliary board, so the board's sources lock once audio is
    // ready.
    QVERIFY(!audioSettings()->auxiliaryBoard());
    PageFixture::audioReady();

    // USB is not a board source, so its label's colour serves as the reference for text that is
    // not greyed.
    const QColor normal = child<QLabel>("usbLabel")->palette().color(QPalette::WindowText);
    const char *const boardLabels[] = {"aux1Label",
                                       "aux2Label",
                                       "aesLabel",
                                       "aes1Label",
                                       "aes2Label",
                                       "aoipLabel",
                                       "aoip1Label",
                                       "aoip2Label"};
    const char *const boardKnobs[]
        = {"aux1Knob", "aux2Knob", "aes1Knob", "aes2Knob", "aoip1Knob", "aoip2Knob"};
    for (const char *name : boardLabels)
        QVERIFY2(child<QLabel>(name)->palette().color(QPalette::WindowText) != normal, name);
    for (const char *name : boardKnobs)
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    // USB does not depend on the board and stays enabled.
    QVERIFY(child<QWidget>("usbKnob")->isEnabled());

    // resetView clears the locks and the greying without any new report from the unit.
    m_page->resetView();
    for (const char *name : boardLabels)
        QVERIFY2(child<QLabel>(name)->palette().color(QPalette::WindowText) == normal, name);
    for (const char *name : boardKnobs)
        QVERIFY2(child<QWidget>(name)->isEnabled(), name);
}

using ModelStep = std::function<void()>;

// The standard mode, and switching the side-tone option off, clear the microphones' matrix input
// gains and the four stored gains; the extended mode and other option changes keep them.
void TestQVantelAudioPage::microphoneGainsClearedInTheStandardMode_data()
{
    QTest::addColumn<ModelStep>("before");
    QTest::addColumn<ModelStep>("step");
    QTest::addColumn<bool>("cleared");

    // Each helper returns a step that, when called, sets the operation mode or the matrix options
    // to the captured value.
    const auto mode
        = [](int value) { return ModelStep([value] { PageFixture::setOperationMode(value); }); };
    const auto options = [](quint32 value) {
        return ModelStep([value] { QVERIFY(matrixSettings()->setMatrixOptions(value, false)); });
    };
    const quint32 sideTone = TMatrixSettings::OptionSideTone;
    QTest::newRow("to the standard mode") << mode(1) << mode(0) << true;
    QTest::newRow("to the extended mode") << mode(0) << mode(1) << false;
    QTest::newRow("side tone off") << options(sideTone) << options(0) << true;
    QTest::newRow("side tone on") << options(0) << options(sideTone) << false;
    // Adding a second option while side tone stays on must not clear the gains.
    QTest::newRow("another option")
        << options(sideTone) << options(sideTone | TMatrixSettings::OptionPriorityMutes) << false;
}

void TestQVantelAudioPage::microphoneGainsClearedInTheStandardMode()
{
    QFETCH(ModelStep, before);
    QFETCH(ModelStep, step);
    QFETCH(bool, cleared);

    QVERIFY(showPage());
    // before sets the starting mode or options, so that step is a real change.
    before();
    TMatrixSettings *matrix = matrixSettings();
    for (int input = 0; input < 4; ++input) {
        // Each input gets distinct values, for example input 2 gets -7 dB gain and 5 dB stored, so
        // a partial clear would show.
        matrix->setInputGain(input, -5.0F - float(input));
        matrix->setStoredGain(input, 3.0F + float(input));
    }
    step();
    for (int input = 0; input < 4; ++input) {
        QCOMPARE(matrix->inputGain(input), cleared ? 0.0F : -5.0F - float(input));
        // The stored gains are read back through auxGain.
        QCOMPARE(matrix->auxGain(input), cleared ? 0.0F : 3.0F + float(input));
    }
}

// INPUT 3 and INPUT 4 at line level (pad on) reach the matrix at their level plus the stored
// gain; INPUT 4 paired follows INPUT 3, and in the extended mode a paired INPUT 4 level leaves
// its gain alone.
void TestQVantelAudioPage::lineLevelPlusStoredGain_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("input"); // 2 or 3 (INPUT 3 or INPUT 4), whose level changes
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("pair"); // input4_pair
    QTest::addColumn<float>("input3Gain");
    QTest::addColumn<float>("input4Gain");

    // Stored gains 2 and 3 are 4 and 2 dB; the levels go to -6 (INPUT 3) or 5 (INPUT 4); the
    // matrix starts at -20 dB on both inputs.
    QTest::newRow("INPUT 3") << 0 << 2 << true << false << -2.0F << -20.0F;
    // Paired, INPUT 4 takes INPUT 3's result, -6 + 4 = -2 dB, on both inputs.
    QTest::newRow("INPUT 3 paired") << 0 << 2 << true << true << -2.0F << -2.0F;
    // At mic level, with the pad off, the level does not reach the matrix, which stays at -20 dB.
    QTest::newRow("INPUT 3 at mic level") << 0 << 2 << false << false << -20.0F << -20.0F;
    // INPUT 4's level 5 plus its stored 2 gives 7 dB, and INPUT 3 is untouched.
    QTest::newRow("INPUT 4") << 0 << 3 << true << false << -20.0F << 7.0F;
    QTest::newRow("INPUT 4 paired, standard") << 0 << 3 << true << true << -20.0F << 7.0F;
    // In extended mode a paired INPUT 4's level change leaves both inputs at -20 dB.
    QTest::newRow("INPUT 4 paired, extended") << 1 << 3 << true << true << -20.0F << -20.0F;
}

void TestQVantelAudioPage::lineLevelPlusStoredGain()
{
    QFETCH(int, mode);
    QFETCH(int, input);
    QFETCH(bool, pad);
    QFETCH(bool, pair);
    QFETCH(float, input3Gain);
    QFETCH(float, input4Gain);

    QVERIFY(showPage());
    PageFixture::setOperationMode(mode);
    TAudioSettings *audio = audioSettings();
    // Pad changes move matrix gains (switching a pad off sets 0 dB), so the flags are set before
    // the -20 dB starting gains.
    QVERIFY(audio->setInput3Pad(pad, false));
    QVERIFY(audio->setInput4Pad(pad, false));
    QVERIFY(audio->setInput4Pair(pair, false));
    TMatrixSettings *matrix = matrixSettings();
    matrix->setStoredGain(2, 4.0F);
    matrix->setStoredGain(3, 2.0F);
    matrix->setInputGain(2, -20.0F);
    matrix->setInputGain(3, -20.0F);

    if (input == 2)
        QVERIFY(audio->setInput3Level(-6, false));
    else
        QVERIFY(audio->setInput4Level(5, false));
    QCOMPARE(matrix->inputGain(2), input3Gain);
    QCOMPARE(matrix->inputGain(3), input4Gain);
}

// A pair button writes its pair; the unit's pair shows on the button and, in the extended mode,
// locks the right member's knob. In the standard mode the pair buttons are hidden and the knobs
// stay free, except INPUT 2 and INPUT 4 while the side-tone option is set.
void TestQVantelAudioPage::pairButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("knob");
    QTest::addColumn<bool>("lockedBySideTone");

    QTest::newRow("INPUT 1/2") << "pair12Button"
                               << "input2_pair"
                               << "input2Knob" << true;
    QTest::newRow("INPUT 3/4") << "pair34Button"
                               << "input4_pair"
                               << "input4GainKnob" << true;
    QTest::newRow("AUX") << "auxPairButton"
                         << "aux_pair"
                         << "aux2Knob" << false;
    QTest::newRow("audio over IP") << "aoipPairButton"
                                   << "rav_in_pair"
                                   << "aoip2Knob" << false;
}

void TestQVantelAudioPage::pairButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QString, knob);
    QFETCH(bool, lockedBySideTone);

    // AUX 2 and the AES inputs share a connection (hardware 1), the analogue side in use.
    QVERIFY(m_fixture.setDeviceOptions({QStringLiteral("ravenna"), QStringLiteral("hardware_1")}));
    QVERIFY(audioSettings()->applyParams({{"auxiliary_board", "yes"}}));
    QVERIFY(showPage());
    // Extended mode, where the pair buttons are shown and a pair locks its right member.
    PageFixture::refreshed(1);
    PageFixture::audioReady();
    auto *pair = m_page->findChild<QVantelPair *>(button);
    auto *locked = m_page->findChild<QVantelKnob *>(knob);
    QVERIFY(pair && locked);
    QVERIFY(pair->isVisible());
    QVERIFY(locked->isEnabled());

    m_fixture.fake->clearLog();
    // The click writes the pair key as on and locks the right member's knob at once.
    QTest::mouseClick(pair, Qt::LeftButton);
    QCOMPARE(m_fixture.writesOf(key), QStringList{"on"});
    QVERIFY(!locked->isEnabled());

    // The unit's own change of the pair.
    const std::string name = key.toStdString();
    // The same key, applied as the unit's parameter, moves the button and the lock in both
    // directions.
    QVERIFY(audioSettings()->applyParams({{name, "off"}}));
    QVERIFY(!pair->isChecked());
    QVERIFY(locked->isEnabled());
    QVERIFY(audioSettings()->applyParams({{name, "on"}}));
    QVERIFY(pair->isChecked());
    QVERIFY(!locked->isEnabled());

    // The standard mode hides the pairs and frees the knobs; a pair reported then locks INPUT 2
    // and INPUT 4 only while the side tone is set.
    PageFixture::setOperationMode(0);
    QVERIFY(!pair->isVisible());
    QVERIFY(locked->isEnabled());
    // Side tone is set in standard mode before the pair is reported off and then on again, so the
    // lock is decided with both in place.
    QVERIFY(matrixSettings()->setMatrixOptions(TMatrixSettings::OptionSideTone, false));
    QVERIFY(audioSettings()->applyParams({{name, "off"}}));
    QVERIFY(audioSettings()->applyParams({{name, "on"}}));
    // Only INPUT 2 and INPUT 4 lock here; AUX 2 and the second audio-over-IP knob stay free.
    QCOMPARE(locked->isEnabled(), !lockedBySideTone);
    // The reported pair changes added no writes: the log still holds only the click's on.
    QVERIFY(m_fixture.writesOf(key) == QStringList{"on"});
}

// With the auxiliary board and a shared AUX 2/AES connection, the input source decides which
// side is live; a unit without the shared connection ignores it.
void TestQVantelAudioPage::inputSourceSwapsAux2AndAes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("aux2");
    QTest::addColumn<bool>("aes");
    QTest::addColumn<bool>("auxPair");
    QTest::addColumn<bool>("aesPair");

    // hardware_1 gives the shared connection; without it, both sides stay live whatever the
    // source.
    const QStringList shared = {QStringLiteral("hardware_1")};
    // Source 0 makes AUX 2 live and source 1 the AES inputs; the live side's pair button shows
    // only in extended mode.
    QTest::newRow("standard, analogue") << shared << 0 << 0 << true << false << false << false;
    QTest::newRow("standard, digital") << shared << 0 << 1 << false << true << false << false;
    QTest::newRow("extended, analogue") << shared << 1 << 0 << true << false << true << false;
    QTest::newRow("extended, digital") << shared << 1 << 1 << false << true << false << true;
    QTest::newRow("no shared connection")
        << QStringList() << 0 << 1 << true << true << false << false;
}

void TestQVantelAudioPage::inputSourceSwapsAux2AndAes()
{
    QFETCH(QStringList, options);
    QFETCH(int, mode);
    QFETCH(int, source);
    QFETCH(bool, aux2);
    QFETCH(bool, aes);
    QFETCH(bool, auxPair);
    QFETCH(bool, aesPair);

    QVERIFY(m_fixture.setDeviceOptions(options));
    QVERIFY(audioSettings()->applyParams({{"auxiliary_board", "yes"}}));
    QVERIFY(showPage());
    PageFixture::refreshed(mode);
    PageFixture::audioReady();
    const QColor normal = child<QLabel>("usbLabel")->palette().color(QPalette::WindowText);
    // Reported the other way first, so that the change is the unit's.
    QVERIFY(audioSettings()->setInputSource(1 - source, false));
    QVERIFY(audioSettings()->setInputSource(source, false));

    QCOMPARE(child<QVantelKnob>("aux2Knob")->isEnabled(), aux2);
    QCOMPARE(child<QLabel>("aux2Label")->palette().color(QPalette::WindowText) == normal, aux2);
    // Meter 5 belongs to AUX 2 and meter 6 to the AES inputs; each is enabled together with its
    // side.
    QCOMPARE(m_page->meters().at(5)->isEnabled(), aux2);
    QCOMPARE(child<QVantelKnob>("aes1Knob")->isEnabled(), aes);
    QCOMPARE(child<QVantelKnob>("aes2Knob")->isEnabled(), aes);
    QCOMPARE(child<QLabel>("aesLabel")->palette().color(QPalette::WindowText) == normal, aes);
    QCOMPARE(m_page->meters().at(6)->isEnabled(), aes);
    QCOMPARE(child<QVantelPair>("auxPairButton")->isVisible(), auxPair);
    QCOMPARE(child<QVantelPair>("aesPairButton")->isVisible(), aesPair);
}

QTEST_MAIN(TestQVantelAudioPage)
#include "tst_qvantelaudiopage.moc"

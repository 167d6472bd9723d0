/*
 * Shows and edits the unit's input and master gains. Four analog input knobs write gains to the
 * audio settings, and inputs 3 and 4 also have level knobs that the pad flag swaps in. Seven knobs
 * write matrix input gains for the USB, AUX, AES and audio-over-IP inputs, and two master knobs
 * write the program and coordination output gains. There is a meter per input, plus pair buttons.
 * Each knob or button writes only its own key. Model change signals come back through showValue
 * and showChecked, which block signals so nothing is echoed. Device options, the auxiliary board,
 * the input source, the operation mode and side tone decide what is visible, greyed or enabled;
 * resetView restores the full layout before a new unit's reports narrow it.
 */
#include "pages/qvantelaudiopage.h"

#include "model/firmwareversion.h"
#include "pages/audiopagestyle.h"
#include "widgets/qvantelbars.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelknob.h"
#include "widgets/qvantellazyicon.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelpair.h"

#include <QLabel>
#include <QSignalBlocker>

namespace {

// Shared by the master-gain heading, both master knobs and their labels.
const QColor kMasterColour(255, 153, 204);

using QVantel::Input1;
using QVantel::Input2;
using QVantel::Input3;
using QVantel::Input4;
using QVantel::InputAes1;
using QVantel::InputAes2;
using QVantel::InputAoip1;
using QVantel::InputAoip2;
using QVantel::InputAux1;
using QVantel::InputAux2;
using QVantel::InputUsb;

// Shows a model value on a knob without the knob reporting it as a turn.
void showValue(QVantelKnob *knob, int value)
{
    // The blocker lives across setValue, so any valueChanged that setValue causes reaches no slot.
    const QSignalBlocker blocker(knob);
    knob->setValue(value);
}

// Restoring a pair flag this way emits nothing to the button's connections, so no pair change is
// written back.
void showChecked(QAbstractButton *button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

} // namespace

QVantelAudioPage::QVantelAudioPage(QWidget *parent)
    : QVantelAudioWidget(parent)
{
    // Widgets come first because every slot connected below touches them.
    buildUi();

    connect(
        comDevice(), &TComDevice::deviceStateChanged, this, &QVantelAudioPage::deviceStateChanged);
    TAudioSettings *audio = audioSettings();
    connect(audio,
            &TComController::controllerStateChanged,
            this,
            &QVantelAudioPage::audioControllerStateChanged);
    connect(audio,
            &TAudioSettings::controllerParamChanged,
            this,
            &QVantelAudioPage::audioControllerParamChanged);
    TMatrixSettings *matrix = matrixSettings();
    connect(matrix,
            &TComController::controllerStateChanged,
            this,
            &QVantelAudioPage::matrixControllerStateChanged);
    connect(matrix,
            &TMatrixSettings::matrixOptionsChanged,
            this,
            &QVantelAudioPage::matrixOptionsChanged);
    connect(matrix,
            &TMatrixSettings::inputGainChanged,
            this,
            &QVantelAudioPage::matrixInputGainChanged);
    connect(matrix,
            &TMatrixSettings::outputGainChanged,
            this,
            &QVantelAudioPage::matrixOutputGainChanged);
}

QVantelAudioPage::~QVantelAudioPage() = default;

// Creates a knob with the given range, starting at 0; the model's reports replace the value later.
QVantelKnob *QVantelAudioPage::makeKnob(const char *name, int x, int y, int minimum, int maximum)
{
    auto *knob = new QVantelKnob(false, this, false);
    knob->setObjectName(QLatin1String(name));
    knob->setGeometry(x, y, 84, 84);
    knob->setFont(AudioPageStyle::pixelFont(this, 22));
    knob->setMinimum(minimum);
    knob->setMaximum(maximum);
    knob->setValue(0);
    return knob;
}

// Each meter is stored in m_meters under its input, which the enabling code and setMeterLevels
// rely on. It starts at full scale with reset set.
QVantelBars *QVantelAudioPage::makeMeter(int input, int x, int y)
{
    auto *meter = new QVantelBars(this);
    meter->setObjectName(QStringLiteral("meter%1").arg(input));
    meter->setFlat(true);
    meter->setGeometry(x, y, 10, 92);
    meter->setLevel(meter->maximum(), true);
    m_meters[input] = meter;
    return meter;
}

// A 50-pixel pair button placed between the two knobs it joins; clicks go to pairClicked.
QVantelPair *QVantelAudioPage::makePair(const char *name, int x, int y)
{
    auto *pair = new QVantelPair(this);
    pair->setObjectName(QLatin1String(name));
    pair->setCheckable(true);
    pair->setGeometry(x, y, 50, 40);
    connect(pair, &QVantelPair::clicked, this, [this, pair] { pairClicked(pair); });
    return pair;
}

void QVantelAudioPage::buildUi()
{
    using AudioPageStyle::makeLabel;
    // Names a label and hands it back, so a label can be made and named in one expression.
    const auto named = [](QLabel *label, const char *name) {
        label->setObjectName(QLatin1String(name));
        return label;
    };

    makeLabel(tr("Analog Input Gains"),
              this,
              QRect(26, 100, 400, 30),
              20,
              Qt::AlignLeft | Qt::AlignVCenter);

    // One entry per first-row input: where to store the knob and label, their object names, the
    // input used for the display name and meter, the x position and the knob range.
    struct FirstRow
    {
        QVantelKnob **knob;
        QLabel **label;
        const char *knobName;
        const char *labelName;
        int input; // display name and meter
        int x;
        int minimum;
        int maximum;
    };
    // Analog inputs 1–4 span 0 to 50, and USB and the two AUX inputs −30 to 16. Columns are 112
    // pixels apart, starting at 26.
    const FirstRow firstRow[] = {
        {&m_input1Knob, &m_input1Label, "input1Knob", "input1Label", Input1, 26, 0, 50},
        {&m_input2Knob, &m_input2Label, "input2Knob", "input2Label", Input2, 138, 0, 50},
        {&m_input3GainKnob, &m_input3Label, "input3GainKnob", "input3Label", Input3, 250, 0, 50},
        {&m_input4GainKnob, &m_input4Label, "input4GainKnob", "input4Label", Input4, 362, 0, 50},
        {&m_usbKnob, &m_usbLabel, "usbKnob", "usbLabel", InputUsb, 474, -30, 16},
        {&m_aux1Knob, &m_aux1Label, "aux1Knob", "aux1Label", InputAux1, 586, -30, 16},
        {&m_aux2Knob, &m_aux2Label, "aux2Knob", "aux2Label", InputAux2, 698, -30, 16},
    };
    for (const FirstRow &row : firstRow) {
        *row.knob = makeKnob(row.knobName, row.x, 171, row.minimum, row.maximum);
        *row.label = named(
            makeLabel(QVantelLocalize::inputName(row.input), this, QRect(row.x, 139, 84, 20)),
            row.labelName);
        // Each meter stands 12 pixels left of its knob and 4 pixels above it.
        makeMeter(row.input, row.x - 12, 167);
    }
    // The level knobs for inputs 3 and 4 share the gain knobs' spot and start hidden; the pad flag
    // decides which knob of each pair shows.
    m_input3LevelKnob = makeKnob("input3LevelKnob", 250, 171, -30, 16);
    m_input3LevelKnob->hide();
    m_input4LevelKnob = makeKnob("input4LevelKnob", 362, 171, -30, 16);
    m_input4LevelKnob->hide();

    // Pair buttons sit between the knobs they join: 100 between inputs 1 and 2, 324 between 3 and
    // 4, and 660 between AUX 1 and AUX 2.
    m_pair12Button = makePair("pair12Button", 100, 125);
    m_pair34Button = makePair("pair34Button", 324, 125);
    m_auxPairButton = makePair("auxPairButton", 660, 125);

    makeLabel(tr("Digital Input Gains"),
              this,
              QRect(26, 276, 400, 30),
              20,
              Qt::AlignLeft | Qt::AlignVCenter);
    m_aesLabel = named(makeLabel(tr("AES"), this, QRect(26, 315, 190, 20)), "aesLabel");
    m_aes1Knob = makeKnob("aes1Knob", 26, 347, -30, 16);
    m_aes1Label = named(makeLabel(tr("1"), this, QRect(26, 432, 84, 20)), "aes1Label");
    makeMeter(InputAes1, 14, 343);
    m_aes2Knob = makeKnob("aes2Knob", 138, 347, -30, 16);
    m_aes2Label = named(makeLabel(tr("2"), this, QRect(138, 432, 84, 20)), "aes2Label");
    makeMeter(InputAes2, 126, 343);
    m_aesPairButton = makePair("aesPairButton", 100, 430);

    m_aoipLabel = named(makeLabel(tr("RAVENNA"), this, QRect(250, 315, 190, 20)), "aoipLabel");
    m_aoip1Knob = makeKnob("aoip1Knob", 250, 347, -30, 16);
    m_aoip1Label = named(makeLabel(tr("1"), this, QRect(250, 432, 84, 20)), "aoip1Label");
    makeMeter(InputAoip1, 238, 343);
    m_aoip2Knob = makeKnob("aoip2Knob", 362, 347, -30, 16);
    m_aoip2Label = named(makeLabel(tr("2"), this, QRect(362, 432, 84, 20)), "aoip2Label");
    makeMeter(InputAoip2, 350, 343);
    m_aoipPairButton = makePair("aoipPairButton", 324, 430);

    // Master section: program and coordination knobs from −17 to 12, drawn in the master colour.
    QLabel *master = makeLabel(tr("Master Gain"), this, QRect(474, 276, 196, 30), 20);
    QPalette masterPalette = master->palette();
    masterPalette.setColor(QPalette::WindowText, kMasterColour);
    master->setPalette(masterPalette);
    m_programKnob = makeKnob("programKnob", 474, 347, -17, 12);
    m_coordKnob = makeKnob("coordKnob", 586, 347, -17, 12);
    const std::pair<QVantelKnob *, int> masters[]
        = {{m_programKnob, QVantel::InputProgram}, {m_coordKnob, QVantel::InputCoord}};
    // Steps −13 to −17 get texts naming larger cuts, and −17 also the minimum's text. In extended
    // mode setMasterScale turns these texts on, so step −14 writes −30 and a reported −30 shows at
    // step −14.
    for (const auto &[knob, input] : masters) {
        knob->setMinimum(-17, tr("Off"));
        knob->setMaximum(12);
        knob->addValue(-13, QStringLiteral("-20"));
        knob->addValue(-14, QStringLiteral("-30"));
        knob->addValue(-15, QStringLiteral("-40"));
        knob->addValue(-16, QStringLiteral("-50"));
        knob->addValue(-17, QStringLiteral("-120"));
        knob->setPalette(masterPalette);
        QLabel *label
            = makeLabel(QVantelLocalize::inputName(input), this, QRect(knob->x(), 315, 84, 20));
        label->setPalette(masterPalette);
        // The init-capture copies the pointer because a structured binding cannot be captured
        // directly before C++20.
        connect(knob, &QVantelKnob::valueChanged, this, [this, knob = knob](int value) {
            masterKnobTurned(knob, value);
        });
    }

    // A framed white icon button that opens the input page, like page1Clicked.
    m_inputSettingsButton = new QVantelButton(this);
    m_inputSettingsButton->setObjectName(QStringLiteral("inputSettingsButton"));
    m_inputSettingsButton->setGeometry(692, 407, 98, 66);
    m_inputSettingsButton->setBorderWidth(4);
    QPalette buttonPalette = m_inputSettingsButton->palette();
    buttonPalette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    buttonPalette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::black));
    m_inputSettingsButton->setPalette(buttonPalette);
    m_inputSettingsButton->setIcon(
        QVantelLazyIcon::icon(QStringLiteral(":/images/input-settings.png")));
    connect(m_inputSettingsButton, &QVantelButton::clicked, this, &QVantelAudioPage::page1Clicked);

    // Each knob writes the key of its own value: the gain knob the gain, the line-level knob
    // the level, whatever the pad flag says at the moment of the turn.
    connect(m_input1Knob, &QVantelKnob::valueChanged, this, &QVantelAudioPage::knob1ValueChanged);
    connect(m_input2Knob, &QVantelKnob::valueChanged, this, &QVantelAudioPage::knob2ValueChanged);
    connect(m_input3GainKnob, &QVantelKnob::valueChanged, this, [](int value) {
        audioSettings()->setInput3Gain(value, true);
    });
    connect(m_input3LevelKnob, &QVantelKnob::valueChanged, this, [](int value) {
        audioSettings()->setInput3Level(value, true);
    });
    connect(m_input4GainKnob, &QVantelKnob::valueChanged, this, [](int value) {
        audioSettings()->setInput4Gain(value, true);
    });
    connect(m_input4LevelKnob, &QVantelKnob::valueChanged, this, [](int value) {
        audioSettings()->setInput4Level(value, true);
    });
    // Every matrix knob goes through matrixKnobTurned, which finds its input in matrixKnobs.
    const auto connectMatrixKnob = [this](QVantelKnob *knob) {
        connect(knob, &QVantelKnob::valueChanged, this, [this, knob](int value) {
            matrixKnobTurned(knob, value);
        });
    };
    connectMatrixKnob(m_usbKnob);
    // USB is connected on its own because it is not among boardKnobs, the knobs of the auxiliary
    // board's groups.
    for (QVantelKnob *knob : boardKnobs())
        connectMatrixKnob(knob);

    // A matrix gain knob writes its input's row, a master gain knob the master-gain word.
    MatrixRowLock *lock = AudioPageStyle::makeInputRowLock(this);
    // Each matrix knob locks with its input's row, and both master knobs with the single
    // master-gain row 0.
    for (const auto &[knob, input] : matrixKnobs())
        lock->addControl(knob, {{TMatrixSettings::Row::Input, input}});
    for (QVantelKnob *knob : {m_programKnob, m_coordKnob})
        lock->addControl(knob, {{TMatrixSettings::Row::MasterGain, 0}});
    // The input knobs and the pair buttons write audio settings.
    const std::pair<QWidget *, TAudioSettings::CtlrParam> audioControls[] = {
        {m_input1Knob, TAudioSettings::Input1Gain},
        {m_input2Knob, TAudioSettings::Input2Gain},
        {m_input3GainKnob, TAudioSettings::Input3Gain},
        {m_input3LevelKnob, TAudioSettings::Input3Level},
        {m_input4GainKnob, TAudioSettings::Input4Gain},
        {m_input4LevelKnob, TAudioSettings::Input4Level},
        {m_pair12Button, TAudioSettings::Input2Pair},
        {m_pair34Button, TAudioSettings::Input4Pair},
        {m_auxPairButton, TAudioSettings::AuxPair},
        {m_aesPairButton, TAudioSettings::AesPair},
        {m_aoipPairButton, TAudioSettings::RavInPair},
    };
    // These are registered with no matrix row, only their audio-setting key.
    for (const auto &[control, param] : audioControls)
        lock->addControl(control, {}, {param});
}

// The seven knob-to-input pairs, shared by lock registration and matrixKnobTurned so both use the
// same mapping.
std::array<std::pair<QVantelKnob *, int>, 7> QVantelAudioPage::matrixKnobs() const
{
    return {{{m_usbKnob, InputUsb},
             {m_aux1Knob, InputAux1},
             {m_aux2Knob, InputAux2},
             {m_aes1Knob, InputAes1},
             {m_aes2Knob, InputAes2},
             {m_aoip1Knob, InputAoip1},
             {m_aoip2Knob, InputAoip2}}};
}

// resetView uses 586 and 250, and the compact layout uses 362 and 26. For example, aoip1X = 26
// puts AoIP 2's knob at 138 and its meter at 126.
void QVantelAudioPage::placeAux1AndAoip(int aux1X, int aoip1X)
{
    // A knob's label stands above it (the group label and the channel numbers of the
    // audio-over-IP group below), its meter 12 pixels to the left; channel 2 is one column on.
    constexpr int kColumn = 112;
    m_meters[InputAux1]->move(aux1X - 12, 167);
    m_aux1Knob->move(aux1X, 171);
    m_aux1Label->move(aux1X, 139);
    m_meters[InputAoip1]->move(aoip1X - 12, 343);
    m_meters[InputAoip2]->move(aoip1X + kColumn - 12, 343);
    m_aoipLabel->move(aoip1X, 315);
    m_aoip1Knob->move(aoip1X, 347);
    m_aoip1Label->move(aoip1X, 432);
    m_aoip2Knob->move(aoip1X + kColumn, 347);
    m_aoip2Label->move(aoip1X + kColumn, 432);
}

// The labels of every auxiliary-board group, greyed together when the board is absent and restored
// by resetView.
std::array<QLabel *, 8> QVantelAudioPage::boardLabels() const
{
    return {m_aux1Label,
            m_aux2Label,
            m_aesLabel,
            m_aes1Label,
            m_aes2Label,
            m_aoipLabel,
            m_aoip1Label,
            m_aoip2Label};
}

// The six board knobs; USB's knob is not part of the board.
std::array<QVantelKnob *, 6> QVantelAudioPage::boardKnobs() const
{
    return {m_aux1Knob, m_aux2Knob, m_aes1Knob, m_aes2Knob, m_aoip1Knob, m_aoip2Knob};
}

void QVantelAudioPage::showEvent(QShowEvent *event)
{
    m_aoipLabel->setText(TComDevice::hasOption(TComDevice::OptionRavenna2) ? tr("DANTE")
                                                                           : tr("RAVENNA"));
    QVantelAudioWidget::showEvent(event);
}

// Reads the side-tone bit of the matrix options on each call, so callers see the current options.
bool QVantelAudioPage::sideTone()
{
    return (matrixSettings()->options() & TMatrixSettings::OptionSideTone) != 0;
}

// The grey palette is derived from the page's own palette.
void QVantelAudioPage::grey(QWidget *widget)
{
    widget->setPalette(AudioPageStyle::greyed(palette()));
}

void QVantelAudioPage::ungrey(QWidget *widget)
{
    // An empty palette makes the label follow the page's own palette again.
    widget->setPalette(QPalette());
}

// --- The operator's turns -----------------------------------------------------------------

void QVantelAudioPage::knob1ValueChanged(int value)
{
    // The analog gains go to the audio settings, not to the matrix.
    audioSettings()->setInput1Gain(value, true);
}

void QVantelAudioPage::knob2ValueChanged(int value)
{
    audioSettings()->setInput2Gain(value, true);
}

// Linear search of the seven pairs; the step becomes a float gain, e.g. 5 → 5.0.
void QVantelAudioPage::matrixKnobTurned(QVantelKnob *knob, int value)
{
    for (const auto &[candidate, input] : matrixKnobs()) {
        if (candidate == knob)
            matrixSettings()->setInputGain(input, float(value));
    }
}

void QVantelAudioPage::masterKnobTurned(QVantelKnob *knob, int value)
{
    // In extended mode the lowest steps stand for the gains their texts name.
    int gain = value;
    // useValueTexts is on only in extended mode, as set by setMasterScale. A step found among the
    // added texts writes the number its text names, e.g. step −15 with text "-40" writes −40;
    // other steps write their own value.
    if (knob->useValueTexts()) {
        const int index = knob->indexOfValue(value);
        if (index >= 0)
            gain = knob->textAt(index).toInt();
    }
    TMatrixSettings *matrix = matrixSettings();
    // The program master drives both program outputs, left and right, with the same gain;
    // coordination has one output.
    if (knob == m_programKnob) {
        matrix->setOutputGain(QVantel::OutputProgram, float(gain));
        matrix->setOutputGain(QVantel::OutputProgramRight, float(gain));
    } else {
        matrix->setOutputGain(QVantel::OutputCoord, float(gain));
    }
}

// Matches the sender against the five pair buttons and writes that pair's flag; any other button
// writes nothing.
void QVantelAudioPage::pairClicked(QVantelPair *button)
{
    TAudioSettings *audio = audioSettings();
    const bool checked = button->isChecked();
    if (button == m_pair12Button)
        audio->setInput2Pair(checked, true);
    else if (button == m_pair34Button)
        audio->setInput4Pair(checked, true);
    else if (button == m_auxPairButton)
        audio->setAuxPair(checked, true);
    else if (button == m_aesPairButton)
        audio->setAesPair(checked, true);
    else if (button == m_aoipPairButton)
        audio->setRavInPair(checked, true);
}

void QVantelAudioPage::page1Clicked()
{
    emit pageActivated(QVantel::AudioInputPage);
}

// --- Model to controls --------------------------------------------------------------------

void QVantelAudioPage::matrixInputGainChanged(QVantel::Inputs input)
{
    // Only the seven matrix-knob inputs have a knob here. Analog inputs and any other input return
    // at once.
    QVantelKnob *knob = nullptr;
    switch (int(input)) {
    case InputUsb:
        knob = m_usbKnob;
        break;
    case InputAux1:
        knob = m_aux1Knob;
        break;
    case InputAux2:
        knob = m_aux2Knob;
        break;
    case InputAes1:
        knob = m_aes1Knob;
        break;
    case InputAes2:
        knob = m_aes2Knob;
        break;
    case InputAoip1:
        knob = m_aoip1Knob;
        break;
    case InputAoip2:
        knob = m_aoip2Knob;
        break;
    default:
        return;
    }
    // The knob shows the gain cut toward zero.
    showValue(knob, int(matrixSettings()->inputGain(input)));
}

// Either program output updates the one program knob, so the knob shows the gain reported last.
void QVantelAudioPage::matrixOutputGainChanged(QVantel::Outputs output)
{
    if (output == QVantel::OutputProgram || output == QVantel::OutputProgramRight)
        showMasterGain(m_programKnob, matrixSettings()->outputGain(output));
    else if (output == QVantel::OutputCoord)
        showMasterGain(m_coordKnob, matrixSettings()->outputGain(output));
}

// Reverses masterKnobTurned. In extended mode the gain is formatted with up to six significant
// digits (−30.0 becomes "-30") and looked up among the texts, giving the step that names it. A
// gain with no text, or any gain in standard mode, shows as itself, truncated toward zero.
void QVantelAudioPage::showMasterGain(QVantelKnob *knob, float gain)
{
    int value = int(gain);
    if (knob->useValueTexts()) {
        const int index = knob->indexOfText(QString::number(double(gain), 'g', 6));
        if (index >= 0)
            value = knob->valueAt(index);
    }
    showValue(knob, value);
}

// On matrix readiness, replays every input and output gain this page shows. OutputProgramRight
// comes after OutputProgram, so the program knob ends on the right output's gain.
void QVantelAudioPage::matrixControllerStateChanged(TComController *controller)
{
    if (controller->state() != TComController::StateReady)
        return;
    for (QVantel::Inputs input :
         {InputUsb, InputAux1, InputAux2, InputAes1, InputAes2, InputAoip1, InputAoip2}) {
        matrixInputGainChanged(input);
    }
    for (QVantel::Outputs output :
         {QVantel::OutputProgram, QVantel::OutputProgramRight, QVantel::OutputCoord}) {
        matrixOutputGainChanged(output);
    }
}

// Mirrors one changed audio setting onto its control. For inputs 3 and 4 it also keeps the matrix
// gain in step with the pad: an unpadded input's matrix gain is zeroed unless side tone is on, and
// a padded one follows its level.
void QVantelAudioPage::audioControllerParamChanged(TComController *,
                                                   TAudioSettings::CtlrParam param)
{
    TAudioSettings *audio = audioSettings();
    TMatrixSettings *matrix = matrixSettings();
    const bool isExtended = comDevice()->isExtendedMode();
    switch (param) {
    case TAudioSettings::Input1Gain:
        showValue(m_input1Knob, audio->input1Gain());
        break;
    case TAudioSettings::Input2Gain:
        showValue(m_input2Knob, audio->input2Gain());
        break;
    case TAudioSettings::Input2Pair:
        showChecked(m_pair12Button, audio->input2Pair());
        // In extended mode a paired input 2 is locked; in standard mode input 2 is locked while
        // side tone is on instead.
        m_input2Knob->setEnabled(isExtended ? !audio->input2Pair() : !sideTone());
        break;
    case TAudioSettings::Input3Gain:
        showValue(m_input3GainKnob, audio->input3Gain());
        if (!audio->input3Pad() && !sideTone())
            matrix->setInputGain(Input3, 0.0F);
        break;
    case TAudioSettings::Input3Level:
        showValue(m_input3LevelKnob, audio->input3Level());
        // With the pad on, the matrix gain is the level plus auxGain(2), e.g. level −6 with an aux
        // gain of 3 gives −3. A paired input 4 takes the same gain.
        if (audio->input3Pad()) {
            const float gain = float(audio->input3Level()) + matrix->auxGain(2);
            matrix->setInputGain(Input3, gain);
            if (audio->input4Pair())
                matrix->setInputGain(Input4, gain);
        }
        break;
    // Switching the pad swaps which knob shows, and sets the matrix gain to the level with the pad
    // on or to 0 with it off.
    case TAudioSettings::Input3Pad:
        m_input3GainKnob->setVisible(!audio->input3Pad());
        m_input3LevelKnob->setVisible(audio->input3Pad());
        matrix->setInputGain(Input3, audio->input3Pad() ? float(audio->input3Level()) : 0.0F);
        break;
    case TAudioSettings::Input4Gain:
        showValue(m_input4GainKnob, audio->input4Gain());
        if (!audio->input4Pad() && !sideTone())
            matrix->setInputGain(Input4, 0.0F);
        break;
    case TAudioSettings::Input4Level:
        showValue(m_input4LevelKnob, audio->input4Level());
        // Input 4's own level is not written while it is paired in extended mode, because input
        // 3's level handler writes input 4 whenever the pair is on.
        if (audio->input4Pad() && !(isExtended && audio->input4Pair()))
            matrix->setInputGain(Input4, float(audio->input4Level()) + matrix->auxGain(3));
        break;
    case TAudioSettings::Input4Pad: {
        // The compact Hardware-2 unit has no input 4, so neither knob shows there whatever the pad
        // says; the matrix gain is still written.
        const bool hasInput4 = !TComDevice::hasOption(TComDevice::OptionHardware2);
        m_input4GainKnob->setVisible(!audio->input4Pad() && hasInput4);
        m_input4LevelKnob->setVisible(audio->input4Pad() && hasInput4);
        matrix->setInputGain(Input4, audio->input4Pad() ? float(audio->input4Level()) : 0.0F);
        break;
    }
    case TAudioSettings::Input4Pair: {
        showChecked(m_pair34Button, audio->input4Pair());
        // Both input-4 knobs lock together; standard mode locks them while side tone is on.
        const bool enabled = isExtended ? !audio->input4Pair() : !sideTone();
        m_input4GainKnob->setEnabled(enabled);
        m_input4LevelKnob->setEnabled(enabled);
        break;
    }
    case TAudioSettings::InputSource:
        // The input source matters only where AUX 2 and AES share a connection, which needs the
        // board and the Hardware-134 option.
        if (audio->auxiliaryBoard() && TComDevice::hasOption(TComDevice::OptionHardware134))
            applyInputSource();
        break;
    case TAudioSettings::AuxPair:
        showChecked(m_auxPairButton, audio->auxPair());
        // The second member of each digital pair locks only in extended mode with its pair on.
        m_aux2Knob->setEnabled(isExtended ? !audio->auxPair() : true);
        break;
    case TAudioSettings::AesPair:
        showChecked(m_aesPairButton, audio->aesPair());
        m_aes2Knob->setEnabled(isExtended ? !audio->aesPair() : true);
        break;
    case TAudioSettings::RavInPair:
        showChecked(m_aoipPairButton, audio->ravInPair());
        m_aoip2Knob->setEnabled(isExtended ? !audio->ravInPair() : true);
        break;
    default:
        break;
    }
}

// Makes one side of the shared connection usable and greys the other. An analog source makes AUX 2
// usable and greys AES; a digital source does the reverse. The active side's pair button shows
// only in extended mode, and its second knob keeps its pair lock.
void QVantelAudioPage::applyInputSource()
{
    TAudioSettings *audio = audioSettings();
    const bool isExtended = comDevice()->isExtendedMode();
    if (audio->inputSource() == TAudioSettings::SourceAnalog) {
        ungrey(m_aux2Label);
        m_aux2Knob->setEnabled(isExtended ? !audio->auxPair() : true);
        m_auxPairButton->setVisible(isExtended);
        showChecked(m_auxPairButton, audio->auxPair());
        m_meters[InputAux2]->setEnabled(true);
        for (QLabel *label : {m_aesLabel, m_aes1Label, m_aes2Label})
            grey(label);
        m_aes1Knob->setEnabled(false);
        m_aes2Knob->setEnabled(false);
        m_aesPairButton->hide();
        m_meters[InputAes1]->setEnabled(false);
        m_meters[InputAes2]->setEnabled(false);
    } else {
        grey(m_aux2Label);
        m_aux2Knob->setEnabled(false);
        m_auxPairButton->hide();
        m_meters[InputAux2]->setEnabled(false);
        for (QLabel *label : {m_aesLabel, m_aes1Label, m_aes2Label})
            ungrey(label);
        m_aes1Knob->setEnabled(true);
        m_aes2Knob->setEnabled(isExtended ? !audio->aesPair() : true);
        m_aesPairButton->setVisible(isExtended);
        showChecked(m_aesPairButton, audio->aesPair());
        m_meters[InputAes1]->setEnabled(true);
        m_meters[InputAes2]->setEnabled(true);
    }
}

// Applies a freshly loaded audio state, running applyHardwareLayout first. Without the board,
// every board group is greyed and disabled. With the board but no Hardware-134, AUX 2 and AES both
// stay and only their pair buttons hide. With the shared connection, the input source picks AUX 2
// or AES. Afterwards the analog knobs are unlocked by pair flag and refilled, and the pad decides
// inputs 3 and 4.
void QVantelAudioPage::audioControllerStateChanged(TComController *controller)
{
    if (controller->state() != TComController::StateReady)
        return;
    TAudioSettings *audio = audioSettings();
    TMatrixSettings *matrix = matrixSettings();
    const bool isExtended = comDevice()->isExtendedMode();

    applyHardwareLayout();
    if (!audio->auxiliaryBoard()) {
        for (QLabel *label : boardLabels())
            grey(label);
        for (QVantelKnob *knob : boardKnobs())
            knob->setEnabled(false);
        for (int input : {InputAux1, InputAux2, InputAes1, InputAes2, InputAoip1, InputAoip2})
            m_meters[input]->setEnabled(false);
    } else if (!TComDevice::hasOption(TComDevice::OptionHardware134)) {
        m_auxPairButton->hide();
        m_aesPairButton->hide();
    } else if (audio->inputSource() == TAudioSettings::SourceAnalog) {
        for (QLabel *label : {m_aesLabel, m_aes1Label, m_aes2Label})
            grey(label);
        m_aux2Knob->setEnabled(isExtended ? !audio->auxPair() : true);
        m_aes1Knob->setEnabled(false);
        m_aes2Knob->setEnabled(false);
        m_auxPairButton->setVisible(isExtended);
        showChecked(m_auxPairButton, audio->auxPair());
        m_aesPairButton->hide();
        m_meters[InputAes1]->setEnabled(false);
        m_meters[InputAes2]->setEnabled(false);
    } else {
        grey(m_aux2Label);
        m_aux2Knob->setEnabled(false);
        m_aes2Knob->setEnabled(isExtended ? !audio->aesPair() : true);
        m_auxPairButton->hide();
        m_aesPairButton->setVisible(isExtended);
        showChecked(m_aesPairButton, audio->aesPair());
        m_meters[InputAux2]->setEnabled(false);
    }

    // Same enabling as enableInputKnobs.
    m_input1Knob->setEnabled(true);
    m_input2Knob->setEnabled(isExtended ? !audio->input2Pair() : true);
    m_input3GainKnob->setEnabled(true);
    m_input3LevelKnob->setEnabled(true);
    const bool input4Enabled = isExtended ? !audio->input4Pair() : true;
    m_input4GainKnob->setEnabled(input4Enabled);
    m_input4LevelKnob->setEnabled(input4Enabled);

    showValue(m_input1Knob, audio->input1Gain());
    showValue(m_input2Knob, audio->input2Gain());
    showValue(m_input3GainKnob, audio->input3Gain());
    showValue(m_input3LevelKnob, audio->input3Level());
    showValue(m_input4GainKnob, audio->input4Gain());
    showValue(m_input4LevelKnob, audio->input4Level());

    m_input3GainKnob->setVisible(!audio->input3Pad());
    m_input3LevelKnob->setVisible(audio->input3Pad());
    // With the pad on, the matrix gain is the level; with it off, 0.
    matrix->setInputGain(Input3, audio->input3Pad() ? float(audio->input3Level()) : 0.0F);
    // Input 4 is left alone on the compact unit, which has none.
    if (!TComDevice::hasOption(TComDevice::OptionHardware2)) {
        m_input4GainKnob->setVisible(!audio->input4Pad());
        m_input4LevelKnob->setVisible(audio->input4Pad());
        matrix->setInputGain(Input4, audio->input4Pad() ? float(audio->input4Level()) : 0.0F);
    }

    const bool ravenna = TComDevice::hasOption(TComDevice::OptionRavenna);
    // AoIP 2 needs the Ravenna option; in extended mode the audio-over-IP input pair also locks
    // it.
    m_aoip2Knob->setEnabled(ravenna && (isExtended ? !audio->ravInPair() : true));

    m_pair12Button->setVisible(isExtended);
    showChecked(m_pair12Button, audio->input2Pair());
    m_pair34Button->setVisible(isExtended);
    showChecked(m_pair34Button, audio->input4Pair());
    m_aoipPairButton->setVisible(ravenna && isExtended);
    showChecked(m_aoipPairButton, audio->ravInPair());
}

// A full device report lays the page out for the hardware and greys the audio-over-IP group when
// the Ravenna option is absent. An operation-mode report reapplies the mode.
void QVantelAudioPage::deviceStateChanged(TComDevice::DeviceState state)
{
    if (state == TComDevice::DeviceStateAll) {
        applyHardwareLayout();
        if (!TComDevice::hasOption(TComDevice::OptionRavenna)) {
            for (QLabel *label : {m_aoipLabel, m_aoip1Label, m_aoip2Label})
                grey(label);
            m_aoip1Knob->setEnabled(false);
            m_aoip2Knob->setEnabled(false);
            m_meters[InputAoip1]->setEnabled(false);
            m_meters[InputAoip2]->setEnabled(false);
        }
    } else if (state == TComDevice::OperationModeState) {
        applyOperationMode(comDevice()->isExtendedMode());
    }
}

// Zeroes the matrix gains of the four analog inputs and the four stored gains. It runs when the
// unit enters standard mode and when side tone turns off.
void QVantelAudioPage::clearInputGains()
{
    TMatrixSettings *matrix = matrixSettings();
    for (int input : {Input1, Input2, Input3, Input4})
        matrix->setInputGain(input, 0.0F);
    for (int index = 0; index < 4; ++index)
        matrix->setStoredGain(index, 0.0F);
}

void QVantelAudioPage::applyOperationMode(bool extended)
{
    TAudioSettings *audio = audioSettings();
    const bool analog = audio->inputSource() == TAudioSettings::SourceAnalog;
    const bool ravenna = TComDevice::hasOption(TComDevice::OptionRavenna);
    // The input source picks AUX 2 or AES only where they share a connection; without the
    // board neither is there.
    const bool board = audio->auxiliaryBoard();
    const bool shared = board && TComDevice::hasOption(TComDevice::OptionHardware134);
    // Worked example: with the board, Hardware-134 and an analog source, shared is true, so aux2
    // is true and aes is false. Without Hardware-134, both are true. Without the board, all four
    // flags are false.
    const bool aux2 = board && (!shared || analog);
    const bool aes = board && (!shared || !analog);
    const bool aoip = board && ravenna;
    // Extended mode shows the pair buttons that apply and locks each second member while its pair
    // is on.
    if (extended) {
        m_pair12Button->show();
        m_pair34Button->show();
        m_auxPairButton->setVisible(shared && analog);
        m_aesPairButton->setVisible(shared && !analog);
        m_aoipPairButton->setVisible(ravenna);
        m_aux2Knob->setEnabled(aux2 && !audio->auxPair());
        m_aes2Knob->setEnabled(aes && !audio->aesPair());
        m_aoip2Knob->setEnabled(aoip && !audio->ravInPair());
        m_input1Knob->setEnabled(true);
        m_input2Knob->setEnabled(!audio->input2Pair());
        m_input3GainKnob->setEnabled(true);
        m_input3LevelKnob->setEnabled(true);
        m_input4GainKnob->setEnabled(!audio->input4Pair());
        m_input4LevelKnob->setEnabled(!audio->input4Pair());
    } else {
        // Standard mode has no pairs: every pair button hides, second knobs depend only on their
        // input being present, every analog knob is usable, and the analog matrix gains are
        // cleared.
        for (QVantelPair *pair :
             {m_pair12Button, m_pair34Button, m_auxPairButton, m_aesPairButton, m_aoipPairButton}) {
            pair->hide();
        }
        m_aux2Knob->setEnabled(aux2);
        m_aes2Knob->setEnabled(aes);
        m_aoip2Knob->setEnabled(aoip);
        for (QVantelKnob *knob : {m_input1Knob,
                                  m_input2Knob,
                                  m_input3GainKnob,
                                  m_input3LevelKnob,
                                  m_input4GainKnob,
                                  m_input4LevelKnob}) {
            knob->setEnabled(true);
        }
        clearInputGains();
    }
    // The master knobs' range and texts follow the mode in both branches.
    setMasterScale(extended);
}

// Unlocks the analog knobs, keeping only the extended-mode pair locks.
void QVantelAudioPage::enableInputKnobs()
{
    TAudioSettings *audio = audioSettings();
    const bool isExtended = comDevice()->isExtendedMode();
    m_input1Knob->setEnabled(true);
    m_input2Knob->setEnabled(isExtended ? !audio->input2Pair() : true);
    m_input3GainKnob->setEnabled(true);
    m_input3LevelKnob->setEnabled(true);
    const bool input4 = isExtended ? !audio->input4Pair() : true;
    m_input4GainKnob->setEnabled(input4);
    m_input4LevelKnob->setEnabled(input4);
}

// Acts only when the side-tone bit differs from its previous value. For example, previous options
// with side tone set and current ones without it lead to clearInputGains.
void QVantelAudioPage::matrixOptionsChanged(TMatrixSettings::MatrixOpts previous)
{
    const bool before = (previous & TMatrixSettings::OptionSideTone) != 0;
    if (before == sideTone())
        return;
    enableInputKnobs();
    if (!sideTone())
        clearInputGains();
}

void QVantelAudioPage::applyHardwareLayout()
{
    if (TComDevice::hasOption(TComDevice::OptionHardware2)) {
        // The compact unit: no INPUT 4, USB, AUX 2 or AES inputs.
        m_meters[Input4]->setEnabled(false);
        m_input4Label->hide();
        m_input4GainKnob->hide();
        m_input4LevelKnob->hide();
        m_meters[InputUsb]->setEnabled(false);
        m_usbLabel->hide();
        m_usbKnob->hide();
        m_meters[InputAux2]->setEnabled(false);
        m_aux2Label->hide();
        m_aux2Knob->hide();
        m_meters[InputAes1]->setEnabled(false);
        m_meters[InputAes2]->setEnabled(false);
        for (QWidget *widget : {static_cast<QWidget *>(m_aesLabel),
                                static_cast<QWidget *>(m_aes1Label),
                                static_cast<QWidget *>(m_aes2Label),
                                static_cast<QWidget *>(m_aes1Knob),
                                static_cast<QWidget *>(m_aes2Knob)}) {
            widget->hide();
        }
        // AUX 1 takes the place of INPUT 4, the audio-over-IP group that of the AES group.
        placeAux1AndAoip(362, 26);
        // The compact unit offers no pairs.
        for (QVantelPair *pair :
             {m_pair12Button, m_pair34Button, m_auxPairButton, m_aesPairButton, m_aoipPairButton}) {
            pair->hide();
        }
    }
    // Runs for every unit, so the master scale matches the current mode after any layout pass.
    setMasterScale(comDevice()->isExtendedMode());
}

// Extended mode gives −17 to 12 with the value texts, the bottom step reading Off; standard mode
// gives −12 to 12 as plain numbers. Signals are blocked so that a value moved by the new range is
// not written as a gain.
void QVantelAudioPage::setMasterScale(bool isExtended)
{
    for (QVantelKnob *knob : {m_programKnob, m_coordKnob}) {
        const QSignalBlocker blocker(knob);
        if (isExtended)
            knob->setMinimum(-17, tr("Off"));
        else
            knob->setMinimum(-12);
        knob->setMaximum(12);
        knob->setUseValueTexts(isExtended);
    }
}

// Restores the full default layout for the next unit: every label ungreyed and shown, gain knobs
// in place of level knobs, every knob enabled, and AUX 1 and the audio-over-IP group back at 586
// and 250. Firmware then decides the master knobs and the meters.
void QVantelAudioPage::resetView()
{
    ungrey(m_input4Label);
    ungrey(m_usbLabel);
    for (QLabel *label : boardLabels())
        ungrey(label);
    for (QLabel *label :
         {m_input4Label, m_usbLabel, m_aux2Label, m_aesLabel, m_aes1Label, m_aes2Label}) {
        label->show();
    }
    m_input3GainKnob->show();
    m_input3LevelKnob->hide();
    m_input4GainKnob->show();
    m_input4LevelKnob->hide();
    m_usbKnob->show();
    for (QVantelKnob *knob : boardKnobs())
        knob->show();
    for (QVantelKnob *knob : {m_input1Knob,
                              m_input2Knob,
                              m_input3GainKnob,
                              m_input3LevelKnob,
                              m_input4GainKnob,
                              m_input4LevelKnob,
                              m_usbKnob}) {
        knob->setEnabled(true);
    }
    for (QVantelKnob *knob : boardKnobs())
        knob->setEnabled(true);
    placeAux1AndAoip(586, 250);

    // The master gains can be set from 1.6 on; the unit reports input levels from 1.8 on.
    const bool masterGain = firmwareAtLeast(kFirmware1_6);
    m_programKnob->setEnabled(masterGain);
    m_coordKnob->setEnabled(masterGain);
    const bool levels = firmwareAtLeast(kFirmware1_8);
    // Every meter is hidden and disabled on firmware before kFirmware1_8, and reset to full scale
    // either way.
    for (const auto &[input, meter] : m_meters) {
        meter->setVisible(levels);
        meter->setEnabled(levels);
        meter->setLevel(meter->maximum(), true);
    }
}

// Feeds levels to the meters in m_meters' iteration order: levels[0] to the first meter, and so
// on. With count 3 only the first three meters change. Levels past the last meter are ignored, and
// a null array or a count below 1 does nothing.
void QVantelAudioPage::setMeterLevels(const int *levels, int count, bool reset)
{
    if (!levels || count < 1)
        return;
    int index = 0;
    for (const auto &[input, meter] : m_meters) {
        if (index >= count)
            break;
        meter->setLevel(levels[index], reset);
        ++index;
    }
}

/*
 * Shows a routing grid for seven inputs against three matrix outputs: each column has a name
 * button that opens a rename keyboard and one switch per output row, and each switch turns one
 * matrix node on or off. Clicks write to the matrix settings, and the matrix signals write back
 * through matrixNodeChanged and matrixInputNameChanged, so the switches show what the matrix
 * holds. Device and audio controller signals then reshape the grid. applyHardwareLayout hides and
 * repacks columns on the compact unit, and applyOperationMode shows or hides the right-programme
 * row. applyPairRule and setColumnGreyed hide, disable or grey the switches of paired or inactive
 * sources, and resetView undoes the hiding, greying and repacking.
 */
#include "pages/qvantelaudioauxiliarypage.h"

#include "pages/audiopagestyle.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelswitch.h"
#include "widgets/qvantelvirtual.h"

#include <QLabel>

#include <algorithm>

namespace {

// Inputs of the columns: USB, AUX 1, AUX 2, AES 1, AES 2 and the two audio-over-IP inputs.
constexpr int kInputs[] = {QVantel::InputUsb,
                           QVantel::InputAux1,
                           QVantel::InputAux2,
                           QVantel::InputAes1,
                           QVantel::InputAes2,
                           QVantel::InputAoip1,
                           QVantel::InputAoip2};
// Left edge of each column's name button, 102 pixels apart; a column's switches sit kSwitchOffset
// to the right, so column 0's switches are at x 43 and column 6's at x 655.
constexpr int kButtonX[] = {24, 126, 228, 330, 432, 534, 636};
// Outputs and switch y of the rows.
constexpr int kOutputs[]
    = {QVantel::OutputProgram, QVantel::OutputProgramRight, QVantel::OutputCoord};
// Top of each output row's switches, 60 pixels apart; the third row is moved up to 276 in standard
// mode and on the compact unit.
constexpr int kRowY[] = {216, 276, 336};
constexpr int kSwitchOffset = 19;

// Column indices in the order of kInputs, so Aux1 + 2 * pair and Aux2 + 2 * pair give the two
// members of a stereo pair.
enum Column { Usb, Aux1, Aux2, Aes1, Aes2, Aoip1, Aoip2 };

// The compact unit (hardware variant 2) has no USB, AUX 2 or AES inputs.
constexpr std::array<int, 4> kCompactAbsent = {Usb, Aux2, Aes1, Aes2};

// Linear search of kInputs; it returns -1 for an input with no column here, which callers use to
// ignore matrix signals for other inputs.
int columnOfInput(int input)
{
    for (int column = 0; column < QVantelAudioAuxiliaryPage::ColumnCount; ++column) {
        if (kInputs[column] == input)
            return column;
    }
    return -1;
}

// Returns the row of an output, or -1 when the output is not one of the three rows shown.
int rowOfOutput(int output)
{
    for (int row = 0; row < QVantelAudioAuxiliaryPage::RowCount; ++row) {
        if (kOutputs[row] == output)
            return row;
    }
    return -1;
}

// Maps a pair index to its stored pairing flag: 0 is the AUX pair, 1 the AES pair, and any other
// value the audio-over-IP pair.
bool pairFlag(int pair)
{
    const TAudioSettings *audio = audioSettings();
    switch (pair) {
    case 0:
        return audio->auxPair();
    case 1:
        return audio->aesPair();
    default:
        return audio->ravInPair();
    }
}

} // namespace

// Every widget is built before any signal is connected, so no slot can run against an empty grid.
QVantelAudioAuxiliaryPage::QVantelAudioAuxiliaryPage(QWidget *parent)
    : QVantelAudioWidget(parent)
{
    buildUi();

    // A full device state rebuilds layout, mode and availability; an operation-mode state only
    // redoes the mode.
    connect(comDevice(),
            &TComDevice::deviceStateChanged,
            this,
            &QVantelAudioAuxiliaryPage::deviceStateChanged);
    TAudioSettings *audio = audioSettings();
    connect(audio,
            &TComController::controllerStateChanged,
            this,
            &QVantelAudioAuxiliaryPage::audioControllerStateChanged);
    connect(audio,
            &TAudioSettings::controllerParamChanged,
            this,
            &QVantelAudioAuxiliaryPage::audioControllerParamChanged);
    // Matrix readiness, name changes and node changes keep the button titles and switch states in
    // step with the matrix.
    TMatrixSettings *matrix = matrixSettings();
    connect(matrix,
            &TComController::controllerStateChanged,
            this,
            &QVantelAudioAuxiliaryPage::matrixControllerStateChanged);
    connect(matrix,
            &TMatrixSettings::inputNameChanged,
            this,
            &QVantelAudioAuxiliaryPage::matrixInputNameChanged);
    connect(
        matrix, &TMatrixSettings::nodeChanged, this, &QVantelAudioAuxiliaryPage::matrixNodeChanged);
}

QVantelAudioAuxiliaryPage::~QVantelAudioAuxiliaryPage() = default;

void QVantelAudioAuxiliaryPage::buildUi()
{
    // The normal palette is the page's own with a grey window and white text; the greyed one is
    // derived from it once, and setColumnGreyed and resetView swap between the two.
    m_normalPalette = palette();
    m_normalPalette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::gray));
    m_normalPalette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    m_greyedPalette = AudioPageStyle::greyed(m_normalPalette);

    const QFont font = AudioPageStyle::pixelFont(this, 14);
    for (int column = 0; column < ColumnCount; ++column) {
        auto *button = new QVantelButton(this);
        button->setObjectName(QStringLiteral("columnButton%1").arg(column + 1));
        button->setGeometry(kButtonX[column], 138, 98, 52);
        button->setPalette(m_normalPalette);
        button->setFont(font);
        button->setText(AudioPageStyle::buttonTitle(kInputs[column]));
        // The column is captured by value, so each button reports its own column.
        connect(button, &QVantelButton::clicked, this, [this, column] { buttonClicked(column); });
        m_buttons[size_t(column)] = button;
        for (int row = 0; row < RowCount; ++row) {
            auto *toggle = new QVantelSwitch(this);
            toggle->setObjectName(QStringLiteral("switch%1_%2").arg(column + 1).arg(row));
            toggle->setCheckable(true);
            // Switches start in the three-row extended layout; applyHardwareLayout and
            // applyOperationMode move them later.
            toggle->setGeometry(kButtonX[column] + kSwitchOffset, kRowY[row], 60, 34);
            connect(toggle, &QVantelSwitch::clicked, this, [this, column, row] {
                switchClicked(column, row);
            });
            m_switches[size_t(column)][size_t(row)] = toggle;
        }
    }
    // A column's name and switches write its input's row.
    MatrixRowLock *lock = AudioPageStyle::makeInputRowLock(this);
    for (int column = 0; column < ColumnCount; ++column) {
        const std::vector<MatrixRowLock::RowId> inputRow
            = {{TMatrixSettings::Row::Input, kInputs[column]}};
        lock->addControl(m_buttons[size_t(column)], inputRow);
        for (QVantelSwitch *toggle : m_switches[size_t(column)])
            lock->addControl(toggle, inputRow);
    }

    // Row labels sit right of the last column at x 734; applyOperationMode replaces their texts to
    // match the number of visible rows.
    const QString texts[] = {tr("Prog\nLeft"), tr("Prog\nRight"), tr("Coord.")};
    for (int row = 0; row < RowCount; ++row) {
        QLabel *label = AudioPageStyle::makeLabel(
            texts[row], this, QRect(734, kRowY[row], 66, 34), 14, Qt::AlignLeft | Qt::AlignVCenter);
        label->setObjectName(QStringLiteral("rowLabel%1").arg(row));
        m_rowLabels[size_t(row)] = label;
    }

    // The bar's buttons 0, 2 and 3 switch to the input, output and main audio pages through
    // pageActivated.
    const auto bar = AudioPageStyle::makeNavigationBar(this, 1);
    connect(bar[0], &QVantelButton::clicked, this, &QVantelAudioAuxiliaryPage::page1Clicked);
    connect(bar[2], &QVantelButton::clicked, this, &QVantelAudioAuxiliaryPage::page2Clicked);
    connect(bar[3], &QVantelButton::clicked, this, &QVantelAudioAuxiliaryPage::page3Clicked);
}

// Returns null for an index outside the 7 by 3 grid; buildUi fills every in-range cell.
QVantelSwitch *QVantelAudioAuxiliaryPage::switchAt(int column, int row) const
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount)
        return nullptr;
    return m_switches[size_t(column)][size_t(row)];
}

QVantelButton *QVantelAudioAuxiliaryPage::columnButton(int column) const
{
    return column >= 0 && column < ColumnCount ? m_buttons[size_t(column)] : nullptr;
}

QLabel *QVantelAudioAuxiliaryPage::rowLabel(int row) const
{
    return row >= 0 && row < RowCount ? m_rowLabels[size_t(row)] : nullptr;
}

void QVantelAudioAuxiliaryPage::showEvent(QShowEvent *event)
{
    // Titles are re-read on every show, so a name changed while the page was hidden still appears.
    for (int column = 0; column < ColumnCount; ++column)
        m_buttons[size_t(column)]->setText(AudioPageStyle::buttonTitle(kInputs[column]));
    QVantelAudioWidget::showEvent(event);
}

void QVantelAudioAuxiliaryPage::switchClicked(int column, int row)
{
    // Sends the switch's checked state as the new state of the node joining this column's input
    // and this row's output.
    matrixSettings()->setNodeOn(kInputs[column], kOutputs[row], switchAt(column, row)->isChecked());
}

void QVantelAudioAuxiliaryPage::matrixNodeChanged(QVantel::Inputs input, QVantel::Outputs output)
{
    const int column = columnOfInput(input);
    const int row = rowOfOutput(output);
    // Signals for inputs or outputs not on this page are ignored; otherwise the switch is set from
    // the node the matrix stores, not from the signal.
    if (column < 0 || row < 0)
        return;
    switchAt(column, row)->setChecked(matrixSettings()->node(input, output).isOn());
}

void QVantelAudioAuxiliaryPage::matrixInputNameChanged(QVantel::Inputs input)
{
    const int column = columnOfInput(input);
    if (column >= 0)
        m_buttons[size_t(column)]->setText(AudioPageStyle::buttonTitle(input));
}

void QVantelAudioAuxiliaryPage::matrixControllerStateChanged(TComController *controller)
{
    // Only a ready controller is read; on ready, all seven titles and all 21 nodes are refreshed.
    if (controller->state() != TComController::StateReady)
        return;
    for (int input : kInputs)
        matrixInputNameChanged(QVantel::Inputs(input));
    for (int input : kInputs) {
        for (int output : kOutputs)
            matrixNodeChanged(QVantel::Inputs(input), QVantel::Outputs(output));
    }
}

void QVantelAudioAuxiliaryPage::setColumnUnavailable(int column)
{
    // Only resetView enables the button again; setColumnGreyed never touches its enabled state.
    m_buttons[size_t(column)]->setEnabled(false);
    setColumnGreyed(column, true);
}

void QVantelAudioAuxiliaryPage::setColumnGreyed(int column, bool greyed)
{
    // Greying swaps the button palette and disables the switches; ungreying reverses both.
    m_buttons[size_t(column)]->setPalette(greyed ? m_greyedPalette : m_normalPalette);
    // A locked switch cannot be switched, yet it shows how the unit routes the source: drawn
    // off, it would claim a routing the unit does not have.
    for (QVantelSwitch *toggle : m_switches[size_t(column)])
        toggle->setEnabled(!greyed);
    // The column's three nodes are re-read from the matrix on both greying and ungreying.
    for (int output : kOutputs)
        matrixNodeChanged(QVantel::Inputs(kInputs[column]), QVantel::Outputs(output));
}

void QVantelAudioAuxiliaryPage::deviceStateChanged(TComDevice::DeviceState state)
{
    // A full device state applies the layout, then the mode, then marks both audio-over-IP columns
    // unavailable when the Ravenna option is missing.
    if (state == TComDevice::DeviceStateAll) {
        applyHardwareLayout();
        applyOperationMode(comDevice()->isExtendedMode());
        if (!TComDevice::hasOption(TComDevice::OptionRavenna)) {
            setColumnUnavailable(Aoip1);
            setColumnUnavailable(Aoip2);
        }
    } else if (state == TComDevice::OperationModeState) {
        // An operation-mode change only redoes the mode-dependent rows and labels; layout and
        // availability stay as set.
        applyOperationMode(comDevice()->isExtendedMode());
    }
}

void QVantelAudioAuxiliaryPage::audioControllerStateChanged(TComController *controller)
{
    if (controller->state() != TComController::StateReady)
        return;
    // Layout is reapplied on every ready state, as on a full device state.
    applyHardwareLayout();
    const TAudioSettings *audio = audioSettings();
    // Without an auxiliary board every column but USB is disabled and greyed, and no source or
    // pair rule is applied.
    if (!audio->auxiliaryBoard()) {
        for (int column = Aux1; column <= Aoip2; ++column)
            setColumnUnavailable(column);
        return;
    }
    // Source greying and pair rules apply only with OptionHardware134; without it the method
    // returns here.
    if (!TComDevice::hasOption(TComDevice::OptionHardware134))
        return;
    // Greying here only adds: a non-analog source greys AUX 2 and an analog source greys both AES
    // columns; only an InputSource change ungreys the other side.
    if (audio->inputSource() != TAudioSettings::SourceAnalog) {
        setColumnGreyed(Aux2, true);
    } else {
        setColumnGreyed(Aes1, true);
        setColumnGreyed(Aes2, true);
    }
    // Pairs 0, 1 and 2 cover columns 1 and 2, 3 and 4, and 5 and 6.
    for (int pair = 0; pair < 3; ++pair)
        applyPairRule(pair);
}

void QVantelAudioAuxiliaryPage::audioControllerParamChanged(TComController *,
                                                            TAudioSettings::CtlrParam param)
{
    switch (param) {
    case TAudioSettings::InputSource: {
        const TAudioSettings *audio = audioSettings();
        // Ignored without an auxiliary board or without OptionHardware134, the same gate as in
        // audioControllerStateChanged.
        if (!audio->auxiliaryBoard() || !TComDevice::hasOption(TComDevice::OptionHardware134))
            return;
        // Both sides are set here: analog greys AES 1 and AES 2 and ungreys AUX 2, and any other
        // source does the reverse.
        const bool analog = audio->inputSource() == TAudioSettings::SourceAnalog;
        setColumnGreyed(Aes1, analog);
        setColumnGreyed(Aes2, analog);
        setColumnGreyed(Aux2, !analog);
        break;
    }
    // Each pair flag re-applies only its own pair's rule.
    case TAudioSettings::AuxPair:
        applyPairRule(0);
        break;
    case TAudioSettings::AesPair:
        applyPairRule(1);
        break;
    case TAudioSettings::RavInPair:
        applyPairRule(2);
        break;
    default:
        break;
    }
}

void QVantelAudioAuxiliaryPage::applyPairRule(int pair)
{
    // Pairs are columns AUX 1/2, AES 1/2 and the two audio-over-IP inputs. In extended mode a
    // paired left member feeds only the left programme, a paired right member only the right.
    const int left = Aux1 + 2 * pair;
    const int right = left + 1;
    const bool standard = !comDevice()->isExtendedMode();
    const bool paired = pairFlag(pair);
    // In standard mode the right member keeps its programme switch and the left member's
    // right-programme switch is hidden. In extended mode pairing hides both, so AES 1 routes only
    // left and AES 2 only right.
    showSwitch(right, ProgramRow, standard || !paired);
    showSwitch(left, ProgramRightRow, !standard && !paired);
}

void QVantelAudioAuxiliaryPage::showSwitch(int column, int row, bool visible)
{
    // The compact unit's absent sources keep their switches hidden in every mode.
    const bool absent = TComDevice::hasOption(TComDevice::OptionHardware2)
                        && std::find(kCompactAbsent.begin(), kCompactAbsent.end(), column)
                               != kCompactAbsent.end();
    // Only visibility changes; the switch's checked and enabled states are left as they are.
    switchAt(column, row)->setVisible(visible && !absent);
}

void QVantelAudioAuxiliaryPage::applyHardwareLayout()
{
    // Only the compact unit changes layout; on other units this does nothing, and only resetView
    // undoes it.
    if (!TComDevice::hasOption(TComDevice::OptionHardware2))
        return;
    // Hides the four absent columns, leaving AUX 1 in place and the two audio-over-IP columns to
    // be moved left.
    for (int column : kCompactAbsent) {
        m_buttons[size_t(column)]->hide();
        for (QVantelSwitch *toggle : m_switches[size_t(column)])
            toggle->hide();
    }
    // Only two rows remain on the compact unit, so the coordination label is hidden.
    m_rowLabels[CoordRow]->hide();
    // The audio-over-IP columns take the slots of AUX 2 and AES 1: buttons at x 228 and 330,
    // switches 19 pixels right at 247 and 349, with the coordination switch lifted to y 276; the
    // labels follow at x 428.
    m_buttons[Aoip1]->move(228, 138);
    switchAt(Aoip1, ProgramRow)->move(247, 216);
    switchAt(Aoip1, CoordRow)->move(247, 276);
    m_buttons[Aoip2]->move(330, 138);
    switchAt(Aoip2, ProgramRow)->move(349, 216);
    switchAt(Aoip2, CoordRow)->move(349, 276);
    m_rowLabels[ProgramRow]->move(428, 216);
    m_rowLabels[ProgramRightRow]->move(428, 276);
}

void QVantelAudioAuxiliaryPage::applyOperationMode(bool extended)
{
    // Standard mode has two rows: the right-programme switches hide, the coordination switches
    // take y 276, and the labels are renamed so the second one names coordination.
    if (!extended) {
        for (int column = 0; column < ColumnCount; ++column) {
            switchAt(column, ProgramRightRow)->hide();
            QVantelSwitch *coord = switchAt(column, CoordRow);
            coord->move(coord->x(), 276);
        }
        m_rowLabels[ProgramRow]->setText(tr("Prog."));
        m_rowLabels[ProgramRightRow]->setText(tr("Coord."));
        m_rowLabels[CoordRow]->hide();
    } else {
        // Extended mode re-shows the right-programme switches of USB and the right pair members
        // unconditionally, and those of the left members only when unpaired; showSwitch still
        // keeps compact-absent columns hidden.
        for (int column : {Usb, Aux2, Aes2, Aoip2})
            showSwitch(column, ProgramRightRow, true);
        for (int pair = 0; pair < 3; ++pair)
            showSwitch(Aux1 + 2 * pair, ProgramRightRow, !pairFlag(pair));
        // Only units whose AUX 2 and AES inputs share a connection get the third row back in
        // its own place.
        if (TComDevice::hasOption(TComDevice::OptionHardware134)) {
            // Without OptionHardware134 the coordination switches are not moved, so after standard
            // mode they remain at y 276.
            for (int column = 0; column < ColumnCount; ++column) {
                QVantelSwitch *coord = switchAt(column, CoordRow);
                coord->move(coord->x(), 336);
            }
        }
        m_rowLabels[ProgramRow]->setText(tr("Prog\nLeft"));
        m_rowLabels[ProgramRightRow]->setText(tr("Prog\nRight"));
        m_rowLabels[CoordRow]->setText(tr("Coord."));
        m_rowLabels[CoordRow]->show();
    }
    // In both modes each pair's right member keeps its programme switch unless extended mode and
    // pairing hide it; for example, extended mode with AES pairing hides AES 2's programme switch.
    for (int pair = 0; pair < 3; ++pair)
        showSwitch(Aux2 + 2 * pair, ProgramRow, !extended || !pairFlag(pair));
}

void QVantelAudioAuxiliaryPage::resetView()
{
    // Undoes greying, disabling, hiding and the compact repacking for every column. The
    // audio-over-IP widgets return to x 534 and 636, with switches 19 pixels right and their
    // coordination switches at y 276.
    for (int column = 0; column < ColumnCount; ++column) {
        QVantelButton *button = m_buttons[size_t(column)];
        button->setPalette(m_normalPalette);
        button->setEnabled(true);
        button->show();
        for (QVantelSwitch *toggle : m_switches[size_t(column)]) {
            toggle->setEnabled(true);
            toggle->show();
            toggle->setCheckable(true);
        }
    }
    m_buttons[Aoip1]->move(534, 138);
    switchAt(Aoip1, ProgramRow)->move(553, 216);
    switchAt(Aoip1, CoordRow)->move(553, 276);
    m_buttons[Aoip2]->move(636, 138);
    switchAt(Aoip2, ProgramRow)->move(655, 216);
    switchAt(Aoip2, CoordRow)->move(655, 276);
    m_rowLabels[ProgramRow]->move(734, 216);
    m_rowLabels[ProgramRightRow]->move(734, 276);
}

void QVantelAudioAuxiliaryPage::buttonClicked(int column)
{
    // The keyboard starts from the input's stored title and is tied to this column's button;
    // popupClosed finds the column again from that button.
    m_keyboard = AudioPageStyle::openRenameKeyboard(
        this,
        m_buttons[size_t(column)],
        matrixSettings()->inputTitle(kInputs[column]),
        [this](QVantelVirtual *keyboard) { popupClosed(keyboard); });
}

void QVantelAudioAuxiliaryPage::popupClosed(QVantelVirtual *keyboard)
{
    // A cancelled edit changes nothing; otherwise the button the keyboard was opened for selects
    // the input to rename.
    if (keyboard->isCancelled())
        return;
    for (int column = 0; column < ColumnCount; ++column) {
        if (keyboard->item() == m_buttons[size_t(column)])
            matrixSettings()->setInputName(kInputs[column], keyboard->lineEdit()->text());
    }
}

void QVantelAudioAuxiliaryPage::page1Clicked()
{
    // Each page button only emits pageActivated with its target page; switching pages is left to
    // the receiver.
    emit pageActivated(QVantel::AudioInputPage);
}

void QVantelAudioAuxiliaryPage::page2Clicked()
{
    emit pageActivated(QVantel::AudioOutputPage);
}

void QVantelAudioAuxiliaryPage::page3Clicked()
{
    emit pageActivated(QVantel::AudioPage);
}

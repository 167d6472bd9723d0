/*
 * Shows one headphone's listening positions: four position buttons, each holding one source input,
 * beside three copy buttons, a side-tone strip and a grid of input strips. Matrix settings signals
 * flow in through matrixNodeChanged, matrixAudioConfigChanged and the controller-state handlers,
 * which refresh gains, routings and which source each position holds. Operator actions go the
 * other way: click a position to choose its source, right-click it for gain and panning, or press
 * a copy button to copy this mix to another position. assignSource moves sources between positions
 * and grid strips, and writeAudioConfig sends the resulting layout to the unit. On a unit with
 * OptionHardware2 the positions are hidden and their sources become grid strips, and resetView
 * undoes this.
 */
#include "pages/qvantelheadphonepositionpage.h"

#include "frontpanel/headphonepositioninputs.h"
#include "link/ccom.h"
#include "model/accesslevel.h"
#include "pages/matrixrowlock.h"
#include "pages/qvantelheadphoneaudio.h"
#include "pages/qvantelheadphoneselect.h"
#include "widgets/qvantelaudio.h"
#include "widgets/qvantelaudiobutton.h"
#include "widgets/qvantelaudioinput.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantellazyicon.h"
#include "widgets/qvantelmessage.h"

#include <QCoreApplication>
#include <QFrame>
#include <QScopedValueRollback>

#include <cmath>

namespace {

// Vertical placement of the four position buttons, top to bottom, 109 pixels apart; the copy
// buttons share the first three rows.
constexpr std::array<int, 4> kPositionY = {7, 116, 225, 334};
constexpr std::array<int, 3> kCopyY = {7, 116, 225};

// Rounds to the nearest whole dB, with halves going away from zero: -3.5 gives -4 and 2.4 gives 2.
int roundedGain(float dB)
{
    return int(std::lround(dB));
}

} // namespace

QVantelHeadphonePositionPage::QVantelHeadphonePositionPage(int headphoneIndex, QWidget *parent)
    : QVantelHeadphoneWidget(headphoneIndex, parent)
{
    // The buttons must exist before showPositionsRead below loops over m_positionButtons.
    setupUi();
    pushDefaults();
    connectPageSlots(this);
    connect(matrixSettings(),
            &TMatrixSettings::nodeCopyChanged,
            this,
            &QVantelHeadphonePositionPage::matrixNodeCopyChanged);
    // A position row that arrives, or a read that leaves it out, changes what is known.
    const auto positionsNews = [this] { showPositionsRead(); };
    connect(matrixSettings(), &TMatrixSettings::rowReceived, this, positionsNews);
    connect(matrixSettings(), &TMatrixSettings::rowForgotten, this, positionsNews);
    connect(matrixSettings(), &TComController::controllerStateChanged, this, positionsNews);
    // Sets the initial unknown state once, before any of the signals above arrive.
    showPositionsRead();
}

// Every position button is marked unknown while this headphone's position row is missing, and all
// are cleared together once it is read.
void QVantelHeadphonePositionPage::showPositionsRead()
{
    const bool unknown
        = matrixSettings()->isRowMissing(TMatrixSettings::Row::Position, headphoneIndex());
    for (QVantelAudioButton *button : m_positionButtons)
        button->setSourceUnknown(unknown);
}

QVantelHeadphonePositionPage::~QVantelHeadphonePositionPage() = default;

// Positions are 1-based, so position 1 maps to m_positionButtons[0]; anything outside
// 1..kPositionCount gives null.
QVantelAudioButton *QVantelHeadphonePositionPage::positionButton(int position) const
{
    if (position < 1 || position > kPositionCount)
        return nullptr;
    return m_positionButtons[size_t(position - 1)];
}

QVantelButton *QVantelHeadphonePositionPage::copyButton(int index) const
{
    return index >= 0 && index < int(m_copyButtons.size()) ? m_copyButtons[size_t(index)] : nullptr;
}

// Gives the 1-based position that copy button index points at, skipping this page's own number:
// headphone 0 gets 2, 3, 4 and any other gets 1, 3, 4. An index outside 0..2 gives 0, which
// copyClicked and messageClosed treat as no target.
int QVantelHeadphonePositionPage::copyTarget(int index) const
{
    static constexpr std::array<int, 3> kTargetsOfPage1 = {2, 3, 4};
    static constexpr std::array<int, 3> kTargetsOfPage2 = {1, 3, 4};
    if (index < 0 || index > 2)
        return 0;
    return headphoneIndex() == 0 ? kTargetsOfPage1[size_t(index)] : kTargetsOfPage2[size_t(index)];
}

// The inverse of positionButton. It returns 0 for null or for a button that is not a position, and
// the popups and assignSource use that 0 to reject such buttons.
int QVantelHeadphonePositionPage::positionOf(const QVantelAudioButton *button) const
{
    for (int k = 0; k < kPositionCount; ++k) {
        if (button && m_positionButtons[size_t(k)] == button)
            return k + 1;
    }
    return 0;
}

// Construction.

void QVantelHeadphonePositionPage::setupUi()
{
    const bool first = headphoneIndex() == 0;
    // Headphone 0 puts its positions on the left and its copy buttons on the right; any other
    // headphone mirrors this.
    const int columnX = first ? 5 : 696;
    const int copyX = first ? 696 : 5;
    std::array<int, kPositionCount> defaults{};
    // The default table holds four entries per headphone, so headphone 1 reads entries 4 to 7.
    for (int k = 0; k < kPositionCount; ++k)
        defaults[size_t(k)] = kDefaultHeadphonePositionInputs[size_t(4 * headphoneIndex() + k)];

    for (int k = 0; k < kPositionCount; ++k) {
        auto *button = new QVantelAudioButton(this);
        button->setObjectName(QStringLiteral("position%1").arg(k + 1));
        button->move(columnX, kPositionY[size_t(k)]);
        button->setInput(QVantel::Inputs(defaults[size_t(k)]));
        button->setPanning(QVantel::PanBoth);
        connect(button, &QVantelAudioButton::buttonClicked, this, [this, button] {
            buttonClicked(button);
        });
        connect(button, &QVantelAudioBase::panningChanged, this, [this, button] {
            labelPanningChanged(button);
        });
        connect(button, &QVantelAudioButton::rightButtonClicked, this, [this, button] {
            rightButtonClicked(button);
        });
        m_positionButtons[size_t(k)] = button;
        // Registers the button as the one showing this input, so sourceButton finds it when
        // matrixNodeChanged refreshes the input.
        fileSourceButton(defaults[size_t(k)], button);
        // A position writes the mix (its gain and routing) and the positions (its source).
        rowLock()->addControl(button,
                              {{TMatrixSettings::Row::Mix, headphoneIndex()},
                               {TMatrixSettings::Row::Position, headphoneIndex()}});
    }

    for (int k = 0; k < 3; ++k) {
        auto *button = new QVantelButton(this);
        // Name and label both use the target number; on headphone 0 the buttons read 2, 3 and 4.
        button->setObjectName(QStringLiteral("copy%1").arg(copyTarget(k)));
        button->setGeometry(copyX, kCopyY[size_t(k)], 98, 66);
        button->setBorderWidth(4);
        button->setIcon(QVantelLazyIcon::icon(QStringLiteral(":/images/copy.png")));
        button->setText(QStringLiteral("         %1").arg(copyTarget(k)));
        QPalette pal = button->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        button->setPalette(pal);
        QFont f = font();
        f.setPixelSize(22);
        button->setFont(f);
        // k is captured by value, so each button reports its own index.
        connect(button, &QAbstractButton::clicked, this, [this, k] { copyClicked(k); });
        m_copyButtons[size_t(k)] = button;
        // A copy reads this mix and writes the target's.
        rowLock()->addControl(button,
                              {{TMatrixSettings::Row::Mix, headphoneIndex()},
                               {TMatrixSettings::Row::Mix, copyTarget(k) - 1}});
    }

    addSideToneStrip(true, QPoint(135, 104));

    const QPoint corner(135, 104);
    // The sources of the first two positions join the grid only on the compact unit.
    for (int input : {defaults[0], defaults[1]}) {
        addGridStrip(input, corner, true, false, false, false, false);
        keepAside(input);
    }
    addGridStrip(QVantel::InputProgramReturn, corner, true, false, false, true, true);
    addGridStrip(QVantel::InputProgram, corner, true, true, true, false, false);
    addGridStrip(QVantel::InputCoordReturn, corner, true, false, false, false, false);
    keepAside(QVantel::InputCoordReturn);
    addGridStrip(QVantel::InputCoord, corner, true, true, false, false, false);

    const std::array<int, 3> upper = {QVantel::InputUsb, QVantel::InputAux1, QVantel::InputAux2};
    // Upper row strips sit at x 267, 399 and 531, to the right of the corner column at 135.
    for (size_t k = 0; k < upper.size(); ++k)
        addGridStrip(upper[k], QPoint(267 + 132 * int(k), 104), true, false, false, true, true);

    auto *separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
    // Divides the upper row (y 104) from the lower row (y 244).
    separator->setGeometry(152, 240, 496, 1);

    const std::array<int, 4> lower
        = {QVantel::InputAes1, QVantel::InputAes2, QVantel::InputAoip1, QVantel::InputAoip2};
    const std::array<int, 4> lowerHidden
        = {QVantel::InputAoip3, QVantel::InputAoip4, QVantel::InputAoip5, QVantel::InputAoip6};
    for (size_t k = 0; k < lower.size(); ++k)
        addGridStrip(lower[k], QPoint(135 + 132 * int(k), 244), true, false, false, true, true);
    for (size_t k = 0; k < lowerHidden.size(); ++k) {
        // AoIP 3 to 6 take the same places as the four lower strips and differ from them only in
        // the fourth flag.
        addGridStrip(
            lowerHidden[k], QPoint(135 + 132 * int(k), 244), true, false, false, false, true);
    }

    // All page buttons of these pages are white outlines.
    for (QVantelButton *button : addPageBar(first ? 0 : 4)) {
        QPalette pal = button->palette();
        pal.setBrush(QPalette::Window, QBrush(Qt::white, Qt::NoBrush));
        pal.setColor(QPalette::WindowText, Qt::white);
        button->setPalette(pal);
    }
}

void QVantelHeadphonePositionPage::labelPanningChanged(QVantelAudioBase *button)
{
    // A panning change made on a position's label is handled exactly like one made with a knob.
    knobPanningChanged(button);
}

// Matrix changes shown on the page.

void QVantelHeadphonePositionPage::matrixNodeChanged(QVantel::Inputs input, QVantel::Outputs output)
{
    // Only nodes feeding this headphone's left or right output matter. While the guard below
    // holds, the setters' own change signals cannot re-enter this handler or write back to the
    // unit.
    if ((output != leftOutput() && output != rightOutput()) || isUpdating())
        return;
    const auto guard = holdUpdating();
    const TMatrixSettings::Node &node = matrixSettings()->node(input, output);
    const int gain = roundedGain(node.gain);
    // The side-tone input is shown only on its strip.
    if (input == sideToneInput()) {
        sideToneStrip()->setGain(gain);
        return;
    }
    // An input is refreshed wherever it is shown. A position button gets mono panning and no
    // balance; a strip gets stereo panning only if it allows it.
    if (QVantelAudioButton *button = sourceButton(input)) {
        button->setGain(gain);
        button->setPanning(QVantel::PanCtrl(nodePanning(input, false)));
    }
    if (QVantelAudioInput *s = strip(input)) {
        s->setGain(gain);
        s->setPanning(QVantel::PanCtrl(nodePanning(input, s->stereoAllowed())));
        s->setBalance(node.balance);
    }
}

void QVantelHeadphonePositionPage::audioControllerParamChanged(TComController *,
                                                               TAudioSettings::CtlrParam param)
{
    if (param == TAudioSettings::InputSource)
        updateInputSourceStrips();
}

// Copy buttons are matched by the target's left output. Each turns grey (127) while its target is
// a pending copy target and turns white again afterwards.
void QVantelHeadphonePositionPage::matrixNodeCopyChanged(QVantel::Outputs, QVantel::Outputs target)
{
    for (int k = 0; k < int(m_copyButtons.size()); ++k) {
        if (target != QVantel::headphoneLeftOutput(copyTarget(k) - 1))
            continue;
        QVantelButton *button = m_copyButtons[size_t(k)];
        QPalette pal = button->palette();
        pal.setColor(QPalette::Window,
                     matrixSettings()->isCopyTarget(target) ? QColor(127, 127, 127)
                                                            : QColor(Qt::white));
        button->setPalette(pal);
    }
}

void QVantelHeadphonePositionPage::matrixControllerStateChanged(TComController *controller)
{
    // Nothing is refreshed until the controller reaches the ready state.
    if (!controller || controller->state() != TComController::StateReady)
        return;
    if (TComDevice::hasOption(TComDevice::OptionHardware2)) {
        // The compact unit has no positions: their sources join the grid.
        pageButton(3)->hide();
        for (QVantelAudioButton *button : m_positionButtons)
            button->hide();
        m_copyButtons[2]->hide();
        for (const auto &[input, s] : extraStrips()) {
            if (strip(input))
                continue;
            s->setEnabled(true);
            s->show();
            fileStrip(input, s);
        }
        layoutStrips();
    }
    // Each mix input's name is refreshed, and its gain and routing are re-read from its node to
    // the left output.
    for (int input = 0; input <= QVantel::LastMixInput; ++input) {
        showInputName(input, true);
        matrixNodeChanged(QVantel::Inputs(input), QVantel::Outputs(leftOutput()));
    }
    // Passes the headphone index because matrixAudioConfigChanged accepts only a value equal to
    // headphoneIndex().
    matrixAudioConfigChanged(QVantel::Inputs(headphoneIndex()));
    if (!comDevice()->isExtendedMode())
        resetProgramStrips();
}

// Undoes the compact-unit changes made in matrixControllerStateChanged.
void QVantelHeadphonePositionPage::resetView()
{
    QVantelHeadphoneWidget::resetView();
    for (QVantelAudioButton *button : m_positionButtons)
        button->show();
    pageButton(3)->show();
    m_copyButtons[2]->show();
    for (const auto &[input, s] : extraStrips()) {
        s->hide();
        s->setEnabled(false);
        // The compact unit's layout put them into the grid; the next device may have positions.
        if (strip(input) == s)
            takeStrip(input);
    }
}

// Popups of a position.

template<typename Popup>
Popup *QVantelHeadphonePositionPage::openPositionPopup(QVantelAudioButton *button)
{
    // A non-position button opens nothing. The button stays selected until closePositionPopup. The
    // caller must call setItem with the button, because closing finds the button through item().
    if (positionOf(button) == 0)
        return nullptr;
    auto *popup = new Popup(this);
    popup->setWindowModality(Qt::ApplicationModal);
    centrePopup(popup);
    button->setSelected(true);
    return popup;
}

QVantelAudioButton *QVantelHeadphonePositionPage::closePositionPopup(const QVantelPopup *popup)
{
    // positionOf rejects any item that is not one of this page's positions, including null.
    auto *button = static_cast<QVantelAudioButton *>(popup->item());
    if (positionOf(button) == 0)
        return nullptr;
    button->setSelected(false);
    return button;
}

// Gain and panning of one position.

QVantelHeadphoneAudio *QVantelHeadphonePositionPage::rightButtonClicked(QVantelAudioButton *button)
{
    // The popup starts from the button's current input, gain and panning.
    auto *popup = openPositionPopup<QVantelHeadphoneAudio>(button);
    if (!popup)
        return nullptr;
    popup->strip()->setInput(QVantel::Inputs(button->input()));
    popup->strip()->setGain(button->gain());
    popup->strip()->setPanning(QVantel::PanCtrl(button->panning()));
    // The unit's name of the source under the fixed one, as on the button.
    popup->strip()->setName(button->label(), false);
    popup->setItem(button);
    connect(popup, &QVantelPopup::popupClosed, this, [this, popup] { popupAudioClosed(popup); });
    popup->show();
    return popup;
}

void QVantelHeadphonePositionPage::popupAudioClosed(QVantelHeadphoneAudio *popup)
{
    QVantelAudioButton *button = closePositionPopup(popup);
    // A popup that was not accepted writes nothing and leaves the button unchanged.
    if (!button || !popup->accepted())
        return;
    writeMix([this, popup, button] {
        const int panning = popup->strip()->panning();
        const int gain = popup->strip()->gain();
        // Shown first; the button's own change signals are dropped while the mix is written.
        button->setPanning(QVantel::PanCtrl(panning));
        button->setGain(gain);
        // Gain and routing are written for the button's input, not for the position.
        writeGain(button->input(), gain);
        writeRouting(button->input(), panning);
    });
}

// Copying the mix to another position.

QVantelMessage *QVantelHeadphonePositionPage::copyClicked(int index)
{
    const int target = copyTarget(index);
    // Returns null and shows nothing when the target is 0 or a copy to it is already pending.
    if (target == 0 || matrixSettings()->isCopyTarget(QVantel::headphoneLeftOutput(target - 1)))
        return nullptr;
    QVantelMessage *message = nullptr;
    // Only headphone 1's page keeps this mix from an Operator.
    if (headphoneIndex() == 0 && accessLevel == AccessLevel::Operator) {
        // This message offers only Cancel, so the operator cannot confirm the copy.
        message = new QVantelMessage(tr("Operator is not allowed to perform this operation"),
                                     QVantelMessage::CancelButton,
                                     this);
    } else {
        message
            = new QVantelMessage(tr("Copy gain and routing settings to position %1?").arg(target),
                                 QVantelMessage::CancelAndOk,
                                 this);
    }
    message->setWindowModality(Qt::ApplicationModal);
    centrePopup(message);
    connect(message, &QVantelPopup::popupClosed, this, [this, message, target] {
        messageClosed(message, target);
    });
    message->popup();
    ksm::processEventsApart();
    return message;
}

void QVantelHeadphonePositionPage::messageClosed(QVantelMessage *message, int target)
{
    // Only a confirmed message with a real target emits the request; the copy itself is left to
    // whatever receives copySettingsClicked.
    if (!message->isCancelled() && target != 0)
        emit copySettingsClicked(target);
}

// Position sources.

QVantelHeadphoneSelect *QVantelHeadphonePositionPage::buttonClicked(QVantelAudioButton *button)
{
    auto *popup = openPositionPopup<QVantelHeadphoneSelect>(button);
    if (!popup)
        return nullptr;
    // An Operator is offered only the current source, so they can change routing but not the
    // source.
    if (accessLevel == AccessLevel::Operator) {
        popup->addItem(button->input(), button->displayName());
    } else {
        std::map<int, QVantelAudioBase *> choices;
        // Choices are sorted by inputDisplayOrder. An input past the end of that table gets 100
        // plus the input. Keys are unique, so a strip whose key equals a position's replaces that
        // position in the map.
        const auto keyOf = [](int input) {
            return input >= 0 && input < int(inputDisplayOrder.size())
                       ? inputDisplayOrder[size_t(input)]
                       : 100 + input;
        };
        for (QVantelAudioButton *position : m_positionButtons)
            choices[keyOf(position->input())] = position;
        for (const auto &[input, s] : strips()) {
            // The programme and coordination strips (with balance) stay in the grid.
            if (s->state() == 0 && !s->hasBalance())
                choices[keyOf(input)] = s;
        }
        for (const auto &entry : choices)
            popup->addItem(entry.second->input(), entry.second->displayName());
    }
    popup->setCurrent(button->input());
    popup->display()->setPanning(button->panning());
    popup->setItem(button);
    // The panning at open time is captured so that closing can tell whether the operator changed
    // it.
    connect(popup, &QVantelPopup::popupClosed, this, [this, popup, opened = button->panning()] {
        popupSelectClosed(popup, opened);
    });
    popup->show();
    return popup;
}

void QVantelHeadphonePositionPage::popupSelectClosed(QVantelHeadphoneSelect *popup,
                                                     int openedPanning)
{
    QVantelAudioButton *button = closePositionPopup(popup);
    if (!button)
        return;
    const int value = popup->selectedValue();
    // -1 means nothing was selected, so nothing changes.
    if (value == -1)
        return;
    // The popup opens with the position's routing; only a routing the operator changed there is
    // theirs to write. Otherwise the position shows its source as the unit holds it.
    const bool panningChosen = popup->selectedPanning() != openedPanning;
    // Keeping the same source can change only the routing, so no configuration is written.
    if (value == button->input()) {
        if (panningChosen)
            button->setPanning(QVantel::PanCtrl(popup->selectedPanning()));
        return;
    }
    const int panning = panningChosen ? popup->selectedPanning() : nodePanning(value, false);
    assignSource(button, value, QVantel::PanCtrl(panning));
    writeAudioConfig();
}

// Each byte is the position's input plus 1, so input 5 is stored as 6; matrixAudioConfigChanged
// subtracts the 1 back and skips a byte of 0.
void QVantelHeadphonePositionPage::writeAudioConfig()
{
    TMatrixSettings::AudioConfig config{};
    for (int k = 0; k < kPositionCount; ++k)
        config[size_t(k)] = quint8(m_positionButtons[size_t(k)]->input() + 1);
    matrixSettings()->setAudioConfig(headphoneIndex(), config, true);
}

void QVantelHeadphonePositionPage::assignSource(QVantelAudioButton *position,
                                                int input,
                                                QVantel::PanCtrl panning)
{
    // There are three outcomes. If the input is in the grid, it swaps with the position's source
    // through the strip. If another position holds it, the two positions swap. If neither holds,
    // for example because the input is already on this position, nothing happens, not even the
    // panning change.
    if (positionOf(position) == 0)
        return;
    const int previous = position->input();
    QVantelAudioButton *partner = nullptr;
    // takeStrip removes the input's strip from the grid; the strip is then reused to show the
    // position's previous source.
    if (QVantelAudioInput *s = takeStrip(input)) {
        // The input leaves the grid for the position; the position's source takes its strip.
        const QString stripLabel = s->label();
        s->setInput(QVantel::Inputs(previous));
        s->setName(position->label(), false);
        fileStrip(previous, s);
        layoutStrips();
        updateInputSourceStrips();
        applyOperationMode(comDevice()->isExtendedMode());
        // The old mapping is removed before the new one is filed, so sourceButton(input) ends up
        // pointing at this position.
        removeSourceButton(previous);
        position->setInput(QVantel::Inputs(input));
        position->setName(stripLabel, false);
        fileSourceButton(input, position);
    } else if (QVantelAudioButton *other = sourceButton(input); other && other != position) {
        // Two positions exchange their sources.
        partner = other;
        // Both mappings are removed before either is re-filed, so neither swapped input is left
        // pointing at the wrong button.
        removeSourceButton(input);
        removeSourceButton(previous);
        const QString partnerLabel = partner->label();
        partner->setInput(QVantel::Inputs(previous));
        partner->setName(position->label(), false);
        position->setInput(QVantel::Inputs(input));
        position->setName(partnerLabel, false);
        fileSourceButton(previous, partner);
        fileSourceButton(input, position);
    } else {
        return;
    }

    // Mirrors the change into headphonePositionInputs at 4 times the headphone index plus the
    // position minus 1; for example, headphone 1, position 3 writes entry 6.
    const int firstEntry = 4 * headphoneIndex();
    for (QVantelAudioButton *changed : {position, partner}) {
        if (changed)
            headphonePositionInputs[size_t(firstEntry + positionOf(changed) - 1)]
                = changed->input();
    }
    // Both moved sources show their gain and routing as the unit holds them: moving a source
    // between a position and the grid changes nothing in the mix.
    matrixNodeChanged(QVantel::Inputs(previous), QVantel::Outputs(leftOutput()));
    matrixNodeChanged(QVantel::Inputs(input), QVantel::Outputs(leftOutput()));
    // A routing asked for the new source is written like the operator's panning change.
    position->setPanning(panning);
}

void QVantelHeadphonePositionPage::matrixAudioConfigChanged(QVantel::Inputs position)
{
    // Ignores other headphones' configurations, and ignores the compact unit, which has no
    // positions.
    if (position != headphoneIndex() || TComDevice::hasOption(TComDevice::OptionHardware2))
        return;
    const TMatrixSettings::AudioConfig config = matrixSettings()->audioConfig(headphoneIndex());
    for (int k = 0; k < kPositionCount; ++k) {
        // A byte of 0 becomes -1 and leaves that position unchanged.
        const int input = int(config[size_t(k)]) - 1;
        if (input >= 0)
            assignSource(m_positionButtons[size_t(k)], input, unitPanning(input));
    }
}

QVantel::PanCtrl QVantelHeadphonePositionPage::unitPanning(int input) const
{
    // The routing the unit holds for the input, read as mono.
    return QVantel::PanCtrl(nodePanning(input, false));
}

void QVantelHeadphonePositionPage::deviceStateChanged(TComDevice::DeviceState state)
{
    // Only operation-mode changes matter. Leaving extended mode resets the programme strips;
    // entering it moves programme and coordination returns off the positions.
    if (state != TComDevice::OperationModeState)
        return;
    if (!comDevice()->isExtendedMode()) {
        resetProgramStrips();
        return;
    }
    const TMatrixSettings::AudioConfig config = matrixSettings()->audioConfig(headphoneIndex());
    for (int k = 0; k < kPositionCount; ++k) {
        // A configuration byte is the input plus 1. A position that holds the programme or
        // coordination return, which the extended mode shows as stereo channels in the grid,
        // takes another source.
        const int held = int(config[size_t(k)]) - 1;
        if (held != QVantel::InputProgramReturn && held != QVantel::InputCoordReturn)
            continue;
        // If no plain strip is left, the position keeps its source. Each reassignment writes the
        // configuration at once.
        const int input = firstPlainStrip();
        if (input < 0)
            continue;
        assignSource(m_positionButtons[size_t(k)], input, unitPanning(input));
        writeAudioConfig();
    }
}

int QVantelHeadphonePositionPage::firstPlainStrip() const
{
    // Returns the first strip, in strips() order, that is in state 0 and not a programme or
    // coordination input, or -1 if there is none.
    for (const auto &[input, s] : strips()) {
        if (s->state() == 0
            && std::find(
                   QVantel::kProgramCoordInputs.begin(), QVantel::kProgramCoordInputs.end(), input)
                   == QVantel::kProgramCoordInputs.end()) {
            return input;
        }
    }
    return -1;
}

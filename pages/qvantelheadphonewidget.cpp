/*
 * Base widget shared by the headphone pages. It keeps the grid strips and the source buttons by
 * input, plus one side-tone strip. It lays the enabled strips out in rows of four (narrow) or six
 * (wide), sorted by the global inputDisplayOrder keys. A vertical drag in the band moves a scroll
 * marker and switches between up to three screens of strips. Device, audio and matrix signals
 * grey, hide or enable strips according to options, hardware variant, firmware and operation mode.
 * Strip edits are written to TMatrixSettings on both outputs of the headphone, with routing and
 * balance changes going through writeMix. A MatrixRowLock locks controls whose rows the unit has
 * not sent and names those rows in a notice.
 */
#include "pages/qvantelheadphonewidget.h"

#include "model/audiosettings.h"
#include "model/firmwareversion.h"
#include "pages/matrixrowlock.h"
#include "widgets/qvantelaudiobalance.h"
#include "widgets/qvantelaudiobutton.h"
#include "widgets/qvantelaudioinput.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelknob.h"
#include "widgets/qvantellazyicon.h"
#include "widgets/qvantelstatuspanel.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// Sort keys by input; the extended variant swaps the programme and coordination pairs (the
// returns and the sends) in the order.
constexpr std::array<int, 30> kStandardOrder
    = {5,  6,  7,  8,  12, 13, 14, 15, 11, 16, 17, 22, 9, 10, 18,
       19, 20, 23, 21, 24, 25, 26, 29, 30, 27, 28, 1,  2, 3,  4};
// Differs from kStandardOrder only in the keys of inputs 12, 13, 20 and 21, which trade the values
// 9/10 and 25/26.
constexpr std::array<int, 30> kExtendedOrder
    = {5,  6,  7,  8,  12, 13, 14, 15, 11, 16, 17, 22, 25, 26, 18,
       19, 20, 23, 21, 24, 9,  10, 29, 30, 27, 28, 1,  2,  3,  4};

// The audio-over-IP inputs; the ones an expansion board carries; the ones the compact unit
// (hardware variant 2) lacks.
constexpr std::array<int, 6> kAoipInputs = {QVantel::InputAoip1,
                                            QVantel::InputAoip2,
                                            QVantel::InputAoip3,
                                            QVantel::InputAoip4,
                                            QVantel::InputAoip5,
                                            QVantel::InputAoip6};
// audioControllerStateChanged greys all of these when the audio settings report no auxiliary
// board.
constexpr std::array<int, 10> kBoardInputs = {QVantel::InputAux1,
                                              QVantel::InputAux2,
                                              QVantel::InputAes1,
                                              QVantel::InputAes2,
                                              QVantel::InputAoip1,
                                              QVantel::InputAoip2,
                                              QVantel::InputAoip3,
                                              QVantel::InputAoip4,
                                              QVantel::InputAoip5,
                                              QVantel::InputAoip6};
// matrixControllerStateChanged hides and disables these under OptionHardware2, and resetView shows
// and enables them again.
constexpr std::array<int, 5> kVariant2HiddenInputs = {
    QVantel::Input4, QVantel::InputUsb, QVantel::InputAux2, QVantel::InputAes1, QVantel::InputAes2};
// The audio-over-IP inputs a module without option 0x200 does not serve.
constexpr std::array<int, 4> kUpperAoipInputs
    = {QVantel::InputAoip3, QVantel::InputAoip4, QVantel::InputAoip5, QVantel::InputAoip6};

// The marker's height sets its rest positions in markerRestY: the middle rest is (band height −
// 100) / 2 below kBandTop, and the last rest is 100 above kBandBottom.
constexpr int kMarkerWidth = 5;
constexpr int kMarkerHeight = 100;

// Button left edges, 120 pixels apart; each button is 98 wide, so the gaps are 22 pixels.
constexpr std::array<int, 5> kPageButtonX = {112, 232, 352, 472, 592};
constexpr int kPageButtonY = 400;
// The page bar from the left: headphone 1, 3, home, 4, 2.
constexpr std::array<QVantel::Page, 5> kPageBarTargets = {QVantel::Headphone1Page,
                                                          QVantel::Headphone3Page,
                                                          QVantel::MainPage,
                                                          QVantel::Headphone4Page,
                                                          QVantel::Headphone2Page};
// The null entry sits at the home button's index in kPageBarTargets; addPageBar reads these texts
// only for buttons other than kHomeButton.
constexpr std::array<const char *, 5> kPageBarTexts = {"1", "3", nullptr, "4", "2"};

// Columns are 132 pixels apart: narrow pages use four columns starting at 135, wide pages six
// starting at 3.
constexpr std::array<int, 4> kNarrowColumns = {135, 267, 399, 531};
constexpr std::array<int, 6> kWideColumns = {3, 135, 267, 399, 531, 663};
// Vertical pitch of the grid: slot s is placed at kBandTop + (s / perRow) * 140.
constexpr int kRowHeight = 140;

// True when the matrix options carry the side-tone bit; both the current options and the previous
// ones are tested through this.
bool sideToneOption(TMatrixSettings::MatrixOpts options)
{
    return (options & TMatrixSettings::OptionSideTone) != 0;
}

} // namespace

// A single global shared by every headphone page. applyOperationMode replaces it, so a mode change
// on one page changes the sort keys every page uses at its next layoutStrips.
std::array<int, 30> inputDisplayOrder = kStandardOrder;

QVantelHeadphoneWidget::QVantelHeadphoneWidget(int headphoneIndex, QWidget *parent)
    : QWidget(parent)
    , m_headphoneIndex(headphoneIndex)
{
    // Runs before the connections because the slots bound below dereference the scroll marker, the
    // status panel and the row lock built here.
    setupBaseUi();
    // Bound here, to this class's slots; a page that reacts to the same signal connects its own
    // slot in its constructor, after these, so the base reaction runs first.
    connect(comDevice(),
            &TComDevice::deviceStateChanged,
            this,
            &QVantelHeadphoneWidget::deviceStateChanged);
    connect(audioSettings(),
            &TAudioSettings::controllerStateChanged,
            this,
            &QVantelHeadphoneWidget::audioControllerStateChanged);
    connect(matrixSettings(),
            &TMatrixSettings::controllerStateChanged,
            this,
            &QVantelHeadphoneWidget::matrixControllerStateChanged);
    connect(matrixSettings(),
            &TMatrixSettings::matrixOptionsChanged,
            this,
            &QVantelHeadphoneWidget::matrixOptionsChanged);
    connect(matrixSettings(),
            &TMatrixSettings::inputNameChanged,
            this,
            &QVantelHeadphoneWidget::matrixInputNameChanged);
    // A mix that arrives late is started like one read at login.
    connect(matrixSettings(),
            &TMatrixSettings::rowReceived,
            this,
            [this](TMatrixSettings::Row row, int index) {
                // Reacts only to this headphone's own mix row, and only once the matrix is ready
                // and the device is in standard mode; resetProgramStrips then zeroes the programme
                // and coordination strips.
                if (row == TMatrixSettings::Row::Mix && index == m_headphoneIndex
                    && matrixSettings()->state() == TComController::StateReady
                    && !comDevice()->isExtendedMode()) {
                    resetProgramStrips();
                }
            });
}

QVantelHeadphoneWidget::~QVantelHeadphoneWidget() = default;

void QVantelHeadphoneWidget::setupBaseUi()
{
    m_statusPanel = new QVantelStatusPanel(false, this);
    setForwardedStatusPanel(m_statusPanel);
    m_statusPanel->move(132, 7);
    static_cast<IVantelStatusPanel *>(m_statusPanel)->setCodecMode(1, 0);

    // Hidden until paging is turned on by audioControllerStateChanged or matrixOptionsChanged;
    // resetView hides it again.
    m_scrollMarker = new QFrame(this);
    m_scrollMarker->setObjectName(QStringLiteral("scrollMarker"));
    m_scrollMarker->hide();
    m_scrollMarker->setFrameStyle(QFrame::Panel | QFrame::Plain);
    m_scrollMarker->setFixedSize(kMarkerWidth, kMarkerHeight);
    // Sits just right of the last grid column, at x 663 on narrow pages and 795 on wide ones,
    // starting at the top of the band.
    m_scrollMarker->move(isNarrow() ? 663 : 795, kBandTop);
    QPalette pal = m_scrollMarker->palette();
    // The same colour for Window and WindowText, so the panel's frame and its fill look alike.
    pal.setColor(QPalette::Window, QColor(0, 162, 232));
    pal.setColor(QPalette::WindowText, QColor(0, 162, 232));
    m_scrollMarker->setPalette(pal);
    m_scrollMarker->setAutoFillBackground(true);

    // Between the grid and the page bar.
    QLabel *notice = MatrixRowLock::makeNotice(
        this, isNarrow() ? QRect(135, 381, 528, 18) : QRect(3, 381, 792, 18));
    // The callback turns missing row ids into notice text. It groups the ids by kind in the order
    // mix, balance, volume, position, lists this headphone's rows before other headphones' mixes,
    // and adds one entry per missing id.
    m_rowLock = new MatrixRowLock(
        this, notice, [this](const std::vector<TMatrixSettings::RowId> &missing) {
            using Row = TMatrixSettings::Row;
            QStringList own;
            QStringList others;
            for (Row kind : {Row::Mix, Row::Balance, Row::Volume, Row::Position}) {
                for (const TMatrixSettings::RowId &id : missing) {
                    if (id.row != kind)
                        continue;
                    // Example: on headphone 0 with Balance 0 and Mix 1 missing, own becomes ["this
                    // headphone's balance"] and others becomes ["the mix of headphone 2"].
                    if (kind == Row::Mix && id.index != m_headphoneIndex)
                        others << tr("the mix of headphone %1").arg(id.index + 1);
                    else if (kind == Row::Mix)
                        own << tr("this headphone's mix");
                    else if (kind == Row::Balance)
                        own << tr("this headphone's balance");
                    else if (kind == Row::Volume)
                        own << tr("this headphone's side-tone level");
                    else
                        own << positionRecordName();
                }
            }
            return own + others;
        });
}

// Text the row-lock notice uses for a missing Position row.
QString QVantelHeadphoneWidget::positionRecordName() const
{
    return tr("this headphone's positions");
}

QVantelAudioInput *QVantelHeadphoneWidget::strip(int input) const
{
    // Null for an input without a grid strip, including inputs removed with takeStrip or moved
    // aside with keepAside.
    const auto found = m_strips.find(input);
    return found == m_strips.end() ? nullptr : found->second;
}

QVantelButton *QVantelHeadphoneWidget::pageButton(int index) const
{
    // Null outside 0 to 4, and null at every index until addPageBar has filled the bar.
    return index >= 0 && index < int(m_pageButtons.size()) ? m_pageButtons[size_t(index)] : nullptr;
}

void QVantelHeadphoneWidget::centrePopup(QWidget *popup) const
{
    // Works in global coordinates: the page's top-left is mapped to the screen, then half the size
    // difference is added on each axis. Example: a page of 800×480 at screen (0,0) and a 400×200
    // popup put the popup at (200,140).
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    popup->move(origin.x() + (width() - popup->width()) / 2,
                origin.y() + (height() - popup->height()) / 2);
}

// Derives the routing bits from this headphone's left and right nodes for input.
int QVantelHeadphoneWidget::nodePanning(int input, bool admitsSplit) const
{
    const TMatrixSettings *matrix = matrixSettings();
    const int left = leftOutput();
    const int right = rightOutput();
    // When admitsSplit is set, one exact pattern reads as PanStereo: input and the programme
    // return on the left only, and InputProgramRight on the right only.
    if (admitsSplit) {
        const bool split = matrix->node(input, left).isOn() && !matrix->node(input, right).isOn()
                           && matrix->node(QVantel::InputProgramReturn, left).isOn()
                           && !matrix->node(QVantel::InputProgramReturn, right).isOn()
                           && !matrix->node(QVantel::InputProgramRight, left).isOn()
                           && matrix->node(QVantel::InputProgramRight, right).isOn();
        if (split)
            return QVantel::PanStereo;
    }
    // Otherwise one bit per ear: left on and right off gives PanLeft, both on gives PanLeft |
    // PanRight, neither gives 0.
    return (matrix->node(input, left).isOn() ? QVantel::PanLeft : 0)
           | (matrix->node(input, right).isOn() ? QVantel::PanRight : 0);
}

// Strip layout.

void QVantelHeadphoneWidget::layoutStrips()
{
    if (m_strips.empty())
        return;
    // The map sorts the strips by display key. Inputs outside the table get 100 + input, so they
    // sort after every table key. Strips that share a key keep only the one inserted last, and the
    // m_strips entries are inserted after the side-tone strip.
    std::map<int, QVantelAudioInput *> ordered;
    const auto keyOf = [](int input) {
        return input >= 0 && input < int(inputDisplayOrder.size())
                   ? inputDisplayOrder[size_t(input)]
                   : 100 + input;
    };
    if (m_sideToneStrip)
        ordered[keyOf(m_sideToneStrip->input())] = m_sideToneStrip;
    for (const auto &[input, strip] : m_strips)
        ordered[keyOf(input)] = strip;

    const bool narrow = isNarrow();
    const int perRow = narrow ? 4 : 6;
    int k = 0;
    for (const auto &entry : ordered) {
        QVantelAudioInput *strip = entry.second;
        // Disabled strips are hidden and do not advance k, so slots count only the enabled strips.
        if (!strip->isEnabledTo(this)) {
            strip->hide();
            continue;
        }
        bool shown = false;
        int slot = k;
        // Narrow screens show eight strips (two rows of four): the first shows k 0–7, the middle k
        // 4–11 and the last k 8 and up. State 3 without a middle screen also shows k 4–11.
        // Example: on the middle screen, k = 5 gets slot 1, which is row 0, column 1.
        if (narrow) {
            const bool lastScreen = m_scrollState == 3 && m_middleAllowed;
            const bool middleScreen
                = m_scrollState == 2 || (m_scrollState == 3 && !m_middleAllowed);
            if (lastScreen) {
                shown = k >= 8;
                slot = k < 4 ? k : (k < 8 ? k - 4 : k - 8);
            } else if (middleScreen) {
                shown = k >= 4 && k < 12;
                slot = k < 4 ? k : (k < 12 ? k - 4 : k - 8);
            } else {
                shown = k < 8;
                slot = k < 8 ? k : (k < 12 ? k - 4 : k - 8);
            }
        } else if (m_scrollState == 2 || m_scrollState == 3) {
            shown = k >= 6;
            slot = k < 6 ? k : k - 6;
        } else {
            shown = k < 12;
            slot = k < 12 ? k : k - 6;
        }
        const int column = slot % perRow;
        const int x = narrow ? kNarrowColumns[size_t(column)] : kWideColumns[size_t(column)];
        strip->move(x, kBandTop + (slot / perRow) * kRowHeight);
        // Narrow pages put the strip labels below the knobs; wide pages do not.
        strip->setLabelsBelow(narrow);
        strip->setVisible(shown);
        ++k;
    }
}

// Scrolling.

int QVantelHeadphoneWidget::markerRestY(int state) const
{
    const int height = m_scrollMarker->height();
    if (state == 2)
        return kBandTop + (kBandBottom - kBandTop - height) / 2;
    if (state == 3)
        return kBandBottom - height;
    return kBandTop;
}

void QVantelHeadphoneWidget::showScreen(int state, bool middleAllowed)
{
    // Stored before setScrollState, because layoutStrips reads m_middleAllowed to decide which
    // screen state 3 shows.
    m_middleAllowed = middleAllowed;
    setScrollState(state);
}

void QVantelHeadphoneWidget::setScrollState(int state)
{
    m_scrollState = state;
    m_scrollMarker->move(m_scrollMarker->x(), markerRestY(state));
    // Any drag in progress is abandoned, so the new screen never goes on to follow an old press.
    m_dragStartY = -1;
    layoutStrips();
}

// With dragging false the marker returns to the rest position of the current state. Otherwise
// delta is the press y minus the current y, and the marker follows it until |delta| reaches
// kScreenChange; at that point the screen switches.
void QVantelHeadphoneWidget::moveScrollMarker(bool dragging, int delta)
{
    const int x = m_scrollMarker->x();
    if (!dragging) {
        m_scrollMarker->move(x, markerRestY(m_scrollState));
        return;
    }
    const int change = kScreenChange - 1;
    switch (m_scrollState) {
    case 1: {
        // On the first screen the marker cannot pass above the band top. A delta beyond
        // kScreenChange − 1 in the other direction moves to the middle screen, or to the last when
        // no middle screen is allowed.
        const int y = markerRestY(1) + delta;
        if (y <= kBandTop)
            m_scrollMarker->move(x, kBandTop);
        else if (delta >= -change && delta <= change)
            m_scrollMarker->move(x, y);
        else
            setScrollState(m_middleAllowed ? 2 : 3);
        break;
    }
    case 2: {
        const int y = markerRestY(2) + delta;
        if (y <= kBandTop || y >= kBandBottom)
            m_scrollMarker->move(x, markerRestY(3)); // the next step or the release re-places it
        else if (delta >= -change && delta <= change)
            m_scrollMarker->move(x, y);
        else
            setScrollState(delta > 0 ? 3 : 1);
        break;
    }
    case 3:
        // The last screen ignores a positive delta. A negative delta within the limit moves the
        // marker up, and one beyond the limit goes back to the middle or first screen.
        if (delta >= 0)
            m_scrollMarker->move(x, markerRestY(3));
        else if (delta >= -change)
            m_scrollMarker->move(x, markerRestY(3) + delta);
        else
            setScrollState(m_middleAllowed ? 2 : 1);
        break;
    default:
        break;
    }
}

void QVantelHeadphoneWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_dragStartY = -1;
    const int y = int(event->position().y());
    // A drag starts only while paging is on (state not 0) and the press lands inside the band.
    if (m_scrollState != 0 && inBand(y)) {
        m_dragStartY = y;
        m_dragLastY = y;
    }
}

void QVantelHeadphoneWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_scrollState == 0 || m_dragStartY == -1)
        return;
    const int y = int(event->position().y());
    // Leaving the band ends the drag; the release that follows then moves nothing.
    if (!inBand(y)) {
        m_dragStartY = -1;
        return;
    }
    // Steps only after the finger has moved more than kDragStep since the last step, but passes
    // delta measured from the original press point.
    if (std::abs(m_dragLastY - y) > kDragStep) {
        moveScrollMarker(true, m_dragStartY - y);
        m_dragLastY = y;
    }
}

void QVantelHeadphoneWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int y = int(event->position().y());
    // The release snaps the marker to the rest position of the state it ended in.
    if (m_scrollState != 0 && m_dragStartY != -1 && inBand(y))
        moveScrollMarker(false, m_dragStartY - y);
    m_dragStartY = -1;
}

// Strip states.

void QVantelHeadphoneWidget::applyOperationMode(bool extended)
{
    // Hidden strips get state 2. Shown strips get the held state, or 0 when none is held, since
    // max turns the base -1 into 0.
    const auto showStrip = [this](int input, bool on) {
        if (QVantelAudioInput *s = strip(input)) {
            s->setVisible(on);
            s->setEnabled(on);
            const int held = heldStripState(input);
            s->setState(on ? std::max(held, 0) : 2);
        }
    };
    // Extended mode shows the programme and coordination sends and hides their returns; standard
    // mode does the reverse. Each mode also installs its own display order.
    if (extended) {
        showStrip(QVantel::InputProgramReturn, false);
        showStrip(QVantel::InputProgram, true);
        showStrip(QVantel::InputCoordReturn, false);
        showStrip(QVantel::InputCoord, true);
        inputDisplayOrder = kExtendedOrder;
    } else {
        showStrip(QVantel::InputProgram, false);
        showStrip(QVantel::InputProgramReturn, true);
        showStrip(QVantel::InputCoord, false);
        showStrip(QVantel::InputCoordReturn, true);
        inputDisplayOrder = kStandardOrder;
    }
    // Visibility and sort keys have both changed, so the marker is re-placed and the grid laid out
    // again.
    moveScrollMarker(false, 0);
    layoutStrips();
}

void QVantelHeadphoneWidget::updateInputSourceStrips()
{
    const TAudioSettings *audio = audioSettings();
    // Acts only with a ready audio controller, an auxiliary board and OptionHardware134.
    if (audio->state() != TComController::StateReady || !audio->auxiliaryBoard()
        || !TComDevice::hasOption(TComDevice::OptionHardware134)) {
        return;
    }
    const bool analog = audio->inputSource() == TAudioSettings::SourceAnalog;
    // Strips already in state 2 stay greyed. A held state wins over the source-based choice.
    const auto setState = [this](int input, int state) {
        QVantelAudioInput *s = strip(input);
        if (s && s->state() != 2) {
            const int held = heldStripState(input);
            s->setState(held >= 0 ? held : state);
        }
    };
    // Analog source: Aux2 in state 0 and AES1/AES2 in state 1; any other source gives the reverse.
    setState(QVantel::InputAux2, analog ? 0 : 1);
    setState(QVantel::InputAes1, analog ? 1 : 0);
    setState(QVantel::InputAes2, analog ? 1 : 0);
}

// -1 means no held state, so callers fall back to their own choice of state.
int QVantelHeadphoneWidget::heldStripState(int) const
{
    return -1;
}

void QVantelHeadphoneWidget::deviceStateChanged(TComDevice::DeviceState state)
{
    const bool extended = comDevice()->isExtendedMode();
    // An operation-mode change only reapplies the mode. A full device state also applies the
    // option and firmware checks below. Every other state is ignored.
    if (state == TComDevice::OperationModeState) {
        applyOperationMode(extended);
        return;
    }
    if (state != TComDevice::DeviceStateAll)
        return;
    const auto grey = [this](int input, bool hideToo) {
        if (QVantelAudioInput *s = strip(input)) {
            s->setState(2);
            if (hideToo) {
                s->hide();
                s->setEnabled(false);
            }
        }
    };
    // Without the Ravenna option all six AoIP strips are greyed but stay visible.
    if (!TComDevice::hasOption(TComDevice::OptionRavenna)) {
        for (int input : kAoipInputs)
            grey(input, false);
    }
    // Without OptionHardware124, AoIP 3–6 are greyed, hidden and disabled, and the firmware check
    // below is skipped.
    if (!TComDevice::hasOption(TComDevice::OptionHardware124)) {
        for (int input : kUpperAoipInputs)
            grey(input, true);
        applyOperationMode(extended);
        return;
    }
    // With OptionHardware124 but firmware below kFirmware1_13, only AoIP 6 is removed.
    if (!firmwareAtLeast(kFirmware1_13))
        grey(QVantel::InputAoip6, true);
    applyOperationMode(extended);
}

void QVantelHeadphoneWidget::audioControllerStateChanged(TComController *controller)
{
    // Only a controller that has become ready is handled.
    if (!controller || controller->state() != TComController::StateReady)
        return;
    const bool sideTone = sideToneOption(matrixSettings()->options());
    if (!audioSettings()->auxiliaryBoard()) {
        for (int input : kBoardInputs) {
            if (QVantelAudioInput *s = strip(input))
                s->setState(2);
        }
    }
    // With OptionHardware124, paging is turned on regardless of side tone. Side tone additionally
    // enables its strip and, on narrow pages with new enough firmware, allows the middle screen.
    if (TComDevice::hasOption(TComDevice::OptionHardware124)) {
        m_scrollState = 1;
        m_dragStartY = -1;
        if (sideTone) {
            m_sideToneStrip->setEnabled(true);
            if (isNarrow() && firmwareAtLeast(kFirmware1_13))
                m_middleAllowed = true;
        }
    } else {
        // Without OptionHardware124, paging exists only for the side-tone strip. With the option
        // off, only the source-dependent states are refreshed and the marker stays hidden.
        if (!sideTone) {
            updateInputSourceStrips();
            return;
        }
        m_sideToneStrip->setEnabled(true);
        m_scrollState = 1;
        m_dragStartY = -1;
    }
    m_scrollMarker->show();
    moveScrollMarker(false, 0);
    layoutStrips();
    updateInputSourceStrips();
}

void QVantelHeadphoneWidget::matrixControllerStateChanged(TComController *controller)
{
    // Only for a ready matrix controller on hardware with OptionHardware2.
    if (!controller || controller->state() != TComController::StateReady
        || !TComDevice::hasOption(TComDevice::OptionHardware2)) {
        return;
    }
    for (int input : kVariant2HiddenInputs) {
        if (QVantelAudioInput *s = strip(input)) {
            s->hide();
            s->setEnabled(false);
        }
    }
}

void QVantelHeadphoneWidget::matrixOptionsChanged(TMatrixSettings::MatrixOpts previous)
{
    const bool now = sideToneOption(matrixSettings()->options());
    // Nothing happens unless the side-tone bit actually flipped.
    if (now == sideToneOption(previous))
        return;
    if (m_sideToneStrip)
        m_sideToneStrip->setEnabled(now);
    // Without OptionHardware124, side tone turns paging on (state 1, marker shown) or off (state
    // 0, marker hidden).
    if (!TComDevice::hasOption(TComDevice::OptionHardware124)) {
        m_scrollState = now ? 1 : 0;
        m_scrollMarker->setVisible(now);
        m_dragStartY = -1;
    } else if (isNarrow() && firmwareAtLeast(kFirmware1_13)) {
        m_middleAllowed = now;
        if (now && m_scrollState == 3)
            m_scrollState = 2;
        else if (!now && m_scrollState == 2)
            m_scrollState = 3;
    }
    moveScrollMarker(false, 0);
    layoutStrips();
}

void QVantelHeadphoneWidget::matrixInputNameChanged(QVantel::Inputs input)
{
    showInputName(input, false);
}

// Updates both the source button and the grid strip of input, either of which may be absent,
// passing force through to each.
void QVantelHeadphoneWidget::showInputName(int input, bool force)
{
    const QString name = matrixSettings()->inputNames(input);
    if (QVantelAudioButton *button = sourceButton(input))
        button->setName(name, force);
    if (QVantelAudioInput *s = strip(input))
        s->setName(name, force);
}

void QVantelHeadphoneWidget::showEvent(QShowEvent *event)
{
    const TMatrixSettings *matrix = matrixSettings();
    // Names are refreshed on every show without force, for all source buttons and strips.
    for (const auto &[input, button] : m_sourceButtons)
        button->setName(matrix->inputNames(input), false);
    for (const auto &[input, s] : m_strips)
        s->setName(matrix->inputNames(input), false);
    QWidget::showEvent(event);
}

// Reset and copy.

void QVantelHeadphoneWidget::resetView()
{
    // Returns the page to its state before any device data: side tone hidden and disabled, paging
    // off, marker hidden and back at the top.
    if (m_sideToneStrip) {
        m_sideToneStrip->hide();
        m_sideToneStrip->setEnabled(false);
    }
    m_scrollState = 0;
    m_middleAllowed = false;
    m_dragStartY = -1;
    m_scrollMarker->hide();
    moveScrollMarker(false, 0);
    layoutStrips();
    if (m_strips.empty())
        return;
    // Every strip goes back to state 0. The upper AoIP strips stay hidden but are re-enabled, and
    // the variant-2 strips are shown and enabled again, undoing what the device handlers changed.
    for (const auto &entry : m_strips)
        entry.second->setState(0);
    for (int input : kUpperAoipInputs) {
        if (QVantelAudioInput *s = strip(input)) {
            s->hide();
            s->setEnabled(true);
        }
    }
    for (int input : kVariant2HiddenInputs) {
        if (QVantelAudioInput *s = strip(input)) {
            s->show();
            s->setEnabled(true);
        }
    }
}

void QVantelHeadphoneWidget::resetProgramStrips()
{
    // The reset writes the whole mix row: without the unit's row it would be built from the
    // defaults and wipe the unit's mix of this headphone.
    if (!matrixSettings()->isRowKnown(TMatrixSettings::Row::Mix, m_headphoneIndex))
        return;
    // Gain 0 and no routing for the programme and coordination strips, written to the matrix
    // inside one writeMix. A missing strip is skipped.
    writeMix([this] {
        for (int input : {QVantel::InputProgram, QVantel::InputCoord}) {
            QVantelAudioInput *s = strip(input);
            if (!s)
                continue;
            s->setGain(0);
            s->setPanning(QVantel::PanNone);
            writeGain(input, 0);
            writeRouting(input, QVantel::PanNone);
        }
    });
}

void QVantelHeadphoneWidget::copySettingsFrom(QWidget *source)
{
    // Only another headphone page can be a source; a null source, a source of another type, or
    // this page itself is ignored.
    auto *from = qobject_cast<QVantelHeadphoneWidget *>(source);
    if (!from || from == this)
        return;
    // A mix the unit has not sent is neither a source nor a target: the copy would be built
    // from defaults, or written over a mix nobody has seen.
    const TMatrixSettings *unit = matrixSettings();
    if (unit->isRowMissing(TMatrixSettings::Row::Mix, m_headphoneIndex)
        || unit->isRowMissing(TMatrixSettings::Row::Mix, from->m_headphoneIndex)) {
        return;
    }
    // Collects the source page's controls by input, source buttons first and strips second, so a
    // strip wins when both exist for one input.
    std::map<int, QVantelAudioBase *> entries;
    for (const auto &[input, button] : from->m_sourceButtons)
        entries[input] = button;
    for (const auto &[input, s] : from->m_strips)
        entries[input] = s;

    // Source buttons take only the panning; strips take both gain and panning.
    for (const auto &[input, button] : m_sourceButtons) {
        if (const auto found = entries.find(input); found != entries.end())
            button->setPanning(QVantel::PanCtrl(found->second->panning()));
    }
    const TMatrixSettings *matrix = matrixSettings();
    for (const auto &[input, s] : m_strips) {
        if (const auto found = entries.find(input); found != entries.end()) {
            s->setGain(found->second->gain());
            s->setPanning(QVantel::PanCtrl(found->second->panning()));
        } else if (from->m_headphoneIndex == 0
                   && (input == QVantel::Input1 || input == QVantel::Input2)) {
            // Headphone 1 keeps these microphones as its side tone, not in its grid; each is
            // read from the left ear of its own headphone.
            const int output = QVantel::headphoneLeftOutput(input);
            s->setGain(int(matrix->node(input, output).gain));
            s->setPanning(QVantel::PanBoth);
        }
    }
}

// Overwrites any strip already filed for input, without deleting it.
void QVantelHeadphoneWidget::fileStrip(int input, QVantelAudioInput *strip)
{
    m_strips[input] = strip;
}

// Removes the strip from the map without deleting it; the widget stays a child of this page.
QVantelAudioInput *QVantelHeadphoneWidget::takeStrip(int input)
{
    const auto found = m_strips.find(input);
    if (found == m_strips.end())
        return nullptr;
    QVantelAudioInput *taken = found->second;
    m_strips.erase(found);
    return taken;
}

QVantelAudioButton *QVantelHeadphoneWidget::sourceButton(int input) const
{
    const auto found = m_sourceButtons.find(input);
    return found == m_sourceButtons.end() ? nullptr : found->second;
}

void QVantelHeadphoneWidget::fileSourceButton(int input, QVantelAudioButton *button)
{
    // Null buttons are ignored, so an earlier button filed for input remains.
    if (button)
        m_sourceButtons[input] = button;
}

void QVantelHeadphoneWidget::removeSourceButton(int input)
{
    // Erasing an input that has no button does nothing.
    m_sourceButtons.erase(input);
}

// Construction shared by the pages.

QVantelAudioInput *QVantelHeadphoneWidget::addGridStrip(int input,
                                                        const QPoint &at,
                                                        bool labelsBelow,
                                                        bool withBalance,
                                                        bool stereo,
                                                        bool shown,
                                                        bool enabled)
{
    // New strips start routed to both ears and are filed in m_strips, replacing any earlier entry
    // for input.
    auto *s = new QVantelAudioInput(labelsBelow, this, withBalance, stereo);
    s->setInput(QVantel::Inputs(input));
    s->setPanning(QVantel::PanBoth);
    s->move(at);
    s->setVisible(shown);
    s->setEnabled(enabled);
    // Gains go through knobValueChanged. The panning handler depends on the input, because the
    // programme and coordination strips also route their dragged inputs.
    connect(s, &QVantelAudioBase::gainChanged, this, [this, s](int gain) {
        knobValueChanged(s, gain);
    });
    if (input == QVantel::InputProgram) {
        connect(
            s, &QVantelAudioBase::panningChanged, this, [this, s] { knobProgPanningChanged(s); });
    } else if (input == QVantel::InputCoord) {
        connect(
            s, &QVantelAudioBase::panningChanged, this, [this, s] { knobCoordPanningChanged(s); });
    } else {
        connect(s, &QVantelAudioBase::panningChanged, this, [this, s] { knobPanningChanged(s); });
    }
    if (withBalance) {
        connect(s, &QVantelAudioBase::balanceChanged, this, [this, s](int balance) {
            audioBalanceChanged(s, balance);
        });
        // The balance control stays locked until this headphone's Balance row is known, and the
        // knob until its Mix row is known.
        m_rowLock->addControl(s->balanceControl(),
                              {{TMatrixSettings::Row::Balance, m_headphoneIndex}});
    }
    m_rowLock->addControl(s->knob(), {{TMatrixSettings::Row::Mix, m_headphoneIndex}});
    m_strips[input] = s;
    return s;
}

void QVantelHeadphoneWidget::keepAside(int input)
{
    // The strip leaves m_strips, so layout, reset, copy and the state handlers skip it, but it
    // lives on in m_extraStrips.
    if (QVantelAudioInput *s = takeStrip(input))
        m_extraStrips[input] = s;
}

void QVantelHeadphoneWidget::addSideToneStrip(bool labelsBelow, const QPoint &at)
{
    m_sideToneStrip = new QVantelAudioInput(labelsBelow, false, this);
    m_sideToneStrip->setObjectName(QStringLiteral("sideTone"));
    m_sideToneStrip->move(at);
    // Headphone h's side tone is the input at InputSideTone + h.
    m_sideToneStrip->setInput(QVantel::Inputs(QVantel::InputSideTone + m_headphoneIndex));
    m_sideToneStrip->hide();
    m_sideToneStrip->setEnabled(false);
    connect(m_sideToneStrip,
            &QVantelAudioBase::gainChanged,
            this,
            &QVantelHeadphoneWidget::knobSideToneChanged);
    // The side-tone level is the headphone's byte of the volume word.
    m_rowLock->addControl(m_sideToneStrip->knob(), {{TMatrixSettings::Row::Volume, 0}});
}

std::array<QVantelButton *, 5> QVantelHeadphoneWidget::addPageBar(int ownButton)
{
    // Five buttons laid out from kPageButtonX. kHomeButton gets the home icon and no text,
    // ownButton gets the white headphone icon, and every other button gets the black one.
    std::array<QVantelButton *, 5> bar{};
    for (int k = 0; k < 5; ++k) {
        auto *button = new QVantelButton(this);
        button->setObjectName(QStringLiteral("pageBar%1").arg(k));
        button->setGeometry(kPageButtonX[size_t(k)], kPageButtonY, 98, 66);
        button->setBorderWidth(4);
        QString icon = QStringLiteral(":/images/headphone-black.png");
        if (k == kHomeButton)
            icon = QStringLiteral(":/images/home.png");
        else if (k == ownButton)
            icon = QStringLiteral(":/images/headphone-white.png");
        button->setIcon(QVantelLazyIcon::icon(icon));
        if (k != kHomeButton) {
            button->setText(QString::fromLatin1(kPageBarTexts[size_t(k)]));
            QFont f = button->font();
            f.setPixelSize(22);
            button->setFont(f);
        }
        // The page's own button has no click handler; each other button emits pageActivated with
        // its target from kPageBarTargets.
        if (k != ownButton) {
            const QVantel::Page target = kPageBarTargets[size_t(k)];
            connect(button, &QAbstractButton::clicked, this, [this, target] {
                emit pageActivated(target);
            });
        }
        bar[size_t(k)] = button;
    }
    m_pageButtons = bar;
    return bar;
}

void QVantelHeadphoneWidget::pushDefaults()
{
    // The matrix stores these without writing while it is not ready.
    TMatrixSettings *matrix = matrixSettings();
    // Source buttons send only routing; strips send the same gain to both ears plus one routing
    // bit per ear.
    for (const auto &[input, button] : m_sourceButtons) {
        matrix->setNodeOn(input, leftOutput(), (button->panning() & QVantel::PanLeft) != 0);
        matrix->setNodeOn(input, rightOutput(), (button->panning() & QVantel::PanRight) != 0);
    }
    for (const auto &[input, s] : m_strips) {
        matrix->setNodeGain(input, leftOutput(), float(s->gain()));
        matrix->setNodeGain(input, rightOutput(), float(s->gain()));
        matrix->setNodeOn(input, leftOutput(), (s->panning() & QVantel::PanLeft) != 0);
        matrix->setNodeOn(input, rightOutput(), (s->panning() & QVantel::PanRight) != 0);
    }
}

// Strip changes written to the matrix.

void QVantelHeadphoneWidget::writeGain(int input, int gain)
{
    // The same gain goes to the left and right nodes of input, converted to float.
    TMatrixSettings *matrix = matrixSettings();
    matrix->setNodeGain(input, leftOutput(), float(gain));
    matrix->setNodeGain(input, rightOutput(), float(gain));
}

void QVantelHeadphoneWidget::writeRouting(int input, int panning)
{
    TMatrixSettings *matrix = matrixSettings();
    // Only the PanLeft and PanRight bits count here. Example: PanLeft turns the left node on and
    // the right node off.
    matrix->setNodeOn(input, leftOutput(), (panning & QVantel::PanLeft) != 0);
    matrix->setNodeOn(input, rightOutput(), (panning & QVantel::PanRight) != 0);
}

void QVantelHeadphoneWidget::knobSideToneChanged(int gain)
{
    if (m_updating)
        return;
    // m_updating stays true until the end of the write, so knob signals that arrive during it are
    // dropped by the check above.
    const QScopedValueRollback<bool> guard(m_updating, true);
    writeGain(sideToneInput(), gain);
}

void QVantelHeadphoneWidget::knobValueChanged(QVantelAudioBase *strip, int gain)
{
    if (m_updating)
        return;
    const QScopedValueRollback<bool> guard(m_updating, true);
    writeGain(strip->input(), gain);
    // The programme and coordination knobs also copy their gain to their dragged inputs.
    writeDraggedGains(strip->input(), gain);
}

void QVantelHeadphoneWidget::writeDraggedGains(int input, int gain)
{
    if (input == QVantel::InputProgram) {
        for (int dragged : QVantel::kProgramDraggedInputs)
            writeGain(dragged, gain);
    } else if (input == QVantel::InputCoord) {
        for (int dragged : QVantel::kCoordDraggedInputs)
            writeGain(dragged, gain);
    }
}

void QVantelHeadphoneWidget::knobPanningChanged(QVantelAudioBase *strip)
{
    // Plain strips route only their own input.
    writeMix([this, strip] { writeRouting(strip->input(), strip->panning()); });
}

void QVantelHeadphoneWidget::knobProgPanningChanged(QVantelAudioBase *strip)
{
    writeMix([this, strip] {
        const int panning = strip->panning();
        // Stereo routes the programme send and return to the left ear and the right-channel inputs
        // to the right ear. This is a left/right split of the kind nodePanning tests for.
        if ((panning & QVantel::PanStereo) != 0) {
            writeRouting(strip->input(), QVantel::PanLeft);
            writeRouting(QVantel::InputProgramReturn, QVantel::PanLeft);
            for (int input : QVantel::kProgramRightChannel)
                writeRouting(input, QVantel::PanRight);
        } else {
            // Any other panning is copied to the programme's dragged inputs.
            writeRouting(strip->input(), panning);
            for (int input : QVantel::kProgramDraggedInputs)
                writeRouting(input, panning);
        }
    });
}

void QVantelHeadphoneWidget::knobCoordPanningChanged(QVantelAudioBase *strip)
{
    writeMix([this, strip] {
        writeRouting(strip->input(), strip->panning());
        // The coordination strip's dragged inputs follow its routing only when coordDragsReturn()
        // allows it.
        if (coordDragsReturn()) {
            for (int input : QVantel::kCoordDraggedInputs)
                writeRouting(input, strip->panning());
        }
    });
}

void QVantelHeadphoneWidget::audioBalanceChanged(QVantelAudioBase *strip, int balance)
{
    writeMix([this, strip, balance] {
        TMatrixSettings *matrix = matrixSettings();
        const int left = leftOutput();
        const int right = rightOutput();
        const auto bothEars = [matrix, left, right, balance](int input) {
            matrix->setNodeBalance(input, left, balance);
            matrix->setNodeBalance(input, right, balance);
        };
        // Only the programme and coordination strips write balance; balance changes from any other
        // strip write nothing.
        if (strip->input() == QVantel::InputProgram) {
            bothEars(QVantel::InputProgram);
            bothEars(QVantel::InputProgramReturn);
            // The stereo programme's right channel only reaches the right ear.
            for (int input : QVantel::kProgramRightChannel)
                matrix->setNodeBalance(input, right, balance);
        } else if (strip->input() == QVantel::InputCoord) {
            // Coordination balance goes to both ears of the send and of every dragged input.
            bothEars(QVantel::InputCoord);
            for (int input : QVantel::kCoordDraggedInputs)
                bothEars(input);
        }
    });
}

// Status strip.

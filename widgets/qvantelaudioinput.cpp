/*
 * Implements a 132 x 136 input strip: a name label, a user label, a gain knob and an optional
 * balance control, with the labels either above or below the knob. Values flow both ways. setGain,
 * setPanning and setBalance push to the child controls and emit change signals. The knob and
 * balance signals come back through private slots, which drop repeats against the stored m_gain,
 * m_panning and m_balance before re-emitting. With panning, the knob's minimum means off and is
 * reported as gain -160.
 */
#include "widgets/qvantelaudioinput.h"

#include "widgets/laidouttext.h"
#include "widgets/qvantelaudiobalance.h"
#include "widgets/qvantelknob.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenupalette.h"

#include <QLabel>

namespace {

// The knob spans -31..16. kGainOff is the gain reported when a panning knob sits at its minimum.
constexpr int kKnobMinimum = -31;
constexpr int kKnobMaximum = 16;
constexpr int kGainOff = -160;

} // namespace

// Delegates with panning on.
QVantelAudioInput::QVantelAudioInput(bool labelsBelow,
                                     QWidget *parent,
                                     bool withBalance,
                                     bool stereoAllowed)
    : QVantelAudioInput(labelsBelow, true, parent, withBalance, stereoAllowed)
{}

QVantelAudioInput::QVantelAudioInput(
    bool labelsBelow, bool panning, QWidget *parent, bool withBalance, bool stereoAllowed)
    : QVantelAudioBase(parent)
    , m_labelsBelow(labelsBelow)
    , m_withBalance(withBalance)
    , m_stereoAllowed(stereoAllowed)
{
    setFixedSize(132, 136);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_userLabel = new QLabel(this);
    m_userLabel->setTextFormat(Qt::PlainText);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_knob = new QVantelKnob(panning, this, stereoAllowed);
    m_knob->setObjectName(QStringLiteral("knob"));
    m_balanceControl = new QVantelAudioBalance(this);
    m_balanceControl->setObjectName(QStringLiteral("balance"));
    // Placed after every child exists, since applyGeometry positions all four.
    applyGeometry();

    for (QLabel *label : {m_nameLabel, m_userLabel}) {
        label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        QFont f = label->font();
        f.setPixelSize(14);
        label->setFont(f);
    }
    setLabelColor(Qt::white);
    QFont knobFont = m_knob->font();
    knobFont.setPixelSize(22);
    m_knob->setFont(knobFont);

    // A panning knob labels its minimum "Off" and starts there; a plain knob starts at 0.
    if (panning) {
        m_knob->setMinimum(kKnobMinimum, tr("Off"));
        m_knob->setMaximum(kKnobMaximum, QString());
        m_knob->setValue(kKnobMinimum);
    } else {
        m_knob->setMinimum(kKnobMinimum, QString());
        m_knob->setMaximum(kKnobMaximum, QString());
        m_knob->setValue(0);
    }
    m_knob->setPanning(QVantel::PanBoth);

    // The balance control and the user label share the strip, so only one of them shows.
    m_balanceControl->setVisible(withBalance);
    m_balanceControl->setMinimum(0);
    m_balanceControl->setMaximum(12);
    // The balance starts at 6, the middle of 0..12. The connections come after these initial
    // values, so setup emits none of this strip's signals.
    m_balanceControl->setValue(6);
    m_userLabel->setVisible(!withBalance);

    connect(m_knob, &QVantelKnob::valueChanged, this, &QVantelAudioInput::knobGainChanged);
    connect(m_knob, &QVantelKnob::panningChanged, this, &QVantelAudioInput::knobPanningChanged);
    connect(m_balanceControl,
            &QVantelAudioBalance::valueChanged,
            this,
            &QVantelAudioInput::audioBalanceChanged);
}

QVantelAudioInput::~QVantelAudioInput() = default;

void QVantelAudioInput::applyGeometry()
{
    const int w = width();
    // Labels below: the knob is at y 0..84 and the name at y 91. Labels above: the name is at y 0
    // and the knob at y 48..132.
    if (m_labelsBelow) {
        m_nameLabel->setGeometry(0, 91, w, 40);
        m_userLabel->setGeometry(0, 116, w, 20);
        m_knob->setGeometry(24, 0, 84, 84);
        m_balanceControl->setGeometry(2, 111, 124, 18);
    } else {
        m_nameLabel->setGeometry(0, 0, w, 40);
        m_userLabel->setGeometry(0, 25, w, 20);
        m_knob->setGeometry(24, 48, 84, 84);
        m_balanceControl->setGeometry(2, 20, 124, 18);
    }
}

void QVantelAudioInput::setLabelColor(const QColor &color)
{
    QVantelMenuPalette::setTextColor(m_nameLabel, color);
    QVantelMenuPalette::setTextColor(m_userLabel, color);
}

void QVantelAudioInput::setInput(QVantel::Inputs input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_nameLabel->setText(QVantelLocalize::inputName(input));
    emit inputChanged(input);
}

void QVantelAudioInput::setPanning(QVantel::PanCtrl panning)
{
    // A knob without panning ignores panning, and no signal is emitted.
    if (!m_knob->hasPanning() || panning == m_panning)
        return;
    m_panning = panning;
    m_knob->setPanning(panning);
    emit panningChanged(panning);
}

void QVantelAudioInput::setGain(int gain)
{
    if (gain == m_gain)
        return;
    // Out-of-range gains are clamped. With panning, -40 sets the knob to -31 and stores and emits
    // -160; without panning it gives -31. A gain of 20 gives 16.
    int value = gain;
    if (gain < m_knob->minimum()) {
        m_knob->setValue(m_knob->minimum());
        value = m_knob->hasPanning() ? kGainOff : m_knob->minimum();
    } else if (gain > m_knob->maximum()) {
        m_knob->setValue(m_knob->maximum());
        value = m_knob->maximum();
    } else {
        m_knob->setValue(gain);
    }
    m_gain = value;
    emit gainChanged(value);
}

void QVantelAudioInput::setName(const QString &label, bool force)
{
    if (label == m_label && !force)
        return;
    m_label = label;
    // force also refreshes the localized input name.
    if (force)
        m_nameLabel->setText(QVantelLocalize::inputName(m_input));
    // Only the laid-out start of a long label goes into the QLabel.
    m_userLabel->setText(laidOutText(label));
}

void QVantelAudioInput::setBalance(int balance)
{
    if (balance == m_balance)
        return;
    // Clamps to the balance control's range, so 20 becomes 12.
    const int value = qMax(m_balanceControl->minimum(), qMin(balance, m_balanceControl->maximum()));
    m_balanceControl->setValue(value);
    m_balance = value;
    emit balanceChanged(value);
}

void QVantelAudioInput::setLabelsBelow(bool below)
{
    if (below == m_labelsBelow)
        return;
    m_labelsBelow = below;
    applyGeometry();
}

void QVantelAudioInput::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    // State 0 is white and enabled, state 2 grey. Other states keep the current colour. The knob
    // is disabled for every state except 0.
    if (state == 0)
        setLabelColor(Qt::white);
    else if (state == 2)
        setLabelColor(QVantelMenuPalette::kGrey);
    m_knob->setEnabled(state == 0);
}

void QVantelAudioInput::knobGainChanged(int value)
{
    // A panning knob at its minimum reports off as -160, matching setGain.
    if (m_knob->hasPanning() && value == m_knob->minimum())
        value = kGainOff;
    if (value == m_gain)
        return;
    m_gain = value;
    emit gainChanged(value);
}

void QVantelAudioInput::knobPanningChanged(QVantel::PanCtrl panning)
{
    if (!m_knob->hasPanning() || panning == m_panning)
        return;
    m_panning = panning;
    emit panningChanged(panning);
}

void QVantelAudioInput::audioBalanceChanged(int value)
{
    if (value == m_balance)
        return;
    m_balance = value;
    emit balanceChanged(value);
}

void QVantelAudioInput::paintEvent(QPaintEvent *)
{
    // The strip has no frame of its own; its children draw everything.
}

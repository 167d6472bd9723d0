/*
 * Implements the knob: a value kept within [m_minimum, m_maximum] that drives the pointer angle,
 * an optional panning mode, and an optional list of value texts. Key presses, wheel steps and
 * right clicks all funnel into pressKey(). While the button is checked (engaged) pressKey() acts
 * on them; otherwise it hands them to forwardKey(). paintEvent draws the ring in ringColor(), the
 * text from displayText(), the panning marks and the pointer. A knob marked unread by
 * QVantel::isUnreadValue shows only the ring and the unread text.
 */
#include "widgets/qvantelknob.h"

#include "widgets/qvantelevent.h"
#include "widgets/unreadvalue.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// A key code that pressKey handles like Return and Enter, stepping the panning mode.
constexpr int kKeyPanning = 352;
// Colour of the ring, pointer and panning marks while the knob has the focus and is engaged.
const QColor kEngagedColor(0, 141, 233);

} // namespace

QVantelKnob::QVantelKnob(bool panning, QWidget *parent, bool stereoAllowed)
    : QAbstractButton(parent)
    , m_stereoAllowed(stereoAllowed)
    , m_panning(panning)
{
    // Being checkable lets a click toggle engagement. Click focus lets focusOutEvent end the
    // engagement when another widget takes the focus.
    setCheckable(true);
    setFocusPolicy(Qt::ClickFocus);
}

QVantelKnob::~QVantelKnob() = default;

void QVantelKnob::setMinimum(int value, const QString &text)
{
    m_minimum = value;
    m_minimumText = text;
    // The value is raised silently. The widget repaints only while visible; a hidden knob picks up
    // the change when it is next painted.
    if (m_value < value)
        m_value = value;
    if (isVisible())
        update();
}

void QVantelKnob::setMaximum(int value, const QString &text)
{
    m_maximum = value;
    m_maximumText = text;
    if (m_value > value)
        m_value = value;
    if (isVisible())
        update();
}

void QVantelKnob::setStep(int step)
{
    m_step = step;
}

void QVantelKnob::setValue(int value)
{
    // Example with bounds 0..10: setValue(15) stores 10 and setValue(-3) stores 0. A hidden knob
    // changes without emitting valueChanged.
    const int clamped = value < m_minimum ? m_minimum : qMin(value, m_maximum);
    if (clamped == m_value)
        return;
    m_value = clamped;
    if (isVisible()) {
        update();
        Q_EMIT valueChanged(m_value);
    }
}

void QVantelKnob::setPanning(int mode)
{
    if (!m_panning || mode == m_panningMode)
        return;
    m_panningMode = mode;
    if (isVisible()) {
        update();
        Q_EMIT panningChanged(QVantel::PanCtrl(m_panningMode));
    }
}

void QVantelKnob::setUseValueTexts(bool on)
{
    if (on == m_useValueTexts)
        return;
    m_useValueTexts = on;
    update();
}

void QVantelKnob::addValue(int value, const QString &text)
{
    m_values.append(Entry{value, text});
}

int QVantelKnob::indexOfValue(int value) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        if (m_values.at(i).value == value)
            return i;
    }
    return -1;
}

int QVantelKnob::indexOfText(const QString &text) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        if (m_values.at(i).text == text)
            return i;
    }
    return -1;
}

int QVantelKnob::valueAt(int index) const
{
    // An index outside the list yields -1 instead of an entry.
    return index >= 0 && index < m_values.size() ? m_values.at(index).value : -1;
}

QString QVantelKnob::textAt(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index).text : QString();
}

QString QVantelKnob::displayText() const
{
    // Order of precedence: unread text, minimum text, maximum text, value-list text, number. With
    // minimum 0 and minimum text "Off", a value of 0 shows "Off" even if the value list has an
    // entry for 0.
    if (QVantel::isUnreadValue(this))
        return QVantel::unreadValueText();
    if (m_value == m_minimum && !m_minimumText.isEmpty())
        return m_minimumText;
    if (m_value == m_maximum && !m_maximumText.isEmpty())
        return m_maximumText;
    if (m_useValueTexts && !m_values.isEmpty()) {
        const int index = indexOfValue(m_value);
        if (index >= 0)
            return m_values.at(index).text;
    }
    return QString::number(m_value);
}

qreal QVantelKnob::pointerAngle() const
{
    // Equal bounds leave no range to sweep: the pointer rests at the minimum.
    const qint64 range = qint64(m_maximum) - m_minimum;
    if (range <= 0)
        return 30.0;
    // Example: bounds 0..100 and value 50 give 50/100*300+30 = 180 degrees. The 64-bit arithmetic
    // keeps the difference from overflowing int when the bounds are far apart.
    return qreal(qint64(m_value) - m_minimum) / qreal(range) * 300.0 + 30.0;
}

QSize QVantelKnob::sizeHint() const
{
    return QSize(84, 84);
}

int QVantelKnob::nextPanning(int mode, bool stereoAllowed)
{
    switch (mode) {
    case QVantel::PanNone:
        // The cycle is None → Stereo (when allowed, otherwise Both) → Left → Right → None. Stereo
        // and any unknown mode step to Both.
        return stereoAllowed ? QVantel::PanStereo : QVantel::PanBoth;
    case QVantel::PanBoth:
        return QVantel::PanLeft;
    case QVantel::PanLeft:
        return QVantel::PanRight;
    case QVantel::PanRight:
        return QVantel::PanNone;
    default:
        return QVantel::PanBoth;
    }
}

void QVantelKnob::pressKey(int key)
{
    // Not engaged: every key, including "+", "-" and Enter, is passed on rather than handled.
    if (!isChecked()) {
        forwardKey(key, QVantelEvent::KeyPress, true);
        return;
    }
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        // A step that would pass a bound is dropped, not clamped. Example: value 9, step 5,
        // maximum 10 gives 14, so the value stays 9. The 64-bit sum cannot wrap near the int
        // limits.
        const qint64 next = qint64(m_value) + (key == Qt::Key_Plus ? m_step : -qint64(m_step));
        if (next > m_maximum || next < m_minimum)
            return;
        m_value = int(next);
        update();
        // Unlike setValue(), a step emits the signal whether or not the knob is visible.
        Q_EMIT valueChanged(m_value);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case kKeyPanning:
        if (m_panning) {
            // On a knob without panning these keys are swallowed while engaged, not forwarded.
            m_panningMode = nextPanning(m_panningMode, m_stereoAllowed);
            update();
            Q_EMIT panningChanged(QVantel::PanCtrl(m_panningMode));
        }
        return;
    default:
        forwardKey(key, QVantelEvent::KeyPress, true);
        return;
    }
}

void QVantelKnob::keyPressEvent(QKeyEvent *event)
{
    // The event is always accepted, so no key press reaches the parent widget.
    pressKey(event->key());
    event->accept();
}

void QVantelKnob::keyReleaseEvent(QKeyEvent *event)
{
    // Releases are forwarded even while engaged, including those of keys whose press the knob
    // itself handled.
    forwardKey(event->key(), QVantelEvent::KeyRelease, true);
    event->accept();
}

void QVantelKnob::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // A right click acts as Enter. It steps the panning only while engaged; otherwise Enter is
        // forwarded, and the click does not toggle engagement.
        pressKey(Qt::Key_Enter);
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void QVantelKnob::wheelEvent(QWheelEvent *event)
{
    // Each wheel event is one step, whatever the size of its delta. A zero or downward vertical
    // delta counts as "-".
    pressKey(event->angleDelta().y() > 0 ? Qt::Key_Plus : Qt::Key_Minus);
    event->accept();
}

void QVantelKnob::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    // Losing the focus disengages the knob, so no later key is taken by an unfocused knob.
    setChecked(false);
}

QColor QVantelKnob::ringColor() const
{
    // Disabled wins over engaged; engaged needs both the focus and the checked state.
    if (!isEnabled())
        return Qt::darkGray;
    if (hasFocus() && isChecked())
        return kEngagedColor;
    return palette().color(QPalette::WindowText);
}

void QVantelKnob::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ring = ringColor();
    // The 7-pixel inset keeps the 4-pixel ring pen, and the pointer reaching 5 pixels past the
    // ring, inside the widget.
    const QRectF ringRect = QRectF(rect()).adjusted(7, 7, -7, -7);

    painter.setPen(QPen(ring, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ringRect);

    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : QColor(Qt::darkGray));
    painter.drawText(ringRect, Qt::AlignCenter, displayText());

    // A value the unit has not sent has no place on the ring, nor a panning.
    if (QVantel::isUnreadValue(this))
        return;

    if (m_panning) {
        const bool engaged = isChecked();
        QFont small = painter.font();
        // The panning marks use two thirds of the font's pixel size, never less than 1.
        small.setPixelSize(qMax(1, QFontInfo(font()).pixelSize() * 2 / 3));
        painter.setFont(small);
        const QRectF lower(
            ringRect.left(), ringRect.center().y(), ringRect.width(), ringRect.height() / 2);
        const QRectF lowerLeft(lower.left(), lower.top(), lower.width() / 2, lower.height());
        const QRectF lowerRight(lower.center().x(), lower.top(), lower.width() / 2, lower.height());
        auto mark = [&](const QRectF &area, int flags, const QString &text, const QColor &color) {
            // While engaged every mark takes the ring colour. The "=" marks always use it.
            painter.setPen(engaged ? ring : color);
            painter.drawText(area, flags | Qt::AlignVCenter, text);
        };
        switch (m_panningMode) {
        case QVantel::PanStereo:
            mark(lower, Qt::AlignHCenter, tr("Stereo"), Qt::white);
            break;
        case QVantel::PanNone:
            mark(lowerLeft, Qt::AlignRight, QStringLiteral("="), ring);
            mark(lowerRight, Qt::AlignLeft, QStringLiteral("="), ring);
            break;
        default:
            if (m_panningMode == QVantel::PanLeft || m_panningMode == QVantel::PanBoth)
                mark(lowerLeft, Qt::AlignRight, QStringLiteral("L"), Qt::green);
            if (m_panningMode == QVantel::PanRight || m_panningMode == QVantel::PanBoth)
                mark(lowerRight, Qt::AlignLeft, QStringLiteral("R"), Qt::red);
            break;
        }
    }

    const qreal radius = ringRect.width() / 2;
    // The rotation turns the line along the positive y axis (straight down) by pointerAngle
    // degrees around the centre. The line crosses the ring from 5 px inside to 5 px outside.
    painter.translate(ringRect.center());
    painter.rotate(pointerAngle());
    painter.setPen(QPen(ring, 4));
    painter.drawLine(QPointF(0, radius - 5), QPointF(0, radius + 5));
}

/*
 * Implements a 124 x 18 checkable balance scale that draws "Rx" and "Tx" on either side of a
 * notched shape, with a marker at markerX(). It holds a value kept within [minimum, maximum]. Key
 * presses, wheel turns and right presses all go through pressKey. While the control is checked,
 * plus and minus move the value by one step; every other key is passed to forwardKey. Losing focus
 * unchecks the control, so it stops taking plus and minus.
 */
#include "widgets/qvantelaudiobalance.h"

#include "widgets/qvantelevent.h"
#include "widgets/unreadvalue.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>

QVantelAudioBalance::QVantelAudioBalance(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(124, 18);
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(true);
    setAutoFillBackground(false);
    // paintEvent fills the whole rect black first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QVantelAudioBalance::~QVantelAudioBalance() = default;

void QVantelAudioBalance::setMinimum(int minimum)
{
    m_minimum = minimum;
    // Only pulls the value up to the new minimum, with a repaint and no valueChanged. The minimum
    // is not checked against the maximum.
    if (m_value < minimum) {
        m_value = minimum;
        if (isVisible())
            update();
    }
}

void QVantelAudioBalance::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_value > maximum) {
        m_value = maximum;
        if (isVisible())
            update();
    }
}

void QVantelAudioBalance::setStep(int step)
{
    m_step = step;
}

void QVantelAudioBalance::setValue(int value)
{
    // Clamps first: with range 0..12, setValue(20) stores 12.
    value = qMax(m_minimum, qMin(value, m_maximum));
    if (value == m_value)
        return;
    m_value = value;
    // valueChanged is emitted only while visible, so a value set on a hidden control changes
    // silently.
    if (isVisible()) {
        update();
        emit valueChanged(value);
    }
}

void QVantelAudioBalance::pressKey(int key)
{
    if (isChecked() && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        // 64-bit sums: a huge step must not overflow into the range.
        const qint64 next
            = key == Qt::Key_Plus ? qint64(m_value) + m_step : qint64(m_value) - m_step;
        // A step that would leave the range is refused whole, not clamped: value 10, step 3,
        // maximum 12 gives 13, so nothing changes.
        if (next > m_maximum || next < m_minimum)
            return;
        m_value = int(next);
        update();
        emit valueChanged(m_value);
        return;
    }
    // Reached for any key other than plus or minus, or for any key while unchecked.
    forwardKey(key, QVantelEvent::KeyPress, true);
}

void QVantelAudioBalance::keyPressEvent(QKeyEvent *event)
{
    pressKey(event->key());
}

void QVantelAudioBalance::keyReleaseEvent(QKeyEvent *event)
{
    forwardKey(event->key(), QVantelEvent::KeyRelease, true);
}

void QVantelAudioBalance::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        // A right press acts as an Enter key, and is accepted so it goes no further.
        pressKey(Qt::Key_Enter);
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void QVantelAudioBalance::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // A turn with y delta of 1 or more counts as plus; anything else, including 0, counts as
    // minus.
    pressKey(event->angleDelta().y() >= 1 ? Qt::Key_Plus : Qt::Key_Minus);
}

void QVantelAudioBalance::focusOutEvent(QFocusEvent *event)
{
    setChecked(false);
    QAbstractButton::focusOutEvent(event);
}

void QVantelAudioBalance::paintEvent(QPaintEvent *)
{
    // The blue outline and white marker show only while the control has focus and is checked;
    // otherwise the outline is white and the marker red.
    const bool active = hasFocus() && isChecked();
    const QColor outline = active ? QColor(0, 141, 233) : QColor(Qt::white);
    const QColor marker = active ? QColor(Qt::white) : QColor(Qt::red);

    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(outline);
    const QPolygon shape({QPoint(25, 0),
                          QPoint(25, 16),
                          QPoint(103, 16),
                          QPoint(103, 0),
                          QPoint(64, 14),
                          QPoint(25, 0)});
    painter.drawPolygon(shape);
    painter.restore();

    painter.setPen(outline);
    // "Rx" is right-aligned in x 0..22, just left of the shape at x 25. "Tx" is right-aligned in x
    // 101..123.
    painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 102, height() - 1)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Rx"));
    painter.drawText(QRect(QPoint(101, 0), QPoint(width() - 1, height() - 1)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Tx"));

    // A balance the unit has not sent has no place on the scale.
    if (QVantel::isUnreadValue(this))
        return;
    painter.setPen(QPen(marker, 3));
    painter.drawLine(markerX(), 0, markerX(), 16);
}

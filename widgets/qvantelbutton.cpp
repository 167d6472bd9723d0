/*
 * Implements a push button that never takes focus and draws itself entirely in paintEvent. It
 * paints a frame of the set border width and radius, filled with the palette's window brush, then
 * centres the icon and the text inside the border. A text over kMostLaidOutChars is cut by
 * shownText to the start of each line.
 */
#include "widgets/qvantelbutton.h"

#include "resources/tallydeskresources.h"
#include "widgets/laidouttext.h"

#include <QPainter>
#include <QStringList>

QVantelButton::QVantelButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    initTallydeskResources();
}

QVantelButton::~QVantelButton() = default;

void QVantelButton::setBorderWidth(int width)
{
    // Widths below 1 and negative radii are ignored; an unchanged value skips the repaint.
    if (width < 1 || width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
}

void QVantelButton::setRadius(qreal radius)
{
    if (radius < 0 || radius == m_radius)
        return;
    m_radius = radius;
    update();
}

QString QVantelButton::shownText(int width) const
{
    const QString whole = text();
    // Text within the limit is drawn whole, as set.
    if (whole.size() <= kMostLaidOutChars)
        return whole;
    // A text longer than any tile shows: the start of each of its lines, cut short with an
    // ellipsis, rather than the middle of it.
    QStringList lines = laidOutText(whole).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

QSize QVantelButton::sizeHint() const
{
    return QSize(98, 66);
}

void QVantelButton::paintFrame(
    QPainter &painter, const QRect &rect, int borderWidth, qreal radius, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette.window().color(), borderWidth));
    painter.setBrush(palette.window());
    // The pen is centred on the path, so insetting by half the border keeps the stroke inside
    // rect: a border of 4 insets by 2.
    const qreal half = borderWidth / 2.0;
    const QRectF frame = QRectF(rect).adjusted(half, half, -half, -half);
    if (radius != 0)
        painter.drawRoundedRect(frame, radius, radius);
    else
        painter.drawRect(frame);
    painter.restore();
}

void QVantelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, rect(), m_borderWidth, m_radius, palette());

    // Drawing stays inside the full border width: a 98 x 66 button with border 4 gives a 90 x 58
    // area.
    const QRect inner
        = rect().adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    if (!icon().isNull()) {
        // A disabled button paints its icon in the Disabled mode.
        icon().paint(
            &painter, inner, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawText(inner, Qt::AlignCenter, shownText(inner.width()));
    }
}

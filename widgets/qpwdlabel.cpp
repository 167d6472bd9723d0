#include "widgets/qpwdlabel.h"

#include "widgets/laidouttext.h"

#include <QPainter>

QPwdLabel::QPwdLabel(QWidget *parent)
    : QVantelElidedLabel(parent)
{}

QPwdLabel::~QPwdLabel() = default;

void QPwdLabel::setMasked(bool masked)
{
    if (masked == m_masked)
        return;
    m_masked = masked;
    update();
}

void QPwdLabel::paintEvent(QPaintEvent *event)
{
    if (!m_masked) {
        if (isLongText())
            QVantelElidedLabel::paintEvent(event);
        else
            QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const Qt::Alignment align = alignment() & ~Qt::TextWordWrap;
    // More stars than the label is wide end in an ellipsis, so a cut value says so; no more are
    // laid out than the label could ever show.
    const QString stars = fontMetrics().elidedText(
        laidOutText(QString(qMin(text().size(), kMostLaidOutChars + 1), QLatin1Char('*'))),
        Qt::ElideRight,
        rect().width());
    painter.drawText(rect(), int(align) | Qt::TextSingleLine, stars);
}

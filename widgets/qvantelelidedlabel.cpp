/*
 * Draws a plain-text label that is cut short with an ellipsis when its text overflows the drawing
 * area. The sizes of a text longer than kMostLaidOutChars come from a hidden helper label that
 * holds only the laid-out part; the sizes of any other text come from QLabel itself. paintEvent
 * compares shownText() with the whole text and hands a text that fits to QLabel unchanged, so only
 * a cut text is drawn here.
 */
#include "widgets/qvantelelidedlabel.h"

#include "widgets/laidouttext.h"

#include <QPainter>
#include <QStyle>

QVantelElidedLabel::QVantelElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QVantelElidedLabel::~QVantelElidedLabel() = default;

bool QVantelElidedLabel::isLongText() const
{
    // The comparison is strict: a text of exactly kMostLaidOutChars characters counts as short and
    // is measured by QLabel itself.
    return text().size() > kMostLaidOutChars;
}

const QLabel &QVantelElidedLabel::measure() const
{
    // The helper is created on first use and owned by the unique_ptr. Every call copies font,
    // margins, alignment and wrapping again, so changes made since the last measure are seen.
    if (!m_measure) {
        m_measure = std::make_unique<QLabel>();
        m_measure->setTextFormat(Qt::PlainText);
    }
    QLabel &label = *m_measure;
    label.setFont(font());
    label.setMargin(margin());
    label.setIndent(indent());
    label.setAlignment(alignment());
    label.setWordWrap(wordWrap());
    label.setContentsMargins(contentsMargins());
    label.setText(laidOutText(text()));
    return label;
}

QSize QVantelElidedLabel::sizeHint() const
{
    return isLongText() ? measure().sizeHint() : QLabel::sizeHint();
}

int QVantelElidedLabel::heightForWidth(int width) const
{
    return isLongText() ? measure().heightForWidth(width) : QLabel::heightForWidth(width);
}

QSize QVantelElidedLabel::minimumSizeHint() const
{
    QSize hint = isLongText() ? measure().minimumSizeHint() : QLabel::minimumSizeHint();
    // Caps the minimum width at one ellipsis character plus the margin on both sides, and keeps
    // the height, so the label may shrink to show just "…".
    const int ellipsis = fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * margin();
    hint.setWidth(qMin(hint.width(), ellipsis));
    return hint;
}

QRect QVantelElidedLabel::textArea() const
{
    const int m = margin();
    return contentsRect().marginsRemoved(QMargins(m, m, m, m));
}

QString QVantelElidedLabel::shownText() const
{
    // Elides the laid-out text, not the whole text, so a long text always differs from text() and
    // takes the custom drawing path below.
    return fontMetrics().elidedText(laidOutText(text()), Qt::ElideRight, textArea().width());
}

void QVantelElidedLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    // An equal string means the whole text fits, and QLabel draws it with its own handling.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // visualAlignment swaps left and right under a right-to-left layout, as QLabel does.
    style()->drawItemText(&painter,
                          textArea(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(),
                          isEnabled(),
                          shown,
                          foregroundRole());
}

/*
 * Implements a 98 x 96 strip: a child QVantelButton at the top shows the input name and the user
 * label, and a level label below shows the gain or the unread text. paintEvent draws the panning
 * marks over the level label's area. Each setter stores its value, skips repeats and refreshes
 * only the part it affects. setInput, setPanning and setGain emit change signals; setName,
 * setSourceUnknown and setSelected do not. A change of the unread-mark property reaches
 * updateLevelText through event().
 */
#include "widgets/qvantelaudiobutton.h"

#include "widgets/laidouttext.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantellocalize.h"
#include "widgets/unreadvalue.h"

#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

QVantelAudioButton::QVantelAudioButton(QWidget *parent)
    : QVantelAudioBase(parent)
{
    setFixedSize(98, 96);

    m_button = new QVantelButton(this);
    m_button->setObjectName(QStringLiteral("stripButton"));
    m_levelLabel = new QLabel(this);
    m_levelLabel->setObjectName(QStringLiteral("levelLabel"));
    // Both children get a 14-pixel font. The casts give the initializer list one element type.
    for (QWidget *child :
         {static_cast<QWidget *>(m_button), static_cast<QWidget *>(m_levelLabel)}) {
        QFont f = child->font();
        f.setPixelSize(14);
        child->setFont(f);
    }
    m_button->setGeometry(0, 0, 98, 66);
    m_button->setBorderWidth(4);
    // The unselected look, white fill and black text, matching setSelected(false).
    QPalette pal = m_button->palette();
    pal.setBrush(QPalette::Window, QBrush(Qt::white));
    pal.setColor(QPalette::WindowText, Qt::black);
    m_button->setPalette(pal);
    connect(m_button, &QAbstractButton::clicked, this, &QVantelAudioButton::buttonClicked);

    m_levelLabel->setGeometry(7, 76, 84, 20);
    m_levelLabel->setAlignment(Qt::AlignCenter);
    // The level reads "Off" until a gain or unread mark sets it.
    m_levelLabel->setText(tr("Off"));
}

QVantelAudioButton::~QVantelAudioButton() = default;

void QVantelAudioButton::updateButtonText()
{
    // Unknown overrides input and label. Both are still stored while unknown, so
    // setSourceUnknown(false) rebuilds the full text.
    if (m_sourceUnknown) {
        m_button->setText(tr("Unknown"));
        return;
    }
    // The tile lays out only the start of a long label: a label of megabytes is not copied into
    // it whole (displayName() has it whole).
    QString text = QVantelLocalize::inputName(m_input);
    // With an empty label the button shows the input name alone, with no trailing newline.
    if (!m_label.isEmpty()) {
        text += QLatin1Char('\n');
        text += laidOutText(m_label);
    }
    m_button->setText(text);
}

void QVantelAudioButton::setSourceUnknown(bool unknown)
{
    if (unknown == m_sourceUnknown)
        return;
    m_sourceUnknown = unknown;
    updateButtonText();
}

void QVantelAudioButton::setInput(QVantel::Inputs input)
{
    if (input == m_input)
        return;
    m_input = input;
    updateButtonText();
    emit inputChanged(input);
}

void QVantelAudioButton::setPanning(QVantel::PanCtrl panning)
{
    if (panning == m_panning)
        return;
    m_panning = panning;
    // Panning is only painted, so a repaint is all it needs.
    update();
    emit panningChanged(panning);
}

void QVantelAudioButton::setGain(int gain)
{
    if (gain == m_gain)
        return;
    m_gain = gain;
    updateLevelText();
    emit gainChanged(gain);
}

void QVantelAudioButton::updateLevelText()
{
    if (QVantel::isUnreadValue(this))
        m_levelLabel->setText(QVantel::unreadValueText());
    else
        m_levelLabel->setText(m_gain == -160 ? tr("Off") : tr("%1dB").arg(m_gain));
}

bool QVantelAudioButton::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()
               == QVantel::kUnreadValueProperty) {
        updateLevelText();
    }
    return QVantelAudioBase::event(event);
}

void QVantelAudioButton::setName(const QString &label, bool force)
{
    // force rebuilds the text even when the label is unchanged.
    if (label == m_label && !force)
        return;
    m_label = label;
    updateButtonText();
}

// The strip has no balance, so the value is ignored.
void QVantelAudioButton::setBalance(int) {}

void QVantelAudioButton::setSelected(bool on)
{
    if (on == m_selected)
        return;
    m_selected = on;
    QPalette pal = m_button->palette();
    if (on) {
        // A selected strip shows only its border, with the name in white on the panel.
        pal.setBrush(QPalette::Window, QBrush(Qt::white, Qt::NoBrush));
        pal.setColor(QPalette::WindowText, Qt::white);
    } else {
        pal.setBrush(QPalette::Window, QBrush(Qt::white));
        pal.setColor(QPalette::WindowText, Qt::black);
    }
    m_button->setPalette(pal);
}

void QVantelAudioButton::mousePressEvent(QMouseEvent *event)
{
    // A right press is accepted here, so it goes no further up the parents.
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightButtonClicked();
        return;
    }
    QVantelAudioBase::mousePressEvent(event);
}

void QVantelAudioButton::paintEvent(QPaintEvent *event)
{
    QVantelAudioBase::paintEvent(event);
    // A mix the unit has not sent has no panning to show.
    if (QVantel::isUnreadValue(this))
        return;
    QPainter painter(this);
    painter.setFont(m_levelLabel->font());
    // The marks are drawn in the level label's rectangle, flanking the gain text within its 84
    // pixels.
    const QRect area = m_levelLabel->geometry();
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString equal = QStringLiteral("=");
    // PanNone gives a white "=" on both sides, PanLeft a green "L", PanRight a red "R". Any other
    // value shows both "L" and "R".
    switch (m_panning) {
    case QVantel::PanNone:
        painter.setPen(Qt::white);
        painter.drawText(area, int(left), equal);
        painter.drawText(area, int(right), equal);
        break;
    case QVantel::PanLeft:
        painter.setPen(Qt::green);
        painter.drawText(area, int(left), QStringLiteral("L"));
        break;
    case QVantel::PanRight:
        painter.setPen(Qt::red);
        painter.drawText(area, int(right), QStringLiteral("R"));
        break;
    default:
        painter.setPen(Qt::green);
        painter.drawText(area, int(left), QStringLiteral("L"));
        painter.setPen(Qt::red);
        painter.drawText(area, int(right), QStringLiteral("R"));
        break;
    }
}

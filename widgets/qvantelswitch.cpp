/*
 * Paints a two-state switch: the on or off image, chosen by the checked state and centred in the
 * button, or the unread-value text while the value has not been read. paintImage() takes any
 * QAbstractButton and the image paths as arguments, so it does not depend on the switch itself.
 */
#include "widgets/qvantelswitch.h"

#include "resources/tallydeskresources.h"
#include "widgets/qvantelimage.h"
#include "widgets/unreadvalue.h"

#include <QPainter>
#include <QPixmap>

QVantelSwitch::QVantelSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    initTallydeskResources();
}

QVantelSwitch::~QVantelSwitch() = default;

QSize QVantelSwitch::sizeHint() const
{
    return QSize(60, 34);
}

void QVantelSwitch::setDimmedWhenDisabled(bool on)
{
    // An unchanged setting returns early; a changed one repaints only while the switch is
    // disabled, the only state in which the setting shows.
    if (on == m_dimmedWhenDisabled)
        return;
    m_dimmedWhenDisabled = on;
    if (!isEnabled())
        update();
}

QPoint QVantelSwitch::imageOrigin(const QSize &area, const QSize &imageSize)
{
    // An image larger than the area starts at 0 instead of a negative offset, so it is cut on the
    // right or bottom; a 40 x 20 image in a 60 x 34 area starts at (10, 7).
    const int x = imageSize.width() > area.width() ? 0 : (area.width() - imageSize.width()) / 2;
    const int y = imageSize.height() > area.height() ? 0 : (area.height() - imageSize.height()) / 2;
    return QPoint(x, y);
}

void QVantelSwitch::paintImage(QAbstractButton *button,
                               const QString &onImage,
                               const QString &offImage,
                               bool dimmed)
{
    if (QVantel::isUnreadValue(button)) {
        // Neither on nor off: the unit has not said which.
        QPainter painter(button);
        painter.setPen(button->palette().color(QPalette::WindowText));
        painter.drawText(button->rect(), Qt::AlignCenter, QVantel::unreadValueText());
        return;
    }
    const QPixmap image = qvantelPixmap(button->isChecked() ? onImage : offImage);
    // An image that failed to load draws nothing and leaves the button blank.
    if (image.isNull())
        return;
    QPainter painter(button);
    if (dimmed)
        painter.setOpacity(kQVantelDisabledOpacity);
    painter.drawPixmap(imageOrigin(button->size(), image.size()), image);
}

void QVantelSwitch::paintEvent(QPaintEvent *)
{
    paintImage(this,
               QStringLiteral(":/images/switch_on.png"),
               QStringLiteral(":/images/switch_off.png"),
               !isEnabled() && m_dimmedWhenDisabled);
}

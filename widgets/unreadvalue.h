#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

// A control bound to a value the unit has not sent shows no value of its own: a knob no number,
// pointer nor panning marks, a switch or pair no position, a balance no marker, a button strip no
// gain. It shows the unread text in their place, as a menu row says "Unknown". Whoever locks the
// control marks it (setUnreadValue()); the control reads the mark when it paints.
namespace QVantel {

// The dynamic property of the mark.
inline constexpr char kUnreadValueProperty[] = "unreadValue";

// What a control shows in place of a value it does not have.
inline QString unreadValueText()
{
    return QStringLiteral("--");
}

inline bool isUnreadValue(const QObject *control)
{
    return control && control->property(kUnreadValueProperty).toBool();
}

// Marks or unmarks control and repaints it. The control hears of it as a dynamic-property change
// too (QEvent::DynamicPropertyChange), for parts it does not paint itself.
inline void setUnreadValue(QWidget *control, bool unread)
{
    if (!control || isUnreadValue(control) == unread)
        return;
    control->setProperty(kUnreadValueProperty, unread);
    control->update();
}

} // namespace QVantel

#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Runs then once, the moment watched is hidden, inside its hiding (before a close that deletes
// it goes on). A child of watched.
class HideWatch : public QObject
{
public:
    HideWatch(QObject *watched, std::function<void()> then)
        : QObject(watched)
        , m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && m_then) {
            watched->removeEventFilter(this);
            std::exchange(m_then, {})();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

// Counts, while it lives, the log lines that contain a text; every line still goes on to the
// handler that was there before. One counter at a time.
class LogLineCounter
{
public:
    explicit LogLineCounter(QString text)
        : m_text(std::move(text))
    {
        s_current = this;
        m_next = qInstallMessageHandler(&LogLineCounter::handle);
    }
    ~LogLineCounter()
    {
        qInstallMessageHandler(m_next);
        s_current = nullptr;
    }
    LogLineCounter(const LogLineCounter &) = delete;
    LogLineCounter &operator=(const LogLineCounter &) = delete;

    int count() const { return m_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogLineCounter *self = s_current;
        if (!self)
            return;
        if (text.contains(self->m_text))
            ++self->m_count;
        if (self->m_next)
            self->m_next(type, context, text);
    }

    static inline LogLineCounter *s_current = nullptr;
    QString m_text;
    QtMessageHandler m_next = nullptr;
    int m_count = 0;
};

/*
 * Formats and writes the program's diagnostic lines. Each text is wrapped by logQuoted() and
 * passed to Qt's debug, warning or critical stream with quoting and spacing turned off. logBody()
 * cuts long message bodies on a UTF-8 boundary. One process-wide flag, set by
 * setLogDebugWritten(), gates debug output together with the default category.
 */
#include "link/logtext.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<bool> s_debugWritten{true};
} // namespace

bool logDebugEnabled()
{
    if (!s_debugWritten.load(std::memory_order_relaxed))
        return false;
    const QLoggingCategory *category = QLoggingCategory::defaultCategory();
    return category && category->isDebugEnabled();
}

void setLogDebugWritten(bool written)
{
    s_debugWritten.store(written, std::memory_order_relaxed);
}

QString logQuoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 3);
    out += QLatin1Char('"');
    out += text;
    out += QLatin1String("\" ");
    return out;
}

void logDebug(const QString &text)
{
    if (!logDebugEnabled())
        return;
    qDebug().noquote().nospace() << logQuoted(text);
}

void logWarning(const QString &text)
{
    qWarning().noquote().nospace() << logQuoted(text);
}

void logCritical(const QString &text)
{
    qCritical().noquote().nospace() << logQuoted(text);
}

QString logBody(const std::string &text)
{
    return logBody(std::string_view(text), text.size());
}

QString logBody(std::string_view start, std::size_t wholeSize)
{
    // When the whole text fits, at most wholeSize bytes of start are decoded, so a start longer
    // than the text adds nothing.
    if (wholeSize <= kMaxLoggedBodyBytes)
        return QString::fromUtf8(start.data(), qsizetype(std::min(start.size(), wholeSize)));
    // Example: end starts at 4096, and while start[end] is a continuation byte (10xxxxxx) it steps
    // back, so the kept prefix ends on a whole character.
    std::size_t end = std::min(kMaxLoggedBodyBytes, start.size());
    // Back to the start of a UTF-8 sequence, so no character is cut in half.
    while (end > 0 && end < start.size() && (static_cast<unsigned char>(start[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(start.data(), qsizetype(end))
           + QStringLiteral(" [cut, %1 bytes in all]").arg(wholeSize);
}

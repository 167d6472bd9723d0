/*
 * Shortens a long text to kMostLaidOutChars characters plus an ellipsis, never splitting a
 * surrogate pair.
 */
#include "widgets/laidouttext.h"

QString laidOutText(const QString &text)
{
    if (text.size() <= kMostLaidOutChars)
        return text;
    qsizetype kept = kMostLaidOutChars;
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

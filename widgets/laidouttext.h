#pragma once

#include <QString>

// At most this many characters of a text are laid out where a control shows it. The widest
// control of the panel shows far fewer on a line, and a wrapped label fewer in all; laying out a
// text of a megabyte, as a unit may send one, would hold the window for seconds.
constexpr qsizetype kMostLaidOutChars = 1024;

// What of text a control lays out: text itself when it has at most kMostLaidOutChars
// characters, else that many of its first characters (never half a surrogate pair) and an
// ellipsis, so that the control cuts it short as it cuts a text too long for its room. The
// control keeps the whole text for whoever reads it.
[[nodiscard]] QString laidOutText(const QString &text);

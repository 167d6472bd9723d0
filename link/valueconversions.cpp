/*
 * Converts between text and numbers in decimal and hexadecimal, folds text between UTF-8 and
 * Latin-1, splits text on delimiter sets and formats second counts as hours, minutes and seconds.
 * All text-to-number readers share one template that rejects text with any character outside an
 * allowed set and then reads with the classic locale. Both hex writers share a digit builder that
 * pads to a width.
 */
#include "link/valueconversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

// Sign, point and digits only, so "1e3" or " 12" reads as 0.
const char kDecimalChars[] = "+-.0123456789";
// No "0x" prefix is allowed: "0x1F" reads as 0.
const char kHexChars[] = "0123456789ABCDEFabcdef";

// Reads a T from the start of text when every character is in allowed, else 0. On a failed read
// the stream stores 0 (nothing read) or the type's limit (out of range), which is what we want.
template<typename T>
T readNumber(const std::string &text, const char *allowed, bool hex)
{
    if (text.empty() || text.find_first_not_of(allowed) != std::string::npos)
        return T(0);
    std::istringstream in(text);
    // The classic locale makes the point the decimal separator, whatever the global locale is.
    in.imbue(std::locale::classic());
    if (hex)
        in >> std::hex;
    // The stream stops at the first character that does not fit the type, so "12-3" reads 12 and
    // "1.5" as an int reads 1.
    T value{};
    in >> value;
    return value;
}

std::string hexText(std::uint32_t value, int width)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Eight nibbles hold any 32-bit value.
    char digits[8];
    int count = 0;
    // Digits are produced lowest first, and at least one is produced, so 0 gives "0". With 0x1F
    // and width 4, the digits are "F1", two zeros pad them and the result is "001F". A width below
    // the digit count does not truncate.
    do {
        digits[count++] = kDigits[value & 0xFu];
        value >>= 4;
    } while (value != 0);

    std::string out;
    if (width > count)
        out.assign(static_cast<size_t>(width - count), '0');
    while (count > 0)
        out += digits[--count];
    return out;
}

template<typename Container>
int splitInto(const std::string &text, Container &out, const char *delimiters)
{
    // With null delimiters the set is empty, so the whole text becomes one piece.
    const std::string delimiterSet = delimiters ? std::string(delimiters) : std::string();
    size_t pos = 0;
    // Runs of delimiters are skipped, so "a,,b" split on "," gives "a" and "b" with no empty
    // piece.
    while (pos < text.size()) {
        const size_t begin = text.find_first_not_of(delimiterSet, pos);
        if (begin == std::string::npos)
            break;
        size_t end = text.find_first_of(delimiterSet, begin);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(begin, end - begin));
        pos = end;
    }
    // out is appended to, not cleared, so the count includes entries it already held.
    return static_cast<int>(out.size());
}

} // namespace

std::string longToString(long value)
{
    return std::to_string(value);
}

int stringToInt(const std::string &text)
{
    return readNumber<int>(text, kDecimalChars, false);
}

std::int32_t stringToLong(const std::string &text)
{
    return readNumber<std::int32_t>(text, kDecimalChars, false);
}

short stringToShort(const std::string &text)
{
    return readNumber<short>(text, kDecimalChars, false);
}

float stringToFloat(const std::string &text)
{
    return readNumber<float>(text, kDecimalChars, false);
}

std::string floatToString(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The default precision is six significant digits: 1234567.0f prints as "1.23457e+06".
    out << static_cast<double>(value);
    return out.str();
}

std::string longToHexString(std::int32_t value, int width)
{
    // Negative values show their two's-complement bits: -1 gives "FFFFFFFF".
    return hexText(static_cast<std::uint32_t>(value), width);
}

std::string ulongToHexString(std::uint32_t value, int width)
{
    return hexText(value, width);
}

std::int32_t hexStringToLong(const std::string &text)
{
    // "FFFFFFFF" gives -1. Text above 32 bits reads as the unsigned maximum, so it also gives -1.
    return static_cast<std::int32_t>(hexStringToULong(text));
}

std::uint32_t hexStringToULong(const std::string &text)
{
    return readNumber<std::uint32_t>(text, kHexChars, true);
}

std::string utf8ToLatin1(std::string_view text)
{
    // Only the lead bytes 0xC2 and 0xC3 start a sequence to fold: the runs between them are
    // copied whole, as a text the unit sends may be megabytes long.
    const auto find = [](const char *from, const char *end, unsigned char byte) {
        const void *found = std::memchr(from, byte, std::size_t(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    std::string out;
    out.reserve(text.size());
    const char *from = text.data();
    const char *const end = from + text.size();
    const char *lowLead = find(from, end, 0xC2);
    const char *highLead = find(from, end, 0xC3);
    // Bytes of sequences with any other lead pass through unchanged.
    while (lowLead != end || highLead != end) {
        const char *lead = std::min(lowLead, highLead);
        out.append(from, lead);
        from = lead + 1;
        // A lead at the very end has no follower and is copied as it is.
        const auto follower = from != end ? static_cast<unsigned char>(*from) : 0U;
        if ((follower & 0xC0U) == 0x80U) {
            // For example, C3 A9 folds to 0xC0 + 0x29 = 0xE9.
            const unsigned base = lead == lowLead ? 0x80U : 0xC0U;
            out += static_cast<char>(base + (follower & 0x3FU));
            ++from;
        } else {
            out += *lead;
        }
        // A continuation byte is neither lead, so the other lead found is still ahead.
        if (lead == lowLead)
            lowLead = find(from, end, 0xC2);
        else
            highLead = find(from, end, 0xC3);
    }
    out.append(from, end);
    return out;
}

std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    // Each byte of 0x80 or above grows to two, so a quarter more is reserved in advance.
    out.reserve(text.size() + text.size() / 4);
    const char *from = text.data();
    const char *const end = from + text.size();
    while (from != end) {
        // The run below 0x80 is copied whole.
        const char *high
            = std::find_if(from, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        out.append(from, high);
        if (high == end)
            break;
        const auto byte = static_cast<unsigned char>(*high);
        // For example, 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0U | (byte >> 6));
        out += static_cast<char>(0x80U | (byte & 0x3FU));
        from = high + 1;
    }
    return out;
}

int split(const std::string &text, std::vector<std::string> &out, const char *delimiters)
{
    return splitInto(text, out, delimiters);
}

int splitToList(const std::string &text, std::list<std::string> &out, const char *delimiters)
{
    return splitInto(text, out, delimiters);
}

int formatDuration(const quint64 &seconds, std::string &out)
{
    // For example, 3725 seconds gives "01:02:05". Each field has at least two digits, so 360000
    // seconds gives "100:00:00".
    const unsigned long long hours = seconds / 3600;
    const unsigned long long minutes = (seconds % 3600) / 60;
    const unsigned long long rest = seconds % 60;
    char buffer[48];
    const int length
        = std::snprintf(buffer, sizeof buffer, "%.2llu:%.2llu:%.2llu", hours, minutes, rest);
    out.assign(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    return static_cast<int>(out.size());
}

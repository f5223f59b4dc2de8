/*
 * ASCII upper-casing and prefix tests, UTF-8 character and prefix lengths that never split a
 * multi-byte character, a push-text view cut to kPushTextLimit bytes, and a saturating decimal
 * reader. The functions stand alone; pushTextView chains utf8PrefixLength and
 * withoutTrailingBlanks.
 */
#include "send/language/TextScan.h"

#include "send/language/MacroExpansion.h"

#include <cstdint>
#include <limits>

namespace vn {
namespace {

bool isContinuationByte(char c) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking the top two bits leaves exactly
    // 0x80.
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

} // namespace

std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = upperAscii(c);
    return result;
}

bool startsWithUpper(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size())
        return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
        if (upperAscii(text[i]) != upperPrefix[i])
            return false;
    }
    return true;
}

std::size_t characterLength(std::string_view text, std::size_t pos) {
    std::size_t end = pos + 1;
    // A character never spans more than four bytes, whatever the input claims.
    while (end < text.size() && end - pos < 4 && isContinuationByte(text[end]))
        ++end;
    return end - pos;
}

// The byte at `limit` is the first one left out; while it is a continuation byte the cut moves
// back, three steps at most. Example: "ab" then a three-byte character at bytes 2 to 4, limit 4:
// bytes 4 and 3 continue, byte 2 leads, so the result is 2.
std::size_t utf8PrefixLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    for (int step = 0; step < 3 && cut > 0 && isContinuationByte(text[cut]); ++step)
        --cut;
    return cut;
}

std::string_view pushTextView(std::string_view pushText) {
    return withoutTrailingBlanks(pushText.substr(0, utf8PrefixLength(pushText, kPushTextLimit)));
}

long leadingNumber(std::string_view text) {
    constexpr long kMax = std::numeric_limits<std::int32_t>::max();
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        const long digit = c - '0';
        // The check comes before multiplying. With value 214748364 and digit 8, (2147483647 - 8) /
        // 10 is 214748363, below value, so kMax is returned; digit 7 passes and reaches kMax
        // exactly.
        if (value > (kMax - digit) / 10)
            return kMax;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace vn

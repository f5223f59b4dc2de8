/*
 * Converts between UTF-8 bytes and code points for the send engine. decodeUtf8 walks the text one
 * sequence at a time through decodeOne, which answers the character and how many bytes it used. A
 * rejected sequence always reports length 1, so decoding resumes at the very next byte. encodeUtf8
 * writes a single code point back as one to four bytes.
 */
#include "send/desktop/CodePoints.h"

namespace vn {
namespace {

// length is how far to advance: the size of the sequence when it is valid, and 1 when it is
// replaced.
struct Decoded {
    char32_t character;
    std::size_t length;
};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

Decoded decodeOne(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The high bits of the lead byte give the sequence size and its low bits the first payload
    // bits; minimum is the smallest value that needs that size, so C0 80 (value 0, below 0x80) is
    // rejected as overlong.
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    // A sequence cut off by the end of the text is replaced, and its remaining bytes are then
    // decoded one at a time as stray continuations.
    if (pos + length > text.size())
        return {kReplacementCharacter, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte))
            return {kReplacementCharacter, 1};
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Values above U+10FFFF and UTF-16 surrogate halves are not characters.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {kReplacementCharacter, 1};
    return {value, length};
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string result;
    // Each byte yields at most one character, so the byte count bounds the size of the result.
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded decoded = decodeOne(text, pos);
        result.push_back(decoded.character);
        pos += decoded.length;
    }
    return result;
}

// The value is encoded as given, and its range picks the byte count; for example, U+00E9 gives
// 0xC3 (0xC0 | 0xE9 >> 6) and then 0xA9 (0x80 | 0x29).
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace vn

/*
 * Compares UTF-8 keys without regard to letter case. decodeAt reads one code point at a time,
 * foldLetterCase maps capitals of a few scripts to their small letters, and compareCaseInsensitive
 * walks both strings in step, comparing folded values. All three are pure functions over views,
 * with no shared state and no copying.
 */
#include "framework/storage/CaseInsensitiveCollation.h"

#include <cstddef>

namespace vn {
namespace {

// Adding the raw byte to this base keeps invalid bytes distinct from one another and from every
// code point below the base.
constexpr char32_t kInvalidByteBase = 0x110000; // above every code point

// Decodes one code point at pos and advances pos; an invalid byte becomes kInvalidByteBase + byte.
char32_t decodeAt(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    // The lead byte fixes the sequence length and supplies its payload bits. For C3 A9 the length
    // is 2, the value starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
    } else {
        ++pos;
        return kInvalidByteBase + lead;
    }
    // A sequence cut short by the end of the text, or broken below by a non-continuation byte,
    // consumes only its lead byte, so the bytes after it are decoded afresh on the next call.
    if (pos + length > text.size()) {
        ++pos;
        return kInvalidByteBase + lead;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0U) != 0x80U) {
            ++pos;
            return kInvalidByteBase + lead;
        }
        value = (value << 6U) | (next & 0x3FU);
    }
    pos += length;
    return value;
}

} // namespace

char32_t foldLetterCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    // Below 0xC0 only A to Z change. From here on only capitals map: for example 0xC4 becomes
    // 0xE4, while 0xDF to 0xFF fall through to the last line unchanged.
    if (c < 0xC0) {
        return c;
    }
    if (c <= 0xDE) { // Latin-1 capitals, except the multiplication sign
        return c == 0xD7 ? c : c + 0x20;
    }
    if (c >= 0x100 && c <= 0x137) { // Latin Extended-A, even capital / odd small
        // 0x130 has no small partner in this pairing and folds to ASCII i; 0x131 is odd and stays
        // as it is.
        return (c == 0x130) ? U'i' : (c | 1U);
    }
    if (c >= 0x139 && c <= 0x148) { // odd capital / even small
        return (c & 1U) != 0 ? c + 1 : c;
    }
    if (c >= 0x14A && c <= 0x177) {
        return c | 1U;
    }
    // 0x178 is the capital of 0xFF, which lies outside the paired blocks.
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x179 && c <= 0x17E) {
        return (c & 1U) != 0 ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) { // Greek capitals
        return c + 0x20;
    }
    // For example 0x401 folds to 0x451.
    if (c >= 0x400 && c <= 0x40F) { // Cyrillic capitals with marks
        return c + 0x50;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    return c;
}

// Stops at the first folded difference. When one string runs out first it sorts first, so "abc"
// against "ABCD" gives -1 after three equal steps. Comparing folded values puts 'a' before 'B',
// unlike a byte comparison.
int compareCaseInsensitive(std::string_view left, std::string_view right) {
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        const char32_t a = foldLetterCase(decodeAt(left, l));
        const char32_t b = foldLetterCase(decodeAt(right, r));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (l < left.size()) {
        return 1;
    }
    return r < right.size() ? -1 : 0;
}

} // namespace vn

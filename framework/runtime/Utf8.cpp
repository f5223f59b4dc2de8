#include "framework/runtime/Utf8.h"

#include <cctype>

namespace vn {
namespace {

bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes a sequence announces by its lead byte; 1 for anything that is not a valid lead.
std::size_t sequenceLength(unsigned char lead) {
    if ((lead & 0xE0U) == 0xC0U)
        return 2;
    if ((lead & 0xF0U) == 0xE0U)
        return 3;
    if ((lead & 0xF8U) == 0xF0U)
        return 4;
    return 1;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Walk back to the start of the sequence that the cut falls into; drop it if it would not
    // fit whole. Stray continuation bytes (invalid input) are kept as single bytes.
    std::size_t start = maxBytes;
    std::size_t steps = 0;
    while (start > 0 && steps < 3 && isContinuationByte(static_cast<unsigned char>(text[start]))) {
        --start;
        ++steps;
    }
    if (steps > 0 && !isContinuationByte(static_cast<unsigned char>(text[start])) &&
        sequenceLength(static_cast<unsigned char>(text[start])) > maxBytes - start) {
        return text.substr(0, start);
    }
    return text.substr(0, maxBytes);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(0, end);
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    return std::string(cutUtf8(text, width));
}

std::string trimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return std::string(text.substr(0, end));
}

std::string trimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return std::string(text.substr(start));
}

std::string trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

std::string toUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = upper(c);
    return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

} // namespace vn

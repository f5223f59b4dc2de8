#include "framework/storage/Utf8Text.h"

namespace vn {
namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Bytes a sequence announces by its lead byte; 1 for anything that is not a valid lead.
std::size_t sequenceLength(unsigned char lead) {
    if ((lead & 0xE0U) == 0xC0U) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return 3;
    }
    if ((lead & 0xF8U) == 0xF0U) {
        return 4;
    }
    return 1;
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

} // namespace vn

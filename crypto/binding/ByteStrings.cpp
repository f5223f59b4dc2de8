/*
 * Builds byte vectors from plain text or from hexadecimal digit pairs.
 */
#include "crypto/binding/ByteStrings.h"

namespace vn {

std::vector<unsigned char> textBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<unsigned char> hexBytes(std::string_view hex) {
    std::vector<unsigned char> out;
    auto nibble = [](char c) {
        // OR-ing 0x20 lowercases a letter, so "3F" and "3f" both give 3*16+15 = 63; an odd
        // trailing digit is ignored.
        return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return out;
}

} // namespace vn

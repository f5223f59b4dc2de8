/*
 * Turns enciphered password bytes into the marked hexadecimal text used in exchange files and back
 * again. The text is the mark, then two uppercase digits per byte, high half first.
 */
#include "data/exchange/StoredPasswordText.h"

namespace vn {
namespace {

// Either letter case is accepted, so digits changed to lowercase still decode; -1 rejects the
// whole text.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string storedPasswordText(std::string_view enciphered) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(kStoredPasswordMark);
    for (const char c : enciphered) {
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::optional<std::string> storedPasswordBytes(std::string_view text, std::size_t width) {
    if (text.substr(0, kStoredPasswordMark.size()) != kStoredPasswordMark)
        return std::nullopt;
    text.remove_prefix(kStoredPasswordMark.size());
    // Exactly two digits per byte of the field are needed: a width of 128 needs 256 digits, and
    // any other length is not taken as stored.
    if (text.size() != width * 2)
        return std::nullopt;
    std::string bytes(width, '\0');
    for (std::size_t i = 0; i < width; ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace vn

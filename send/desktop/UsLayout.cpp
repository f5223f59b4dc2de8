/*
 * Maps characters to US-layout key codes and back. usKeyCodeOf puts the virtual key in the low
 * byte and adds kShiftBit when Shift is needed; usCharacterOf answers which character a virtual
 * key types. Both read the same punctuation table and shifted-digit string, so the two directions
 * agree on every printable ASCII character.
 */
#include "send/desktop/UsLayout.h"

#include "send/desktop/VirtualKeys.h"

#include <array>
#include <string_view>

namespace vn {
namespace {

struct PunctuationKey {
    std::uint8_t virtualKey;
    char plain;
    char shifted;
};

constexpr std::array<PunctuationKey, 11> kPunctuation{{
    {0xBA, ';', ':'},
    {0xBB, '=', '+'},
    {0xBC, ',', '<'},
    {0xBD, '-', '_'},
    {0xBE, '.', '>'},
    {0xBF, '/', '?'},
    {0xC0, '`', '~'},
    {0xDB, '[', '{'},
    {0xDC, '\\', '|'},
    {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
}};

// Index i holds what Shift types on digit key i, e.g. '!' at index 1 for the '1' key.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

} // namespace

std::optional<KeyCode> usKeyCodeOf(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<KeyCode>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<KeyCode>(c) | kShiftBit;
    if (c >= '0' && c <= '9')
        return static_cast<KeyCode>(c);
    switch (c) {
    case ' ':
        return vk::kSpace;
    case '\t':
        return vk::kTab;
    case '\r':
    case '\n':
        return vk::kReturn;
    case '\b':
        return vk::kBack;
    case 27:
        return vk::kEscape;
    default:
        break;
    }
    // The c < 128 test stops a wider character from matching when its low byte equals a listed
    // one, e.g. U+0121 truncating to '!'.
    if (const std::size_t digit = kShiftedDigits.find(static_cast<char>(c));
        c < 128 && digit != std::string_view::npos)
        return static_cast<KeyCode>('0' + digit) | kShiftBit;
    for (const PunctuationKey& key : kPunctuation) {
        if (c == static_cast<char32_t>(key.plain))
            return key.virtualKey;
        if (c == static_cast<char32_t>(key.shifted))
            return key.virtualKey | kShiftBit;
    }
    return std::nullopt;
}

// Only letters, digits, space and the punctuation keys answer; tab, return and the other control
// keys give nothing.
std::optional<char> usCharacterOf(std::uint8_t virtualKey, bool shift) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? kShiftedDigits[virtualKey - '0'] : static_cast<char>(virtualKey);
    if (virtualKey == vk::kSpace)
        return ' ';
    for (const PunctuationKey& key : kPunctuation) {
        if (key.virtualKey == virtualKey)
            return shift ? key.shifted : key.plain;
    }
    return std::nullopt;
}

} // namespace vn

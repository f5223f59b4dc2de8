#pragma once

#include "send/language/KeyCode.h"

#include <cstdint>
#include <optional>

namespace vn {

// The US keyboard: which virtual key, with or without Shift, types an ASCII character, and the
// reverse. Characters outside ASCII have no key on it.
std::optional<KeyCode> usKeyCodeOf(char32_t character);
std::optional<char> usCharacterOf(std::uint8_t virtualKey, bool shift);

} // namespace vn

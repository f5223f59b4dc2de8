#pragma once

#include <cstdint>

namespace vn::x11 {

// X key symbols without the Xlib headers (their macros collide with other libraries' names).
using Keysym = unsigned long;
inline constexpr Keysym kNoSymbol = 0;

// The one table between Windows virtual keys and X key symbols: the symbol on the key without
// Shift (letters in lower case, the punctuation keys as on a US keyboard). 0 for virtual keys
// that name no key (the mouse codes 1 to 7, and 0).
Keysym keysymOfVirtualKey(std::uint8_t virtualKey);
// The reverse; 0 when no virtual key stands for the symbol.
std::uint8_t virtualKeyOfKeysym(Keysym keysym);

// The character a symbol types (tab, return, backspace and escape included); 0 for symbols that
// type none (function keys, modifiers, the numeric pad).
char32_t characterOfKeysym(Keysym keysym);
// The symbol to bind to a spare key so that it types the character; 0 for characters that
// cannot be typed (other control characters).
Keysym keysymForBinding(char32_t character);

} // namespace vn::x11

#pragma once

#include "framework/runtime/Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vn {

// Small text rules shared by the macro expansion and the key language. Texts are UTF-8; upper
// case means ASCII upper case, which is all the language's names and macros need, and leaves
// every other byte where it was.

constexpr char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperAscii(std::string_view text);
bool startsWithUpper(std::string_view text, std::string_view upperPrefix);

// withoutTrailingBlanks() comes from the record layer, where blank-padded fields start.

// Bytes in the UTF-8 character that starts at `pos` (1 to 4; stray bytes count as one).
std::size_t characterLength(std::string_view text, std::size_t pos);

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 character.
std::size_t utf8PrefixLength(std::string_view text, std::size_t limit);

// A push text as the senders read it: at most 255 bytes, without trailing blanks.
std::string_view pushTextView(std::string_view pushText);

// Leading decimal digits as a number; anything else reads as 0. Saturates instead of
// overflowing, so absurd inputs stay harmless.
long leadingNumber(std::string_view text);

} // namespace vn

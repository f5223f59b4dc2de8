#pragma once

#include <string>
#include <string_view>

namespace vn {

// Widths are widths in bytes; a cut never splits a UTF-8 sequence.
// The longest prefix of text that fits in maxBytes without ending inside a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);
std::string cutToWidth(std::string_view text, std::size_t width);
// Text without its trailing blanks: fixed-width fields never count them.
std::string_view withoutTrailingBlanks(std::string_view text);
std::string trimRight(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trim(std::string_view text);
// ASCII-only case mapping: enough for keywords, placeholders, month names and picture tokens.
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

} // namespace vn

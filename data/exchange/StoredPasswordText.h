#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn {

// An enciphered password may hold any byte, line breaks and quotes included. Exports write it
// as "{VNHEX}" followed by its 128 bytes in 256 hexadecimal digits, a form no spreadsheet or
// line reader changes, and imports recognise that form as a password already enciphered.
inline constexpr std::string_view kStoredPasswordMark = "{VNHEX}";

std::string storedPasswordText(std::string_view enciphered);
// The enciphered bytes of a marked text (exactly width bytes), or nothing for any other text.
std::optional<std::string> storedPasswordBytes(std::string_view text, std::size_t width);

} // namespace vn

#pragma once

#include <string>
#include <string_view>

namespace vn {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The characters of a UTF-8 text. A byte that does not start a well-formed sequence (stray,
// overlong, surrogate, truncated) becomes U+FFFD, so one bad byte never swallows its neighbours.
std::u32string decodeUtf8(std::string_view text);

// One character as UTF-8.
std::string encodeUtf8(char32_t character);

} // namespace vn

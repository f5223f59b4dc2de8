#pragma once

#include <cstddef>
#include <string_view>

namespace vn {

// The longest prefix of text that fits in maxBytes without ending inside a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

// Text without its trailing blanks: fixed-width fields never count them.
std::string_view withoutTrailingBlanks(std::string_view text);

} // namespace vn

#pragma once

#include <string_view>
#include <vector>

namespace vn {

// Byte strings for published test vectors: the bytes of a text, and of a hexadecimal text
// (two digits a byte, either letter case).
std::vector<unsigned char> textBytes(std::string_view text);
std::vector<unsigned char> hexBytes(std::string_view hex);

} // namespace vn

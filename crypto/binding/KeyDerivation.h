#pragma once

#include <span>
#include <string_view>

namespace vn {

// Turns a key text into a cipher key of out.size() bytes (at most 64): SHA-512 over a label, the
// algorithm id and the text, then rounds - 1 more passes over the previous digest and the text.
// Each algorithm thus gets a key of its own size, and no two algorithms share key material.
void deriveCipherKey(int algorithm, std::string_view keyText, int rounds,
                     std::span<unsigned char> out);

} // namespace vn

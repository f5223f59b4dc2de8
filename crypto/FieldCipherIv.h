#pragma once

#include <string_view>

namespace vn {

// The IV of every field run: 64 decimal digits (the first digits of pi, so plainly nothing is
// hidden in them). A run passes as many leading characters as the algorithm's IV takes. It is
// part of the stored format: changing it makes every enciphered database unreadable.
inline constexpr std::string_view kFieldCipherIv =
    "3141592653589793238462643383279502884197169399375105820974944592";

static_assert(kFieldCipherIv.size() == 64);

} // namespace vn

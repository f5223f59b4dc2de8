#pragma once

#include <cstdint>

namespace vn::vk {

// Windows virtual-key codes the send engine names itself.
inline constexpr std::uint8_t kBack = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kReturn = 13;
inline constexpr std::uint8_t kShift = 16;
inline constexpr std::uint8_t kControl = 17;
inline constexpr std::uint8_t kMenu = 18; // Alt
inline constexpr std::uint8_t kCapital = 20;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kDelete = 46;
inline constexpr std::uint8_t kLeftWin = 91;

} // namespace vn::vk

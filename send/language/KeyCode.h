#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vn {

// A key code: the low byte is a Windows virtual-key code, the bits above it are the modifier keys
// held while that key is pressed. 0 means no key.
using KeyCode = std::uint32_t;

inline constexpr KeyCode kShiftBit = 256;
inline constexpr KeyCode kCtrlBit = 512;
inline constexpr KeyCode kAltBit = 1024;
inline constexpr KeyCode kWinBit = 2048;

constexpr std::uint8_t virtualKeyOf(KeyCode code) {
    return static_cast<std::uint8_t>(code & 0xFFu);
}

// A modifier bit with the virtual key that stands for it. The array order is the order in
// which the key path presses them, and releases them again.
struct ModifierKey {
    KeyCode bit;
    std::uint8_t virtualKey;
    std::string_view name;
};

inline constexpr std::array<ModifierKey, 4> kModifierKeys{{
    {kShiftBit, 16, "Shift"},
    {kCtrlBit, 17, "Ctrl"},
    {kAltBit, 18, "Alt"},
    {kWinBit, 91, "Win"},
}};

} // namespace vn

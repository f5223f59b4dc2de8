#pragma once

#include "send/language/KeyCode.h"
#include "send/x11/X11Keysyms.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vn::x11 {

// Modifier bits as the X server numbers them: Shift 1, Lock 2, Control 4, Mod1 to Mod5 8 to 128.
using ModifierMask = unsigned;
inline constexpr ModifierMask kShiftMask = 1;
inline constexpr ModifierMask kLockMask = 2;

// How one key picks its level from the modifiers in effect: when the modifiers the key looks at
// are exactly `modifiers`, it types its symbol of `level`; with any other combination, level 0.
struct LevelRule {
    ModifierMask modifiers = 0;
    int level = 0;
};

// One key in the layout group in effect.
struct LayoutKey {
    int keycode = 0;
    ModifierMask relevant = 0; // the modifiers the key looks at
    std::vector<LevelRule> rules;
    std::vector<Keysym> symbols; // by level
};

// A modifier key that the sender may hold to reach another level.
struct LayoutModifier {
    ModifierMask mask = 0;
    int keycode = 0;
};

// Everything that decides what a key press types, read from the server at one moment.
struct LayoutSnapshot {
    std::vector<LayoutKey> keys;
    // Locked modifiers in effect whatever is held (Num Lock). Caps Lock is left out: the sender
    // switches it off while it types.
    ModifierMask locked = 0;
    // Shift and the third-level shift (AltGr), where the layout has them. Never Control or Alt:
    // programs take those for shortcuts.
    std::vector<LayoutModifier> modifiers;
};

// A key press that types a character: the key and the modifiers held with it.
struct Stroke {
    int keycode = 0;
    ModifierMask modifiers = 0;

    bool operator==(const Stroke&) const = default;
};

// Every character that the layout produces with the modifiers the sender can hold, each with
// the plainest key press that really produces it, and the key of every virtual key.
//
// Plainest: a key that a virtual key names (the keys of a standard keyboard, which the key path
// of the sender presses too) before other keys (the "<>" key of 105-key boards, the extra
// "(" and ")" keys that some maps list), then the fewest modifiers (Shift before AltGr), then
// the lowest key code.
class LayoutKeys {
public:
    LayoutKeys() = default;
    explicit LayoutKeys(const LayoutSnapshot& snapshot);

    std::optional<Stroke> strokeOf(char32_t character) const;
    // The key that carries the virtual key's symbol most plainly; 0 when the layout has none.
    int keycodeOfVirtualKey(std::uint8_t virtualKey) const { return m_virtualKeycodes[virtualKey]; }
    // The character as a virtual key, with the Shift bit when the layout needs it: only when
    // its plainest stroke is that virtual key's key with nothing or Shift held.
    std::optional<KeyCode> keyCodeOf(char32_t character) const;
    // The keys to hold for the modifiers of a stroke, in the order to press them.
    std::vector<int> modifierKeycodes(ModifierMask modifiers) const;

private:
    std::unordered_map<char32_t, Stroke> m_strokes;
    std::array<int, 256> m_virtualKeycodes{};
    std::unordered_map<int, std::uint8_t> m_virtualKeyOfKeycode;
    std::vector<LayoutModifier> m_modifiers;
};

// The level a key types with the modifiers in effect.
int levelOf(const LayoutKey& key, ModifierMask inEffect);

} // namespace vn::x11

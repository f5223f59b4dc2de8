/*
 * Translates between Windows virtual-key codes, X key symbols and the characters those symbols
 * type. keysymOfVirtualKey tries the arithmetic ranges first and then the table of named keys.
 * virtualKeyOfKeysym runs that same function over every code, so the two directions cannot
 * disagree. characterOfKeysym asks xkbcommon what a symbol types, and keysymForBinding builds a
 * symbol for a character so it can be bound to a spare key.
 */
#include "send/x11/X11Keysyms.h"

#include <X11/keysym.h>
#include <array>
#include <utility>
#include <xkbcommon/xkbcommon.h>

namespace vn::x11 {
namespace {

struct KeyPair {
    std::uint8_t virtualKey;
    Keysym keysym;
};

// The right-hand and left-hand modifier codes 160 to 165 repeat the symbols of the generic codes
// 16 to 18. A reverse lookup of XK_Shift_L, XK_Control_L or XK_Alt_L therefore finds the lower,
// generic code first.
constexpr KeyPair kNamedKeys[] = {
    {8, XK_BackSpace},
    {9, XK_Tab},
    {12, XK_Clear},
    {13, XK_Return},
    {16, XK_Shift_L},
    {17, XK_Control_L},
    {18, XK_Alt_L},
    {19, XK_Pause},
    {20, XK_Caps_Lock},
    {27, XK_Escape},
    {32, XK_space},
    {33, XK_Prior},
    {34, XK_Next},
    {35, XK_End},
    {36, XK_Home},
    {37, XK_Left},
    {38, XK_Up},
    {39, XK_Right},
    {40, XK_Down},
    {41, XK_Select},
    {43, XK_Execute},
    {44, XK_Print},
    {45, XK_Insert},
    {46, XK_Delete},
    {47, XK_Help},
    {91, XK_Super_L},
    {92, XK_Super_R},
    {93, XK_Menu},
    {106, XK_KP_Multiply},
    {107, XK_KP_Add},
    {108, XK_KP_Separator},
    {109, XK_KP_Subtract},
    {110, XK_KP_Decimal},
    {111, XK_KP_Divide},
    {144, XK_Num_Lock},
    {145, XK_Scroll_Lock},
    {160, XK_Shift_L},
    {161, XK_Shift_R},
    {162, XK_Control_L},
    {163, XK_Control_R},
    {164, XK_Alt_L},
    {165, XK_Alt_R},
    {0xBA, XK_semicolon},
    {0xBB, XK_equal},
    {0xBC, XK_comma},
    {0xBD, XK_minus},
    {0xBE, XK_period},
    {0xBF, XK_slash},
    {0xC0, XK_grave},
    {0xDB, XK_bracketleft},
    {0xDC, XK_backslash},
    {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe},
};

// Virtual keys in ranges: digits, letters, the pad digits, the function keys.
Keysym rangeKeysym(std::uint8_t vk) {
    // Digit and letter codes equal their ASCII values, and the X symbols in each run are
    // consecutive, so an offset is enough. For example, 'C' (67) gives XK_a + 2, which is XK_c;
    // code 112 gives XK_F1 and 135 gives XK_F24.
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= 96 && vk <= 105)
        return XK_KP_0 + (vk - 96);
    if (vk >= 112 && vk <= 135)
        return XK_F1 + (vk - 112);
    return kNoSymbol;
}

// X encodes a Unicode character beyond Latin-1 as this base ORed with its code point.
constexpr Keysym kUnicodeKeysymBase = 0x01000000;

} // namespace

Keysym keysymOfVirtualKey(std::uint8_t virtualKey) {
    if (const Keysym ranged = rangeKeysym(virtualKey); ranged != kNoSymbol)
        return ranged;
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.keysym;
    }
    return kNoSymbol;
}

// The search starts at 1 so that 0 can mean not found. The first matching code wins, which is why
// the generic modifier codes beat their left-hand variants.
std::uint8_t virtualKeyOfKeysym(Keysym keysym) {
    for (int vk = 1; vk < 256; ++vk) {
        if (keysymOfVirtualKey(static_cast<std::uint8_t>(vk)) == keysym)
            return static_cast<std::uint8_t>(vk);
    }
    return 0;
}

char32_t characterOfKeysym(Keysym keysym) {
    // The numeric pad is left out: terminals in keypad mode send escape sequences for its keys.
    if (keysym >= XK_KP_Space && keysym <= XK_KP_Equal)
        return 0;
    // The whole symbol list (legacy Latin-2 to Katakana symbols included) through the library
    // that programs use to read their keys.
    const char32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    // xkbcommon yields 0 for a symbol with no character, and the default branch also returns 0.
    // Only these four controls below 0x20 pass, and the C1 controls 0x7F to 0x9F are dropped as
    // well.
    switch (c) {
    case U'\t':
    case U'\r':
    case U'\b':
    case 0x1B:
        return c;
    default:
        return c < 0x20 || (c >= 0x7F && c < 0xA0) ? 0 : c;
    }
}

Keysym keysymForBinding(char32_t c) {
    switch (c) {
    case U'\t':
        return XK_Tab;
    case U'\r':
    // Newline and carriage return both bind to Return, so a newline is typed as Enter.
    case U'\n':
        return XK_Return;
    case U'\b':
        return XK_BackSpace;
    case 0x1B:
        return XK_Escape;
    default:
        break;
    }
    // Code points past 0x10FFFF are not Unicode and would set bits above the Unicode base.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF)
        return kNoSymbol;
    // Latin-1 characters are their own key symbols: 'é' (0xE9) is keysym 0xE9.
    if (c <= 0xFF)
        return c;
    // Example: '€' (0x20AC) becomes 0x010020AC.
    return kUnicodeKeysymBase | c;
}

} // namespace vn::x11

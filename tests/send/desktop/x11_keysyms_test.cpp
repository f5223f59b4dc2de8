/*
 * Checks the two-way table between one-byte virtual key codes and X key symbols, and the mapping
 * from characters to the symbols that type them. Each parameterised key case is checked in both
 * directions with the same pair, so a code must give its symbol and that symbol must give the code
 * back. A sweep over every nonzero code allows only codes 160 to 165 to read back as some other
 * code. The character cases also read the bound symbol back, expecting the same character except
 * that newline returns as carriage return.
 */
#include "send/x11/X11Keysyms.h"

#include <gtest/gtest.h>

namespace vn::x11 {
namespace {

// Symbol values from the X protocol's key symbol list.
constexpr Keysym kTab = 0xFF09;
constexpr Keysym kReturn = 0xFF0D;
constexpr Keysym kShiftL = 0xFFE1;
constexpr Keysym kControlL = 0xFFE3;
constexpr Keysym kAltL = 0xFFE9;
constexpr Keysym kSuperL = 0xFFEB;
constexpr Keysym kCapsLock = 0xFFE5;
constexpr Keysym kDelete = 0xFFFF;
constexpr Keysym kF1 = 0xFFBE;
constexpr Keysym kF12 = 0xFFC9;
constexpr Keysym kKp5 = 0xFFB5;
constexpr Keysym kEuroSign = 0x20AC;

// One pair that must map both ways, so a symbol listed here may belong to only one code.
struct KeyCase {
    std::uint8_t virtualKey;
    Keysym keysym;
};

class VirtualKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTable, MapsBothWays) {
    EXPECT_EQ(keysymOfVirtualKey(GetParam().virtualKey), GetParam().keysym);
    // The reverse lookup must land on the same code, which fails if two codes in the table share
    // this symbol.
    EXPECT_EQ(virtualKeyOfKeysym(GetParam().keysym), GetParam().virtualKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTable,
    ::testing::Values(KeyCase{'A', 'a'}, KeyCase{'Z', 'z'}, KeyCase{'0', '0'}, KeyCase{'9', '9'},
                      KeyCase{9, kTab}, KeyCase{13, kReturn}, KeyCase{16, kShiftL},
                      KeyCase{17, kControlL}, KeyCase{18, kAltL}, KeyCase{91, kSuperL},
                      KeyCase{20, kCapsLock}, KeyCase{46, kDelete}, KeyCase{112, kF1},
                      KeyCase{123, kF12}, KeyCase{101, kKp5}, KeyCase{32, ' '},
                      // The punctuation keys as a US keyboard has them.
                      KeyCase{0xBA, ';'}, KeyCase{0xBF, '/'}, KeyCase{0xDE, '\''}));

TEST(VirtualKeyTable, CodesWithoutAKeyHaveNoSymbol) {
    // 0 ([+] alone) and the mouse names 1 to 7 press nothing.
    for (std::uint8_t code = 0; code <= 7; ++code)
        EXPECT_EQ(keysymOfVirtualKey(code), kNoSymbol) << int(code);
    // A symbol outside the table, such as the Euro sign's own symbol, gives code 0, the same value
    // that stands for no key in the forward direction.
    EXPECT_EQ(virtualKeyOfKeysym(kEuroSign), 0);
}

TEST(VirtualKeyTable, EveryKeyMapsBackToItselfOrAnEarlierTwin) {
    // The left and right modifier codes share symbols with the generic ones; nothing else may.
    for (int code = 1; code < 256; ++code) {
        const Keysym keysym = keysymOfVirtualKey(static_cast<std::uint8_t>(code));
        if (keysym == kNoSymbol)
            continue;
        const int back = virtualKeyOfKeysym(keysym);
        EXPECT_TRUE(back == code || (code >= 160 && code <= 165)) << code << " -> " << back;
    }
}

struct CharacterCase {
    char32_t character;
    Keysym binding;
};

class Characters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Characters, BindTheSymbolThatTypesThem) {
    const Keysym keysym = keysymForBinding(GetParam().character);
    EXPECT_EQ(keysym, GetParam().binding);
    // Newline and carriage return both bind to Return, and Return reads back as carriage return,
    // so only newline needs its expected character changed.
    const char32_t expected = GetParam().character == U'\n' ? U'\r' : GetParam().character;
    EXPECT_EQ(characterOfKeysym(keysym), expected);
}

// Characters beyond Latin-1 bind to the code point plus 0x1000000: U+20AC becomes 0x10020AC and
// U+1F600 becomes 0x101F600, while é and ß keep their code points 0xE9 and 0xDF.
INSTANTIATE_TEST_SUITE_P(
    Cases, Characters,
    ::testing::Values(CharacterCase{U'a', 'a'}, CharacterCase{U'~', '~'},
                      // Latin-1 letters have their own symbols, everything else the Unicode ones.
                      CharacterCase{U'é', 0xE9}, CharacterCase{U'ß', 0xDF},
                      CharacterCase{U'€', 0x10020AC}, CharacterCase{U'✓', 0x1002713},
                      CharacterCase{U'😀', 0x101F600}, CharacterCase{U'\t', kTab},
                      CharacterCase{U'\n', kReturn}, CharacterCase{U'\r', kReturn}));

// Only tab, newline and carriage return among control characters have a key; 0x7F and 0x85 show
// that the refusal reaches past the first 32 codes.
TEST(Characters, ControlCharactersWithoutAKeyCannotBeBound) {
    EXPECT_EQ(keysymForBinding(1), kNoSymbol);
    EXPECT_EQ(keysymForBinding(0x7F), kNoSymbol);
    EXPECT_EQ(keysymForBinding(0x85), kNoSymbol);
}

// The Euro sign's own symbol 0x20AC still reads as a character, while function, keypad and
// modifier symbols read as 0, which means no character.
TEST(Characters, LegacySymbolsOnAKeymapAreRecognised) {
    EXPECT_EQ(characterOfKeysym(kEuroSign), U'€');
    EXPECT_EQ(characterOfKeysym(kF1), 0u);
    EXPECT_EQ(characterOfKeysym(kKp5), 0u);
    EXPECT_EQ(characterOfKeysym(kShiftL), 0u);
}

} // namespace
} // namespace vn::x11

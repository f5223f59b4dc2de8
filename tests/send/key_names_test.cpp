/*
 * Checks the key name table and the modifier spellings. Exact upper-case names look up one-byte
 * codes; every listed name is unique, stays below 256 and evaluates to its own code through
 * evaluateToken; and the wizard flags match a fixed set. Each modifier spelling, as a symbol
 * prefix or a word joined with "-", must add its bit to a key code, and kModifierKeys must pair
 * the bits with their keys in shift, ctrl, alt, win order.
 */
#include "send/language/KeyNames.h"
#include "send/language/TokenEvaluation.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace vn {
namespace {

// One name and the code findKeyName must return for it.
struct NameCase {
    const char* name;
    KeyCode code;
};

class KeyNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTable, HoldsTheVirtualKeyCode) {
    const NameCase c = GetParam();
    EXPECT_EQ(findKeyName(c.name), c.code) << c.name;
}

// Aliases share a code, such as CAPS and CAPSLOCK at 20 and MOUSE and MOUSELEFT at 1; the mouse
// names take the low codes 1 to 7.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTable,
    ::testing::Values(
        NameCase{"A", 65}, NameCase{"M", 77}, NameCase{"Z", 90}, NameCase{"0", 48},
        NameCase{"9", 57}, NameCase{"F1", 112}, NameCase{"F10", 121}, NameCase{"F12", 123},
        NameCase{"PAD0", 96}, NameCase{"PAD9", 105}, NameCase{"AST", 106}, NameCase{"PLUS", 107},
        NameCase{"MINUS", 109}, NameCase{"DECIMAL", 110}, NameCase{"SLASH", 111}, NameCase{"BS", 8},
        NameCase{"TAB", 9}, NameCase{"ENTER", 13}, NameCase{"PAUSE", 19}, NameCase{"CAPSLOCK", 20},
        NameCase{"CAPS", 20}, NameCase{"ESC", 27}, NameCase{"SPACE", 32}, NameCase{"PGUP", 33},
        NameCase{"PGDN", 34}, NameCase{"END", 35}, NameCase{"HOME", 36}, NameCase{"LEFT", 37},
        NameCase{"UP", 38}, NameCase{"RIGHT", 39}, NameCase{"DOWN", 40}, NameCase{"PRINT", 44},
        NameCase{"INSERT", 45}, NameCase{"DELETE", 46}, NameCase{"MOUSE", 1},
        NameCase{"MOUSELEFT", 1}, NameCase{"MOUSERIGHT", 2}, NameCase{"MOUSECENTER", 3},
        NameCase{"MOUSELEFT2", 5}, NameCase{"MOUSERIGHT2", 6}, NameCase{"MOUSECENTER2", 7}));

// Lookup does no case folding or trimming, and although the 2 forms exist there is no MOUSELEFT3.
TEST(KeyNameTable, LooksUpExactUpperCaseNamesOnly) {
    EXPECT_FALSE(findKeyName("tab").has_value()); // callers upper-case first
    EXPECT_FALSE(findKeyName("TAB ").has_value());
    EXPECT_FALSE(findKeyName("").has_value());
    EXPECT_FALSE(findKeyName("MOUSELEFT3").has_value());
}

// The key list shown to users is generated from keyNames(): every entry it shows must be a
// name the language accepts, with the code the language gives it.
TEST(KeyNameTable, EveryListedNameIsAcceptedWithItsCode) {
    std::set<std::string> seen;
    for (const KeyName& entry : keyNames()) {
        // set::insert reports false in .second when the name was already present, which flags a
        // duplicate entry.
        EXPECT_TRUE(seen.insert(entry.name).second) << "listed twice: " << entry.name;
        EXPECT_GT(entry.code, 0u) << entry.name;
        // Bits at 256 and above belong to modifiers, as the modifier test below checks, so a
        // listed name must fit in the low byte.
        EXPECT_LT(entry.code, 256u) << entry.name << " carries modifier bits";
        EXPECT_EQ(evaluateToken(entry.name).keyCode, entry.code) << entry.name;
    }
    // Spot-checks the last keypad, function and mouse names, so a list cut short at its end is
    // caught.
    EXPECT_TRUE(seen.count("PAD9") && seen.count("F12") && seen.count("MOUSECENTER2"));
}

TEST(KeyNameTable, MarksTheNamesTheWizardOffers) {
    std::set<std::string> offered;
    for (const KeyName& entry : keyNames()) {
        if (entry.offeredByWizard)
            offered.insert(entry.name);
    }
    std::set<std::string> expected{"BS",    "DELETE", "DOWN",  "END",   "ENTER", "ESC",
                                   "HOME",  "INSERT", "LEFT",  "PGDN",  "PGUP",  "PLUS",
                                   "PRINT", "RIGHT",  "SLASH", "SPACE", "TAB",   "UP"};
    // F1 to F12 and A to Z are added in loops; digits, keypad and mouse names are absent, so they
    // must not be flagged as offered.
    for (int n = 1; n <= 12; ++n)
        expected.insert("F" + std::to_string(n));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        expected.insert(std::string(1, letter));
    EXPECT_EQ(offered, expected);
}

TEST(ModifierSyntax, EverySpellingAddsItsBit) {
    for (const ModifierSyntax& modifier : modifierSyntax()) {
        // Tab is code 9, so each spelling must give 9 OR'd with the modifier's bit.
        const std::string symbolForm = std::string(1, modifier.symbol) + "TAB";
        const std::string wordForm = std::string(modifier.word) + "-TAB";
        EXPECT_EQ(evaluateToken(symbolForm).keyCode, 9u | modifier.bit) << symbolForm;
        EXPECT_EQ(evaluateToken(wordForm).keyCode, 9u | modifier.bit) << wordForm;
    }
}

TEST(ModifierKeys, GoDownInTheOrderShiftCtrlAltWin) {
    ASSERT_EQ(kModifierKeys.size(), 4u);
    EXPECT_EQ(kModifierKeys[0].bit, kShiftBit);
    EXPECT_EQ(kModifierKeys[0].virtualKey, 16);
    EXPECT_EQ(kModifierKeys[1].bit, kCtrlBit);
    EXPECT_EQ(kModifierKeys[1].virtualKey, 17);
    EXPECT_EQ(kModifierKeys[2].bit, kAltBit);
    EXPECT_EQ(kModifierKeys[2].virtualKey, 18);
    EXPECT_EQ(kModifierKeys[3].bit, kWinBit);
    EXPECT_EQ(kModifierKeys[3].virtualKey, 91);
    // 1582 is Delete with Ctrl and Alt; taking away the modifier bits leaves Delete's 46.
    EXPECT_EQ(virtualKeyOf(1582), 46);
}

} // namespace
} // namespace vn

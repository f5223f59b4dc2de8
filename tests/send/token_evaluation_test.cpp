/*
 * Checks evaluateToken, which reads the text inside brackets as a key code, a wait, or nothing
 * recognised. Names match in any case and ignore trailing blanks. Modifiers, given as ^, + and %
 * or as words whose first three letters match, add 512, 256 and 1024 to the key code. A capital
 * KEY at either end is dropped once, after the modifiers are read. WAIT tokens carry hundredths,
 * 50 by default and at most 6000, with key code 0.
 */
#include "send/language/TokenEvaluation.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vn {

// Declared in vn, the namespace of TokenValue, so gtest finds it by argument-dependent lookup when
// printing a mismatch.
void PrintTo(const TokenValue& value, std::ostream* out) {
    *out << "{key " << value.keyCode << (value.isWait ? ", wait " : "")
         << (value.isWait ? std::to_string(value.waitHundredths) : "") << "}";
}

namespace {

struct KeyCase {
    const char* token;
    KeyCode expected;
};

// Prints a case as its bracketed token, so failing cases are named by it.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "[" << c.token << "]";
}

class KeyTokens : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTokens, EvaluateToTheirKeyCode) {
    const KeyCase c = GetParam();
    // These cases expect isWait false and zero hundredths alongside the code.
    EXPECT_EQ(evaluateToken(c.token), (TokenValue{c.expected, false, 0})) << "[" << c.token << "]";
}

// Leading blanks, repeat counts, F13, PAD10 and non-ASCII letters all give 0, the code of an
// unknown token.
INSTANTIATE_TEST_SUITE_P(
    NamesAndCase, KeyTokens,
    ::testing::Values(KeyCase{"TAB", 9}, KeyCase{"tab", 9}, KeyCase{"Tab", 9}, KeyCase{"F1", 112},
                      KeyCase{"f12", 123}, KeyCase{"PAD5", 101}, KeyCase{"pad0", 96},
                      KeyCase{"a", 65}, KeyCase{"Z", 90}, KeyCase{"7", 55}, KeyCase{"caps", 20},
                      KeyCase{"CapsLock", 20}, KeyCase{"mouse", 1}, KeyCase{"MouseCenter2", 7},
                      KeyCase{"PAUSE", 19}, KeyCase{"TAB   ", 9}, // trailing blanks do not count
                      KeyCase{" TAB", 0},                         // leading ones do
                      KeyCase{"Foo", 0}, KeyCase{"", 0}, KeyCase{"TAB 3", 0}, KeyCase{"F13", 0},
                      KeyCase{"PAD10", 0}, KeyCase{"é", 0}));

// Codes are the key plus modifier bits: "Ctrl-a" is 512 + 65 = 577, and "^+%-a" is 512 + 256 +
// 1024 + 65 = 1857. Hyphens between modifiers and the key are skipped, a modifier on an unknown
// key keeps just its bit, and two letters such as CT are too few to name one.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyTokens,
    ::testing::Values(
        KeyCase{"Ctrl-a", 577}, KeyCase{"^a", 577}, KeyCase{"^A", 577}, KeyCase{"CTRLA", 577},
        KeyCase{"CtrlAlt-DELETE", 1582}, KeyCase{"^%DELETE", 1582},
        KeyCase{"%^DELETE", 1582}, // any order
        KeyCase{"Shift-TAB", 265}, KeyCase{"SHIFTTAB", 265}, KeyCase{"+TAB", 265},
        KeyCase{"AltShift-TAB", 1289}, KeyCase{"CtrlShift-TAB", 777}, KeyCase{"alt-f4", 1139},
        KeyCase{"^+%-a", 1857}, KeyCase{"Ctrl--a", 577}, KeyCase{"--a", 65},
        KeyCase{"^^a", 577}, // the same modifier twice is still one bit
        // A modifier alone is a key with virtual key 0, not an unknown token.
        KeyCase{"+", 256}, KeyCase{"^", 512}, KeyCase{"%", 1024}, KeyCase{"Ctrl", 512},
        KeyCase{"Shift", 256}, KeyCase{"SHI", 256}, KeyCase{"^Foo", 512},
        // The first three letters decide, so a word that merely begins like one is a modifier.
        KeyCase{"Alternative", 1024}, KeyCase{"-", 0}, KeyCase{"-Foo", 0}, KeyCase{"CT", 0}));

// "^KEYTAB" is 512 + 9 = 521, because the caret is read first and KEY is then dropped from the
// front. The word must be in capitals and appear once.
INSTANTIATE_TEST_SUITE_P(
    KeyWord, KeyTokens,
    ::testing::Values(KeyCase{"KEYF5", 116}, KeyCase{"F5KEY", 116}, KeyCase{"^KEYTAB", 521},
                      KeyCase{"KEY", 0}, KeyCase{"keyF5", 0}, // only the capital word is dropped
                      KeyCase{"F5key", 0}, KeyCase{"KEYKEYF5", 0},
                      KeyCase{"KEY+A", 0})); // modifiers are read before the word goes

struct WaitCase {
    const char* token;
    long hundredths;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << "[" << c.token << "]";
}

class WaitTokens : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTokens, WaitWithoutPressingAnything) {
    const WaitCase c = GetParam();
    const TokenValue value = evaluateToken(c.token);
    EXPECT_TRUE(value.isWait) << c.token;
    EXPECT_EQ(value.waitHundredths, c.hundredths) << c.token;
    EXPECT_EQ(value.keyCode, 0u) << c.token;
    EXPECT_TRUE(value.recognised());
}

// Digits after = are read up to the first non-digit, and a blank, a sign or no number gives 0. Any
// word beginning WAIT counts, so WAITING gives the default 50. Modifiers and KEY are stripped
// first, and values above 6000, even ones too large for a long, become 6000.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTokens,
    ::testing::Values(WaitCase{"WAIT", 50}, WaitCase{"WAIT=200", 200}, WaitCase{"wait=0", 0},
                      WaitCase{"Wait=12abc", 12}, WaitCase{"WAIT=abc", 0}, WaitCase{"WAIT=", 0},
                      WaitCase{"WAIT= 5", 0}, WaitCase{"WAIT==5", 0}, WaitCase{"WAIT=-5", 0},
                      WaitCase{"WAITING", 50}, WaitCase{"Waiter=7", 7}, WaitCase{"KEYWAIT=7", 7},
                      WaitCase{"^WAIT=30", 30}, WaitCase{"Ctrl-WAIT", 50},
                      WaitCase{"WAIT=6000", 6000}, WaitCase{"WAIT=6001", 6000},
                      WaitCase{"WAIT=429496730", 6000}, WaitCase{"WAIT=99999999999", 6000},
                      WaitCase{"WAIT=99999999999999999999", 6000}));

// "WAI" lacks the full word, so it is no wait; "Foo" is unrecognised, but a bare modifier counts
// as recognised.
TEST(TokenEvaluation, OnlyWaitsAreHandled) {
    EXPECT_FALSE(evaluateToken("TAB").isWait);
    EXPECT_FALSE(evaluateToken("WAI").isWait);
    EXPECT_FALSE(evaluateToken("Foo").recognised());
    EXPECT_TRUE(evaluateToken("+").recognised());
}

} // namespace
} // namespace vn

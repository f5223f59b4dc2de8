/*
 * Checks how planDirectSend turns pushed text into a plan: plain characters, bracketed key tokens
 * with optional modifiers and repeat counts, wait tokens, and brackets that are typed literally
 * when their contents are unknown or their close is out of reach. Each parameterised case compares
 * the whole plan, which always ends with kEnd. The last test shows that only the first 255 bytes
 * of text are read.
 */
#include "send/SendStepPrinter.h"
#include "send/language/MacroExpansion.h"
#include "send/language/SendPlanning.h"

#include <gtest/gtest.h>
#include <string>

namespace vn {
namespace {

// The label names the case in failure output; the plan is compared whole, so the step order
// matters as much as the steps.
struct PlanCase {
    const char* label;
    std::string pushText;
    SendPlan expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// case's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.label;
}

class DirectSend : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DirectSend, PlansTheKeysAndPauses) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(planDirectSend(c.pushText), c.expected);
}

// Builds runs of multi-byte characters for the reach tests, where the characters counted and the
// bytes counted differ.
std::string times(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Every direct send ends with one settle pause.
const SendStep kEnd = W(5);

// Modified codes add a bit above the low byte: Ctrl-a is 577 = 65 + 512, shift alone is 256, and
// Ctrl-Alt-Delete is 1582 = 46 + 512 + 1024. Tab, Enter, Pause and every modified key are followed
// by a W(5) settle step, while F1, F5 and PAD5 are not.
INSTANTIATE_TEST_SUITE_P(
    Basics, DirectSend,
    ::testing::Values(
        PlanCase{"login", "bob[Tab]x1[Enter]", {T("bob"), P(9), W(5), T("x1"), P(13), W(5), kEnd}},
        PlanCase{"empty", "", {kEnd}}, PlanCase{"only blanks", "   ", {kEnd}},
        PlanCase{"trailing blanks dropped", "a b  ", {T("a b"), kEnd}},
        PlanCase{"control characters press their key",
                 "a\tb\r",
                 {T("a"), P(9), W(5), T("b"), P(13), W(5), kEnd}},
        PlanCase{"utf-8 characters", "é€[Tab]ß", {T("é€"), P(9), W(5), T("ß"), kEnd}},
        PlanCase{"plain key needs no settle", "[F1]x", {P(112), T("x"), kEnd}},
        PlanCase{"modified key settles", "[Ctrl-a]", {P(577), W(5), kEnd}},
        PlanCase{"ctrl alt delete", "[CtrlAlt-DELETE]", {P(1582), W(5), kEnd}},
        PlanCase{"shift alone", "[+]", {P(256), W(5), kEnd}},
        PlanCase{"plus as a character", "+", {T("+"), kEnd}},
        PlanCase{"key word dropped", "[KEYF5][F5KEY]", {P(116), P(116), kEnd}},
        PlanCase{"pause is a key here", "[PAUSE]", {P(19), W(5), kEnd}},
        PlanCase{"numeric pad", "[PAD5]", {P(101), kEnd}}));

// The count follows the first blank and is read as at most four leading digits, so "12345" gives
// 1234 and "2x" gives 2; zero, negative or missing digits count as one. A blank right after the
// open bracket makes the whole token literal.
INSTANTIATE_TEST_SUITE_P(
    RepeatCounts, DirectSend,
    ::testing::Values(PlanCase{"tab twice", "x[TAB 2]y", {T("x"), P(9, 2), W(5), T("y"), kEnd}},
                      PlanCase{"tab three times", "[TAB 3]", {P(9, 3), W(5), kEnd}},
                      PlanCase{"zero counts as one", "[TAB 0]", {P(9), W(5), kEnd}},
                      PlanCase{"negative counts as one", "[TAB -2]", {P(9), W(5), kEnd}},
                      PlanCase{"not a number", "[TAB x]", {P(9), W(5), kEnd}},
                      PlanCase{"leading digits count", "[TAB 2x]", {P(9, 2), W(5), kEnd}},
                      PlanCase{"four digits at most", "[TAB 12345]", {P(9, 1234), W(5), kEnd}},
                      PlanCase{"second blank ignored", "[TAB 2 5]", {P(9, 2), W(5), kEnd}},
                      PlanCase{"trailing blank in token", "[TAB ]", {P(9), W(5), kEnd}},
                      PlanCase{"count with modifier", "[+TAB 2]", {P(265, 2), W(5), kEnd}},
                      PlanCase{"count on a plain key", "[F1 3]", {P(112, 3), kEnd}},
                      PlanCase{"unknown with count", "[Foo 3]", {T("[Foo 3]"), kEnd}},
                      PlanCase{"blank first", "[ TAB]", {T("[ TAB]"), kEnd}}));

// A bare WAIT gives 50, and "two seconds" for 200 shows the value is in hundredths; a count or
// modifier on a wait changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Waits, DirectSend,
    ::testing::Values(PlanCase{"default wait", "[WAIT]", {W(50), kEnd}},
                      PlanCase{"two seconds", "a[WAIT=200]b", {T("a"), W(200), T("b"), kEnd}},
                      PlanCase{"no time", "[wait=0]", {W(0), kEnd}},
                      PlanCase{"count ignored", "[WAIT=10 3]", {W(10), kEnd}},
                      PlanCase{"modifier ignored", "[^WAIT=10]", {W(10), kEnd}}));

// The close must fall within 33 characters of the open bracket, counting the bracket as first:
// "[TAB" plus 29 blanks puts "]" 33rd and presses Tab, while 30 blanks puts it 34th and the run is
// typed. In "nested" the first "[" is typed alone and the second starts the Tab token.
INSTANTIATE_TEST_SUITE_P(
    LiteralBrackets, DirectSend,
    ::testing::Values(
        PlanCase{"unknown token typed with brackets", "[Foo]", {T("[Foo]"), kEnd}},
        PlanCase{"unknown then known", "[Foo][Tab]", {T("[Foo]"), P(9), W(5), kEnd}},
        PlanCase{"empty token", "[]", {T("[]"), kEnd}},
        PlanCase{"separator alone", "[-]", {T("[-]"), kEnd}},
        PlanCase{"unclosed", "ab[TAB", {T("ab[TAB"), kEnd}},
        PlanCase{"bracket without close in reach",
                 "[" + std::string(40, 'q'),
                 {T("[" + std::string(40, 'q')), kEnd}},
        PlanCase{"nested", "[[Tab]]", {T("["), P(9), W(5), T("]"), kEnd}},
        PlanCase{
            "close on the 33rd character", "[TAB" + std::string(29, ' ') + "]", {P(9), W(5), kEnd}},
        PlanCase{"close on the 34th character",
                 "[TAB" + std::string(30, ' ') + "]",
                 {T("[TAB" + std::string(30, ' ') + "]"), kEnd}},
        // Reach counts characters, not bytes: 28 two-byte characters still leave "]" 33rd.
        PlanCase{"reach in characters", "[TAB " + times("é", 28) + "]", {P(9), W(5), kEnd}},
        PlanCase{"first close decides", "[Foo]Tab]", {T("[Foo]Tab]"), kEnd}}));

// 255 letters use up the whole reading limit, so the following [Tab] is never seen and no press is
// planned.
TEST(DirectSendLimits, ReadsAtMost255Bytes) {
    const std::string text = std::string(255, 'a') + "[Tab]";
    EXPECT_EQ(planDirectSend(text), (SendPlan{T(std::string(255, 'a')), kEnd}));
}

} // namespace
} // namespace vn

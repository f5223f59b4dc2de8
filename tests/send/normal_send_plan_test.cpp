/*
 * Checks planNormalSend, which turns expanded send text into typed text (T), key presses (P) and
 * waits (W), paced by a group size and an interval. Plain text is typed in groups of the group
 * size, each followed by the interval, but a final stretch with no token after it is typed whole
 * with no wait. Each bracketed token becomes its key press, or its text or wait when it is not a
 * key, followed by a settle wait of 10 and the interval. An unclosed bracket stays ordinary text.
 */
#include "send/SendStepPrinter.h"
#include "send/language/SendPlanning.h"

#include <gtest/gtest.h>
#include <string>

namespace vn {
namespace {

constexpr long kInterval = 25;
// Seven characters per group, with a gap of 25 after each group and each token.
const NormalPacing kPacing{7, kInterval};

struct PlanCase {
    const char* label;
    std::string pushText;
    SendPlan expected;
    NormalPacing pacing = kPacing;
};

// Lets gtest name a failing case by its label instead of dumping its bytes.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.label;
}

class NormalSend : public ::testing::TestWithParam<PlanCase> {};

TEST_P(NormalSend, PlansGroupsTokensAndPauses) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(planNormalSend(c.pushText, c.pacing), c.expected);
}

// kGap follows each text group and each token; kSettle follows tokens only.
const SendStep kGap = W(kInterval);
const SendStep kSettle = W(10);

// Repeats a piece n times; used to build text of multibyte characters.
std::string times(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

const std::string kTwenty = "abcdefghijklmnopqrst";

// In "twenty then a token", the 20 letters split 7, 7 and 6, each followed by a gap, and then Tab
// is pressed; with no token after them, the same 20 letters go as one piece. A group size of 0 or
// below falls back to 7, a negative interval waits 0, an é counts as one character, and trailing
// blanks are dropped while blanks before a token are typed.
INSTANTIATE_TEST_SUITE_P(
    Groups, NormalSend,
    ::testing::Values(
        PlanCase{"login",
                 "bob[Tab]x1[Enter]",
                 {T("bob"), kGap, P(9), kSettle, kGap, T("x1"), kGap, P(13), kSettle, kGap}},
        PlanCase{"twenty then a token",
                 kTwenty + "[Tab]",
                 {T("abcdefg"), kGap, T("hijklmn"), kGap, T("opqrst"), kGap, P(9), kSettle, kGap}},
        PlanCase{"twenty at the end go at once", kTwenty, {T(kTwenty)}},
        PlanCase{"last stretch whole", "[Tab]" + kTwenty, {P(9), kSettle, kGap, T(kTwenty)}},
        PlanCase{"exact group", "abcdefg[Tab]", {T("abcdefg"), kGap, P(9), kSettle, kGap}},
        PlanCase{"small groups",
                 "abcdefg[X]",
                 {T("abc"), W(0), T("def"), W(0), T("g"), W(0), P(88), kSettle, W(0)},
                 NormalPacing{3, 0}},
        PlanCase{"group size 0 means 7",
                 kTwenty + "[Tab]",
                 {T("abcdefg"), kGap, T("hijklmn"), kGap, T("opqrst"), kGap, P(9), kSettle, kGap},
                 NormalPacing{0, kInterval}},
        PlanCase{"negative group size means 7",
                 "abcdefgh[Tab]",
                 {T("abcdefg"), kGap, T("h"), kGap, P(9), kSettle, kGap},
                 NormalPacing{-3, kInterval}},
        PlanCase{"negative interval waits nothing",
                 "a[Tab]",
                 {T("a"), W(0), P(9), kSettle, W(0)},
                 NormalPacing{7, -40}},
        PlanCase{"groups count characters",
                 times("é", 8) + "[Tab]",
                 {T(times("é", 7)), kGap, T("é"), kGap, P(9), kSettle, kGap}},
        PlanCase{"control characters ride in groups",
                 "a\tb[Tab]",
                 {T("a\tb"), kGap, P(9), kSettle, kGap}},
        PlanCase{"blanks before a token are typed",
                 "ab   [Tab]",
                 {T("ab   "), kGap, P(9), kSettle, kGap}},
        PlanCase{
            "trailing blanks never typed", "ab[Tab]    ", {T("ab"), kGap, P(9), kSettle, kGap}},
        PlanCase{"empty", "", {}}, PlanCase{"only blanks", "    ", {}}));

// An unknown token is typed without its brackets, and a repeat count makes a token unknown. PAUSE
// presses nothing, and WAIT waits its hundredths or 50. Modifiers add to the key code, and a
// leading KEY word is dropped. An unclosed "[" and everything after it are typed as one ungrouped
// piece.
INSTANTIATE_TEST_SUITE_P(
    Tokens, NormalSend,
    ::testing::Values(
        PlanCase{"unknown typed without brackets", "[Foo]", {T("Foo"), kSettle, kGap}},
        PlanCase{"no repeat counts", "[TAB 3]", {T("TAB 3"), kSettle, kGap}},
        PlanCase{"pause presses nothing", "[PAUSE]", {kSettle, kGap}},
        PlanCase{"pause in any case", "[pause]", {kSettle, kGap}},
        PlanCase{"wait", "[WAIT=200]", {W(200), kSettle, kGap}},
        PlanCase{"default wait", "[Wait]", {W(50), kSettle, kGap}},
        PlanCase{"empty token", "[]", {kSettle, kGap}},
        PlanCase{"modified keys",
                 "[CtrlAlt-DELETE][+]",
                 {P(1582), kSettle, kGap, P(256), kSettle, kGap}},
        // An unclosed "[" is a character, never a token that swallows the bracket.
        PlanCase{"unclosed is text", "ab[Tab", {T("ab"), kGap, T("[Tab")}},
        PlanCase{"unclosed at the start", "[Foo bar", {T("[Foo bar")}},
        PlanCase{"lone bracket at the end", "abc[", {T("abc"), kGap, T("[")}},
        PlanCase{"lone bracket after a token", "[Foo][", {T("Foo"), kSettle, kGap, T("[")}},
        PlanCase{"unclosed rest is not grouped",
                 "[" + std::string(20, 'q') + "[x",
                 {T("[" + std::string(20, 'q') + "[x")}},
        PlanCase{"nested", "[[Tab]]", {T("[Tab"), kSettle, kGap, T("]")}},
        PlanCase{"long token has no reach limit",
                 "[TAB" + std::string(40, ' ') + "]",
                 {P(9), kSettle, kGap}},
        PlanCase{"key word dropped", "[KEYF5]", {P(116), kSettle, kGap}}));

} // namespace
} // namespace vn

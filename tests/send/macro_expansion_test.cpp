/*
 * Checks expandMacros, which replaces the bracketed field macros in send text with the entry's
 * fields and returns the push text. Matching ignores case. Each macro is replaced in a fixed
 * order, so a value can bring in a later macro but never an earlier one, and the search goes on
 * after each inserted value. The text is cut at 255 bytes on a character boundary before expansion
 * and after each replacement, and trailing blanks are dropped from values and from the result.
 */
#include "send/language/MacroExpansion.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vn {
namespace {

// Holds the six field values in the order the SendFields initializer in view() takes them:
// password, name, url, service, notes, more notes.
struct Fields {
    std::string password, name, url, service, notes, moreNotes;
    SendFields view() const { return {password, name, url, service, notes, moreNotes}; }
};

// The shared baseline entry; the cases change at most two of its fields through with().
const Fields kBob{"x1", "bob", "https://bank.example", "Bank", "note one", "note two"};

struct ExpansionCase {
    const char* label;
    std::string sendText;
    Fields fields;
    std::string expected;
};

void PrintTo(const ExpansionCase& c, std::ostream* out) {
    *out << c.label;
}

class MacroExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(MacroExpansion, ProducesThePushText) {
    const ExpansionCase& c = GetParam();
    EXPECT_EQ(expandMacros(c.sendText, c.fields.view()), c.expected);
}

// Takes the fields by value, replaces one member through the pointer-to-member and returns the
// copy, so kBob itself is never changed; calls can be nested to change two fields.
Fields with(Fields fields, std::string Fields::*member, std::string value) {
    fields.*member = std::move(value);
    return fields;
}

// Values lose trailing blanks but keep leading and inner ones, and the push text is trimmed at its
// end, so a blank password before trailing blanks leaves just "bob". An unclosed "[NAME" and key
// tokens are left as they are.
INSTANTIATE_TEST_SUITE_P(
    Replacement, MacroExpansion,
    ::testing::Values(
        ExpansionCase{"login template", "[Name][Tab][Password][Enter]", kBob, "bob[Tab]x1[Enter]"},
        ExpansionCase{"every macro", "[Password]|[Name]|[Url]|[Service]|[Notes]|[MoreNotes]", kBob,
                      "x1|bob|https://bank.example|Bank|note one|note two"},
        ExpansionCase{"any case", "[password][PASSWORD][PaSsWoRd]", kBob, "x1x1x1"},
        ExpansionCase{"repeated", "[Name]/[Name]/[Name]", kBob, "bob/bob/bob"},
        ExpansionCase{"field blanks dropped", "<[Name]>", with(kBob, &Fields::name, "bob   "),
                      "<bob>"},
        ExpansionCase{"inner blanks kept", "[Name]", with(kBob, &Fields::name, " b o b "),
                      " b o b"},
        ExpansionCase{"empty field", "a[Password]b", with(kBob, &Fields::password, ""), "ab"},
        ExpansionCase{"blank push text trimmed", "[Name][Password]   ",
                      with(kBob, &Fields::password, "   "), "bob"},
        ExpansionCase{"key tokens untouched", "[Tab][Enter][Ctrl-a][NAME", kBob,
                      "[Tab][Enter][Ctrl-a][NAME"},
        ExpansionCase{"no macros", "plain text", kBob, "plain text"},
        ExpansionCase{"empty send text", "", kBob, ""},
        ExpansionCase{"utf-8 values", "[Name]:[Password]",
                      with(with(kBob, &Fields::name, "Jürgen"), &Fields::password, "p€ß✓"),
                      "Jürgen:p€ß✓"}));

// PASSWORD is replaced first and MORENOTES last, so a "[Name]" brought in by the password is
// expanded later, while a "[Password]" brought in by the name stays, since that macro's pass is
// already over.
INSTANTIATE_TEST_SUITE_P(
    Order, MacroExpansion,
    ::testing::Values(
        // A later macro sees what an earlier one brought in...
        ExpansionCase{"password brings name", "[Password]",
                      with(kBob, &Fields::password, "pre[Name]post"), "prebobpost"},
        ExpansionCase{"notes bring more notes", "[Notes]",
                      with(kBob, &Fields::notes, "see [MoreNotes]"), "see note two"},
        // ...an earlier one never does.
        ExpansionCase{"name keeps password macro", "[Name]",
                      with(kBob, &Fields::name, "[Password]"), "[Password]"},
        ExpansionCase{"more notes keep notes macro", "[MoreNotes]",
                      with(kBob, &Fields::moreNotes, "[Notes]"), "[Notes]"}));

// The search continues after the inserted value, so a value holding its own macro is not expanded
// again, while later occurrences in the send text still are. An empty value joins "[PASS" and
// "WORD]" at the search point, and they stay literal.
INSTANTIATE_TEST_SUITE_P(
    OwnMacroInValue, MacroExpansion,
    ::testing::Values(
        ExpansionCase{"note quotes itself", "[Notes]", with(kBob, &Fields::notes, "see [NOTES]"),
                      "see [NOTES]"},
        ExpansionCase{"value is the macro", "[Password]",
                      with(kBob, &Fields::password, "[password]"), "[password]"},
        ExpansionCase{"later occurrences still replaced", "[Password]-[Password]",
                      with(kBob, &Fields::password, "[PASSWORD]x"), "[PASSWORD]x-[PASSWORD]x"},
        ExpansionCase{"doubling value", "[Notes]", with(kBob, &Fields::notes, "[Notes][Notes]"),
                      "[Notes][Notes]"},
        // Only the inserted value is skipped: a macro formed across its edge stays literal.
        ExpansionCase{"empty value joins halves", "[PASS[Password]WORD]",
                      with(kBob, &Fields::password, ""), "[PASSWORD]"}));

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Builds multi-byte runs, such as 200 "é" making 400 bytes.
std::string repeatText(const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// "ab" plus 10000 n's leaves room for 253 n's, so "cd[Name]" is lost. 20 b's replacing "[Name]" in
// 255 bytes of text give 269, cut to 20 b's and 235 y's. 250 a's plus "[Name]" is cut to "[Name"
// before expansion, so it no longer matches. Two-byte "é" fits 127 whole times in 255 bytes, and
// three-byte "€" fits 84 times in the 253 left after "ab".
INSTANTIATE_TEST_SUITE_P(
    CutAt255, MacroExpansion,
    ::testing::Values(
        ExpansionCase{"long note fills the buffer", "[NOTES]" + repeat('x', 248),
                      with(kBob, &Fields::notes, repeat('n', 300)), repeat('n', 255)},
        ExpansionCase{"text after a long note is lost", "ab[Notes]cd[Name]",
                      with(kBob, &Fields::notes, repeat('n', 10000)), "ab" + repeat('n', 253)},
        ExpansionCase{"short value pushes the tail out", "[Name]" + repeat('y', 249),
                      with(kBob, &Fields::name, repeat('b', 20)),
                      repeat('b', 20) + repeat('y', 235)},
        ExpansionCase{"value exactly fills", "[Name]", with(kBob, &Fields::name, repeat('b', 255)),
                      repeat('b', 255)},
        ExpansionCase{"send text cut before expansion", repeat('a', 250) + "[Name]", kBob,
                      repeat('a', 250) + "[Name"},
        ExpansionCase{"cut pushes a later macro out", "[Notes][MoreNotes]",
                      with(kBob, &Fields::notes, repeat('n', 250)), repeat('n', 250) + "[More"},
        ExpansionCase{"cut never splits a character", repeat('a', 254) + "é", kBob,
                      repeat('a', 254)},
        ExpansionCase{"long utf-8 value cut on a boundary", "[Notes]",
                      with(kBob, &Fields::notes, repeatText("é", 200)), repeatText("é", 127)},
        ExpansionCase{"three-byte characters", "ab[Notes]",
                      with(kBob, &Fields::notes, repeatText("€", 100)), "ab" + repeatText("€", 84)},
        ExpansionCase{"blanks at the cut are trimmed", "[Notes]",
                      with(kBob, &Fields::notes, repeat('n', 250) + "          tail"),
                      repeat('n', 250)}));

TEST(MacroExpansionTable, ReplacesInTheDocumentedOrder) {
    std::vector<std::string> names;
    for (const SendMacro& macro : sendMacros())
        names.emplace_back(macro.text);
    // This order is what lets a value bring in only the macros listed after its own.
    EXPECT_EQ(names, (std::vector<std::string>{"[PASSWORD]", "[NAME]", "[URL]", "[SERVICE]",
                                               "[NOTES]", "[MORENOTES]"}));
}

TEST(MacroExpansionLimits, ResultNeverExceeds255Bytes) {
    // Every macro at once, every field huge: the buffer is cut after each replacement.
    const std::string big = repeat('z', 10000);
    const Fields huge{big, big, big, big, big, big};
    const std::string text = "[Password][Name][Url][Service][Notes][MoreNotes]";
    const std::string pushed = expandMacros(text, huge.view());
    // The first replacement alone fills all 255 bytes, so every later macro is cut off before it
    // can be reached.
    EXPECT_EQ(pushed, repeat('z', 255));
}

} // namespace
} // namespace vn

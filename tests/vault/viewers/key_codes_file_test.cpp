// The delivered key list: generated from the engine's own tables, so every name it lists must
// be one the engine accepts, every name the engine accepts must be listed, and every example
// in its explanations must mean what it says.
#include "send/language/KeyNames.h"
#include "send/language/MacroExpansion.h"
#include "send/language/TokenEvaluation.h"
#include "tools/vnkeycodes/KeyCodesText.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vn {
namespace {

// Checks the key list file named by VN_KEYCODES_FILE against the engine's own tables. SetUp reads
// the whole file and splits it at the line equal to kKeyNamesHeading. Lines above the heading
// become the explanation, and the non-empty lines below become the key table; every fixture test
// reads these shared fields. The first test resolves each name on a table line through both
// findKeyName and evaluateToken, then checks the table against keyNames() in both directions. The
// second searches the raw text for each modifier and macro spelling, and the third parses
// bracketed examples out of the explanation.
std::string deliveredList() {
    std::ifstream file(VN_KEYCODES_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// std::getline removes each newline, and text that ends with a newline yields no extra empty line
// at the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each char is passed through unsigned char because std::toupper is undefined for negative char
// values other than EOF.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

class DeliveredKeyList : public ::testing::Test {
protected:
    void SetUp() override {
        text = deliveredList();
        // An ifstream that fails to open leaves the text empty, so a missing file is reported once
        // here, and the fatal assertion skips the test body.
        ASSERT_FALSE(text.empty()) << "missing or empty: " << VN_KEYCODES_FILE;
        const std::vector<std::string> lines = linesOf(text);
        // Only the first line exactly equal to the heading splits the file, so the explanation
        // keeps its blank lines while the key table drops them.
        const auto heading = std::find(lines.begin(), lines.end(), kKeyNamesHeading);
        ASSERT_NE(heading, lines.end());
        explanation.assign(lines.begin(), heading);
        for (auto line = heading + 1; line != lines.end(); ++line)
            if (!line->empty())
                keyLines.push_back(*line);
    }

    // The names on one line of the key table: before the first run of two blanks.
    static std::vector<std::string> namesOn(const std::string& line) {
        std::string names = line.substr(line.find_first_not_of(' '));
        names = names.substr(0, names.find("  "));
        std::vector<std::string> out;
        // Example: for "  TAB   Tab" the leading blanks and everything from the first double blank
        // are cut, leaving "TAB"; with no separator the first find returns npos, and substr clamps
        // the overflowing length npos - at to the rest of the string.
        for (std::size_t at = 0;;) {
            const std::size_t next = names.find(kKeyNameSeparator, at);
            out.push_back(names.substr(at, next - at));
            if (next == std::string::npos)
                return out;
            at = next + kKeyNameSeparator.size();
        }
    }

    std::string text;
    std::vector<std::string> explanation;
    std::vector<std::string> keyLines;
};

TEST_F(DeliveredKeyList, EveryListedNameIsAKeyOfTheEngineWithItsAliases) {
    std::set<std::string> listed;
    for (const std::string& line : keyLines) {
        const std::vector<std::string> names = namesOn(line);
        // The first name on a line fixes the key code, and every alias on that line must resolve
        // to the same code through both lookups.
        const std::optional<KeyCode> first = findKeyName(names.front());
        ASSERT_TRUE(first.has_value()) << line;
        for (const std::string& name : names) {
            EXPECT_EQ(findKeyName(name), first) << name << " on: " << line;
            EXPECT_EQ(evaluateToken(name).keyCode, *first) << name;
            // set::insert reports false in .second for a repeat, catching a name listed on two
            // lines or twice on one.
            EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
        }
    }
    // Checks the reverse direction: every name in the engine's table must have been seen on some
    // line.
    for (const KeyName& key : keyNames())
        EXPECT_TRUE(listed.contains(key.name)) << key.name << " is missing from the list";
}

TEST_F(DeliveredKeyList, NamesEveryModifierAndMacro) {
    for (const ModifierSyntax& modifier : modifierSyntax()) {
        // Each modifier must appear both as its sign straight after an opening bracket and as its
        // word followed by a hyphen.
        EXPECT_NE(text.find("[" + std::string(1, modifier.symbol)), std::string::npos);
        EXPECT_NE(text.find(std::string(modifier.word) + "-"), std::string::npos);
    }
    for (const SendMacro& macro : sendMacros())
        EXPECT_NE(text.find(macro.text), std::string::npos) << macro.text;
}

TEST_F(DeliveredKeyList, EveryBracketedExampleIsAMacroOrAKeyTheEngineKnows) {
    std::set<std::string> macros;
    for (const SendMacro& macro : sendMacros())
        macros.insert(std::string(macro.text));
    int examples = 0;
    for (const std::string& line : explanation) {
        // Each '[' is searched for starting one past the previous one, and an opening bracket with
        // no ']' after it stops the test.
        for (std::size_t open = line.find('['); open != std::string::npos;
             open = line.find('[', open + 1)) {
            const std::size_t close = line.find(']', open);
            ASSERT_NE(close, std::string::npos) << line;
            const std::string token = line.substr(open + 1, close - open - 1);
            ++examples;
            // Only the example is upper-cased, so it matches a macro only when the macro's text in
            // sendMacros is written in capitals with its brackets.
            if (macros.contains(upper("[" + token + "]")))
                continue;
            // A repeat count follows the key after a blank.
            EXPECT_TRUE(evaluateToken(token.substr(0, token.find(' '))).recognised())
                << "[" << token << "] in: " << line;
        }
    }
    // Guards against a parse that finds almost nothing, which would otherwise let every check pass
    // without testing anything.
    EXPECT_GT(examples, 10);
}

TEST(KeyListExamples, ModifierExamplesPressWhatTheListSays) {
    // The list shows each modifier by sign and by word on Tab; both spellings must agree.
    for (const ModifierSyntax& modifier : modifierSyntax()) {
        // Example: Tab's code ORed with the modifier's bit; the sign form, the hyphenated word and
        // the bare word joined to Tab must all evaluate to that one code.
        const KeyCode tabWith = *findKeyName("TAB") | modifier.bit;
        EXPECT_EQ(evaluateToken(std::string(1, modifier.symbol) + "Tab").keyCode, tabWith);
        EXPECT_EQ(evaluateToken(std::string(modifier.word) + "-Tab").keyCode, tabWith);
        EXPECT_EQ(evaluateToken(std::string(modifier.word) + "Tab").keyCode, tabWith);
    }
}

} // namespace
} // namespace vn

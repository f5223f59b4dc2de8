// The wizard's tables and builders, without a window.
#include "vault/wizard/WizardChoices.h"

#include <gtest/gtest.h>

namespace vn::test {
namespace {

// One table row: the pattern, the title, and whether the pattern should match.
struct MatchCase {
    const char* pattern;
    const char* title;
    bool matches;
};

// The rows show that the whole title must match, letter case is ignored, ? takes one UTF-8
// character rather than one byte, * may match nothing, and blanks trailing the pattern are
// dropped.
TEST(WizardChoices, WildcardsMatchWholeTitlesCaseAside) {
    const MatchCase cases[] = {
        {"Notepad", "notepad", true},
        {"Notepad", "Untitled - Notepad", false},
        {"*Bank*", "My Bank of Examples", true},
        {"*Bank", "First Bank", true},
        {"*Bank", "Bank statement", false},
        {"Bank*", "Bank statement", true},
        {"B?nk", "Bunk", true},
        {"B?nk", "Bnk", false},
        {"?", "\xc3\xa9", true}, // one character, two bytes
        {"*", "", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"Title  ", "title", true}, // blanks at the end never count
    };
    // The streamed pair names the failing row in the test output.
    for (const MatchCase& c : cases)
        EXPECT_EQ(wildcardTitleMatch(c.pattern, c.title), c.matches)
            << c.pattern << " against " << c.title;
}

// Trailing blanks go before the bracket is added; the modifier and key are joined by '-', and an
// empty modifier leaves only the key.
TEST(WizardChoices, KeyPressesAndPresetsAreAppendedAfterTheTrimmedText) {
    EXPECT_EQ(withKeyPress("[name]", "CtrlShift", "TAB"), "[name][CtrlShift-TAB]");
    EXPECT_EQ(withKeyPress("abc   ", "", "ENTER"), "abc[ENTER]");
    EXPECT_EQ(withKeyPress("", "Ctrl", "c"), "[Ctrl-c]");
    EXPECT_EQ(withPreset("[password]  ", "NAME"), "[password][NAME]");
    // Never longer than the send-text field.
    const std::string full(250, 'x');
    EXPECT_EQ(withKeyPress(full, "Alt", "F4").size(), kSendTextWidth);
}

// The first modifier choice is blank. The key list starts with the 26 letters a to z and has 56
// entries in all.
TEST(WizardChoices, TheBuildersOfferTheKeysAndPresetsOfTheLanguage) {
    ASSERT_EQ(modifierChoices().front(), "");
    EXPECT_EQ(modifierChoices().size(), 7u);
    EXPECT_EQ(keyChoices().front(), "a");
    EXPECT_EQ(keyChoices()[25], "z");
    EXPECT_EQ(keyChoices().back(), "UP");
    EXPECT_EQ(keyChoices().size(), 26u + 6u + 12u + 12u);
    EXPECT_EQ(presetChoices().front(), "NAME");
    EXPECT_EQ(presetChoices().back(), "NOTES");
}

// One row: the clipboard text, the window titles, and the text the wizard should offer.
struct UrlCase {
    const char* clipboard;
    std::vector<std::string> titles;
    const char* offered;
};

// In these rows the first title that looks like an address wins, even over a valid clipboard
// address. A clipboard address is trimmed of leading blanks, and clipboard text that is not an
// address gives a blank offer.
TEST(WizardChoices, AnAddressInAWindowTitleWinsOverTheClipboard) {
    const UrlCase cases[] = {
        {"http://clip.example",
         {"Editor", "www.bank.example - Browser"},
         "www.bank.example - Browser"},
        {"   http://clip.example", {"Editor"}, "http://clip.example"},
        {"just words", {"Editor"}, ""},
        {"", {"Shop.COM deals", "www.later.example"}, "Shop.COM deals"},
        {"https://a.example", {}, "https://a.example"},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(wizardOfferedUrl(c.clipboard, c.titles), c.offered) << c.clipboard;
    // 7 + 300 = 307 characters are cut to kUrlWidth.
    const std::string longClip = "http://" + std::string(300, 'a');
    EXPECT_EQ(wizardOfferedUrl(longClip, {}).size(), kUrlWidth);
}

// The question is left out for an all-blank title and for the two file-manager titles shown.
TEST(WizardChoices, TheContentsQuestionIsLeftOutForBlankTitlesAndFileManagers) {
    EXPECT_TRUE(contentsQuestionFits("Sign in - Bank"));
    EXPECT_FALSE(contentsQuestionFits("   "));
    EXPECT_FALSE(contentsQuestionFits("Exploring - Explorer"));
    EXPECT_FALSE(contentsQuestionFits("Netscape Navigator"));
}

// Trailing blanks are trimmed, and a long title is cut to kTargetTitleWidth; targetLine puts
// "Target:  " in front of the trimmed title.
TEST(WizardChoices, ACapturedTitleIsCutAndTrimmed) {
    EXPECT_EQ(capturedTargetTitle("Editor   "), "Editor");
    EXPECT_EQ(capturedTargetTitle(std::string(300, 't')).size(), kTargetTitleWidth);
    EXPECT_EQ(targetLine("Editor  "), "Target:  Editor");
}

// 'A' and 'D' each get their own suffix; any other type gets the bare title.
TEST(WizardChoices, TitlesFollowTheAccountType) {
    EXPECT_EQ(wizardTitle('A'), "New Password Account - Store/Manual Send");
    EXPECT_EQ(wizardTitle('D'), "New Password Account - Store General");
    EXPECT_EQ(wizardTitle(' '), "New Password Account");
}

} // namespace
} // namespace vn::test

#include "send/desktop/WindowMatching.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vn {
namespace {

struct TitleCase {
    std::string pattern;
    std::string title;
    bool matches;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << "pattern '" << c.pattern << "' title '" << c.title << "'";
}

class TitlePattern : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitlePattern, MatchesAsTheRulesSay) {
    EXPECT_EQ(titleMatchesPattern(GetParam().pattern, GetParam().title), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlePattern,
    ::testing::Values(
        // Without a star the whole title must be equal, in any case.
        TitleCase{"Notepad", "Notepad", true}, TitleCase{"Notepad", "NOTEPAD", true},
        TitleCase{"notepad", "Untitled - Notepad", false},
        TitleCase{"Notepad", "Notepad Help", false},
        // Trailing blanks count on neither side; leading ones do.
        TitleCase{"Notepad   ", "Notepad", true}, TitleCase{"Notepad", "Notepad  ", true},
        TitleCase{" Notepad", "Notepad", false},
        // A star after other characters: the title starts with them, the rest is ignored.
        TitleCase{"Untitled*", "Untitled - Notepad", true},
        TitleCase{"untitled*", "UNTITLED", true},
        TitleCase{"Untitled*Word", "Untitled - Notepad", true},
        TitleCase{"Untitled*", "My Untitled", false},
        TitleCase{"Untitled - Notepad Pro*", "Untitled - Notepad", false},
        // A star first: the rest occurs anywhere; later stars are ordinary characters.
        TitleCase{"*Notepad", "Untitled - Notepad", true},
        TitleCase{"*Notepad", "Notepad Help", true}, TitleCase{"*notepad  ", "My NOTEPAD", true},
        TitleCase{"*Bank*", "First Bank* Online", true},
        TitleCase{"*Bank*", "First Bank Online", false}, TitleCase{"*", "anything at all", true},
        TitleCase{"*Pad", "Notepad", true}, TitleCase{"*Pads", "Notepad", false},
        // Accented letters compare in any case; other characters as they are.
        TitleCase{"café*", "CAFÉ au lait", true}, TitleCase{"*ÉTÉ", "Un été", true},
        TitleCase{"Straße", "STRAßE", true}, TitleCase{"Café", "Cafe", false}));

TEST(UpperForMatching, KeepsTheLengthOfEveryCharacter) {
    EXPECT_EQ(upperForMatching("abc xyz"), "ABC XYZ");
    EXPECT_EQ(upperForMatching("àéîõü"), "ÀÉÎÕÜ");
    // ÷ is no letter, ÿ has no upper form of the same length, € is outside Latin-1.
    EXPECT_EQ(upperForMatching("÷ÿ€✓"), "÷ÿ€✓");
    // A lone lead byte at the end does not reach past the text.
    EXPECT_EQ(upperForMatching(std::string("a\xC3")), std::string("A\xC3"));
}

struct ContentsCase {
    std::string contents;
    std::vector<std::string> texts;
    bool found;
};

class Contents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(Contents, FoundInAnyTextInAnyCase) {
    EXPECT_EQ(contentsFound(GetParam().contents, GetParam().texts), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Contents,
    ::testing::Values(ContentsCase{"Password:", {"User name:", "Password:"}, true},
                      ContentsCase{"password:", {"Enter your PASSWORD: here"}, true},
                      ContentsCase{"Password:   ", {"Password:"}, true},
                      ContentsCase{"Password:", {"User name:", "OK", "Cancel"}, false},
                      ContentsCase{"Password:", {}, false},
                      // Empty contents: every window passes, even one without texts.
                      ContentsCase{"", {}, true}, ContentsCase{"    ", {"x"}, true},
                      // The contents must stand within one text, not across two.
                      ContentsCase{"Pass word", {"Pass", "word"}, false}));

} // namespace
} // namespace vn

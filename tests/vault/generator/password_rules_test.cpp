// The rules of making one password: character sets, sizes, word picks and joined words.
#include "generator_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vn {
namespace {

using test::ScriptedDraws;

// The digits run 1 to 9 and then 0, so the 62nd alphanumeric character, after the 52 letters, is
// '0'.
constexpr const char* kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kDigits = "1234567890";

// One type's expectations: allowed holds every character it may produce and ends with the last one
// of its range, and never holds characters that must not appear.
struct CharacterSetCase {
    PasswordType type;
    std::string allowed;
    std::string never;
};

// Sixty 128-character passwords give 7680 draws per type. If the draws are uniform over
// AllCharacters' 70 characters, the chance of never seeing the last one is (69/70)^7680, about
// e^-110, so a miss points at the range rather than at luck.
TEST(PasswordCharacters, OnlyTheTypesCharactersAppearOverManyDraws) {
    const std::string letters = std::string(kLower) + kUpper;
    // AllCharacters ends its allowed list at "(", so ")+=_-" must never appear.
    const std::vector<CharacterSetCase> cases{
        {PasswordType::AlphabetOnly, kLower, std::string(kUpper) + kDigits + "!@#$%&*()+=_-"},
        {PasswordType::Alphanumeric, letters + kDigits, "!@#$%&*()+=_-"},
        {PasswordType::AllCharacters, letters + kDigits + "!@#$%&*(", ")+=_-"},
    };
    for (const CharacterSetCase& c : cases) {
        SCOPED_TRACE(passwordTypeName(c.type));
        std::string seen;
        for (int i = 0; i < 60; ++i) {
            const SecretText password =
                password_rules::characters(c.type, kLargestPasswordSize, systemRandomDraw());
            ASSERT_EQ(password.str().size(), 128u);
            seen += password.str();
        }
        EXPECT_EQ(seen.find_first_not_of(c.allowed), std::string::npos);
        EXPECT_EQ(seen.find_first_of(c.never), std::string::npos);
        // Every part of the set is reached: last letters, digits and punctuation alike.
        EXPECT_NE(seen.find(c.allowed.back()), std::string::npos);
    }
}

// Stub draws fix the range each type asks for. A draw returning high must give the type's last
// character, and one returning low must give 'a'.
TEST(PasswordCharacters, EachTypeDrawsOverItsOwnRangeOfTheSet) {
    struct Case {
        PasswordType type;
        long long highest;
        char lastCharacter;
    };
    const std::vector<Case> cases{
        {PasswordType::AlphabetOnly, 26, 'z'},
        {PasswordType::Alphanumeric, 62, '0'},
        // 70, not the whole stored set of 91: the draw stops at "(".
        {PasswordType::AllCharacters, 70, '('},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(passwordTypeName(c.type));
        long long highestAsked = 0;
        // Returns the upper bound of every call and records it. Every call must ask from 1, so the
        // ranges are 1-based.
        const RandomDraw highest = [&](long long low, long long high) {
            EXPECT_EQ(low, 1);
            highestAsked = high;
            return high;
        };
        EXPECT_EQ(password_rules::characters(c.type, 4, highest).str(),
                  std::string(4, c.lastCharacter));
        EXPECT_EQ(highestAsked, c.highest);
        const RandomDraw lowest = [](long long low, long long) {
            return low;
        };
        // Draw 1 maps to 'a' for every type, so the three ranges share their start and differ only
        // in how far they reach.
        EXPECT_EQ(password_rules::characters(c.type, 3, lowest).str(), "aaa");
    }
}

TEST(PasswordCharacters, SizeIsHonouredWithinTheFieldWidth) {
    // Pairs of requested size and expected length. Sizes above 128 are cut to 128, and zero or
    // negative sizes give an empty password.
    const std::vector<std::pair<long, std::size_t>> sizes{{3, 3},     {12, 12}, {128, 128},
                                                          {500, 128}, {0, 0},   {-4, 0}};
    for (const auto& [size, length] : sizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(password_rules::characters(PasswordType::Alphanumeric, size, systemRandomDraw())
                      .str()
                      .size(),
                  length);
    }
}

// Draws are 1-based positions from the start of the list. 2 gives "kiwi" (4 letters) and 3 gives
// "banana" (6), which matches, so only two draws are made and the queued 1 is never used.
TEST(PasswordWordPick, StopsAtTheFirstWordOfTheSize) {
    ScriptedDraws draws;
    draws.queued = {2, 3, 1};
    const auto pick = password_rules::wordOfSize({"apple", "kiwi", "banana"}, 6, draws.source());
    EXPECT_TRUE(pick.matched);
    EXPECT_EQ(pick.word, "banana");
    EXPECT_EQ(draws.count, 2);
}

// No word has 9 letters, so every draw misses. 249 draws of "apple" and then "kiwi" reach the
// limit of 250, and the pick reports no match and keeps the last word drawn.
TEST(PasswordWordPick, GivesUpAfter250DrawsKeepingTheLastWord) {
    ScriptedDraws draws;
    for (int i = 0; i < 249; ++i) {
        draws.queued.push_back(1);
    }
    draws.queued.push_back(2);
    draws.queued.push_back(3); // never asked for
    const auto pick = password_rules::wordOfSize({"apple", "kiwi", "banana"}, 9, draws.source());
    EXPECT_FALSE(pick.matched);
    EXPECT_EQ(pick.word, "kiwi");
    EXPECT_EQ(draws.count, 250);
}

TEST(PasswordWordPick, EmptyListDrawsNothing) {
    ScriptedDraws draws;
    const auto pick = password_rules::wordOfSize({}, 5, draws.source());
    EXPECT_FALSE(pick.matched);
    EXPECT_EQ(pick.word, "");
    EXPECT_EQ(draws.count, 0);
}

// Plus and hyphen joiners take no draw. A digit joiner takes one, and so does any unrecognised
// concatenation, the empty one included, because it falls back to a digit.
TEST(PasswordJoinedWords, JoinerFollowsTheConcatenation) {
    struct Case {
        std::string concatenation;
        std::string expected;
    };
    // Draws: 1 for the first word (counted from the end: "pear"), 7 for a digit joiner, 1 for
    // the second word (counted from the start: "apple").
    const std::vector<Case> cases{
        {kPlusSign, "pear+apple"}, {kHyphen, "pear-apple"}, {kNumber, "pear7apple"},
        {"", "pear7apple"},        {"Slash", "pear7apple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concatenation);
        ScriptedDraws draws;
        draws.queued = {1};
        // The digit draw is queued only for cases whose result holds a 7: the number joiner and
        // the two fallbacks.
        if (c.expected.find('7') != std::string::npos) {
            draws.queued.push_back(7);
        }
        draws.queued.push_back(1);
        const auto password = password_rules::concatenatedWords({"apple", "kiwi", "pear"},
                                                                c.concatenation, draws.source());
        ASSERT_TRUE(password);
        EXPECT_EQ(password->str(), c.expected);
        EXPECT_TRUE(draws.queued.empty());
    }
}

// With a one-word list both words are "kiwi", so each password has 9 characters with the joiner at
// index 4. Over 200 runs the digit must stay within 1..9 and never be 0.
TEST(PasswordJoinedWords, DigitJoinerIsOneToNine) {
    for (int i = 0; i < 200; ++i) {
        const auto password =
            password_rules::concatenatedWords({"kiwi"}, kNumber, systemRandomDraw());
        ASSERT_TRUE(password);
        ASSERT_EQ(password->str().size(), 9u);
        const char digit = password->str()[4];
        EXPECT_TRUE(digit >= '1' && digit <= '9') << password->str();
    }
}

// Only words of 4 to 7 letters qualify: "eightchr" has 8 and "abc" has 3. So the first word takes
// three draws and the second two, five in all.
TEST(PasswordJoinedWords, WordsOutsideFourToSevenAreSkipped) {
    ScriptedDraws draws;
    // First word, counted from the end: 1 -> "eightchr", 2 -> "abc", 3 -> "four".
    // Second word, counted from the start: 3 -> "eightchr", 1 -> "four".
    draws.queued = {1, 2, 3, 3, 1};
    const auto password =
        password_rules::concatenatedWords({"four", "abc", "eightchr"}, kHyphen, draws.source());
    ASSERT_TRUE(password);
    EXPECT_EQ(password->str(), "four-four");
    EXPECT_EQ(draws.count, 5);
}

// When no word of 4 to 7 letters exists, both calls return nothing before making any draw, so the
// list is screened first.
TEST(PasswordJoinedWords, ListWithoutJoinableWordsEndsWithNothing) {
    ScriptedDraws draws;
    EXPECT_FALSE(
        password_rules::concatenatedWords({"ab", "abcdefghij", "xyz"}, kPlusSign, draws.source()));
    EXPECT_FALSE(password_rules::concatenatedWords({}, kPlusSign, draws.source()));
    EXPECT_EQ(draws.count, 0);
}

// The first draw finds "pear" counted from the end. The second word's kConcatenatedAttempts draws
// all hit "toolongword", and one more draw after they run out still ends on "pear".
TEST(PasswordJoinedWords, UnluckyDrawsEndOnAJoinableWord) {
    ScriptedDraws draws; // always 1: the second word's draws keep finding the long word
    const auto password =
        password_rules::concatenatedWords({"toolongword", "pear"}, kPlusSign, draws.source());
    ASSERT_TRUE(password);
    EXPECT_EQ(password->str(), "pear+pear");
    EXPECT_EQ(draws.count, 1 + password_rules::kConcatenatedAttempts + 1);
}

// Lookup is exact and case-sensitive, so "alphanumeric" and "" give nothing. The type's own name
// is plural while the user form's name is singular, and both lead back to ConcatenatedWords.
TEST(PasswordTypeNames, BothSpellingsOfConcatenatedAreAccepted) {
    const std::vector<std::pair<std::string, std::optional<PasswordType>>> names{
        {"Word", PasswordType::Word},
        {"Concatenated Words", PasswordType::ConcatenatedWords},
        {"Concatenated Word", PasswordType::ConcatenatedWords},
        {"Alphabet Only", PasswordType::AlphabetOnly},
        {"Alphanumeric", PasswordType::Alphanumeric},
        {"All Characters", PasswordType::AllCharacters},
        {"", std::nullopt},
        {"alphanumeric", std::nullopt},
    };
    for (const auto& [name, type] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(passwordTypeNamed(name), type);
    }
    EXPECT_EQ(passwordTypeName(PasswordType::ConcatenatedWords), "Concatenated Words");
    EXPECT_EQ(userFormTypeName(PasswordType::ConcatenatedWords), "Concatenated Word");
}

} // namespace
} // namespace vn

/*
 * Checks compareCaseInsensitive and foldLetterCase on UTF-8 text. Each case is compared in both
 * directions, and swapping the operands must flip the sign. The cases cover ASCII, the non-ASCII
 * letter pairs named in the trailing comments, non-letters that must not fold, ordering by code
 * point after folding, and bytes that are not valid UTF-8.
 */
#include "framework/storage/CaseInsensitiveCollation.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

struct CompareCase {
    const char* left;
    const char* right;
    // Only the sign of the comparison is checked: -1, 0 or 1.
    int expected; // sign
};

class CaseInsensitiveCompare : public ::testing::TestWithParam<CompareCase> {};

// Maps any int to -1, 0 or 1, so a comparison result of any size can be matched against expected.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST_P(CaseInsensitiveCompare, FoldsLettersOnly) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(sign(compareCaseInsensitive(c.left, c.right)), c.expected)
        << c.left << " vs " << c.right;
    // Swapping the operands must negate the sign; for equal pairs -0 is still 0.
    EXPECT_EQ(sign(compareCaseInsensitive(c.right, c.left)), -c.expected);
}

// A string that is a prefix of a longer one sorts first, as "al" does before "alice", and two
// empty strings compare equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseInsensitiveCompare,
    ::testing::Values(CompareCase{"alice", "ALICE", 0}, CompareCase{"Alice", "alicE", 0},
                      CompareCase{"alice", "bob", -1}, CompareCase{"Bob", "alice", 1},
                      CompareCase{"al", "alice", -1}, CompareCase{"", "", 0},
                      CompareCase{"M\xC3\x9CLLER", "m\xC3\xBCller", 0}, // Ü ü
                      CompareCase{"\xC5\x81\xC3\x93"
                                  "DZ",
                                  "\xC5\x82\xC3\xB3"
                                  "dz",
                                  0},                          // ŁÓ łó
                      CompareCase{"\xCE\xA9", "\xCF\x89", 0},  // Ω ω
                      CompareCase{"\xD0\x96", "\xD0\xB6", 0},  // Ж ж
                      CompareCase{"\xD0\x81", "\xD1\x91", 0},  // Ё ё
                      CompareCase{"\xC3\x97", "\xC3\xB7", -1}, // × ÷ are no letters
                      CompareCase{"[", "a", -1},               // "[" stays below the letters
                      CompareCase{"z", "\xC3\xA9", -1},        // by code point after folding
                      CompareCase{"a\xFF", "a\xC3\xA9", 1}));  // invalid bytes after all

TEST(FoldLetterCase, LeavesNonLettersAlone) {
    // A capital maps to its small letter and a small letter maps to itself. Code points without a
    // pair in the folding, unassigned ones included, come back unchanged.
    EXPECT_EQ(foldLetterCase(U'A'), U'a');
    EXPECT_EQ(foldLetterCase(U'a'), U'a');
    EXPECT_EQ(foldLetterCase(U'@'), U'@');
    EXPECT_EQ(foldLetterCase(0xDF), 0xDFu);   // ß has no capital here
    EXPECT_EQ(foldLetterCase(0x178), 0xFFu);  // Ÿ
    EXPECT_EQ(foldLetterCase(0x3A2), 0x3A2u); // unassigned, not folded
}

} // namespace
} // namespace vn

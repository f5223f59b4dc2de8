/*
 * Tests cutUtf8 and withoutTrailingBlanks. cutUtf8 shortens a text to at most a byte width but
 * never ends inside a multi-byte sequence, so a character that would be split is dropped whole.
 * For example, "ab", a two-byte letter and "z" cut to 3 gives "ab", because byte 3 would be a lone
 * lead byte. withoutTrailingBlanks removes trailing spaces only.
 */
#include "framework/runtime/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace vn {
namespace {

struct CutCase {
    const char* label;
    std::string text;
    std::size_t width;
    std::string expected;
};

class CutUtf8 : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8, NeverEndsInsideASequence) {
    const CutCase& c = GetParam();
    // The result is compared as a std::string.
    EXPECT_EQ(std::string(cutUtf8(c.text, c.width)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutUtf8,
    ::testing::Values(CutCase{"fits", "abc", 5, "abc"}, CutCase{"exact", "abcde", 5, "abcde"},
                      CutCase{"ascii cut", "abcdef", 4, "abcd"},
                      // "é" is two bytes: a cut between them drops it whole
                      CutCase{"two-byte split", "ab\xC3\xA9z", 3, "ab"},
                      CutCase{"two-byte kept", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
                      // "€" is three bytes
                      CutCase{"three-byte after one", "a\xE2\x82\xAC", 2, "a"},
                      CutCase{"three-byte after two", "a\xE2\x82\xAC", 3, "a"},
                      CutCase{"three-byte whole", "a\xE2\x82\xAC!", 4, "a\xE2\x82\xAC"},
                      // a four-byte emoji
                      CutCase{"four-byte split", "\xF0\x9F\x94\x91x", 3, ""},
                      CutCase{"zero width", "abc", 0, ""},
                      // stray continuation bytes are no sequence: cut where asked
                      CutCase{"stray continuation", "a\x80\x80\x80\x80", 3, "a\x80\x80"}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so spaces and hyphens become
        // underscores, for example "two-byte split" becomes "two_byte_split".
        std::string name = p.param.label;
        for (char& ch : name) {
            if (ch == ' ' || ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

TEST(WithoutTrailingBlanks, DropsOnlyTrailingBlanks) {
    EXPECT_EQ(withoutTrailingBlanks("  a b   "), "  a b");
    EXPECT_EQ(withoutTrailingBlanks("   "), "");
    // Only spaces count as blanks: a trailing tab stays.
    EXPECT_EQ(withoutTrailingBlanks("tab\t"), "tab\t");
    EXPECT_EQ(withoutTrailingBlanks(""), "");
}

} // namespace
} // namespace vn

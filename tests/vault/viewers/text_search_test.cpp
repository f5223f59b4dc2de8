// Searching the text viewer's lines: from the highlighted line on, or from the first line shown,
// in either direction, never wrapping.
#include "vault/viewers/TextSearch.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Table-driven checks of findLine over five fixed lines, chosen so that "tab" appears in three
// case spellings. Each SearchCase gives the search text, whether case must match, the direction,
// the highlighted row if there is one, and the first row shown. It expects either the row found or
// no match. With a highlight the search starts one row beyond it in the search direction; without
// one it starts on the first row shown, clamped into the text.
const QStringList kLines{
    "TAB      Tab",        // 0
    "ENTER    Enter",      // 1
    "tab      lower case", // 2
    "ESC      Escape",     // 3
    "Tabulator",           // 4
};

struct SearchCase {
    const char* what;
    const char* text;
    bool matchCase;
    SearchDirection direction;
    std::optional<int> highlighted;
    int firstShown;
    std::optional<int> found;
};

class FindLine : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindLine, FindsTheExpectedLine) {
    const SearchCase& c = GetParam();
    const TextSearch search{QString::fromUtf8(c.text), c.matchCase, c.direction};
    EXPECT_EQ(findLine(kLines, search, c.highlighted, c.firstShown), c.found) << c.what;
}

constexpr auto Down = SearchDirection::Down;
constexpr auto Up = SearchDirection::Up;

// Example: searching up from highlight 4 for "tab" skips row 4 itself, passes ESC on row 3 and
// stops on row 2. A first shown row of 99 is clamped to row 4, which an upward search for
// "Tabulator" then matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindLine,
    ::testing::Values(
        SearchCase{"no highlight: the first shown line counts", "tab", false, Down, {}, 0, 0},
        SearchCase{"no highlight, scrolled down", "tab", false, Down, {}, 1, 2},
        SearchCase{"from the highlight, not on it", "tab", false, Down, 0, 0, 2},
        SearchCase{"case matched", "tab", true, Down, {}, 0, 2},
        SearchCase{"case matched skips other cases", "TAB", true, Down, 0, 0, std::nullopt},
        SearchCase{"up from the highlight", "tab", false, Up, 4, 0, 2},
        SearchCase{"up from the first line shown", "esc", false, Up, {}, 3, 3},
        SearchCase{"no wrap past the end", "enter", false, Down, 1, 0, std::nullopt},
        SearchCase{"no wrap past the top", "Tabulator", false, Up, 3, 0, std::nullopt},
        SearchCase{"inside a line", "lower", false, Down, {}, 0, 2},
        SearchCase{"not present at all", "delete", false, Down, {}, 0, std::nullopt},
        SearchCase{"blank search finds nothing", "", false, Down, {}, 0, std::nullopt},
        SearchCase{"first shown past the end is clamped", "Tabulator", false, Up, {}, 99, 4}));

TEST(FindLineEmpty, AnEmptyTextHasNoMatch) {
    // An empty list gives no match, even with a first shown row of 0.
    EXPECT_EQ(findLine({}, TextSearch{"a", false, Down}, std::nullopt, 0), std::nullopt);
}

} // namespace
} // namespace vn

// Which lines "Print Options" covers for each choice, and which requests are refused.
#include "vault/viewers/PrintRange.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Table-driven checks of linesToPrint. Each RangeCase supplies a PrintRequest's extent and its
// 1-based first and last line, the text's line count and the optional highlighted row. It then
// expects either a refusal or an inclusive, 0-based span of rows. All ignores the range and the
// highlight, Selection prints the highlighted row alone, and LineRange shifts both ends down by
// one and cuts the end at the last row.
struct RangeCase {
    const char* what;
    PrintExtent extent;
    int firstLine;
    int lastLine;
    int lineCount;
    std::optional<int> highlighted;
    bool printable;
    int first;
    int last;
};

class LinesToPrint : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LinesToPrint, CoversTheRightLines) {
    const RangeCase& c = GetParam();
    PrintRequest request;
    request.extent = c.extent;
    request.firstLine = c.firstLine;
    request.lastLine = c.lastLine;
    const PrintLines lines = linesToPrint(request, c.lineCount, c.highlighted);
    // The fatal check leaves first and last unchecked for refusals, whose values the cases set to
    // 0; on failure the refusal text explains the outcome.
    ASSERT_EQ(lines.printable(), c.printable) << c.what << ": " << lines.refusal;
    if (c.printable) {
        EXPECT_EQ(lines.first, c.first) << c.what;
        EXPECT_EQ(lines.last, c.last) << c.what;
    }
}

constexpr auto All = PrintExtent::All;
constexpr auto Selection = PrintExtent::Selection;
constexpr auto Range = PrintExtent::LineRange;

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesToPrint,
    ::testing::Values(RangeCase{"all", All, 3, 4, 10, {}, true, 0, 9},
                      RangeCase{"all ignores the highlight", All, 1, 1, 10, 5, true, 0, 9},
                      RangeCase{"selection", Selection, 1, 1, 10, 5, true, 5, 5},
                      RangeCase{"selection without one", Selection, 1, 1, 10, {}, false, 0, 0},
                      RangeCase{"range counts from 1", Range, 2, 4, 10, {}, true, 1, 3},
                      RangeCase{"one-line range", Range, 7, 7, 10, {}, true, 6, 6},
                      RangeCase{"range cut at the end", Range, 8, 50, 10, {}, true, 7, 9},
                      RangeCase{"range backwards", Range, 5, 4, 10, {}, false, 0, 0},
                      RangeCase{"range past the end", Range, 11, 12, 10, {}, false, 0, 0},
                      RangeCase{"range from 0", Range, 0, 3, 10, {}, false, 0, 0},
                      RangeCase{"empty text", All, 1, 1, 0, {}, false, 0, 0}));

} // namespace
} // namespace vn

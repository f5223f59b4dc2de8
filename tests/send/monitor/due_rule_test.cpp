/*
 * Table-driven checks of isDue, which decides whether a queue entry's don't-check-before moment
 * has been reached by now. Each row builds both moments from a day number plus a time of day, so
 * several rows straddle midnight. Those rows show that the day decides first: a clock time that
 * looks later on an earlier day is still not due. The last row shows a zero don't-check-before is
 * due at any moment.
 */
#include "MonitorFakes.h"
#include "send/monitor/DueRule.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using testing_support::at;

// Base day number. Rows add one or two to it to put the due moment past midnight.
constexpr long kDay = 20000;

struct DueCase {
    const char* what;
    // The moment the entry may first be typed; zero means no wait.
    Moment dontCheckBefore;
    Moment now;
    bool due;
};

class DueRuleTable : public ::testing::TestWithParam<DueCase> {};

// The row's label is streamed into the failure message so a failing row names itself.
TEST_P(DueRuleTable, Decides) {
    const DueCase c = GetParam();
    EXPECT_EQ(isDue(c.dontCheckBefore, c.now), c.due) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueRuleTable,
    ::testing::Values(
        DueCase{"before the due time", momentOf(kDay, at(10, 0)), momentOf(kDay, at(9, 59, 59, 99)),
                false},
        DueCase{"at the due time", momentOf(kDay, at(10, 0)), momentOf(kDay, at(10, 0)), true},
        DueCase{"after the due time", momentOf(kDay, at(10, 0)), momentOf(kDay, at(15, 0)), true},
        DueCase{"due after midnight, still before midnight", momentOf(kDay + 1, at(0, 1)),
                momentOf(kDay, at(23, 59)), false},
        DueCase{"due after midnight, morning of the day before",
                momentOf(kDay + 1, at(0, 0, 0, 50)), momentOf(kDay, at(10, 0, 1)), false},
        DueCase{"due after midnight, reached", momentOf(kDay + 1, at(0, 1)),
                momentOf(kDay + 1, at(0, 1)), true},
        DueCase{"due after midnight, the last hour of the next day", momentOf(kDay + 1, at(0, 1)),
                momentOf(kDay + 1, at(23, 30)), true},
        DueCase{"two days ahead, same time tomorrow", momentOf(kDay + 2, at(12, 0)),
                momentOf(kDay + 1, at(12, 0)), false},
        DueCase{"two days ahead, reached", momentOf(kDay + 2, at(12, 0)),
                momentOf(kDay + 2, at(12, 0)), true},
        DueCase{"a zero due time is always due", 0, momentOf(kDay, at(0, 0)), true}));

} // namespace
} // namespace vn

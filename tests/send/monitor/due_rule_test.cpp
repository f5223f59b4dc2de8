#include "MonitorFakes.h"
#include "send/monitor/DueRule.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using testing_support::at;

struct DueCase {
    const char* what;
    long dontCheckBefore;
    long now;
    bool due;
};

class DueRuleTable : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueRuleTable, Decides) {
    const DueCase c = GetParam();
    EXPECT_EQ(isDue(c.dontCheckBefore, c.now), c.due) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueRuleTable,
    ::testing::Values(DueCase{"before the due time", at(10, 0), at(9, 59, 59, 99), false},
                      DueCase{"at the due time", at(10, 0), at(10, 0), true},
                      DueCase{"after the due time", at(10, 0), at(15, 0), true},
                      DueCase{"due after midnight, still before midnight",
                              kHundredthsPerDay + at(0, 1), at(23, 59), false},
                      DueCase{"due after midnight, the last hour waits",
                              kHundredthsPerDay + at(0, 1), at(23, 0, 0, 1), false},
                      DueCase{"due after midnight, reached", kHundredthsPerDay + at(0, 1),
                              at(0, 1, 0, 1), true},
                      DueCase{"due after midnight, exactly at the wrapped time",
                              kHundredthsPerDay + at(0, 1), at(0, 1), false},
                      DueCase{"due after midnight, early evening of the next day",
                              kHundredthsPerDay + at(0, 1), at(22, 0), true},
                      DueCase{"more than a day ahead never falls due",
                              2 * kHundredthsPerDay + at(0, 1), at(12, 0), false},
                      DueCase{"a zero due time is always due", 0, at(0, 0), true}));

} // namespace
} // namespace vn

/*
 * Checks the calendar and clock helpers: each table date must turn into a day number and back
 * unchanged and give the stated weekday (0 is Sunday). The numbering is pinned so that 1801-01-01
 * is day 4. Dates that cannot exist, or that fall before 1801, are refused. A time of day packs
 * into a count of hundredths of a second.
 */
#include "framework/runtime/DayNumber.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

struct DayCase {
    int year, month, day;
    int weekday; // 0 = Sunday
};

class DayNumberTable : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTable, RoundTripsAndKnowsTheWeekday) {
    const DayCase c = GetParam();
    const long n = dayNumber(c.year, c.month, c.day);
    EXPECT_EQ(civilDate(n), (CivilDate{c.year, c.month, c.day}));
    EXPECT_EQ(weekday(n), c.weekday);
}

// The rows cover the first year that can be stored, a leap day, a Sunday, the non-leap century
// year 2100 and the last day of year 9999.
INSTANTIATE_TEST_SUITE_P(Dates, DayNumberTable,
                         ::testing::Values(DayCase{1801, 1, 1, 4}, DayCase{1959, 10, 31, 6},
                                           DayCase{2000, 2, 29, 2}, DayCase{2026, 12, 13, 0},
                                           DayCase{2100, 3, 1, 1}, DayCase{9999, 12, 31, 5}));

TEST(DayNumber, EpochIsFixed) {
    EXPECT_EQ(dayNumber(1801, 1, 1), 4);
    EXPECT_EQ(dayNumber(1959, 10, 31) - dayNumber(1959, 10, 30), 1);
    // 2000 is a leap year, so the year from 2000-01-01 to 2001-01-01 is 366 days long.
    EXPECT_EQ(dayNumber(2001, 1, 1) - dayNumber(2000, 1, 1), 366);
}

TEST(DayNumber, RejectsImpossibleDates) {
    EXPECT_FALSE(isValidDate(2023, 2, 29));
    EXPECT_TRUE(isValidDate(2024, 2, 29));
    EXPECT_FALSE(isValidDate(1959, 13, 1));
    EXPECT_FALSE(isValidDate(1959, 4, 31));
    EXPECT_FALSE(isValidDate(1800, 12, 31)); // before the first representable year
}

TEST(TimeOfDay, SplitsAndJoinsHundredths) {
    EXPECT_EQ(kHundredthsPerDay, 8640000);
    const long t = joinTime(17, 30, 5, 42);
    const TimeOfDay parts = splitTime(t);
    EXPECT_EQ(parts.hours, 17);
    EXPECT_EQ(parts.minutes, 30);
    EXPECT_EQ(parts.seconds, 5);
    EXPECT_EQ(parts.hundredths, 42);
    // 23*360000 + 59*6000 + 59*100 + 99 = 8639999, which is the last hundredth before the next day
    // starts.
    EXPECT_EQ(joinTime(23, 59, 59, 99), kHundredthsPerDay - 1);
}

} // namespace
} // namespace vn

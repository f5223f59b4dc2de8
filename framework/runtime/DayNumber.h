#pragma once

namespace vn {

// Dates are whole day numbers and times of day hundredths of a second since midnight.
// Day 0 is Sunday 28 December 1800, so day 4 is 1 January 1801 and day % 7 == 0 is always a
// Sunday. 0 means "no date" in every record; real dates are far above it.
inline constexpr long kHundredthsPerDay = 8640000;
inline constexpr long kHundredthsPerHour = 360000;
inline constexpr long kHundredthsPerMinute = 6000;

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    bool operator==(const CivilDate&) const = default;
};

// Day number of a calendar date; the date must be valid (see isValidDate).
long dayNumber(int year, int month, int day);
CivilDate civilDate(long dayNumber);
bool isValidDate(int year, int month, int day);
// 0 = Sunday .. 6 = Saturday.
int weekday(long dayNumber);

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};
TimeOfDay splitTime(long hundredths);
long joinTime(int hours, int minutes, int seconds = 0, int hundredths = 0);

} // namespace vn

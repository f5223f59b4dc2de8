/*
 * Converts between calendar dates and day numbers counted from kEpoch through std::chrono's civil
 * calendar, and splits or joins times of day held as hundredths of a second.
 */
#include "framework/runtime/DayNumber.h"

#include <chrono>

namespace vn {
namespace {
using namespace std::chrono;

// Day 0; 1 January 1801 lies 4 days later, so dayNumber(1801, 1, 1) returns 4.
constexpr sys_days kEpoch = sys_days{year{1800} / December / 28};

} // namespace

long dayNumber(int y, int m, int d) {
    const sys_days day{year{y} / month{static_cast<unsigned>(m)} / static_cast<unsigned>(d)};
    return static_cast<long>((day - kEpoch).count());
}

CivilDate civilDate(long number) {
    const year_month_day ymd{kEpoch + days{number}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Years outside 1801..9999 are refused before chrono is asked; ok() then rejects dates such as 31
// April or 29 February 1900.
bool isValidDate(int y, int m, int d) {
    if (y < 1801 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}
        .ok();
}

int weekday(long number) {
    // % keeps the sign of a negative number: -1 gives -1, shifted to 6, Saturday.
    const long r = number % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

// Hours are not wrapped at 24, so callers reduce by kHundredthsPerDay first; 6300050 gives
// 17:30:00 and 50 hundredths.
TimeOfDay splitTime(long hundredths) {
    TimeOfDay t;
    t.hours = static_cast<int>(hundredths / kHundredthsPerHour);
    t.minutes = static_cast<int>(hundredths / kHundredthsPerMinute % 60);
    t.seconds = static_cast<int>(hundredths / 100 % 60);
    t.hundredths = static_cast<int>(hundredths % 100);
    return t;
}

long joinTime(int hours, int minutes, int seconds, int hundredths) {
    // The constants are long, so the products are computed in long rather than int.
    return hours * kHundredthsPerHour + minutes * kHundredthsPerMinute + seconds * 100L +
           hundredths;
}

} // namespace vn

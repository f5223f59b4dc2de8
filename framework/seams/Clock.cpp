/*
 * Takes one local date-and-time reading per call and turns it into a day number and hundredths
 * since midnight. FakeClock moves only through advance, carrying whole days at midnight.
 */
#include "framework/seams/Clock.h"

#include "framework/runtime/DayNumber.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace vn {
namespace {

struct LocalNow {
    std::tm tm{};
    long hundredths = 0;
};

LocalNow localNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    LocalNow result;
    localtime_r(&seconds, &result.tm);
    // Hundredths come from the sub-second part of the same reading: milliseconds ending in 234
    // give 23.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    result.hundredths = static_cast<long>(ms / 10);
    return result;
}

} // namespace

long SystemClock::today() const {
    const LocalNow now = localNow();
    return dayNumber(now.tm.tm_year + 1900, now.tm.tm_mon + 1, now.tm.tm_mday);
}

long SystemClock::timeOfDay() const {
    const LocalNow now = localNow();
    return joinTime(now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec, static_cast<int>(now.hundredths));
}

Moment SystemClock::now() const {
    // One reading, so that a call at midnight never pairs the old day with the new time.
    const LocalNow now = localNow();
    return momentOf(
        dayNumber(now.tm.tm_year + 1900, now.tm.tm_mon + 1, now.tm.tm_mday),
        joinTime(now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec, static_cast<int>(now.hundredths)));
}

void SystemClock::wait(long hundredths) {
    if (hundredths > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(hundredths * 10));
}

void FakeClock::advance(long hundredths) {
    m_time += hundredths;
    // This is a loop, so a multi-day advance carries every day. Time kHundredthsPerDay - 1
    // advanced by 2 ends at 1 on the next day.
    while (m_time >= kHundredthsPerDay) {
        m_time -= kHundredthsPerDay;
        ++m_day;
    }
}

} // namespace vn

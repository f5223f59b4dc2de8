#pragma once

#include "framework/runtime/DayNumber.h"

#include <cstdint>

namespace vn {

// A date and time in one number: hundredths of a second since the start of day 0. Unlike a
// time of day it keeps counting past midnight, so "later" stays later across days.
using Moment = std::int64_t;

constexpr Moment momentOf(long day, long timeOfDay) {
    return static_cast<Moment>(day) * kHundredthsPerDay + timeOfDay;
}

// Today and now, behind an interface so that tests can cross midnight at will.
class Clock {
public:
    virtual ~Clock() = default;
    virtual long today() const = 0;     // day number
    virtual long timeOfDay() const = 0; // hundredths of a second since midnight
    // Today and the time of day as one moment, both read at the same instant.
    virtual Moment now() const { return momentOf(today(), timeOfDay()); }
    // Lets the given hundredths of a second pass. The Qt clock keeps the event loop running.
    virtual void wait(long hundredths) = 0;
};

// The machine's local date and time; wait() simply sleeps.
class SystemClock : public Clock {
public:
    long today() const override;
    long timeOfDay() const override;
    Moment now() const override;
    void wait(long hundredths) override;
};

// A clock that only moves when told to; wait() advances it.
class FakeClock : public Clock {
public:
    FakeClock(long day, long time) : m_day(day), m_time(time) {}
    long today() const override { return m_day; }
    long timeOfDay() const override { return m_time; }
    void wait(long hundredths) override { advance(hundredths); }

    void set(long day, long time) {
        m_day = day;
        m_time = time;
    }
    // Moves time forward, rolling over into the next days at midnight.
    void advance(long hundredths);

private:
    long m_day;
    long m_time;
};

} // namespace vn

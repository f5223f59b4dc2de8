#include "vault/frame/InactivityWatch.h"

#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"

namespace vn {
namespace {

constexpr long kAfterMidnight = 5000;
constexpr long kLastCloseBefore = 8637000; // 23:59:30

} // namespace

void InactivityWatch::activity(long minutes) {
    m_deadline = minutes == 0 ? 0 : m_clock.timeOfDay() + minutes * kHundredthsPerMinute;
}

InactivityWatch::Tick InactivityWatch::tick(long minutes) {
    Tick result;
    if (minutes == 0)
        return result;
    const long now = m_clock.timeOfDay();
    // Closing was switched on (at start or in the options) with no user event since: the
    // period starts now rather than having already run out.
    if (m_deadline == 0)
        m_deadline = now + minutes * kHundredthsPerMinute;

    const long period = minutes * kHundredthsPerMinute;
    const bool passed = m_deadline <= kHundredthsPerDay ? now > m_deadline
                                                        : now > m_deadline - kHundredthsPerDay &&
                                                              now < kLastCloseBefore - period;
    if (passed) {
        result.startCloseDown = true;
        m_deadline = now + period;
    }
    if (m_deadline > kHundredthsPerDay && now < kAfterMidnight)
        m_deadline -= kHundredthsPerDay;
    result.text = std::to_string((m_deadline - now) / 100) + " seconds to shutdown";
    return result;
}

} // namespace vn

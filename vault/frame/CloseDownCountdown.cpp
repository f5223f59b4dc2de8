#include "vault/frame/CloseDownCountdown.h"

#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"

namespace vn {
namespace {

constexpr long kTenSeconds = 1000;

} // namespace

CloseDownCountdown::CloseDownCountdown(Clock& clock)
    : m_clock(clock), m_deadline(clock.timeOfDay() + kTenSeconds) {}

CloseDownCountdown::Tick CloseDownCountdown::tick() {
    Tick result;
    const long now = m_clock.timeOfDay();
    if (m_deadline > kHundredthsPerDay && now < 10000)
        m_deadline -= kHundredthsPerDay;
    // Compared once the deadline is folded back, so that a countdown running over midnight
    // still ends after its ten seconds.
    result.closeProgram = m_deadline <= kHundredthsPerDay && now > m_deadline;
    const long left = m_deadline - now;
    result.text = std::to_string(left > 0 ? left / 100 : 0) + " seconds.";
    return result;
}

} // namespace vn

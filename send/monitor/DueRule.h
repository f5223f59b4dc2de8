#pragma once

#include "framework/seams/Clock.h"

namespace vn {

// Whether a queued push may be examined now. Due times are whole moments (date and time), so
// a due time after midnight is simply later than any time of the day before it.
constexpr bool isDue(Moment dontCheckBefore, Moment now) {
    return now >= dontCheckBefore;
}

// How long a monitored entry rests after `failedSends` sends in a row could not reach its
// window (it never took the focus): 2 s after the first, doubling up to 30 s, so a stubborn
// window is not raised on every tick. A successful send starts again from nothing.
long retryDelay(int failedSends);

inline constexpr long kFirstRetryDelay = 200;    // hundredths of a second
inline constexpr long kLongestRetryDelay = 3000; // hundredths of a second

} // namespace vn

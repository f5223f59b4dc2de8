/*
 * Doubles from kFirstRetryDelay with a cap: 1 to 5 failures give 200, 400, 800, 1600 and 3000
 * hundredths.
 */
#include "send/monitor/DueRule.h"

#include <algorithm>

namespace vn {

long retryDelay(int failedSends) {
    if (failedSends <= 0)
        return 0;
    long delay = kFirstRetryDelay;
    for (int i = 1; i < failedSends && delay < kLongestRetryDelay; ++i)
        delay *= 2;
    return std::min(delay, kLongestRetryDelay);
}

} // namespace vn

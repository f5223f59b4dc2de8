#include "send/monitor/DueRule.h"

#include "framework/runtime/DayNumber.h"

namespace vn {
namespace {
constexpr long kLastHourStarts = 8280000; // 23:00
}

bool isDue(long dontCheckBefore, long now) {
    if (dontCheckBefore <= kHundredthsPerDay)
        return now >= dontCheckBefore;
    return now > dontCheckBefore - kHundredthsPerDay && now <= kLastHourStarts;
}

} // namespace vn

#pragma once

namespace vn {

// Whether a queued push may be examined now. Times are hundredths of a second since midnight;
// a due time above one day stands for that time after the coming midnight and is not reached
// during the last hour of the day (after 23:00), so that it waits through midnight.
bool isDue(long dontCheckBefore, long now);

} // namespace vn

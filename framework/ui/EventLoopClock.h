#pragma once

#include "framework/seams/Clock.h"

namespace vn {

// The system clock whose wait() keeps the Qt event loop running, so windows stay responsive
// while a send pauses between groups.
class EventLoopClock : public SystemClock {
public:
    void wait(long hundredths) override;
};

} // namespace vn

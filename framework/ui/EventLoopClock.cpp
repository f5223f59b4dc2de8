#include "framework/ui/EventLoopClock.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace vn {

void EventLoopClock::wait(long hundredths) {
    if (hundredths <= 0)
        return;
    constexpr qint64 kLongest = std::numeric_limits<qint64>::max() / 10;
    const QDeadlineTimer deadline(std::min<qint64>(hundredths, kLongest) * 10);
    // A Qt timer takes an int of milliseconds: a longer wait is made of several, so that it
    // neither ends early nor turns negative.
    while (!deadline.hasExpired()) {
        const qint64 left = deadline.remainingTime();
        QEventLoop loop;
        QTimer::singleShot(
            static_cast<int>(std::clamp<qint64>(left, 1, std::numeric_limits<int>::max())), &loop,
            &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace vn

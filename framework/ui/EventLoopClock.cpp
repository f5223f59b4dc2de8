#include "framework/ui/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

namespace vn {

void EventLoopClock::wait(long hundredths) {
    if (hundredths <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(hundredths * 10), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vn

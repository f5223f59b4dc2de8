#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <sys/types.h>

class QTimer;

namespace vn {

// One run of the desktop's opener program, watched from the event loop without ever blocking
// on it. An exit with an error (or by a signal) within the watch time reports a failure; after
// that the opener may be the opened program itself, still running, and is only reaped when it
// ends. The opener is never killed, not even when the watch goes away with its owner.
class OpenerWatch : public QObject {
public:
    // Starts `program path`; null when it cannot be started at all.
    static OpenerWatch* start(QObject* owner, const QString& program, const QString& path,
                              int watchMilliseconds, std::function<void()> failed);

private:
    OpenerWatch(QObject* owner, pid_t pid, int watchMilliseconds, std::function<void()> failed);
    void poll();

    pid_t m_pid;
    qint64 m_watchEnds;
    std::function<void()> m_failed;
    QTimer* m_timer;
};

} // namespace vn

/*
 * Starts a program on a path as its own process and polls it with a timer. While the watch period
 * lasts, a non-zero exit or death by a signal calls failed; afterwards the child is only reaped,
 * at a slower rate. The watch deletes itself once waitpid returns anything other than zero,
 * whatever the outcome.
 */
#include "framework/ui/OpenerWatch.h"

#include <QDateTime>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace vn {
namespace {

constexpr int kPollWhileWatched = 50; // milliseconds
constexpr int kPollAfterwards = 1000; // milliseconds, only to reap it

pid_t spawn(const QByteArray& program, const QByteArray& path) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // The opener reads nothing from us.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.constData()),
                            const_cast<char*>(path.constData()), nullptr};
    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno; any failure becomes -1.
    return error == 0 ? pid : -1;
}

} // namespace

OpenerWatch* OpenerWatch::start(QObject* owner, const QString& program, const QString& path,
                                int watchMilliseconds, std::function<void()> failed) {
    const pid_t pid = spawn(program.toLocal8Bit(), path.toLocal8Bit());
    // When the spawn fails, no watch exists, failed is never called and the caller gets a null
    // pointer.
    if (pid <= 0)
        return nullptr;
    return new OpenerWatch(owner, pid, watchMilliseconds, std::move(failed));
}

OpenerWatch::OpenerWatch(QObject* owner, pid_t pid, int watchMilliseconds,
                         std::function<void()> failed)
    : QObject(owner), m_pid(pid),
      m_watchEnds(QDateTime::currentMSecsSinceEpoch() + watchMilliseconds),
      m_failed(std::move(failed)), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &OpenerWatch::poll);
    m_timer->start(kPollWhileWatched);
}

void OpenerWatch::poll() {
    const bool watched = QDateTime::currentMSecsSinceEpoch() <= m_watchEnds;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    // Zero means the child is still running; once the watch period has passed, polling slows to
    // once a second just to reap it.
    if (done == 0) {
        if (!watched)
            m_timer->setInterval(kPollAfterwards);
        return;
    }
    m_timer->stop();
    // A waitpid error returns -1, which stops polling without a failure; only a real non-zero exit
    // or a killing signal counts.
    const bool failed =
        done == m_pid && (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    // A failure after the watch period, or with no callback given, is dropped without a report.
    if (failed && watched && m_failed)
        m_failed();
    deleteLater();
}

} // namespace vn

/*
 * Watches a DetachedStart from the event loop. A socket notifier on the start's descriptor and a
 * single-shot limit timer both lead to finish, which reports through done and then schedules the
 * object's deletion. The m_finished flag makes any later notifier or timer event return without
 * reporting again.
 */
#include "framework/ui/DetachedStartWatch.h"

#include <QSocketNotifier>
#include <QTimer>

namespace vn {

// Parent owns the watch until it deletes itself; the queued check makes the first poll after the
// caller has returned.
void DetachedStartWatch::watch(QObject* parent, std::unique_ptr<DetachedStart> start,
                               int limitMilliseconds, std::string programName,
                               std::function<void(const ProgramResult&)> done) {
    auto* watch =
        new DetachedStartWatch(parent, std::move(start), std::move(programName), std::move(done));
    watch->m_limit->start(limitMilliseconds);
    // It may be decided already (a missing file fails at once).
    QMetaObject::invokeMethod(watch, &DetachedStartWatch::check, Qt::QueuedConnection);
}

DetachedStartWatch::DetachedStartWatch(QObject* parent, std::unique_ptr<DetachedStart> start,
                                       std::string programName,
                                       std::function<void(const ProgramResult&)> done)
    : QObject(parent), m_start(std::move(start)), m_name(std::move(programName)),
      m_done(std::move(done)),
      m_notifier(new QSocketNotifier(m_start->notifier(), QSocketNotifier::Read, this)),
      m_limit(new QTimer(this)) {
    m_limit->setSingleShot(true);
    connect(m_notifier, &QSocketNotifier::activated, this, &DetachedStartWatch::check);
    connect(m_limit, &QTimer::timeout, this, &DetachedStartWatch::giveUp);
}

void DetachedStartWatch::check() {
    if (m_finished)
        return;
    const DetachedStart::State state = m_start->poll();
    // Pending keeps both the notifier and the timer armed; any other state ends the watch, with
    // Started as success.
    if (state != DetachedStart::State::Pending)
        finish(state == DetachedStart::State::Started);
}

void DetachedStartWatch::giveUp() {
    if (m_finished)
        return;
    // The state is polled once more after abandoning, so a start that completed at the last moment
    // still reports success.
    m_start->abandon("it did not start in time");
    finish(m_start->poll() == DetachedStart::State::Started);
}

void DetachedStartWatch::finish(bool started) {
    m_finished = true;
    m_notifier->setEnabled(false);
    m_limit->stop();
    ProgramResult result;
    result.started = started;
    if (!started)
        result.error = "The program " + m_name + " could not be started: " + m_start->error() + ".";
    if (m_done)
        m_done(result);
    // deleteLater rather than delete, because finish runs from a signal of one of this object's
    // own children.
    deleteLater();
}

} // namespace vn

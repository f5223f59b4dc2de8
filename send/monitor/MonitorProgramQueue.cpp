/*
 * Holds one user's monitored entries plus on-demand sends in a queue that a MonitorPass works
 * through on timer ticks, and ties the monitor claims to the loaded user. Reloading another user
 * releases the earlier user's claim, and switching the monitor off or destroying the queue
 * releases every claim.
 */
#include "send/monitor/MonitorProgramQueue.h"

#include "framework/seams/Clock.h"
#include "send/monitor/MonitorClaims.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/QueueEntries.h"

namespace vn {

MonitorProgramQueue::MonitorProgramQueue(MonitorPass::Services services,
                                         MonitoredEntrySource& entries)
    : m_services(services), m_pass(m_queue, services), m_entries(entries) {}

MonitorProgramQueue::~MonitorProgramQueue() {
    if (MonitorClaims* claims = m_pass.claims())
        claims->releaseAll();
}

void MonitorProgramQueue::useClaims(MonitorClaims* claims) {
    // Replacing the claims releases every claim held through the earlier ones; passing the same
    // pointer again keeps them.
    if (MonitorClaims* earlier = m_pass.claims(); earlier && earlier != claims)
        earlier->releaseAll();
    m_pass.useClaims(claims);
}

void MonitorProgramQueue::setMonitor(bool on) {
    m_monitorOn = on;
    // While it is off, another program may type the user's entries.
    if (MonitorClaims* claims = m_pass.claims(); claims && !on)
        claims->releaseAll();
}

void MonitorProgramQueue::reload(const std::string& user) {
    if (MonitorClaims* claims = m_pass.claims(); claims && !m_user.empty() && user != m_user)
        claims->release(m_user);
    m_user = user;
    // Clearing also drops queued on-demand sends. Each loaded entry takes the reload's user and is
    // due its seconds to wait after the clock reading at its own add.
    m_queue.clear();
    m_entries.forEachMonitored(user, [this, &user](const MonitoredEntrySource::Loaded& loaded) {
        SendSource source = loaded.source;
        source.user = user;
        m_queue.add(monitoredEntry(source, m_services.clock.now(), QueueOwner::MonitorProgram));
    });
}

void MonitorProgramQueue::queueOnDemand(const SendSource& source) {
    m_queue.add(onDemandEntry(source, m_services.clock.now(), QueueOwner::MonitorProgram));
}

void MonitorProgramQueue::onTimerTick() {
    if (m_monitorOn && !m_queue.empty())
        m_pass.run(true, false);
}

} // namespace vn

#include "send/monitor/MonitorProgramQueue.h"

#include "framework/seams/Clock.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/QueueEntries.h"

namespace vn {

MonitorProgramQueue::MonitorProgramQueue(MonitorPass::Services services,
                                         MonitoredEntrySource& entries)
    : m_services(services), m_pass(m_queue, services), m_entries(entries) {}

void MonitorProgramQueue::reload(const std::string& user) {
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

#pragma once

#include "send/monitor/MonitorPass.h"
#include "send/monitor/SendQueue.h"
#include "send/monitor/SendSource.h"

#include <mutex>
#include <string>

namespace vn {

class MonitoredEntrySource;

// The monitor program's send queue: one user's monitored entries, reloaded whenever the user
// or the entries change, plus on-demand sends from its window. Its monitor switch changes only
// the flag; the queue stays as it is.
class MonitorProgramQueue {
public:
    MonitorProgramQueue(MonitorPass::Services services, MonitoredEntrySource& entries);

    // Empties the queue and loads the user's monitored entries afresh (deciphering failures
    // are not reported here).
    void reload(const std::string& user);
    void queueOnDemand(const SendSource& source);
    void onTimerTick();

    void setMonitor(bool on) { m_monitorOn = on; }
    bool monitorOn() const { return m_monitorOn; }
    SendQueue& queue() { return m_queue; }

private:
    std::mutex m_lock;
    SendQueue m_queue{m_lock};
    MonitorPass::Services m_services;
    MonitorPass m_pass;
    MonitoredEntrySource& m_entries;
    bool m_monitorOn = true;
};

} // namespace vn

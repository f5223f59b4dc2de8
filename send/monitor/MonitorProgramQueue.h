#pragma once

#include "send/monitor/MonitorPass.h"
#include "send/monitor/SendQueue.h"
#include "send/monitor/SendSource.h"

#include <mutex>
#include <string>

namespace vn {

class MonitorClaims;
class MonitoredEntrySource;

// The monitor program's send queue: one user's monitored entries, reloaded whenever the user
// or the entries change, plus on-demand sends from its window. Its monitor switch changes only
// the flag; the queue stays as it is.
class MonitorProgramQueue {
public:
    MonitorProgramQueue(MonitorPass::Services services, MonitoredEntrySource& entries);
    ~MonitorProgramQueue();
    MonitorProgramQueue(const MonitorProgramQueue&) = delete;
    MonitorProgramQueue& operator=(const MonitorProgramQueue&) = delete;

    // Shares the typing of the current user's monitored entries with the vault and other
    // monitor programs on the same data folder: the user's claim is taken by the pass that
    // first wants to type one of them and released when another user is loaded or the monitor
    // is switched off. nullptr (the default) types without asking. The claims must outlive
    // the queue.
    void useClaims(MonitorClaims* claims);

    // Empties the queue and loads the user's monitored entries afresh (deciphering failures
    // are not reported here).
    void reload(const std::string& user);
    void queueOnDemand(const SendSource& source);
    void onTimerTick();

    void setMonitor(bool on);
    bool monitorOn() const { return m_monitorOn; }
    SendQueue& queue() { return m_queue; }

private:
    std::mutex m_lock;
    SendQueue m_queue{m_lock};
    MonitorPass::Services m_services;
    MonitorPass m_pass;
    MonitoredEntrySource& m_entries;
    std::string m_user; // whose entries were loaded last
    bool m_monitorOn = true;
};

} // namespace vn

#pragma once

#include "send/desktop/Desktop.h"
#include "send/monitor/SendQueue.h"

#include <functional>
#include <string>

namespace vn {

class Clock;
class SendPort;
class UserInterface;

// One pass of the window monitor over the send queue: on-demand entries first, then the
// monitored ones, each sent when it is due and its window is found, then dropped or re-armed
// for its do-not-repeat interval.
class MonitorPass {
public:
    struct Services {
        SendPort& port;
        Clock& clock;
        UserInterface& ui;
        // Lets the user interface process pending events between entries.
        std::function<void()> letEventsRun;
    };

    MonitorPass(SendQueue& queue, Services services);

    // sendNow: run for a send-now notice (on-demand entries go even with the monitor off; the
    // monitored entries met on the way are then dropped).
    void run(bool monitorOn, bool sendNow);

private:
    void onDemandSweep(bool monitorOn, bool& sendNow);
    void monitoredSweep(bool& sendNow);
    // Sends the entry to the window and drops or re-arms it.
    void sendEntry(SendQueue::Id id, SendQueueEntry entry, WindowHandle target, bool& sendNow);
    void letEventsRun();

    SendQueue& m_queue;
    Services m_services;
};

// The text of the "Cannot Send" message for an on-demand entry whose window is missing.
std::string missingWindowText(const std::string& pattern);

} // namespace vn

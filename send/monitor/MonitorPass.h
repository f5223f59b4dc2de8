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
//
// A pass lets events run while it waits, and those events (a timer tick, a notice) may ask for
// another pass. Passes never overlap: a request made while one runs is refused, and every entry
// is claimed in the queue while it is typed, so it goes out once per due time.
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
    // monitored entries met on the way are then dropped). False, doing nothing, when a pass is
    // already under way.
    bool run(bool monitorOn, bool sendNow);
    bool running() const { return m_running; }

private:
    void onDemandSweep(bool monitorOn, bool& sendNow);
    void monitoredSweep(bool& sendNow);
    // Sends the entry to the window and drops or re-arms it.
    void sendEntry(SendQueue::Id id, SendQueueEntry entry, WindowHandle target, bool& sendNow);
    void letEventsRun();

    SendQueue& m_queue;
    Services m_services;
    bool m_running = false;
};

// The text of the "Cannot Send" message for an on-demand entry whose window is missing.
std::string missingWindowText(const std::string& pattern);

} // namespace vn

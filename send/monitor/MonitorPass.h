#pragma once

#include "send/desktop/Desktop.h"
#include "send/monitor/ClaimGate.h"
#include "send/monitor/SendQueue.h"

#include <functional>
#include <string>

namespace vn {

class Clock;
class MonitorClaims;
class SendPort;
class UserInterface;

// One pass of the window monitor over the send queue: on-demand entries first, then the
// monitored ones, each sent when it is due and its window is found, then dropped or re-armed
// for its do-not-repeat interval.
//
// A pass lets events run while it waits, and those events (a timer tick, a notice) may ask for
// another pass. Passes never overlap: a request made while one runs is refused, and every entry
// is claimed in the queue while it is typed, so it goes out once per due time.
//
// Given monitor claims, a pass types a user's monitored entries only while this program holds
// that user's claim, so that two programs watching one entry do not both type it; the entries
// of a user whose claim another program holds stay queued and untouched.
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

    // The claims to ask before typing a monitored entry; nullptr (the default) types every
    // entry. They must outlive the pass.
    void useClaims(MonitorClaims* claims) { m_gate.use(claims); }
    MonitorClaims* claims() const { return m_gate.claims(); }

private:
    void onDemandSweep(bool monitorOn, bool& sendNow);
    void monitoredSweep(bool& sendNow);
    // Sends the entry to the window and drops or re-arms it.
    void sendEntry(SendQueue::Id id, SendQueueEntry entry, WindowHandle target, bool& sendNow);
    void letEventsRun();
    // Whether the entry may be typed in this pass; reads it again, as taking a claim over may
    // have changed it. False also when it has left the queue.
    bool mayType(SendQueue::Id id, std::optional<SendQueueEntry>& entry);

    SendQueue& m_queue;
    Services m_services;
    ClaimGate m_gate;
    bool m_running = false;
};

// The text of the "Cannot Send" message for an on-demand entry whose window is missing.
std::string missingWindowText(const std::string& pattern);

} // namespace vn

#pragma once

#include "send/monitor/MonitorClaims.h"
#include "send/monitor/SendQueue.h"

#include <map>
#include <string>

namespace vn {

class UserInterface;

// Applies what the previous holder of a claim did with the entry (the same record key).
void applyClaimedSend(SendQueueEntry& entry, const ClaimedSend& send);

// A monitor pass's view of the monitor claims: which users' monitored entries this program may
// type in the pass under way. The claim of each user is asked for once a pass, when the pass
// first meets one of the user's entries; a claim just taken brings the previous holders' sends,
// which are applied to the user's queued entries before any of them is typed.
class ClaimGate {
public:
    explicit ClaimGate(UserInterface& ui) : m_ui(ui) {}

    // No claims (nullptr): every entry may be typed, as in a program that runs alone.
    void use(MonitorClaims* claims) { m_claims = claims; }
    MonitorClaims* claims() const { return m_claims; }

    // Forgets the answers of the last pass.
    void startPass() { m_answers.clear(); }
    // On-demand entries always; monitored ones when the program holds their user's claim.
    // May change the user's queued entries (a handover): read the entry again afterwards.
    bool mayType(SendQueue& queue, const SendQueueEntry& entry);
    // Tells the claim what a monitored send at `now` did: dropped, or re-armed until dueAgain.
    void noteSent(const SendQueueEntry& entry, WindowHandle target, bool dropped, Moment dueAgain,
                  Moment now);

private:
    void reportOnce(const std::string& problem);

    UserInterface& m_ui;
    MonitorClaims* m_claims = nullptr;
    std::map<std::string, bool> m_answers; // user -> may type, this pass
    bool m_reported = false;
};

// What the person is told, once, when the claims cannot be kept.
std::string unavailableClaimsText(const std::string& problem);

} // namespace vn

#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vn {

// What one monitored send of a claim's holder did, kept with the claim so that a program taking
// the claim over does not type the entry again. Names no secret: the entry is known by its
// record key alone.
struct ClaimedSend {
    std::int64_t recordId = 0; // the entry's record key (P_:ID)
    WindowHandle window = 0;   // the window it was typed into
    bool dropped = false;      // left the queue after the send (no do-not-repeat time)
    Moment dueAgain = 0;       // re-armed: not examined again before this date and time
    Moment sentAt = 0;         // when it was typed

    bool operator==(const ClaimedSend&) const = default;
};

// The right to type one user's monitored entries, shared by every program of one desktop
// session that works on the same data folder: while one program holds a user's claim, the
// others leave that user's monitored entries alone. On-demand sends need no claim.
//
// A program holds a claim from the pass that takes it until it stops monitoring the user
// (release) or ends; the system drops the claims of a program that ends in any way.
class MonitorClaims {
public:
    enum class State {
        Held,       // ours: type the user's monitored entries
        Busy,       // another program holds it: leave them queued and untouched
        Unavailable // the claims cannot be kept (problem says why): type without coordination
    };
    struct Hold {
        State state = State::Held;
        // Only when the claim was just taken: what other programs' monitored sends did
        // while they held it, for the taker's queued entries of the user.
        std::vector<ClaimedSend> handover;
        std::string problem;
    };

    virtual ~MonitorClaims() = default;

    // Takes the user's claim unless it is held already; cheap enough to ask on every pass.
    virtual Hold hold(const std::string& user) = 0;
    // Records a monitored send made under the user's claim.
    virtual void noteSent(const std::string& user, const ClaimedSend& send) = 0;
    virtual void release(const std::string& user) = 0;
    virtual void releaseAll() = 0;
};

} // namespace vn

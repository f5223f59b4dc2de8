#pragma once

#include "send/monitor/MonitorClaims.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vn::testing_support {

// Claims whose answers the test sets per user: Held unless told otherwise. A handover is given
// with the hold that takes the claim, as the real claims do.
class FakeClaims : public MonitorClaims {
public:
    Hold hold(const std::string& user) override {
        ++holds[user];
        Hold result;
        result.state = state.contains(user) ? state[user] : State::Held;
        if (result.state == State::Unavailable)
            result.problem = "no runtime folder";
        if (result.state == State::Held && held.insert(user).second)
            result.handover = std::exchange(handover[user], {});
        return result;
    }
    void noteSent(const std::string& user, const ClaimedSend& send) override {
        noted.emplace_back(user, send);
    }
    void release(const std::string& user) override {
        released.push_back(user);
        held.erase(user);
    }
    void releaseAll() override {
        ++releasedAll;
        held.clear();
    }

    std::map<std::string, State> state;
    std::map<std::string, std::vector<ClaimedSend>> handover;
    std::set<std::string> held;
    std::map<std::string, int> holds;
    std::vector<std::pair<std::string, ClaimedSend>> noted;
    std::vector<std::string> released;
    int releasedAll = 0;
};

} // namespace vn::testing_support

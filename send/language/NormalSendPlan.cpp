#include "send/language/SendPlanning.h"
#include "send/language/TextScan.h"
#include "send/language/TokenEvaluation.h"

#include <algorithm>

namespace vn {
namespace {

class NormalPlanner {
public:
    NormalPlanner(std::string_view text, NormalPacing pacing)
        : m_rest(text), m_groupSize(pacing.groupSize >= 1 ? pacing.groupSize : kDefaultGroupSize),
          m_interval(std::max(0L, pacing.intervalHundredths)) {}

    SendPlan run() {
        while (!withoutTrailingBlanks(m_rest).empty()) {
            const std::size_t open = m_rest.find('[');
            if (open == std::string_view::npos) {
                // Nothing paced follows: the rest goes out whole.
                m_plan.push_back(SendStep::type(std::string(m_rest)));
                break;
            }
            if (open == 0)
                takeToken();
            else
                takeGroup(open);
        }
        return std::move(m_plan);
    }

private:
    void takeToken() {
        const std::size_t close = m_rest.find(']', 1);
        if (close == std::string_view::npos) {
            // A "[" that nothing closes is a character like any other: a password holding one
            // must arrive intact, so it and the rest go out whole, as after the last token.
            m_plan.push_back(SendStep::type(std::string(m_rest)));
            m_rest = {};
            return;
        }
        const std::string_view token = m_rest.substr(1, close - 1);
        m_rest = m_rest.substr(close + 1);

        if (upperAscii(token) != "PAUSE") {
            const TokenValue value = evaluateToken(token);
            if (value.isWait)
                m_plan.push_back(SendStep::wait(value.waitHundredths));
            else if (value.keyCode != 0)
                m_plan.push_back(SendStep::press(value.keyCode));
            else if (!token.empty())
                m_plan.push_back(SendStep::type(std::string(token))); // brackets dropped
        }
        m_plan.push_back(SendStep::wait(kNormalTokenSettle));
        m_plan.push_back(SendStep::wait(m_interval));
    }

    // At most one group of the characters before the next "[".
    void takeGroup(std::size_t open) {
        std::size_t length = 0;
        for (int count = 0; length < open && count < m_groupSize; ++count)
            length += characterLength(m_rest, length);
        m_plan.push_back(SendStep::type(std::string(m_rest.substr(0, length))));
        m_rest = m_rest.substr(length);
        m_plan.push_back(SendStep::wait(m_interval));
    }

    std::string_view m_rest;
    int m_groupSize;
    long m_interval;
    SendPlan m_plan;
};

} // namespace

SendPlan planNormalSend(std::string_view pushText, NormalPacing pacing) {
    return NormalPlanner(pushTextView(pushText), pacing).run();
}

} // namespace vn

#include "send/language/SendPlanning.h"
#include "send/language/TextScan.h"
#include "send/language/TokenEvaluation.h"

#include <algorithm>

namespace vn {
namespace {

constexpr std::size_t kTokenReach = 33; // characters after "[" in which "]" must stand
constexpr std::size_t kRepeatDigits = 4;

// Position of the "]" that closes the "[" at `open`, if it lies within reach.
std::size_t closingBracket(std::string_view text, std::size_t open) {
    std::size_t pos = open + 1;
    for (std::size_t seen = 0; seen < kTokenReach && pos < text.size(); ++seen) {
        if (text[pos] == ']')
            return pos;
        pos += characterLength(text, pos);
    }
    return std::string_view::npos;
}

bool needsSettle(KeyCode code) {
    return code < 32 || code > 255; // control keys and every key with a modifier
}

class DirectPlanner {
public:
    explicit DirectPlanner(std::string_view text) : m_text(text) {}

    SendPlan run() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '[' && takeToken())
                continue;
            if (static_cast<unsigned char>(c) < 32) {
                // Control characters (tab, carriage return...) go out as the key of that code.
                flushCharacters();
                m_plan.push_back(SendStep::press(static_cast<KeyCode>(c)));
                m_plan.push_back(SendStep::wait(kDirectKeySettle));
                ++m_pos;
                continue;
            }
            const std::size_t length = characterLength(m_text, m_pos);
            m_characters.append(m_text.substr(m_pos, length));
            m_pos += length;
        }
        flushCharacters();
        m_plan.push_back(SendStep::wait(kDirectKeySettle));
        return std::move(m_plan);
    }

private:
    // Consumes the token at m_pos when it is a wait or a key; false leaves the "[" literal.
    bool takeToken() {
        const std::size_t close = closingBracket(m_text, m_pos);
        if (close == std::string_view::npos)
            return false;
        std::string_view token = m_text.substr(m_pos + 1, close - m_pos - 1);
        long repeat = 1;
        if (const std::size_t blank = token.find(' '); blank != std::string_view::npos) {
            repeat = std::max(1L, leadingNumber(token.substr(blank + 1, kRepeatDigits)));
            token = token.substr(0, blank);
        }
        const TokenValue value = evaluateToken(token);
        if (!value.recognised())
            return false;

        flushCharacters();
        if (value.isWait) {
            m_plan.push_back(SendStep::wait(value.waitHundredths));
        } else {
            m_plan.push_back(SendStep::press(value.keyCode, static_cast<int>(repeat)));
            if (needsSettle(value.keyCode))
                m_plan.push_back(SendStep::wait(kDirectKeySettle));
        }
        m_pos = close + 1;
        return true;
    }

    // Characters typed back to back form one string for the character path; nothing pauses
    // between them, so the keys that reach the target are the same.
    void flushCharacters() {
        if (m_characters.empty())
            return;
        m_plan.push_back(SendStep::type(std::move(m_characters)));
        m_characters.clear();
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_characters;
    SendPlan m_plan;
};

} // namespace

SendPlan planDirectSend(std::string_view pushText) {
    return DirectPlanner(pushTextView(pushText)).run();
}

} // namespace vn

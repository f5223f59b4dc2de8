#pragma once

#include "send/language/KeyCode.h"

#include <string_view>

namespace vn {

// What one key token (the text between "[" and "]") stands for.
struct TokenValue {
    // The key to press, modifiers included; 0 for an unknown token and for a wait.
    KeyCode keyCode = 0;
    // A wait token is consumed without pressing anything, whatever modifiers it carries.
    bool isWait = false;
    long waitHundredths = 0; // 0 to kLongestWaitHundredths

    bool recognised() const { return isWait || keyCode != 0; }
    bool operator==(const TokenValue&) const = default;
};

inline constexpr long kDefaultWaitHundredths = 50;
// The longest wait a token can ask for: one minute. While a send waits, the person's input to
// this program is held back, so [WAIT=n] with a larger n waits this long and no longer.
inline constexpr long kLongestWaitHundredths = 6000;

// Evaluates a token as written, without its brackets. Modifier prefixes ("+", "^", "%", "-"
// and the words Ctrl, Alt, Shift) accumulate in any order; a modifier alone still counts as a
// key ([Ctrl] is Ctrl with virtual key 0). Pure: a wait is reported, not waited for.
TokenValue evaluateToken(std::string_view token);

} // namespace vn

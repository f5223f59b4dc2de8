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
    long waitHundredths = 0;

    bool recognised() const { return isWait || keyCode != 0; }
    bool operator==(const TokenValue&) const = default;
};

inline constexpr long kDefaultWaitHundredths = 50;

// Evaluates a token as written, without its brackets. Modifier prefixes ("+", "^", "%", "-"
// and the words Ctrl, Alt, Shift) accumulate in any order; a modifier alone still counts as a
// key ([Ctrl] is Ctrl with virtual key 0). Pure: a wait is reported, not waited for.
TokenValue evaluateToken(std::string_view token);

} // namespace vn

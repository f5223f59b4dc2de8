#pragma once

#include "send/language/SendStep.h"

#include <sodium.h>
#include <string>

namespace vn {

// Push texts carry passwords: every copy the delivery makes is wiped before it is let go.
template <typename Char> void wipeSecret(std::basic_string<Char>& text) {
    if (!text.empty())
        sodium_memzero(text.data(), text.size() * sizeof(Char));
    text.clear();
}

inline void wipeSecret(SendPlan& plan) {
    for (SendStep& step : plan)
        wipeSecret(step.text);
    plan.clear();
}

} // namespace vn

#pragma once

#include "send/language/SendStep.h"

#include <string_view>

namespace vn {

// Pauses of the delivery, in hundredths of a second.
inline constexpr long kDirectKeySettle = 5;    // after a control or modified key, and at the end
inline constexpr long kNormalTokenSettle = 10; // after every token of the normal send
inline constexpr int kDefaultGroupSize = 7;

// The direct send: characters go out one after the other with no pause; a token in brackets
// may carry a repeat count after a blank ([TAB 3]); an unknown token is typed with its
// brackets. Ends with a short settle pause.
SendPlan planDirectSend(std::string_view pushText);

struct NormalPacing {
    int groupSize = kDefaultGroupSize; // characters per group; below 1 means the default
    long intervalHundredths = 0;       // pause after each group and each token
};

// The normal send, for applications that lose keys at full speed: characters in groups of at
// most `groupSize`, a pause after each group and each token; an unknown token is typed without
// its brackets; there are no repeat counts; [PAUSE] presses nothing. The text after the last
// token goes out whole, and so does a "[" that no "]" follows, together with the rest.
SendPlan planNormalSend(std::string_view pushText, NormalPacing pacing);

} // namespace vn

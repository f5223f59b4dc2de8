#pragma once

#include "send/language/SendStep.h"

#include <ostream>

namespace vn {

// Readable failures: "Type(bob)", "Press(9 x3)", "Wait(5)".
inline void PrintTo(const SendStep& step, std::ostream* out) {
    switch (step.kind) {
    case SendStep::Kind::Type:
        *out << "Type(" << step.text << ")";
        return;
    case SendStep::Kind::Press:
        *out << "Press(" << step.key;
        if (step.repeat != 1)
            *out << " x" << step.repeat;
        *out << ")";
        return;
    case SendStep::Kind::Wait:
        *out << "Wait(" << step.hundredths << ")";
        return;
    }
}

// Short names for the expected plans of the tables.
inline SendStep T(std::string text) {
    return SendStep::type(std::move(text));
}
inline SendStep P(KeyCode key, int repeat = 1) {
    return SendStep::press(key, repeat);
}
inline SendStep W(long hundredths) {
    return SendStep::wait(hundredths);
}

} // namespace vn

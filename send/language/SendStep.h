#pragma once

#include "send/language/KeyCode.h"

#include <string>
#include <utility>
#include <vector>

namespace vn {

// One thing the delivery does to the target, in order. A send is a plain list of these, so the
// whole timing of a push can be checked without a desktop.
struct SendStep {
    enum class Kind {
        Type,  // `text` through the character path as one string (one group on the normal path)
        Press, // `key` through the key path, `repeat` times in a row with no pause between
        Wait,  // let `hundredths` pass while the user interface keeps running
    };

    Kind kind = Kind::Wait;
    std::string text;
    KeyCode key = 0;
    int repeat = 1;
    long hundredths = 0;

    static SendStep type(std::string text) { return {Kind::Type, std::move(text), 0, 1, 0}; }
    static SendStep press(KeyCode key, int repeat = 1) { return {Kind::Press, {}, key, repeat, 0}; }
    static SendStep wait(long hundredths) { return {Kind::Wait, {}, 0, 1, hundredths}; }

    bool operator==(const SendStep&) const = default;
};

using SendPlan = std::vector<SendStep>;

} // namespace vn

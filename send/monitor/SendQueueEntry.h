#pragma once

#include "framework/runtime/SecureWipe.h"

#include <string>

namespace vn {

// One push waiting for its target window.
struct SendQueueEntry {
    std::string windowTitle;    // pattern, up to 255; blank = the window that has the focus
    std::string windowContents; // up to 40
    SecretText pushText;        // expanded send text, up to 255; holds the password
    long dontCheckBefore = 0;   // due time; above one day = that time after the coming midnight
    long interval = 0;          // do-not-repeat interval in hundredths; 0 = send once
    bool immediate = false;     // an on-demand send
    bool directSend = false;
    std::string user;
    long secondsToWait = 0; // between finding the window and sending

    bool operator==(const SendQueueEntry&) const = default;
};

} // namespace vn

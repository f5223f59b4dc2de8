#pragma once

#include "framework/runtime/SecureWipe.h"
#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <cstdint>
#include <string>

namespace vn {

// One push waiting for its target window.
struct SendQueueEntry {
    std::string windowTitle;    // pattern, up to 255; blank = the window that has the focus
    std::string windowContents; // up to 40
    SecretText pushText;        // expanded send text, up to 255; holds the password
    Moment dontCheckBefore = 0; // due date and time: not examined before it
    long interval = 0;          // do-not-repeat interval in hundredths; 0 = send once
    bool immediate = false;     // an on-demand send
    bool directSend = false;
    std::string user;
    long secondsToWait = 0;    // between finding the window and sending
    int failedSends = 0;       // monitored entry: sends in a row that found no focus (back-off)
    std::int64_t recordId = 0; // the entry's record key; 0 when it has none
    Moment loadedAt = 0;       // monitored entry: when it was loaded from its record
    // A window another program typed this monitored entry into before it dropped the entry,
    // handed over with the monitor claim: not typed into again. 0 = none.
    WindowHandle typedWindow = 0;

    bool operator==(const SendQueueEntry&) const = default;
};

} // namespace vn

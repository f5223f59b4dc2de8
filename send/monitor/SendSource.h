#pragma once

#include "send/language/MacroExpansion.h"

#include <cstdint>
#include <string>

namespace vn {

// The parts of a deciphered password entry that a send needs. The field views must outlive the
// call that receives the source.
struct SendSource {
    std::string windowTitle;    // window to locate
    std::string windowContents; // text the window must show
    std::string sendText;       // the send text with its macros
    std::string user;
    std::string service;
    long secondsToWait = 0;
    long doNotRepeatSeconds = 0;
    bool directSend = false;
    std::int64_t recordId = 0; // the record key (P_:ID), which names the entry to other programs
    SendFields fields;
};

} // namespace vn

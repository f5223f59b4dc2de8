#pragma once

#include "send/monitor/SendSource.h"

#include <functional>
#include <string>

namespace vn {

// A user's entries that carry the monitor flag, read in the monitor key's order and deciphered.
// Implemented by the data layer.
class MonitoredEntrySource {
public:
    struct Loaded {
        SendSource source;
        bool decryptFailed = false;
        std::string cipherError; // the cipher's error text when deciphering failed
        int cipherErrorNumber = 0;
    };

    virtual ~MonitoredEntrySource() = default;
    virtual void forEachMonitored(const std::string& user,
                                  const std::function<void(const Loaded&)>& visit) = 0;
};

} // namespace vn

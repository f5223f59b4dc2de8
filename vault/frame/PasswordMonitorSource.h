#pragma once

#include "send/monitor/MonitoredEntrySource.h"

#include <functional>
#include <string>

namespace vn {

class FileManager;

// The monitored entries of a user, read from the Passwords table through its monitor key and
// deciphered with a cipher object of its own; the deciphered fields are wiped from the shared
// record buffer once each entry has been handed on.
class PasswordMonitorSource : public MonitoredEntrySource {
public:
    // encType is asked for at each load, so a cipher chosen in the options is followed.
    PasswordMonitorSource(FileManager& passwords, std::string ownerKey,
                          std::function<int()> encType);

    void forEachMonitored(const std::string& user,
                          const std::function<void(const Loaded&)>& visit) override;

private:
    FileManager& m_passwords;
    std::string m_ownerKey;
    std::function<int()> m_encType;
};

} // namespace vn

#pragma once

#include "framework/runtime/SecureWipe.h"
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
    PasswordMonitorSource(FileManager& passwords, const SecretText& ownerKey,
                          std::function<int()> encType);

    void forEachMonitored(const std::string& user,
                          const std::function<void(const Loaded&)>& visit) override;

private:
    FileManager& m_passwords;
    SecretText m_ownerKey; // wiped when the source goes
    std::function<int()> m_encType;
};

} // namespace vn

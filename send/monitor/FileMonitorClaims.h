#pragma once

#include "framework/runtime/PrivateRuntimeFolder.h"
#include "send/monitor/ClaimRecord.h"
#include "send/monitor/MonitorClaims.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vn {

// Monitor claims kept as locked files in the user's private runtime folder: one lock file per
// data folder, display and user, held with an exclusive lock for as long as the claim is ours,
// and beside it the record of the holders' monitored sends. The system drops the lock of a
// program that ends, however it ends, so a claim never outlives its holder.
//
// The lock files are opened close-on-exec: a program started from an entry does not inherit a
// claim.
class FileMonitorClaims : public MonitorClaims {
public:
    // dataFolder is made canonical, so that two spellings of one folder share their claims;
    // display is the X display name ("" where there is none).
    FileMonitorClaims(PrivateRuntimeFolder folder, const std::string& dataFolder,
                      const std::string& display);

    Hold hold(const std::string& user) override;
    void noteSent(const std::string& user, const ClaimedSend& send) override;
    void release(const std::string& user) override;
    void releaseAll() override;

    // The file name of the claim (without its ending): hex SHA-256 of its three parts.
    static std::string claimName(const std::string& canonicalFolder, const std::string& display,
                                 const std::string& user);
    const std::string& canonicalDataFolder() const { return m_dataFolder; }

private:
    struct Claim {
        LockFile lock;
        std::string name;
        std::vector<ClaimRecordLine> record;
    };

    PrivateRuntimeFolder m_folder;
    std::string m_dataFolder;
    std::string m_display;
    std::uint64_t m_writer; // names this program's lines in the records
    std::mutex m_mutex;
    std::map<std::string, Claim> m_held;
};

// The X display a program shows on, without its screen number (":1.0" and ":1" are one).
std::string sessionDisplayName(const char* display);

// The claims of this desktop session for the data folder (the current folder by default),
// kept in the user's runtime folder.
std::unique_ptr<MonitorClaims> openSessionMonitorClaims(const std::string& dataFolder = ".");

} // namespace vn

/*
 * Keeps monitor claims as lock files in a private runtime folder, named by the SHA-256 of the
 * canonical data folder, the display and the user, each with a file of sends beside it. hold tries
 * the lock once, reads the record and hands over every line written by a process other than this
 * one, which m_writer identifies. noteSent adds the send to the held claim's record and rewrites
 * the file. Every member that touches m_held locks m_mutex, and releasing a claim destroys the
 * Claim that owns its LockFile.
 */
#include "send/monitor/FileMonitorClaims.h"

#include "framework/runtime/Random.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sodium.h>

namespace vn {
namespace {

constexpr const char* kLockEnding = ".lock";
constexpr const char* kRecordEnding = ".sends";

std::string canonicalFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::canonical(folder, error);
    // When canonical fails, for example on a folder that does not exist, the absolute and
    // lexically normalised path is used instead.
    if (error)
        path = std::filesystem::absolute(folder, error).lexically_normal();
    return path.string();
}

} // namespace

std::string sessionDisplayName(const char* display) {
    std::string name = display ? display : "";
    // Cuts from the first dot after the last colon: ":1.0" becomes ":1" and "host:0.1" becomes
    // "host:0"; dots before the colon stay, and a null pointer gives an empty name.
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        const std::size_t dot = name.find('.', colon);
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

FileMonitorClaims::FileMonitorClaims(PrivateRuntimeFolder folder, const std::string& dataFolder,
                                     const std::string& display)
    : m_folder(std::move(folder)), m_dataFolder(canonicalFolder(dataFolder)), m_display(display),
      m_writer(
          static_cast<std::uint64_t>(randomBetween(1, std::numeric_limits<long long>::max()))) {}

std::string FileMonitorClaims::claimName(const std::string& canonicalFolder,
                                         const std::string& display, const std::string& user) {
    // The parts are joined by NULs, which none of them can hold, so no two triples meet.
    std::string key = canonicalFolder;
    key += '\0';
    key += display;
    key += '\0';
    key += user;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // SHA-256 gives 32 bytes, and sodium_bin2hex writes two hex characters per byte plus a
    // terminating NUL, hence BYTES * 2 + 1.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

MonitorClaims::Hold FileMonitorClaims::hold(const std::string& user) {
    std::lock_guard guard(m_mutex);
    Hold result;
    // A claim that is already held returns the default Hold (Held, no handover), so the record is
    // read and handed over only when the claim is first taken.
    if (m_held.contains(user))
        return result;
    if (!m_folder.ok()) {
        result.state = State::Unavailable;
        result.problem = m_folder.problem();
        return result;
    }
    const std::string name = claimName(m_dataFolder, m_display, user);
    // On failure openLockFile leaves its reason in result.problem, which is returned as is.
    std::optional<LockFile> lock = m_folder.openLockFile(name + kLockEnding, result.problem);
    if (!lock) {
        result.state = State::Unavailable;
        return result;
    }
    switch (lock->tryLock()) {
    case LockFile::Result::Locked:
        break;
    case LockFile::Result::Busy:
        result.state = State::Busy;
        return result;
    case LockFile::Result::Failed:
        result.state = State::Unavailable;
        result.problem =
            "the lock of " + m_folder.path() + "/" + name + kLockEnding + " cannot be taken";
        return result;
    }
    Claim claim{std::move(*lock), name, {}};
    // A missing or unreadable record file leaves the record empty, so nothing is handed over.
    if (std::optional<std::string> text =
            m_folder.readFile(name + kRecordEnding, kClaimRecordBytes))
        claim.record = parseClaimRecord(*text);
    // This program's own earlier sends are in its queue already, or were forgotten on purpose
    // when it loaded the entries afresh.
    for (const ClaimRecordLine& line : claim.record)
        if (line.writer != m_writer)
            result.handover.push_back(line.send);
    // Only a claim whose lock was taken enters m_held, so a user found Busy or Unavailable is
    // asked again on the next hold.
    m_held.emplace(user, std::move(claim));
    return result;
}

void FileMonitorClaims::noteSent(const std::string& user, const ClaimedSend& send) {
    std::lock_guard guard(m_mutex);
    auto held = m_held.find(user);
    // A send for a user whose claim is not held, or one without a record key, leaves the record
    // unchanged.
    if (held == m_held.end() || send.recordId == 0)
        return;
    Claim& claim = held->second;
    noteInRecord(claim.record, {m_writer, send});
    // A record that cannot be written costs only the handover: the next holder may type the
    // entry once more.
    std::string problem;
    // The whole in-memory record is formatted and written on each send, so the file follows
    // claim.record; the problem text is ignored.
    m_folder.replaceFile(claim.name + kRecordEnding, formatClaimRecord(claim.record), problem);
}

void FileMonitorClaims::release(const std::string& user) {
    std::lock_guard guard(m_mutex);
    m_held.erase(user);
}

void FileMonitorClaims::releaseAll() {
    std::lock_guard guard(m_mutex);
    m_held.clear();
}

std::unique_ptr<MonitorClaims> openSessionMonitorClaims(const std::string& dataFolder) {
    // getenv returns null when DISPLAY is unset, and sessionDisplayName turns that into an empty
    // display name.
    return std::make_unique<FileMonitorClaims>(PrivateRuntimeFolder::openForSession(), dataFolder,
                                               sessionDisplayName(std::getenv("DISPLAY")));
}

} // namespace vn

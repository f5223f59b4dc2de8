#include "framework/storage/SuperJournals.h"

#include "framework/storage/SqlCipherConnection.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vn {
namespace {

namespace fs = std::filesystem;

// The journal ends with: name, its length (4 bytes, big-endian), a checksum (4), this magic (8).
constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                        0x20, 0xa1, 0x63, 0xd7};
constexpr std::uint32_t kLongestName = 4096;

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24U) | (std::uint32_t{bytes[1]} << 16U) |
           (std::uint32_t{bytes[2]} << 8U) | std::uint32_t{bytes[3]};
}

std::vector<fs::path> superJournalsOf(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + "-mj";
    std::error_code error;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(it->path());
        }
    }
    return found;
}

// The rollback journals a super-journal lists (each name ends with a zero byte); false when it
// cannot be read.
bool listedFiles(const fs::path& superJournal, std::vector<std::string>& files) {
    std::ifstream in(superJournal, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        return false;
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        files.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

bool stillNeeded(const fs::path& superJournal) {
    std::vector<std::string> files;
    if (!listedFiles(superJournal, files)) {
        return true; // unknown: keep it
    }
    const std::string name = superJournal.filename().string();
    const std::string suffix = "-journal";
    for (const std::string& listed : files) {
        if (listed.empty()) {
            continue;
        }
        const bool isJournal =
            listed.size() > suffix.size() &&
            listed.compare(listed.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (journalNamesSuperJournal(isJournal ? listed : listed + suffix, name)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool journalNamesSuperJournal(const std::string& journalPath, const std::string& superJournalName) {
    std::ifstream in(journalPath, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 16) {
        return false;
    }
    std::array<unsigned char, 16> tail{};
    in.seekg(size - 16);
    if (!in.read(reinterpret_cast<char*>(tail.data()), tail.size())) {
        return false;
    }
    if (std::memcmp(tail.data() + 8, kJournalMagic.data(), kJournalMagic.size()) != 0) {
        return false;
    }
    const std::uint32_t length = bigEndian32(tail.data());
    if (length == 0 || length > kLongestName || length > size - 16) {
        return false;
    }
    std::string stored(length, '\0');
    in.seekg(size - 16 - static_cast<std::streamoff>(length));
    if (!in.read(stored.data(), length)) {
        return false;
    }
    // The name up to its first zero byte, compared without its folder: the library stores the
    // full path, which may be spelt differently from ours (links); a random part makes the file
    // name itself unique.
    stored.resize(std::strlen(stored.c_str()));
    return fs::path(stored).filename().string() == superJournalName;
}

void removeStaleSuperJournals(SqlCipherConnection& connection) {
    const std::vector<fs::path> candidates = superJournalsOf(fs::path(connection.path()));
    if (candidates.empty() || connection.readOnly() || connection.inTransaction()) {
        return;
    }
    // Every commit that writes a super-journal of this file holds the file's write lock until
    // the super-journal is gone; with the lock held here, each one found belongs to a commit
    // that ended. When another process holds the lock, the next open tidies up instead.
    const int usual = connection.busyTimeoutSeconds();
    connection.setBusyTimeoutSeconds(0);
    const bool locked = connection.exec("BEGIN IMMEDIATE").code == file_code::kOk;
    connection.setBusyTimeoutSeconds(usual);
    if (!locked) {
        return;
    }
    for (const fs::path& superJournal : candidates) {
        std::error_code error;
        if (!stillNeeded(superJournal)) {
            fs::remove(superJournal, error);
        }
    }
    connection.exec("ROLLBACK");
}

} // namespace vn

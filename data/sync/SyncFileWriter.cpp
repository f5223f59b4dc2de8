/*
 * Builds a synchronisation file in a hidden temporary file beside the target and moves it over the
 * target only at the end. begin() creates the file and its two tables, and starts one transaction
 * over both. It also makes the verifier and sealing key and adds a header whose record count is 0.
 * add() seals each entry under the next number. finish() writes the final count into the kept
 * header buffer, commits, closes and renames. abandon(), run by the destructor, rolls back and
 * deletes the temporary file and its journal unless the rename already happened.
 */
#include "data/sync/SyncFileWriter.h"

#include "data/sync/EntryFields.h"
#include "data/sync/SealedEntry.h"
#include "data/sync/SyncFileFormat.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace vn::sync {
namespace {

// Seconds beginTransaction may wait for the locks of the two tables.
constexpr int kLockWaitSeconds = 10;

// Returns the folder part of a path, or "." when there is none: "out/a.SYN" gives "out", and
// "a.SYN" gives ".".
std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    // Errors are ignored here, because the rename has already succeeded. This only asks for the
    // folder entry to reach the disk.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SyncFileWriter::SyncFileWriter(RecordFileDriver& driver, FileKey key)
    : m_driver(driver), m_key(std::move(key)) {}

SyncFileWriter::~SyncFileWriter() {
    abandon();
}

bool SyncFileWriter::begin(const std::string& target, const SecretText& password,
                           std::string_view ownerKey, std::string& errorText) {
    m_target = target;
    std::error_code error;
    // A folder at the target could not be replaced by the rename in finish(), so it is refused
    // before anything is created.
    if (std::filesystem::is_directory(target, error)) {
        errorText = target + " is a folder, so the file cannot be written there.";
        return false;
    }
    // mkstemp makes the file 0600; it is the file that takes the target's place.
    std::string pattern =
        folderOf(target) + "/." + std::filesystem::path(target).filename().string() + ".XXXXXX";
    // The name is the target's with a leading dot and a random suffix in the same folder, e.g.
    // out/.a.SYN.XXXXXX. This keeps the final rename within one file system.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        errorText = "The file " + target + " cannot be written: " + std::strerror(errno) + ".";
        return false;
    }
    ::close(fd);
    // Only the name is kept. The tables are created on paths derived from it, and from here on
    // abandon() deletes it.
    m_temporary = pattern;

    const std::optional<std::string> headerName = headerTableName(m_temporary);
    const std::optional<std::string> sealedName = sealedTableName(m_temporary);
    if (!headerName || !sealedName) {
        errorText = "The file " + target + " cannot be written there.";
        return false;
    }
    m_header = m_driver.table(headerDescription(), *headerName, m_key);
    m_sealed = m_driver.table(sealedDescription(), *sealedName, m_key);
    // Each table is created and then opened read-write. The first failure ends begin(), and the
    // destructor removes what was made.
    for (RecordTable* table : {m_header.get(), m_sealed.get()}) {
        int code = table->create();
        if (code == file_code::kOk)
            code = table->open(kModeReadWriteShared);
        if (code != file_code::kOk) {
            errorText =
                "The file " + target + " cannot be written: " + failureText(*table, code) + ".";
            return false;
        }
    }
    RecordTable* const tables[] = {m_header.get(), m_sealed.get()};
    // Both tables join one transaction, so nothing of the file is committed before finish().
    if (const int code = m_driver.beginTransaction(tables, kLockWaitSeconds);
        code != file_code::kOk) {
        errorText =
            "The file " + target + " cannot be written: " + failureText(*m_header, code) + ".";
        return false;
    }
    // From here abandon() rolls back before closing.
    m_inTransaction = true;

    const KeyCost cost = defaultKeyCost();
    m_salt = randomSalt();
    if (!makeVerifier(password.str(), m_verifier) ||
        !deriveSealingKey(password.str(), ownerKey, m_salt, cost, m_sealingKey)) {
        errorText = "The key of the file could not be made (not enough memory).";
        return false;
    }
    m_headerRecord = std::make_unique<RecordBuffer>(headerDescription());
    RecordBuffer& h = *m_headerRecord;
    h.setInteger(h.field("SH_:FORMAT"), kFormatVersion);
    h.setText(h.field("SH_:USER"), m_verifier);
    h.setBytes(h.field("SH_:SALT"),
               std::string_view(reinterpret_cast<const char*>(m_salt.data()), m_salt.size()));
    h.setInteger(h.field("SH_:OPSLIMIT"), cost.opsLimit);
    h.setInteger(h.field("SH_:MEMLIMITKIB"), cost.memLimitKiB);
    // The count stays 0 until finish() writes the real one into the kept m_headerRecord and puts
    // it back.
    h.setInteger(h.field("SH_:RECORDS"), 0);
    if (const int code = m_header->add(h); code != file_code::kOk) {
        errorText =
            "The file " + target + " cannot be written: " + failureText(*m_header, code) + ".";
        return false;
    }
    return true;
}

bool SyncFileWriter::add(const RecordBuffer& entry, std::string_view attachment,
                         std::string& errorText) {
    // Numbers run 1, 2, 3 and so on over successful adds only. m_count advances only at the end,
    // so after a failed add the next entry gets the same number.
    const std::int64_t number = m_count + 1;
    std::string packed = packEntry(entry, attachment);
    const Sealed sealed = seal(m_sealingKey, number, m_salt, packed);
    wipe(packed);
    RecordBuffer record(sealedDescription());
    record.setInteger(record.field("SE_:NUMBER"), number);
    record.setBytes(record.field("SE_:NONCE"), sealed.nonce);
    int code = m_sealed->add(record);
    if (code == file_code::kOk) {
        code = m_sealed->writeBlob(record, record.field("SE_:BOX"), sealed.box);
        // The row is added before its blob, so a failed blob write removes the row again and
        // leaves the table as before the call.
        if (code != file_code::kOk)
            m_sealed->remove(record);
    }
    if (code != file_code::kOk) {
        errorText = failureText(*m_sealed, code);
        return false;
    }
    m_count = number;
    return true;
}

bool SyncFileWriter::finish(std::string& errorText) {
    RecordBuffer& h = *m_headerRecord;
    h.setInteger(h.field("SH_:RECORDS"), m_count);
    int code = m_header->put(h);
    if (code == file_code::kOk) {
        code = m_driver.commit();
        m_inTransaction = false;
    }
    if (code != file_code::kOk) {
        errorText =
            "The file " + m_target + " cannot be written: " + failureText(*m_header, code) + ".";
        return false;
    }
    m_header->close();
    m_sealed->close();
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        errorText = "The file " + m_target + " cannot be written: " + std::strerror(errno) + ".";
        return false;
    }
    // Clearing the name keeps abandon() from unlinking the file that now sits at the target.
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    return true;
}

void SyncFileWriter::abandon() {
    if (m_inTransaction) {
        m_driver.rollback();
        m_inTransaction = false;
    }
    if (m_header)
        m_header->close();
    if (m_sealed)
        m_sealed->close();
    // The "-journal" file beside the temporary file is removed with it.
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        ::unlink((m_temporary + "-journal").c_str());
        m_temporary.clear();
    }
}

} // namespace vn::sync

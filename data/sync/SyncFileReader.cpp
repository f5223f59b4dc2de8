/*
 * Opens a synchronisation file for reading and hands back its sealed entries one at a time. open()
 * must succeed first. It checks the path, opens the header and entry tables read-only and checks
 * the format version. It then checks the password against the stored verifier and derives the
 * sealing key from the header's salt and cost. next() then walks the entry table from its start
 * and reads each bounded sealed box. It unseals and unpacks the box with that key, and compares
 * the entry numbers with the header's count to tell a short file from a clean end.
 */
#include "data/sync/SyncFileReader.h"

#include "data/sync/EntryFields.h"
#include "data/sync/SealedEntry.h"
#include "data/sync/SyncFileFormat.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordBuffer.h"
#include "framework/storage/RecordFileDriver.h"

#include <cstring>
#include <sys/stat.h>

namespace vn::sync {
namespace {

// Upper bound on one sealed box, 512 MiB. A stored blob size outside 1..kLargestBox is treated as
// damage before any bytes are read.
constexpr std::int64_t kLargestBox = std::int64_t{512} * 1024 * 1024;

std::string notOurs(const std::string& file) {
    return "The file " + file +
           " is not a synchronization file of this copy of Varnolt, or it is damaged.";
}

} // namespace

SyncFileReader::SyncFileReader(RecordFileDriver& driver, FileKey key)
    : m_driver(driver), m_key(std::move(key)) {}

SyncFileReader::~SyncFileReader() {
    if (m_header)
        m_header->close();
    if (m_sealed)
        m_sealed->close();
}

SyncFileReader::Opened SyncFileReader::open(const std::string& file, const SecretText& password,
                                            std::string_view ownerKey, std::string& errorText) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        errorText = "The file " + file + " cannot be opened: " + std::strerror(errno) + ".";
        return Opened::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        errorText = file + " is not an ordinary file.";
        return Opened::Failed;
    }
    const std::optional<std::string> headerName = headerTableName(file);
    const std::optional<std::string> sealedName = sealedTableName(file);
    if (!headerName || !sealedName) {
        errorText = notOurs(file);
        return Opened::Failed;
    }
    m_header = m_driver.table(headerDescription(), *headerName, m_key);
    m_sealed = m_driver.table(sealedDescription(), *sealedName, m_key);
    int code = m_header->open(kModeReadOnlyShared);
    // A lock gets its own message. Any other nonzero code falls through to the not-ours message
    // below.
    if (code == file_code::kFileLocked) {
        errorText = "The file " + file + " is in use by another program. Try again later.";
        return Opened::Failed;
    }
    RecordBuffer header(headerDescription());
    // Each step runs only while the previous one returned kOk, so the first failing code reaches
    // the single check below.
    if (code == file_code::kOk)
        code = m_header->setPosition({0, nullptr, 0, false});
    if (code == file_code::kOk)
        code = m_header->next(header);
    if (code == file_code::kOk)
        code = m_sealed->open(kModeReadOnlyShared);
    if (code != file_code::kOk) {
        errorText = notOurs(file);
        return Opened::Failed;
    }
    // The version is checked before the password, so a file of another format is never reported as
    // a password mismatch.
    if (header.integer(header.field("SH_:FORMAT")) != kFormatVersion) {
        errorText = "The file " + file + " was written by another version of Varnolt.";
        return Opened::Failed;
    }
    m_verifier = std::string(header.text(header.field("SH_:USER")));
    if (!verifierMatches(m_verifier, password.str()))
        return Opened::WrongPassword;
    const std::string_view salt = header.bytes(header.field("SH_:SALT"));
    std::memcpy(m_salt.data(), salt.data(), m_salt.size());
    const KeyCost cost{static_cast<long>(header.integer(header.field("SH_:OPSLIMIT"))),
                       static_cast<long>(header.integer(header.field("SH_:MEMLIMITKIB")))};
    // The stored cost is bounded before derivation, so a header cannot make the derivation take
    // more time or memory than acceptableKeyCost allows.
    if (!acceptableKeyCost(cost)) {
        errorText = notOurs(file);
        return Opened::Failed;
    }
    if (!deriveSealingKey(password.str(), ownerKey, m_salt, cost, m_sealingKey)) {
        errorText = "The key of the file could not be made (not enough memory).";
        return Opened::Failed;
    }
    m_count = header.integer(header.field("SH_:RECORDS"));
    code = m_sealed->setPosition({0, nullptr, 0, false});
    if (code != file_code::kOk) {
        errorText = notOurs(file);
        return Opened::Failed;
    }
    return Opened::Ok;
}

SyncFileReader::Read SyncFileReader::next(RecordBuffer& entry, std::string& attachment,
                                          std::string& errorText) {
    RecordBuffer record(sealedDescription());
    int code = m_sealed->next(record);
    // At the end of the table, m_expected is one past the last number read. Example: count 5 with
    // the last number 3 gives 4 ≤ 5, so Damaged is returned and m_expected becomes 6, and the next
    // call gives End. With count 0 and no entries, 1 > 0 gives End at once.
    if (code == file_code::kRecordNotAvailable || code == file_code::kRecordNotFound) {
        // Entries the header counts but the file lacks are reported once.
        if (m_expected <= m_count) {
            m_expected = m_count + 1;
            return Read::Damaged;
        }
        return Read::End;
    }
    if (code != file_code::kOk) {
        errorText = failureText(*m_sealed, code);
        return Read::Failed;
    }
    const std::int64_t number = record.integer(record.field("SE_:NUMBER"));
    m_expected = number + 1;
    const int boxField = record.field("SE_:BOX");
    std::int64_t size = 0;
    Sealed sealed;
    sealed.nonce = std::string(record.bytes(record.field("SE_:NONCE")));
    code = m_sealed->blobSize(record, boxField, size);
    // A zero, negative or oversized box gives Damaged. m_expected has already moved past this
    // entry, so the next call goes on with the following one.
    if (code == file_code::kOk && (size <= 0 || size > kLargestBox))
        return Read::Damaged;
    if (code == file_code::kOk)
        code = m_sealed->readBlob(record, boxField, 0, static_cast<std::size_t>(size), sealed.box);
    if (code != file_code::kOk) {
        errorText = failureText(*m_sealed, code);
        return Read::Failed;
    }
    std::string packed;
    // The entry number and the file's salt go to unseal with the key. The entry is accepted only
    // if it unseals, unpacks, and carries in USER the same verifier as the header.
    const bool whole = unseal(m_sealingKey, number, m_salt, sealed, packed) &&
                       unpackEntry(packed, entry, attachment) &&
                       entry.text(entryField(entry, "USER")) == m_verifier;
    wipe(packed);
    return whole ? Read::Entry : Read::Damaged;
}

} // namespace vn::sync

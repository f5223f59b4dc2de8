#pragma once

#include "data/sync/SyncSecrets.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/RecordBuffer.h"

#include <memory>
#include <string>

namespace vn {
class RecordFileDriver;
class RecordTable;
} // namespace vn

namespace vn::sync {

// Builds a synchronisation file in a temporary file beside the target, in one transaction, and
// puts it in the target's place only when finish() succeeds. Dropped unfinished, it removes the
// temporary file and leaves the target as it was.
class SyncFileWriter {
public:
    SyncFileWriter(RecordFileDriver& driver, FileKey key);
    ~SyncFileWriter();
    SyncFileWriter(const SyncFileWriter&) = delete;
    SyncFileWriter& operator=(const SyncFileWriter&) = delete;

    // Creates the temporary file with its header for the sender's password. False with
    // errorText set.
    bool begin(const std::string& target, const SecretText& password, std::string_view ownerKey,
               std::string& errorText);
    // Seals the entry (SyncFile layout) with its attached file as the next one. False with
    // errorText set; the file is then as before the call.
    bool add(const RecordBuffer& entry, std::string_view attachment, std::string& errorText);
    // The verifier every entry carries in SF_:USER.
    const std::string& verifier() const { return m_verifier; }
    std::int64_t count() const { return m_count; }
    // Commits and renames the file over the target. False with errorText set.
    bool finish(std::string& errorText);

private:
    void abandon();

    RecordFileDriver& m_driver;
    FileKey m_key;
    std::string m_target;
    std::string m_temporary;
    std::unique_ptr<RecordTable> m_header;
    std::unique_ptr<RecordTable> m_sealed;
    std::unique_ptr<RecordBuffer> m_headerRecord;
    bool m_inTransaction = false;
    std::string m_verifier;
    SaltBytes m_salt{};
    SecretText m_sealingKey;
    std::int64_t m_count = 0;
};

} // namespace vn::sync

#pragma once

#include "data/sync/SyncSecrets.h"
#include "framework/storage/FileKey.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vn {
class RecordBuffer;
class RecordFileDriver;
class RecordTable;
} // namespace vn

namespace vn::sync {

// Reads a synchronisation file: its header first, then, once the password is proved, its
// entries in order. The file is only read.
class SyncFileReader {
public:
    SyncFileReader(RecordFileDriver& driver, FileKey key);
    ~SyncFileReader();
    SyncFileReader(const SyncFileReader&) = delete;
    SyncFileReader& operator=(const SyncFileReader&) = delete;

    enum class Opened { Ok, Failed, WrongPassword };
    // Opens the file and checks password against the sender's verifier; with Ok the entries
    // can be read. Failed sets errorText.
    Opened open(const std::string& file, const SecretText& password, std::string_view ownerKey,
                std::string& errorText);
    std::int64_t count() const { return m_count; }
    const std::string& verifier() const { return m_verifier; }

    enum class Read { Entry, End, Damaged, Failed };
    // The next entry into a SyncFile buffer, with its attached file. Damaged: the entry was
    // altered or sealed for another file (skipped; the next call goes on). Failed: the file
    // cannot be read further (errorText set).
    Read next(RecordBuffer& entry, std::string& attachment, std::string& errorText);

private:
    RecordFileDriver& m_driver;
    FileKey m_key;
    std::unique_ptr<RecordTable> m_header;
    std::unique_ptr<RecordTable> m_sealed;
    std::string m_verifier;
    SaltBytes m_salt{};
    SecretText m_sealingKey;
    std::int64_t m_count = 0;
    std::int64_t m_expected = 1;
};

} // namespace vn::sync

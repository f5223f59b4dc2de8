#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vn {

class FileManager;

// The file stored with a password entry (P_:ENCRYPTEDFILE). "Encrypt" reads a file into a
// pending copy; the copy is written into the entry's BLOB only when the form saves the record,
// so a cancelled form leaves the stored entry as it was. "Save to Disk" writes the pending copy,
// or else the stored BLOB of the record in the buffer, to a file.
class EntryAttachment {
public:
    // passwords: the Passwords file manager, open on the calling thread.
    explicit EntryAttachment(FileManager& passwords);
    ~EntryAttachment();
    EntryAttachment(const EntryAttachment&) = delete;
    EntryAttachment& operator=(const EntryAttachment&) = delete;

    // Reads the whole file. False with errorText set ("File not found", "The file is empty",
    // "The file is larger than ... bytes", the system's reason...).
    bool readFile(const std::string& path, std::string& errorText);
    // Writes the pending copy, or the stored BLOB of the record in the buffer, to path
    // (replacing a file there). False with errorText set; a failed write leaves no partial file.
    bool writeFile(const std::string& path, std::string& errorText);
    // After the record was inserted or updated: stores the pending copy into the record's BLOB.
    // Nothing to do (true) when no file was read. False with errorText set.
    bool storePending(std::string& errorText);

    bool hasPending() const { return m_pending.has_value(); }
    // Bytes of the pending copy, or of the stored BLOB when there is none (0 on a failed read).
    std::int64_t size() const;

private:
    int blobField() const;
    // The stored record in the buffer, ready for BLOB access; false with errorText set.
    bool storedRecordReady(std::string& errorText);
    void dropPending();

    FileManager& m_passwords;
    std::optional<std::string> m_pending;
};

} // namespace vn

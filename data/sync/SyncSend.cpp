/*
 * Writes the sending user's entries into a synchronisation file. sendEntries opens the passwords
 * file and starts a SyncFileWriter on the chosen path. It counts the user's entries in a first
 * pass for the progress range, then reads them again. Each entry is copied into a SyncFile buffer
 * whose USER field carries the writer's verifier, then added with its attachment. The file reaches
 * the target only through finish(). An early return leaves the writer's destructor to drop the
 * temporary file.
 */
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/sync/EntryFields.h"
#include "data/sync/SyncEngine.h"
#include "data/sync/SyncFileWriter.h"
#include "data/sync/SyncTexts.h"
#include "framework/files/FileManager.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordTable.h"

#include <filesystem>

namespace vn::sync {
namespace {

void tell(UserInterface& ui, const std::string& title, const std::string& text, Icon icon) {
    ui.message({title, text, icon, ButtonOk, ButtonOk});
}

// Reads the user's entries in service order, the order a receive reads them in.
class UserEntries {
public:
    // m_start holds only the user, and restart() positions on the P_:KEYSERVICE key with one
    // component fixed from it.
    UserEntries(RecordTable& table, const std::string& user)
        : m_table(table), m_start(passwordsTable().description),
          m_key(passwordsTable().description->keyIndex("P_:KEYSERVICE")) {
        m_start.setText(m_start.field("P_:USER"), user);
    }
    int restart() { return m_table.setPosition({m_key, &m_start, 1, true}); }
    int next(RecordBuffer& record) { return m_table.next(record); }

private:
    RecordTable& m_table;
    RecordBuffer m_start;
    int m_key;
};

bool readAttachment(RecordTable& table, const RecordBuffer& record, std::string& bytes,
                    std::string& errorText) {
    const int field = record.field("P_:ENCRYPTEDFILE");
    std::int64_t size = 0;
    int code = table.blobSize(record, field, size);
    // An empty blob skips the read and leaves bytes as the caller passed it.
    if (code == file_code::kOk && size > 0)
        code = table.readBlob(record, field, 0, static_cast<std::size_t>(size), bytes);
    if (code != file_code::kOk) {
        errorText = failureText(table, code);
        return false;
    }
    return true;
}

} // namespace

std::string syncFilePath(const std::string& chosen) {
    std::string path = chosen;
    // Trailing spaces are dropped, and .SYN is added when there is no extension. "backup  " gives
    // "backup.SYN", "backup.dat" stays as it is, and an all-space name becomes empty.
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    if (!path.empty() && !std::filesystem::path(path).has_extension())
        path += ".SYN";
    return path;
}

Outcome sendEntries(Services& services, const std::string& file, const Party& sender,
                    Progress& progress) {
    Outcome outcome;
    const std::string target = syncFilePath(file);
    FileManager& passwords = services.database.passwords();
    if (passwords.open() != FileLevel::Ok)
        return outcome; // reported by the file manager
    struct Closer {
        FileManager& manager;
        ~Closer() { manager.close(); }
    } closer{passwords};
    if (passwords.use() != FileLevel::Ok)
        return outcome;
    RecordTable& table = passwords.table();

    SyncFileWriter writer(services.driver, services.database.syncFile().setup().key);
    std::string reason;
    if (!writer.begin(target, sender.password, services.database.ownerKey().str(), reason)) {
        tell(services.ui, text::kErrorTitle, reason, Icon::Hand);
        return outcome;
    }

    UserEntries entries(table, sender.userName);
    RecordBuffer record(passwordsTable().description);
    std::int64_t total = 0;
    // The first pass only counts, for the progress range. A failed restart leaves the total at 0.
    if (entries.restart() == file_code::kOk)
        while (entries.next(record) == file_code::kOk)
            ++total;
    progress.start(total, text::kSending);

    RecordBuffer entry(syncFileTable().description);
    std::int64_t done = 0;
    bool cancelled = false;
    int code = entries.restart();
    // code keeps the last restart or next result, so after the loop an end-of-table code can be
    // told apart from a read error.
    while (code == file_code::kOk && (code = entries.next(record)) == file_code::kOk) {
        entry.clear();
        copyFixedFields(record, entry, false);
        entry.setText(entry.field("SF_:USER"), writer.verifier());
        copyMemos(record, entry);
        std::string attachment;
        // A failed entry is reported and skipped. It takes no number in the file, since the writer
        // counts only successful adds.
        if (!readAttachment(table, record, attachment, reason) ||
            !writer.add(entry, attachment, reason)) {
            ++outcome.failed;
            tell(services.ui, text::kRecordErrorTitle,
                 target + "\n" + reason + "\n" + text::kAddError, Icon::Hand);
        }
        wipe(attachment);
        if (!progress.advance(++done)) {
            cancelled = true;
            break;
        }
    }
    // A read error returns without finish(), so the target is left as it was. A cancel still
    // finishes, committing the entries added so far with status Cancelled.
    if (!cancelled && code != file_code::kOk && code != file_code::kRecordNotAvailable &&
        code != file_code::kRecordNotFound) {
        tell(services.ui, text::kErrorTitle,
             "The entries could not be read: " + failureText(table, code) + ".", Icon::Hand);
        return outcome;
    }
    if (!writer.finish(reason)) {
        tell(services.ui, text::kErrorTitle, reason, Icon::Hand);
        return outcome;
    }
    // The number reported is what the writer actually stored, not the number of entries read.
    outcome.added = static_cast<int>(writer.count());
    outcome.status = cancelled ? Outcome::Status::Cancelled : Outcome::Status::Completed;
    if (outcome.added > 0)
        tell(services.ui, text::kDoneTitle,
             std::string(text::kSentCount) + std::to_string(outcome.added), Icon::Information);
    return outcome;
}

} // namespace vn::sync

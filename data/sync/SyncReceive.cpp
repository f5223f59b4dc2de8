/*
 * Merges the entries of a received synchronisation file into the passwords table for the receiving
 * user. The reader is opened and the password proved before the passwords file is touched. That
 * file is then opened, put in use, and refused when it is read-only. Each entry the reader returns
 * is merged and counted as added, updated, unchanged or failed. Damaged entries count as failed
 * and are skipped.
 */
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/sync/EntryMerge.h"
#include "data/sync/SyncEngine.h"
#include "data/sync/SyncFileReader.h"
#include "data/sync/SyncTexts.h"
#include "framework/files/FileManager.h"
#include "framework/seams/UserInterface.h"

namespace vn::sync {
namespace {

void tell(UserInterface& ui, const std::string& title, const std::string& text, Icon icon) {
    ui.message({title, text, icon, ButtonOk, ButtonOk});
}

} // namespace

Outcome receiveEntries(Services& services, const std::string& file, const Party& receiver,
                       Progress& progress) {
    Outcome outcome;
    const std::string path = syncFilePath(file);
    SyncFileReader reader(services.driver, services.database.syncFile().setup().key);
    std::string reason;
    // WrongPassword sets PasswordMismatch. Failed shows the reader's reason and leaves the
    // outcome's status as constructed.
    switch (reader.open(path, receiver.password, services.database.ownerKey().str(), reason)) {
    case SyncFileReader::Opened::Ok:
        break;
    case SyncFileReader::Opened::WrongPassword:
        outcome.status = Outcome::Status::PasswordMismatch;
        tell(services.ui, text::kMismatchTitle, text::kMismatchText, Icon::Exclamation);
        return outcome;
    case SyncFileReader::Opened::Failed:
        tell(services.ui, text::kErrorTitle, reason, Icon::Hand);
        return outcome;
    }

    FileManager& passwords = services.database.passwords();
    if (passwords.open() != FileLevel::Ok)
        return outcome; // reported by the file manager
    // Closes the passwords file on every return after a successful open(), matching its open
    // count.
    struct Closer {
        FileManager& manager;
        ~Closer() { manager.close(); }
    } closer{passwords};
    if (passwords.use() != FileLevel::Ok)
        return outcome;
    if (passwords.readOnly()) {
        tell(services.ui, text::kErrorTitle,
             "The passwords cannot be changed: the data folder is read-only.", Icon::Hand);
        return outcome;
    }

    progress.start(reader.count(), {});
    RecordBuffer entry(syncFileTable().description);
    std::string attachment;
    std::int64_t done = 0;
    bool cancelled = false;
    bool broken = false;
    // Runs until End, a Failed read, or a cancel from progress. Damaged entries and merge failures
    // do not stop it.
    for (;;) {
        const SyncFileReader::Read read = reader.next(entry, attachment, reason);
        if (read == SyncFileReader::Read::End)
            break;
        if (read == SyncFileReader::Read::Failed) {
            tell(services.ui, text::kErrorTitle,
                 "The file " + path + " cannot be read further: " + reason + ".", Icon::Hand);
            broken = true;
            break;
        }
        if (read == SyncFileReader::Read::Damaged) {
            ++outcome.failed;
            tell(services.ui, text::kRecordErrorTitle,
                 path + "\nAn entry of the file is damaged or was altered; it was skipped.\n" +
                     text::kAddError,
                 Icon::Hand);
        } else {
            std::string message;
            switch (mergeEntry(services.driver, passwords.table(), entry, attachment,
                               receiver.userName, reason, message)) {
            case MergeResult::Added:
                ++outcome.added;
                break;
            case MergeResult::Updated:
                ++outcome.updated;
                break;
            case MergeResult::Unchanged:
                break;
            case MergeResult::Failed:
                ++outcome.failed;
                tell(services.ui, text::kRecordErrorTitle, path + "\n" + reason + "\n" + message,
                     Icon::Hand);
                break;
            }
        }
        // The attachment is wiped and the buffer cleared after every entry, so nothing of one
        // entry carries into the next read.
        wipe(attachment);
        entry.clear();
        // Every result except End and Failed advances the progress, Damaged ones included.
        if (!progress.advance(++done)) {
            cancelled = true;
            break;
        }
    }
    // A broken file outranks a cancel, and a cancel outranks completion.
    outcome.status = broken      ? Outcome::Status::Failed
                     : cancelled ? Outcome::Status::Cancelled
                                 : Outcome::Status::Completed;
    // The summary appears only when something changed. For example, 0 added and 0 updated with 3
    // unchanged shows nothing.
    if (outcome.added + outcome.updated > 0)
        tell(services.ui, text::kDoneTitle,
             std::string(text::kAddedCount) + std::to_string(outcome.added) + "\n\n" +
                 text::kUpdatedCount + std::to_string(outcome.updated),
             Icon::Information);
    return outcome;
}

} // namespace vn::sync

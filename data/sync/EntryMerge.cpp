/*
 * Merges one received entry into the Passwords table inside a transaction. The entry is rebuilt in
 * Passwords layout under the receiver's name and matched through the KEYNAME key. A match is
 * replaced only when the incoming change stamp is later; otherwise the entry is added under the
 * next free identifier. Every early return leaves the Transaction object to roll back. Only a
 * successful commit keeps the writes.
 */
#include "data/sync/EntryMerge.h"

#include "data/TableInfo.h"
#include "data/sync/EntryFields.h"
#include "data/sync/SyncTexts.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"
#include "framework/storage/RecordTable.h"

namespace vn::sync {
namespace {

constexpr int kLockWaitSeconds = 10;

// The incoming entry is newer: a later change date, or the same date and a later time.
bool incomingIsNewer(const RecordBuffer& existing, const RecordBuffer& incoming) {
    const auto date = [](const RecordBuffer& r) {
        return r.integer(entryField(r, "LASTCHANGEDATE"));
    };
    const auto time = [](const RecordBuffer& r) {
        return r.integer(entryField(r, "LASTCHANGETIME"));
    };
    if (date(incoming) != date(existing))
        return date(incoming) > date(existing);
    return time(incoming) > time(existing);
}

// One more than the highest identifier in use (1 in an empty table).
int nextIdentifier(RecordTable& table, std::int64_t& id) {
    RecordBuffer last(passwordsTable().description);
    const int key = passwordsTable().description->keyIndex("P_:KEYID");
    int code = table.setPosition({key, nullptr, 0, false});
    if (code == file_code::kOk)
        code = table.previous(last);
    if (code == file_code::kRecordNotAvailable || code == file_code::kRecordNotFound) {
        id = 1;
        return file_code::kOk;
    }
    id = last.integer(last.field("P_:ID")) + 1;
    return code;
}

// The checks every account write passes (the level the access layer gives, the range of the
// seconds to wait); a refused record is reported like a failed write.
bool acceptable(RecordBuffer& record, std::string& errorText) {
    if (const auto refused = failedRangeCheck(passwordsTable(), record)) {
        errorText =
            "The value of " + refused->fieldText + " must be between " + refused->rangeText + ".";
        return false;
    }
    return true;
}

// Rolls back on destruction unless commit was called. The Unchanged and Failed returns in
// mergeEntry therefore undo everything written so far.
class Transaction {
public:
    explicit Transaction(RecordFileDriver& driver) : m_driver(driver) {}
    ~Transaction() {
        if (m_open)
            m_driver.rollback();
    }
    int begin(RecordTable& table) {
        RecordTable* const tables[] = {&table};
        const int code = m_driver.beginTransaction(tables, kLockWaitSeconds);
        m_open = code == file_code::kOk;
        return code;
    }
    int commit() {
        m_open = false;
        return m_driver.commit();
    }

private:
    RecordFileDriver& m_driver;
    bool m_open = false;
};

} // namespace

MergeResult mergeEntry(RecordFileDriver& driver, RecordTable& passwords, const RecordBuffer& entry,
                       std::string_view attachment, const std::string& receiver,
                       std::string& errorText, std::string& whichFailed) {
    // Assumed to be an add until a match turns it into an update.
    whichFailed = text::kAddError;
    Transaction transaction(driver);
    int code = transaction.begin(passwords);
    if (code != file_code::kOk) {
        errorText = failureText(passwords, code);
        return MergeResult::Failed;
    }
    RecordBuffer incoming(passwordsTable().description);
    copyFixedFields(entry, incoming, true);
    incoming.setText(incoming.field("P_:USER"), receiver);
    copyMemos(entry, incoming);
    const int blob = incoming.field("P_:ENCRYPTEDFILE");

    // The copy carries the key fields into the lookup; on success get overwrites it with the
    // stored record.
    RecordBuffer existing = incoming;
    code = passwords.get(passwordsTable().description->keyIndex("P_:KEYNAME"), existing);
    MergeResult result = MergeResult::Added;
    if (code == file_code::kOk) {
        // A tie in date and time also keeps the stored entry.
        if (!incomingIsNewer(existing, incoming))
            return MergeResult::Unchanged;
        whichFailed = text::kUpdateError;
        // The entry takes every field of the incoming one but keeps its own identifier: the
        // sender's may belong to another entry here.
        copyFixedFields(incoming, existing, true);
        copyMemos(incoming, existing);
        if (!acceptable(existing, errorText))
            return MergeResult::Failed;
        code = passwords.put(existing);
        if (code == file_code::kOk)
            code = passwords.writeBlob(existing, blob, attachment);
        result = MergeResult::Updated;
    } else if (code == file_code::kRecordNotFound || code == file_code::kRecordNotAvailable) {
        std::int64_t id = 0;
        code = nextIdentifier(passwords, id);
        incoming.setInteger(incoming.field("P_:ID"), id);
        if (code == file_code::kOk && !acceptable(incoming, errorText))
            return MergeResult::Failed;
        if (code == file_code::kOk)
            code = passwords.add(incoming);
        if (code == file_code::kOk && !attachment.empty())
            code = passwords.writeBlob(incoming, blob, attachment);
    }
    if (code == file_code::kOk)
        code = transaction.commit();
    // Covers failures of put, add, writeBlob, the identifier lookup and the commit alike.
    if (code != file_code::kOk) {
        errorText = failureText(passwords, code);
        return MergeResult::Failed;
    }
    return result;
}

} // namespace vn::sync

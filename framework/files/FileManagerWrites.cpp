/*
 * Adds, numbers, rewrites and deletes a table's records through FileManager's record buffer, and
 * reports every refusal to the user. prime clears the buffer and sets initial values; with an
 * auto-number key, reserveNumber also adds the record at once under the next free number. insert
 * then overwrites that reserved record, and cancelInsert deletes it. The calling thread's
 * autoNumberDone flag ties these three steps together. update and remove go through an attached
 * RelationManager when it has links, and straight to the table otherwise; their failures end in
 * reportPutFailure or in the delete retry loop.
 */
#include "framework/files/FileManager.h"
#include "framework/files/FileMessages.h"
#include "framework/files/RelationManager.h"
#include "framework/files/TableRules.h"
#include "framework/messages/MessageManager.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn {
namespace {

// How many tryReserve calls make one round before "Auto Increment Error" is asked. A round ends
// early on success or on a duplicate of another key.
constexpr int kReserveAttempts = 3;

} // namespace

// Asks the table which key the buffer duplicates and shows that key's keyDescriptions entry as the
// message text. The text is empty when the driver names no key. Always returns Failed.
FileLevel FileManager::reportDuplicateKey(RecordTable& table, const RecordBuffer& record) {
    int key = -1;
    table.findDuplicateKey(record, key);
    const std::string description =
        key >= 0 ? setup_.keyDescriptions[static_cast<std::size_t>(key)] : std::string();
    state().lastError = file_message::kDuplicateKey;
    messages_.setFile(setup_.displayName);
    messages_.throwWithText(description, file_message::kDuplicateKey);
    return FileLevel::Failed;
}

// ---- prime and insert ----------------------------------------------------------------------

FileLevel FileManager::prime() {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    // The buffer is cleared before initialValues, so a field without an initial value starts empty
    // instead of keeping the previous record's value.
    record_.clear();
    if (rules_ != nullptr) {
        rules_->initialValues(record_);
    }
    // The flag is reset before anything else, so cancelInsert deletes nothing after a prime
    // without auto-numbering or after a failed reservation.
    s.autoNumberDone = false;
    if (setup_.autoNumberKey < 0) {
        return FileLevel::Ok;
    }
    return reserveNumber(s);
}

// Numbers the record buffer with the highest number in use + 1 (within the leading key
// components the buffer holds) and adds it at once, so that no other station takes the number.
int FileManager::tryReserve(State& s) {
    RecordTable& table = *s.table;
    const int key = setup_.autoNumberKey;
    const KeyDescription& k = description().keys()[static_cast<std::size_t>(key)];
    // Every component except the last fixes the range. Example: a key (Order, Line) gives fixed 1,
    // so with Order 7 in the buffer only order 7's lines are searched. A one-component key gives
    // 0, which searches the whole table.
    const int fixed = static_cast<int>(k.components.size()) - 1;
    const int field = description().keyFields(key).back();
    RecordBuffer probe = record_;
    // The leading components (if any) fix the range; the number itself is searched from the end.
    const KeyPosition position{key, fixed > 0 ? &probe : nullptr, fixed, fixed > 0};
    if (const int code = table.setPosition(position); code != file_code::kOk) {
        return code;
    }
    // The highest number comes last in an ascending key and first in a descending one.
    const int read = k.components.back().descending ? table.next(probe) : table.previous(probe);
    // An empty range (kRecordNotAvailable) leaves highest at 0, so numbering starts at 1. Example:
    // a highest line of 3 for order 7 gives 4.
    std::int64_t highest = 0;
    if (read == file_code::kOk) {
        highest = probe.integer(field);
    } else if (read != file_code::kRecordNotAvailable) {
        return read;
    }
    const std::int64_t before = record_.integer(field);
    if (!record_.setInteger(field, highest + 1)) {
        // The field cannot hold the next number (a one-byte key after 255): never wrap around.
        record_.setInteger(field, before);
        return publishFileStatus({file_code::kDriverError, driver_code::kInvalidArgument,
                                  "Every number of the key is in use"});
    }
    // If another station adds the same number first, this add fails with kDuplicateKey, and
    // reserveNumber reads the highest number again.
    return table.add(record_);
}

FileLevel FileManager::reserveNumber(State& s) {
    record_.setIdentity({});
    for (;;) {
        for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
            s.lastCode = tryReserve(s);
            if (s.lastCode == file_code::kOk) {
                s.autoNumberDone = true;
                return FileLevel::Ok;
            }
            // A duplicate on the auto-number key itself, or one the driver cannot place (key -1),
            // means the number was taken between the read and the add. In that case the next
            // attempt reads the highest number again.
            if (s.lastCode == file_code::kDuplicateKey) {
                // Another key's value is taken: a new number cannot help.
                int key = -1;
                s.table->findDuplicateKey(record_, key);
                if (key >= 0 && key != setup_.autoNumberKey) {
                    s.lastCode = file_code::kDuplicateKey;
                    return reportDuplicateKey(*s.table, record_);
                }
            }
        }
        // After three failed attempts the user is asked. Going on starts another round of three;
        // any other answer returns Failed with autoNumberDone still false.
        if (report(file_message::kAutoIncrementError) != ResultGoOn) {
            return FileLevel::Failed;
        }
    }
}

FileLevel FileManager::insert() {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    if (validateAll() >= 0) {
        return FileLevel::Failed;
    }
    // After a successful prime the record already exists, so put overwrites the reserved record
    // instead of adding a second one.
    if (s.autoNumberDone) {
        s.lastCode = s.table->put(record_);
    } else if (setup_.autoNumberKey >= 0) {
        // Not primed (an import, say): numbering adds it.
        const FileLevel reserved = reserveNumber(s);
        // The record that numbering added is final, so a later cancelInsert must not delete it.
        s.autoNumberDone = false;
        return reserved;
    } else {
        record_.setIdentity({});
        s.lastCode = s.table->add(record_);
    }
    // Clearing the flag after a successful write stops a later cancelInsert from deleting the
    // saved record.
    if (s.lastCode == file_code::kOk) {
        s.autoNumberDone = false;
        return FileLevel::Ok;
    }
    if (s.lastCode == file_code::kDuplicateKey) {
        return reportDuplicateKey(*s.table, record_);
    }
    report(file_message::kRecordInsertError);
    return FileLevel::Failed;
}

FileLevel FileManager::cancelInsert() {
    State& s = state();
    // This is checked before use(), so when nothing is reserved the call succeeds even if the
    // table is not in use.
    if (!s.autoNumberDone) {
        return FileLevel::Ok;
    }
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    s.lastCode = s.table->remove(record_);
    // Already gone (another station deleted it) is as good as deleted.
    if (s.lastCode == file_code::kOk || s.lastCode == file_code::kRecordNotAvailable) {
        s.autoNumberDone = false;
        return FileLevel::Ok;
    }
    report(file_message::kRecordNotDeleted);
    return FileLevel::Failed;
}

// ---- update --------------------------------------------------------------------------------

FileLevel FileManager::update(UpdateNotice notice) {
    if (relations_ != nullptr && relations_->hasLinks()) {
        return relations_->update(notice);
    }
    return updateWithoutRelations(notice);
}

FileLevel FileManager::updateWithoutRelations(UpdateNotice notice) {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    // validateAll has already reported the refused field, so only the refusal matters here.
    if (validateAll() >= 0) {
        return FileLevel::Failed;
    }
    State& s = state();
    s.lastCode = s.table->put(record_);
    if (s.lastCode == file_code::kOk) {
        return FileLevel::Ok;
    }
    return reportPutFailure(s.lastCode, notice);
}

FileLevel FileManager::reportPutFailure(int code, UpdateNotice notice) {
    State& s = state();
    s.lastCode = code;
    if (code == file_code::kRecordChanged) {
        report(notice == UpdateNotice::Form ? file_message::kRecordChangedForm
                                            : file_message::kRecordChanged);
        // Show what the other station stored, watched again so that the next save can succeed.
        RecordBuffer fresh = record_;
        s.table->watch();
        if (s.table->reread(fresh) == file_code::kOk) {
            record_ = fresh;
        }
        s.lastCode = code;
        return FileLevel::Failed;
    }
    if (code == file_code::kDuplicateKey) {
        return reportDuplicateKey(*s.table, record_);
    }
    report(file_message::kRecordNotUpdated);
    return FileLevel::Failed;
}

// ---- delete --------------------------------------------------------------------------------

FileLevel FileManager::remove(const DeleteRequest& request) {
    // A refused confirmation returns Failed without reporting or recording any message.
    if (request.confirm && messages_.throwMessage(file_message::kConfirmDelete) != ResultGoOn) {
        return FileLevel::Failed;
    }
    DeleteRequest confirmed = request;
    confirmed.confirm = false;
    if (relations_ != nullptr && relations_->hasLinks()) {
        return relations_->remove(confirmed);
    }
    return removeWithoutRelations(confirmed);
}

FileLevel FileManager::removeWithoutRelations(const DeleteRequest& request) {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    // Each failed remove reports "Record Not Deleted". The remove is tried again only when
    // offerRetry is set and the user answers go on to "Record Delete Error", and there is no limit
    // on the rounds.
    for (;;) {
        s.lastCode = s.table->remove(record_);
        if (s.lastCode == file_code::kOk) {
            return FileLevel::Ok;
        }
        report(file_message::kRecordNotDeleted);
        if (!request.offerRetry ||
            messages_.throwMessage(file_message::kRecordDeleteError) != ResultGoOn) {
            return FileLevel::Failed;
        }
    }
}

} // namespace vn

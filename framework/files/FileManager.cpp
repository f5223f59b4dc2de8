/*
 * Manages one record table for its callers: a reference-counted open and close, a physical open
 * that tries fixed remedies, positioned reads into the record buffer, and error reports through
 * the message manager. State holds the table, open count and last codes. There is either one
 * shared State or one per thread when the setup asks for it. Callers open(), then use() before
 * table calls, and close() once per open().
 */
#include "framework/files/FileManager.h"

#include "framework/files/FileMessages.h"
#include "framework/files/RelationManager.h"
#include "framework/files/TableRules.h"
#include "framework/messages/MessageManager.h"
#include "framework/runtime/Utf8.h"
#include "framework/storage/FileErrorCodes.h"

#include <utility>

namespace vn {

FileManager::FileManager(FileManagerSetup setup, RecordFileDriver& driver, MessageManager& messages)
    : setup_(std::move(setup)), driver_(driver), messages_(messages), record_(setup_.description) {
    // Keeps one description per key of the table, each cut to kKeyDescriptionWidth. A short list
    // is padded with empty texts and a long one trimmed.
    setup_.keyDescriptions.resize(setup_.description->keys().size());
    for (std::string& text : setup_.keyDescriptions) {
        text = cutToWidth(text, kKeyDescriptionWidth);
    }
}

FileManager::~FileManager() {
    if (relations_ != nullptr) {
        relations_->primaryGone();
    }
}

// Per-thread states are made on a thread's first call and held in unique_ptrs, so the returned
// reference stays valid while the map grows. The shared state is returned without taking the
// mutex.
FileManager::State& FileManager::state() const {
    if (!setup_.perThread) {
        return shared_;
    }
    std::lock_guard lock(statesMutex_);
    std::unique_ptr<State>& entry = threadStates_[std::this_thread::get_id()];
    if (!entry) {
        entry = std::make_unique<State>();
    }
    return *entry;
}

bool FileManager::setPhysicalName(std::string physicalName) {
    std::lock_guard lock(statesMutex_);
    // Renaming is refused while any state has an open count or a physical open. Otherwise every
    // cached table is dropped, so the next use builds one on the new name.
    if (shared_.openCount > 0 || shared_.opened) {
        return false;
    }
    for (const auto& [thread, entry] : threadStates_) {
        if (entry->openCount > 0 || entry->opened) {
            return false;
        }
    }
    shared_.table.reset();
    threadStates_.clear();
    setup_.physicalName = std::move(physicalName);
    return true;
}

int FileManager::report(int number, const std::string& text) {
    state().lastError = number;
    if (!text.empty()) {
        messages_.setMessageText(text);
    }
    return messages_.throwFile(number, setup_.displayName);
}

FileLevel FileManager::fatal(int number) {
    report(number);
    return FileLevel::Fatal; // only reached when the message was made non-fatal
}

// ---- opening and closing ------------------------------------------------------------------

FileLevel FileManager::open() {
    State& s = state();
    // The count rises even with lazyOpen or an open already done, so each open() is matched by one
    // close().
    ++s.openCount;
    if (setup_.lazyOpen || s.opened) {
        return FileLevel::Ok;
    }
    const FileLevel level = openPhysically(s);
    if (level != FileLevel::Ok) {
        // A failed physical open takes the count back, so a failed open() leaves nothing for
        // close() to undo.
        --s.openCount;
    }
    return level;
}

FileLevel FileManager::close() {
    State& s = state();
    // A close with no open is ignored. The table is closed physically only when the last open is
    // closed.
    if (s.openCount == 0) {
        return FileLevel::Ok;
    }
    if (--s.openCount > 0) {
        return FileLevel::Ok;
    }
    if (s.opened) {
        s.table->close();
        s.opened = false;
        s.readOnly = false;
    }
    s.autoNumberDone = false;
    return FileLevel::Ok;
}

FileLevel FileManager::use() {
    State& s = state();
    // use() without a prior open() is a usage error. With lazyOpen, the physical open happens here
    // on first use.
    if (s.openCount == 0) {
        return fatal(file_message::kFileUsageError);
    }
    if (s.opened) {
        return FileLevel::Ok;
    }
    return openPhysically(s);
}

// The opening steps: open; on a lock or denial wait for the lock-recover time and open again;
// create a missing file; rebuild damaged keys; fall back to read-only. Each remedy is tried once,
// so the loop ends.
FileLevel FileManager::openPhysically(State& s) {
    if (!s.table) {
        s.table = driver_.table(setup_.description, setup_.physicalName, setup_.key);
    }
    RecordTable& table = *s.table;
    // The lock-recover option is sent before the first open and again before the single retry
    // after a lock or denial.
    const std::string recover = "Recover=" + std::to_string(setup_.lockRecoverSeconds);
    table.sendOption(recover);
    std::uint8_t mode = setup_.openMode;
    bool recovered = false;
    bool created = false;
    bool rebuilt = false;
    bool readOnlyTried = false;
    for (;;) {
        int code = table.open(mode);
        if ((code == file_code::kAccessDenied || code == file_code::kFileLocked) && !recovered) {
            recovered = true;
            table.sendOption(recover);
            code = table.open(mode);
        }
        s.lastCode = code;
        // A file that is already open counts as success.
        if (code == file_code::kOk || code == file_code::kFileAlreadyOpen) {
            s.opened = true;
            s.readOnly = table.isReadOnly();
            return FileLevel::Ok;
        }
        if (code == file_code::kFileNotFound && setup_.createIfMissing && !created) {
            created = true;
            if (table.create() != file_code::kOk) {
                return fatal(file_message::kFileCreationError);
            }
            continue;
        }
        if (code == file_code::kKeysNeedRebuilding && setup_.rebuildKeysAllowed && !rebuilt) {
            rebuilt = true;
            report(file_message::kInvalidKey);
            if (table.rebuildKeys() != file_code::kOk) {
                return fatal(file_message::kKeyNotBuilt);
            }
            continue;
        }
        if (code == file_code::kAccessDenied && !isReadOnlyMode(mode) && !readOnlyTried) {
            readOnlyTried = true;
            // The retry keeps only the high four bits of the mode. Since readOnlyTried is set, a
            // second denial ends in the access error.
            mode = static_cast<std::uint8_t>(mode & 0xF0U);
            report(file_message::kAccessDenied);
            continue;
        }
        return fatal(file_message::kFileAccessError);
    }
}

int FileManager::openCount() const {
    return state().openCount;
}

bool FileManager::physicallyOpen() const {
    return state().opened;
}

bool FileManager::readOnly() const {
    return state().readOnly;
}

bool FileManager::autoNumberDone() const {
    return state().autoNumberDone;
}

int FileManager::lastError() const {
    return state().lastError;
}

int FileManager::lastFileCode() const {
    return state().lastCode;
}

// End of file is judged from the last driver code alone.
bool FileManager::endOfFile() const {
    return state().lastCode == file_code::kRecordNotAvailable;
}

RecordTable& FileManager::table() {
    State& s = state();
    if (!s.table) {
        // The table object is made here if needed, but not opened.
        s.table = driver_.table(setup_.description, setup_.physicalName, setup_.key);
    }
    return *s.table;
}

// ---- reading -------------------------------------------------------------------------------

FileLevel FileManager::fetch(int key, bool forChange) {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    // watch() is called before get() when the record is read for change.
    if (forChange) {
        s.table->watch();
    }
    s.lastCode = s.table->get(key, record_);
    if (s.lastCode == file_code::kOk) {
        return FileLevel::Ok;
    }
    // A missing record fails without a message, while any other failing code is reported.
    if (s.lastCode != file_code::kRecordNotFound) {
        report(file_message::kRecordRetrievalError);
    }
    return FileLevel::Failed;
}

FileLevel FileManager::setRange(int key, const RecordBuffer* start, int fixedComponents) {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    s.lastCode = s.table->setPosition({key, start, fixedComponents, fixedComponents > 0});
    if (s.lastCode == file_code::kOk) {
        return FileLevel::Ok;
    }
    report(file_message::kRecordRetrievalError);
    return FileLevel::Failed;
}

FileLevel FileManager::readNext(int direction) {
    if (const FileLevel used = use(); used != FileLevel::Ok) {
        return used;
    }
    State& s = state();
    // A positive direction reads forward, and any other value reads backward.
    s.lastCode = direction > 0 ? s.table->next(record_) : s.table->previous(record_);
    switch (s.lastCode) {
    case file_code::kOk:
        return FileLevel::Ok;
    case file_code::kRecordNotAvailable:
        return FileLevel::Failed; // the end: the caller's to handle, no message
    case file_code::kFileLocked:
        report(file_message::kRecordNotRead);
        return FileLevel::Failed;
    default:
        report(file_message::kRecordRetrievalError);
        return FileLevel::Failed;
    }
}

FileLevel FileManager::next() {
    return readNext(+1);
}

FileLevel FileManager::previous() {
    return readNext(-1);
}

// ---- checks --------------------------------------------------------------------------------

int FileManager::validateAll() {
    // Returns -1 when the file has no rules, and otherwise the result from the rules.
    return rules_ != nullptr ? rules_->validateAll(record_, messages_) : -1;
}

bool FileManager::validateField(int field) {
    // With no rules, every field passes.
    return rules_ == nullptr || rules_->validateField(field, record_, messages_);
}

} // namespace vn

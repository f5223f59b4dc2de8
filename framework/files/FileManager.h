#pragma once

#include "framework/files/FileLevel.h"
#include "framework/files/FileManagerSetup.h"
#include "framework/storage/RecordFileDriver.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vn {

class MessageManager;
class RelationManager;
class TableRules;

// Which "Record Was Not Updated" a failed concurrent update shows: the plain one, or the one of
// a form that now displays the other station's values.
enum class UpdateNotice { Plain, Form };

struct DeleteRequest {
    bool confirm = false;    // ask "Confirm Delete" first
    bool offerRetry = false; // after a failure, ask "Record Delete Error" and try again on Yes
};

// The one way to a table: counted and lazy opens, the opening steps with their messages,
// auto-numbering, validated writes, concurrency checks and the record buffer of the table.
// Every failure is reported to the user here; callers act on the level returned.
class FileManager {
public:
    FileManager(FileManagerSetup setup, RecordFileDriver& driver, MessageManager& messages);
    ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    const FileManagerSetup& setup() const { return setup_; }
    const std::string& label() const { return setup_.label; }
    const std::string& displayName() const { return setup_.displayName; }
    const TableDescription& description() const { return *setup_.description; }
    RecordFileDriver& driver() const { return driver_; }
    MessageManager& messages() const { return messages_; }
    // The table's record buffer, shared by every window of the process.
    RecordBuffer& record() { return record_; }

    // Not owned; nullptr for a table without checks or initial values.
    void setRules(const TableRules* rules) { rules_ = rules; }
    // Changes the file behind the table (synchronisation files, containers). False while any
    // thread has the table open.
    bool setPhysicalName(std::string physicalName);

    FileLevel open();
    FileLevel close();
    // Opens the file now if it is open but not yet physically; "File Usage Error" when the
    // calling thread has not opened the table.
    FileLevel use();

    int openCount() const;
    bool physicallyOpen() const;
    bool readOnly() const;
    bool autoNumberDone() const;
    // The number of the last message reported (0: none), and the last driver code.
    int lastError() const;
    int lastFileCode() const;
    // The last read stopped at the end of the file or range.
    bool endOfFile() const;

    // A fresh record: buffer cleared, initial values, and with auto-numbering the next number
    // reserved by adding the record at once.
    FileLevel prime();
    FileLevel insert();
    // Deletes the record that prime reserved (nothing to do when none was).
    FileLevel cancelInsert();

    // The first record whose key value equals the one in the record buffer. Failed without a
    // message when there is none. forChange: watched, for a later update.
    FileLevel fetch(int key, bool forChange = false);
    // Sequential reads in key order. start: nullptr for the whole table; fixedComponents
    // leading key components of start limit the range.
    FileLevel setRange(int key, const RecordBuffer* start = nullptr, int fixedComponents = 0);
    FileLevel next();
    FileLevel previous();

    // Writes the record buffer back over the record it was fetched for change as; through the
    // relation manager when the table has linked tables.
    FileLevel update(UpdateNotice notice = UpdateNotice::Plain);
    FileLevel remove(const DeleteRequest& request = {});

    // -1 when acceptable, otherwise the refused field (already reported).
    int validateAll();
    bool validateField(int field);

    // For the relation manager: the calling thread's table (use() first) and the linking.
    RecordTable& table();
    void setRelations(RelationManager* relations) { relations_ = relations; }
    void setLastError(int number) { state().lastError = number; }
    // Reports message number for this table (with text for "%Message") and remembers it.
    int report(int number, const std::string& text = {});
    // What a failed put of the record buffer means for the user.
    FileLevel reportPutFailure(int code, UpdateNotice notice);
    FileLevel reportDuplicateKey(RecordTable& table, const RecordBuffer& record);
    FileLevel updateWithoutRelations(UpdateNotice notice);
    FileLevel removeWithoutRelations(const DeleteRequest& request);

private:
    struct State {
        int openCount = 0;
        bool opened = false;
        bool autoNumberDone = false;
        int lastError = 0;
        int lastCode = 0;
        bool readOnly = false;
        std::unique_ptr<RecordTable> table;
    };

    State& state() const;
    FileLevel openPhysically(State& state);
    FileLevel readNext(int direction);
    FileLevel reserveNumber(State& state);
    int tryReserve(State& state);
    FileLevel fatal(int number);

    FileManagerSetup setup_;
    RecordFileDriver& driver_;
    MessageManager& messages_;
    const TableRules* rules_ = nullptr;
    RelationManager* relations_ = nullptr;
    RecordBuffer record_;
    mutable std::mutex statesMutex_;
    mutable std::map<std::thread::id, std::unique_ptr<State>> threadStates_;
    mutable State shared_;
};

} // namespace vn

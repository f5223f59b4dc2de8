#pragma once

#include "framework/storage/RecordBuffer.h"
#include "framework/storage/TableDescription.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vn {

// How a table's file is protected.
enum class Protection {
    OwnerKey,         // encrypted with the database owner key
    WordListPassword, // encrypted with the word-list password
    None,             // stored in the clear (send-text favourites only)
};

// A numeric field that must lie within bounds, with the texts of its "Range Error".
struct RangeCheck {
    std::string field;
    long low = 0;
    long high = 0;
    std::string fieldText; // %Field of the message
    std::string rangeText; // %Message of the message
};

// Everything the access layer needs to know about one table of the vault.
struct TableInfo {
    std::string dictionaryName; // "Passwords"
    std::string prefix;         // "P_"
    std::string physicalName;   // "VN_DATA\!Pwd"; the initial one for tables with a variable name
    std::string displayName;    // names the table in file error messages
    int structureVersion = 0;
    Protection protection = Protection::OwnerKey;
    bool inMonitorProgram = false;
    TableDescriptionPtr description;
    // Per key, in key order: the description shown in "Duplicate Key Error".
    std::vector<std::string> keyDescriptions;
    // The key whose single component is numbered automatically on insert; -1 for none.
    int autoNumberKey = -1;
    std::vector<RangeCheck> rangeChecks;
    // Initial values of a freshly primed record (today for creation dates).
    std::function<void(RecordBuffer&, long today)> initialValues;
    // Applied to every record just before validation for a write.
    std::function<void(RecordBuffer&)> beforeWrite;
};

// The first range check the record fails, if any (after the table's before-write rule).
std::optional<RangeCheck> failedRangeCheck(const TableInfo& table, RecordBuffer& record);

const TableInfo& usersTable();
const TableInfo& passwordsTable();
const TableInfo& configurationTable();
const TableInfo& levelsTable();
const TableInfo& wordsTable();
const TableInfo& scriptPasteTable();
const TableInfo& syncFileTable();
const TableInfo& seefTable();

// Every table, in the order the programs announce them.
std::vector<const TableInfo*> allTables();

} // namespace vn

/*
 * Holds the range-check helper and the list of every table the table files declare.
 */
#include "data/TableInfo.h"

namespace vn {

std::optional<RangeCheck> failedRangeCheck(const TableInfo& table, RecordBuffer& record) {
    // The before-write rule runs first and changes the record, so a Passwords record is checked
    // with level 10000, whatever level it held before.
    if (table.beforeWrite)
        table.beforeWrite(record);
    for (const RangeCheck& check : table.rangeChecks) {
        const std::int64_t value = record.integer(record.field(check.field));
        if (value < check.low || value > check.high)
            return check;
    }
    return std::nullopt;
}

std::vector<const TableInfo*> allTables() {
    return {&configurationTable(), &passwordsTable(), &seefTable(),  &scriptPasteTable(),
            &syncFileTable(),      &usersTable(),     &wordsTable(), &levelsTable()};
}

} // namespace vn

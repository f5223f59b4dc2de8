#pragma once

#include <string>
#include <string_view>

namespace vn {

// A physical table name split into the database file and the table inside it:
// "VN_DATA\!Users" is the table "Users" in "VN_DATA.TPS". A name without "\!" is a file with one
// table, kept under kSingleTableName. A file part without an extension gets ".TPS".
struct RecordFileName {
    std::string file;
    std::string table;
};

inline constexpr const char* kSingleTableName = "Records";
inline constexpr const char* kDefaultExtension = ".TPS";

// False when the name has no file part or an empty table part.
bool parseRecordFileName(std::string_view physicalName, RecordFileName& result);

} // namespace vn

#pragma once

#include <string>
#include <string_view>

namespace vn {
class RecordBuffer;
class RecordFileDriver;
class RecordTable;
} // namespace vn

namespace vn::sync {

enum class MergeResult { Added, Updated, Unchanged, Failed };

// Merges one incoming entry (SyncFile layout) into the receiver's entries in one transaction of
// the Passwords file: the entry with its notes and attached file is written whole, or nothing
// of it is. Failed sets errorText to the reason and whichFailed to the message for the person.
MergeResult mergeEntry(RecordFileDriver& driver, RecordTable& passwords, const RecordBuffer& entry,
                       std::string_view attachment, const std::string& receiver,
                       std::string& errorText, std::string& whichFailed);

} // namespace vn::sync

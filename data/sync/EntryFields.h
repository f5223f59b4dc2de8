#pragma once

#include <string>
#include <string_view>

namespace vn {
class RecordBuffer;
class RecordTable;
} // namespace vn

namespace vn::sync {

// Passwords and SyncFile records share one layout under two prefixes ("P_", "SF_"): fields are
// copied by their place in it. The fixed fields (everything but the memos and the BLOB), except
// the identifier and the owner when skipIdAndUser is set.
void copyFixedFields(const RecordBuffer& from, RecordBuffer& to, bool skipIdAndUser);
// The two memos (notes, more notes).
void copyMemos(const RecordBuffer& from, RecordBuffer& to);
// The field of the layout by its name without prefix ("USER", "ENCRYPTEDFILE").
int entryField(const RecordBuffer& record, std::string_view name);

// The reason a record-file call failed, for messages.
std::string failureText(const RecordTable& table, int code);

} // namespace vn::sync

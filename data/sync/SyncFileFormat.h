#pragma once

#include "framework/storage/TableDescription.h"

#include <optional>
#include <string>

namespace vn::sync {

// A synchronisation file is a record file encrypted with the owner key (like a container) that
// holds two tables:
//   "Header": one record; the format version, an Argon2id verifier of the sender's password
//             (never the password), the random salt and cost of the key derived from that
//             password, and how many entries follow.
//   "Sealed": one record per entry, numbered from 1 in the order the receiver reads them; the
//             entry (a SyncFile record with its notes and attached file) sealed with the key
//             derived from the password and the owner key.
// So a copy of the program alone does not open the entries: the password is needed too.
inline constexpr long kFormatVersion = 1;

const TableDescriptionPtr& headerDescription();
const TableDescriptionPtr& sealedDescription();

// The physical names of the two tables in file; nothing when the path cannot name a record
// file exactly (an empty path).
std::optional<std::string> headerTableName(const std::string& file);
std::optional<std::string> sealedTableName(const std::string& file);

} // namespace vn::sync

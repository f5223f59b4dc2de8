#pragma once

#include "framework/storage/TableDescription.h"

#include <string>
#include <vector>

namespace vn {

// The account record's fields with the given prefix ("P_" for the vault's Passwords table,
// "SF_" for a synchronisation file, which carries the same layout).
std::vector<FieldDescription> passwordRecordFields(const std::string& prefix);

} // namespace vn

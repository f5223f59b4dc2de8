#pragma once

#include "data/TableInfo.h"

#include <string>
#include <vector>

namespace vn {

// Small helpers for declaring keys: every key but one compares its text without regard to case
// (so "Anne" and "anne" are one user, as a person would expect); the URL order keeps case.
struct KeySpec {
    std::string name;
    std::vector<std::string> fields;
    bool unique = false;
    std::string description;
    bool caseSensitive = false;
    // Reserved records, still blank, stay out of this unique key (see KeyDescription).
    bool excludeBlank = false;
};

// Fills the description and the key descriptions of the table from its fields and keys.
void describeTable(TableInfo& table, const std::string& tableName,
                   std::vector<FieldDescription> fields, const std::vector<KeySpec>& keys);

} // namespace vn

/*
 * Turns a table's field list and key specifications into a validated TableDescription and attaches
 * it to a TableInfo.
 */
#include "data/TableBuilder.h"

#include <memory>
#include <stdexcept>

namespace vn {

void describeTable(TableInfo& table, const std::string& tableName,
                   std::vector<FieldDescription> fields, const std::vector<KeySpec>& keys) {
    std::vector<KeyDescription> keyDescriptions;
    for (const KeySpec& spec : keys) {
        KeyDescription key;
        key.name = spec.name;
        key.unique = spec.unique;
        // Keys compare case-insensitively unless the spec asks for case to count.
        key.caseInsensitive = !spec.caseSensitive;
        key.excludeBlank = spec.excludeBlank;
        for (const std::string& field : spec.fields)
            key.components.push_back({field, false});
        keyDescriptions.push_back(std::move(key));
        // The descriptions are appended in key order so that they line up with key indices; a
        // second call on the same table would append a second set.
        table.keyDescriptions.push_back(spec.description);
    }
    auto description = std::make_shared<TableDescription>(tableName, std::move(fields),
                                                          std::move(keyDescriptions));
    const std::string problem = description->validate();
    if (!problem.empty()) // a declaration fault of this program, found by the first test run
        throw std::logic_error("table " + tableName + ": " + problem);
    table.description = std::move(description);
}

} // namespace vn

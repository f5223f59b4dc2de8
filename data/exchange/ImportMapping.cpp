/*
 * Builds the columns for an import from a delimited file and fills an ImportPlan that names the
 * column feeding each exchange field. readImportColumns takes the first line as the columns'
 * values and uses the second line to spot number columns. It then leaves that first line current,
 * so showImportLine can show it and later lines. autoAssign matches the shown values first against
 * the exchange field names, then against other programs' usual column names.
 */
#include "data/exchange/ImportMapping.h"

#include "data/exchange/DelimitedFile.h"

#include <algorithm>

namespace vn {
namespace {

constexpr const char* kColumnPicture = "@S1000";
constexpr const char* kNumberColumnPicture = "@N30.9";
// Shown values are cut to their first 100 characters.
constexpr std::size_t kShownValue = 100;

// True while a column still has a picture given when it was read, so a picture already changed for
// it is not overwritten.
bool builtPicture(const std::string& picture) {
    return picture == kColumnPicture || picture == kNumberColumnPicture;
}

void takeFormattedPicture(ImportColumn& column, std::size_t field) {
    const char* picture = exchangeFields()[field].picture;
    if (delimitedKind(picture) == DelimitedKind::Formatted && builtPicture(column.picture))
        column.picture = picture;
}

} // namespace

std::string importColumnName(std::size_t column) {
    // One-based: column 0 is named "Field_1".
    return "Field_" + std::to_string(column + 1);
}

bool ImportPlan::anyAssigned() const {
    return std::any_of(targetColumn.begin(), targetColumn.end(), [](int c) { return c >= 0; });
}

std::vector<ImportColumn> readImportColumns(DelimitedFile& file) {
    std::vector<ImportColumn> columns;
    file.rewind();
    if (!file.readLine())
        return columns;
    while (file.nextField() != FieldRead::None)
        columns.push_back({kColumnPicture, file.field().substr(0, kShownValue)});
    if (file.readLine()) {
        for (ImportColumn& column : columns) {
            // Only a field read unquoted on the second line makes its column numeric; quoted
            // fields keep the text picture.
            if (file.nextField() == FieldRead::Unquoted)
                column.picture = kNumberColumnPicture;
        }
    }
    // Rewound and read again so that the first line is current for the caller, as the header
    // promises.
    file.rewind();
    file.readLine();
    return columns;
}

void showImportLine(DelimitedFile& file, std::vector<ImportColumn>& columns) {
    for (ImportColumn& column : columns) {
        file.nextField();
        column.value = file.field().substr(0, kShownValue);
    }
}

// Fields that already have a column in the plan are left alone by both passes.
bool autoAssign(std::vector<ImportColumn>& columns, ImportPlan& plan) {
    bool matched = false;
    for (std::size_t field = 0; field < kExchangeFieldCount; ++field) {
        if (plan.targetColumn[field] >= 0)
            continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].value == exchangeFields()[field].name) {
                plan.targetColumn[field] = static_cast<int>(c);
                takeFormattedPicture(columns[c], field);
                matched = true;
                break;
            }
        }
    }
    // Other programs' names: each column feeds one field, the best-named column first.
    std::vector<bool> used(columns.size(), false);
    // Columns claimed by the exact pass, or already in the plan, are not offered again; indexes
    // beyond the columns are ignored.
    for (const int c : plan.targetColumn) {
        if (c >= 0 && static_cast<std::size_t>(c) < used.size())
            used[static_cast<std::size_t>(c)] = true;
    }
    for (std::size_t field = 0; field < kExchangeFieldCount; ++field) {
        if (plan.targetColumn[field] >= 0)
            continue;
        int best = -1;
        int bestPriority = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnNameMatch match = usualColumnName(columns[c].value);
            if (used[c] || match.field != static_cast<int>(field))
                continue;
            // The strict comparison keeps the first column among equal priorities. When "email"
            // and "username" both name the login field, the lower priority wins whatever their
            // order.
            if (best < 0 || match.priority < bestPriority) {
                best = static_cast<int>(c);
                bestPriority = match.priority;
            }
        }
        if (best >= 0) {
            // Unlike the exact pass, this match does not give the column the field's picture.
            plan.targetColumn[field] = best;
            used[static_cast<std::size_t>(best)] = true;
            matched = true;
        }
    }
    return matched;
}

} // namespace vn

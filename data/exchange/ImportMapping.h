#pragma once

#include "data/exchange/ExchangeFields.h"

#include <array>
#include <string>
#include <vector>

namespace vn {

class DelimitedFile;

// A column of the file being imported: "Field_" and its number, its picture, and its value in
// the line now shown.
struct ImportColumn {
    std::string picture;
    std::string value;
};

std::string importColumnName(std::size_t column);

// Which column feeds each of the twenty fields (-1: none), the columns' pictures and whether
// the first line is a header.
struct ImportPlan {
    std::vector<std::string> pictures;
    std::array<int, kExchangeFieldCount> targetColumn{};
    bool stripHeader = false;

    ImportPlan() { targetColumn.fill(-1); }
    bool anyAssigned() const;
};

// The columns from the file's first line (picture "@S1000"); those that a second line holds
// unquoted become "@N30.9". The file is left with its first line read again.
std::vector<ImportColumn> readImportColumns(DelimitedFile& file);
// Puts the fields of the line just read into the columns' values.
void showImportLine(DelimitedFile& file, std::vector<ImportColumn>& columns);

// "A&uto": every field without a column gets the first column whose value is the field's name
// exactly; then fields still without one get a column whose value is a usual column name of
// other programs (see usualColumnName). A field with a date, time or pattern picture takes that
// picture for its column while the column keeps the picture it was built with. True when any
// column was matched (the first line is then a header).
bool autoAssign(std::vector<ImportColumn>& columns, ImportPlan& plan);

} // namespace vn

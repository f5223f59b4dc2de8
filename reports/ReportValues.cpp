/*
 * Renders one field of a record as report text, choosing the format from the kind that
 * findReportField registers for it; the password field goes through clearPassword instead, so its
 * padding is dropped.
 */
#include "reports/ReportValues.h"

#include "framework/runtime/Picture.h"
#include "framework/storage/RecordBuffer.h"
#include "reports/ReportKinds.h"

namespace vn {

std::string clearPassword(const RecordBuffer& record) {
    std::string_view bytes = record.bytes(record.field("P_:PASSWORD"));
    // Trailing spaces and NUL bytes are trimmed, and a field that is all padding gives npos and so
    // an empty string.
    const auto end = bytes.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string() : std::string(bytes.substr(0, end + 1));
}

std::string fieldText(const RecordBuffer& record, const std::string& field) {
    if (field == "P_:PASSWORD")
        return clearPassword(record);
    const ReportField* info = findReportField(field);
    const int index = record.field(field);
    // A field with no entry in the report field table prints as plain text.
    if (info == nullptr || info->kind == ReportField::Kind::Text)
        return std::string(record.text(index));
    const long value = static_cast<long>(record.integer(index));
    switch (info->kind) {
    case ReportField::Kind::Date:
        // Zero stands for no date, so it prints blank instead of being formatted.
        return value == 0 ? std::string() : formatDate("@d17", value);
    case ReportField::Kind::Time:
        return value == 0 ? std::string() : formatTime("@t3", value);
    default:
        return std::to_string(value);
    }
}

} // namespace vn

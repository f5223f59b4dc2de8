/*
 * Copies fields between Passwords and SyncFile records by their place in a shared layout. Each
 * field is found by its name after the record's own prefix, so one call works across both
 * prefixes. Also turns a record-file failure code into message text.
 */
#include "data/sync/EntryFields.h"

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordBuffer.h"
#include "framework/storage/RecordTable.h"

namespace vn::sync {
namespace {

// The first field's name up to and including its colon, e.g. "SF_:" for a field named "SF_:ID".
// Without a colon the prefix is empty.
std::string prefixOf(const RecordBuffer& record) {
    const std::string& first = record.description().fields().front().name;
    return first.substr(0, first.find(':') + 1);
}

void copyField(const RecordBuffer& from, RecordBuffer& to, int field) {
    switch (from.description().fields()[static_cast<std::size_t>(field)].kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        to.setText(field, from.text(field));
        break;
    case FieldKind::Binary:
        to.setBytes(field, from.bytes(field));
        break;
    case FieldKind::Blob:
        break;
    default:
        to.setInteger(field, from.integer(field));
        break;
    }
}

} // namespace

int entryField(const RecordBuffer& record, std::string_view name) {
    return record.field(prefixOf(record) + std::string(name));
}

// Relies on both records having the same layout. The ID and USER positions are looked up in from
// and skipped by index.
void copyFixedFields(const RecordBuffer& from, RecordBuffer& to, bool skipIdAndUser) {
    const int id = entryField(from, "ID");
    const int user = entryField(from, "USER");
    const auto& fields = from.description().fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i);
        if (!isFixedKind(fields[i].kind) || (skipIdAndUser && (field == id || field == user)))
            continue;
        copyField(from, to, field);
    }
}

// Each memo is found under each record's own prefix, so notes move between the two layouts.
void copyMemos(const RecordBuffer& from, RecordBuffer& to) {
    for (const char* memo : {"NOTES", "MORENOTES"})
        to.setText(entryField(to, memo), from.text(entryField(from, memo)));
}

// Prefers the driver's text for a driver error, unless that text is empty.
std::string failureText(const RecordTable& table, int code) {
    if (code == file_code::kDriverError && !table.lastDriverText().empty())
        return table.lastDriverText();
    return fileErrorText(code);
}

} // namespace vn::sync

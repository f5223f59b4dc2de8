#pragma once

#include "framework/storage/TableDescription.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// Which stored record a buffer was read from or written to. The driver keeps it; callers copy it
// along with the buffer (saving and restoring a buffer keeps its place in the file).
struct RecordIdentity {
    std::int64_t rowId = 0;   // 0: the buffer is not tied to a stored record
    std::int64_t version = 0; // the record's change counter when it was read
    bool watched = false;     // a put checks that version before writing
};

// One record of a table in memory: the fixed fields and memos. BLOB contents are not held here;
// they are read and written as byte blocks through the table. Contents are wiped when the
// buffer is cleared or destroyed, because records carry secrets.
class RecordBuffer {
public:
    explicit RecordBuffer(TableDescriptionPtr description);
    RecordBuffer(const RecordBuffer& other) = default;
    RecordBuffer& operator=(const RecordBuffer& other);
    RecordBuffer(RecordBuffer&& other) noexcept = default;
    RecordBuffer& operator=(RecordBuffer&& other) noexcept;
    ~RecordBuffer();

    const TableDescription& description() const { return *description_; }
    const TableDescriptionPtr& descriptionPtr() const { return description_; }
    int field(std::string_view name) const { return description_->fieldIndex(name); }

    // Blank texts and memos, zero numbers, blank-filled binary fields; not tied to a record.
    void clear();

    // Text and memo fields. The value is cut to the field's width in bytes, never inside a UTF-8
    // sequence; a text field drops trailing blanks. False when the field is not text or memo, or
    // when the value had to be cut.
    bool setText(int field, std::string_view value);
    // The value without trailing blanks (memos as stored).
    std::string_view text(int field) const;
    // A text field padded with blanks to its width.
    std::string paddedText(int field) const;

    // Integer, date and time fields. A value outside the field's range is stored as the field
    // would hold it (wrapped to its size) and reported with false.
    bool setInteger(int field, std::int64_t value);
    std::int64_t integer(int field) const;

    // Binary fields: exactly width bytes. Shorter values are padded with blanks, longer ones cut
    // (reported with false).
    bool setBytes(int field, std::string_view value);
    std::string_view bytes(int field) const;
    // The binary field's bytes for changing in place (the field ciphers work this way); its
    // width never changes. Empty when the field is not binary.
    std::span<char> mutableBytes(int field);

    const RecordIdentity& identity() const { return identity_; }
    void setIdentity(const RecordIdentity& identity) { identity_ = identity; }

    // Same field values (identity not compared).
    bool sameValues(const RecordBuffer& other) const;

private:
    bool fieldIs(int field, bool (*accept)(FieldKind)) const;
    void wipe();

    TableDescriptionPtr description_;
    std::vector<std::int64_t> numbers_;
    std::vector<std::string> strings_;
    RecordIdentity identity_;
};

} // namespace vn

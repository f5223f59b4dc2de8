/*
 * Holds one record's field values in memory and keeps secrets out of freed memory. Integer kinds
 * live in numbers_ and text, memo and binary fields in strings_, both indexed by field position in
 * the description. Each setter checks the field's kind through fieldIs before storing, and reports
 * whether the value fitted. Strings are zeroed before they are overwritten, cleared, reassigned or
 * destroyed. The record identity travels with copies and moves but is left out of value
 * comparison.
 */
#include "framework/storage/RecordBuffer.h"

#include "framework/runtime/Utf8.h"

#include <limits>
#include <sodium.h>
#include <utility>

namespace vn {
namespace {

// Resizing to capacity first zeroes the whole allocation, including bytes left from longer earlier
// contents; clear then keeps the emptied buffer for reuse.
void wipeString(std::string& s) {
    s.resize(s.capacity());
    sodium_memzero(s.data(), s.size());
    s.clear();
}

bool acceptsText(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::Memo;
}
bool acceptsInteger(FieldKind kind) {
    return isIntegerKind(kind);
}
bool acceptsBinary(FieldKind kind) {
    return kind == FieldKind::Binary;
}

// The value a field of that kind holds after being assigned v, as a fixed-size integer would.
std::int64_t wrapToKind(FieldKind kind, std::int64_t v) {
    // Examples: 300 as Byte gives 44, 40000 as Short gives -25536, and each kind not listed wraps
    // to 32 bits.
    switch (kind) {
    case FieldKind::Byte:
        return static_cast<std::uint8_t>(v);
    case FieldKind::Short:
        return static_cast<std::int16_t>(v);
    case FieldKind::UShort:
        return static_cast<std::uint16_t>(v);
    case FieldKind::ULong:
        return static_cast<std::uint32_t>(v);
    default:
        return static_cast<std::int32_t>(v);
    }
}

} // namespace

// Both vectors get one slot per field, so a field's index addresses either one. The description
// must not be null, since it is dereferenced here.
RecordBuffer::RecordBuffer(TableDescriptionPtr description)
    : description_(std::move(description)), numbers_(description_->fields().size()),
      strings_(description_->fields().size()) {
    clear();
}

RecordBuffer& RecordBuffer::operator=(const RecordBuffer& other) {
    if (this != &other) {
        // The old strings are zeroed first, because assigning over them may free or reuse their
        // buffers without clearing them.
        wipe();
        description_ = other.description_;
        numbers_ = other.numbers_;
        strings_ = other.strings_;
        identity_ = other.identity_;
    }
    return *this;
}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
    if (this != &other) {
        wipe();
        description_ = std::move(other.description_);
        numbers_ = std::move(other.numbers_);
        strings_ = std::move(other.strings_);
        identity_ = other.identity_;
    }
    return *this;
}

RecordBuffer::~RecordBuffer() {
    wipe();
}

void RecordBuffer::wipe() {
    for (std::string& s : strings_) {
        wipeString(s);
    }
}

void RecordBuffer::clear() {
    // wipe empties every string, so texts and memos start empty; only binary fields are refilled
    // to their width.
    wipe();
    const auto& fields = description_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        numbers_[i] = 0;
        if (fields[i].kind == FieldKind::Binary) {
            strings_[i].assign(fields[i].width, ' ');
        }
    }
    // A zero rowId marks the buffer as not tied to a stored record.
    identity_ = RecordIdentity{};
}

bool RecordBuffer::fieldIs(int field, bool (*accept)(FieldKind)) const {
    // The index is checked against numbers_, which has one entry per field, before the kind is
    // looked up.
    return field >= 0 && static_cast<std::size_t>(field) < numbers_.size() &&
           accept(description_->fields()[static_cast<std::size_t>(field)].kind);
}

bool RecordBuffer::setText(int field, std::string_view value) {
    if (!fieldIs(field, acceptsText)) {
        return false;
    }
    const FieldDescription& desc = description_->fields()[static_cast<std::size_t>(field)];
    if (desc.kind == FieldKind::Text) {
        value = withoutTrailingBlanks(value); // blanks past the width are no loss
    }
    std::string_view fitted = cutUtf8(value, desc.width);
    // whole compares against the value after trailing blanks are dropped. So "abc  " into width 3
    // counts as whole, while "café" (5 bytes) into width 4 is cut to "caf" and reports false.
    const bool whole = fitted.size() == value.size();
    if (desc.kind == FieldKind::Text) {
        // Cutting can leave blanks at the new end: "a  b" into width 2 becomes "a " and then "a".
        fitted = withoutTrailingBlanks(fitted);
    }
    std::string& target = strings_[static_cast<std::size_t>(field)];
    // Zeroed before assign, which may reuse the buffer in place.
    wipeString(target);
    target.assign(fitted);
    return whole;
}

std::string_view RecordBuffer::text(int field) const {
    if (!fieldIs(field, acceptsText)) {
        return {};
    }
    // The view points into the buffer and stays valid only until the field is set again or the
    // buffer is cleared or destroyed.
    return strings_[static_cast<std::size_t>(field)];
}

std::string RecordBuffer::paddedText(int field) const {
    std::string result(text(field));
    // Fields that are not text or memo stay empty rather than padded; memos are padded to their
    // width too.
    if (fieldIs(field, acceptsText)) {
        result.resize(description_->fields()[static_cast<std::size_t>(field)].width, ' ');
    }
    return result;
}

bool RecordBuffer::setInteger(int field, std::int64_t value) {
    if (!fieldIs(field, acceptsInteger)) {
        return false;
    }
    const std::int64_t stored =
        wrapToKind(description_->fields()[static_cast<std::size_t>(field)].kind, value);
    numbers_[static_cast<std::size_t>(field)] = stored;
    // False when wrapping changed the value: 300 into a Byte stores 44 and reports false.
    return stored == value;
}

std::int64_t RecordBuffer::integer(int field) const {
    if (!fieldIs(field, acceptsInteger)) {
        // Zero also comes back for a bad index or a non-integer field, and cannot be told apart
        // from a stored zero.
        return 0;
    }
    return numbers_[static_cast<std::size_t>(field)];
}

bool RecordBuffer::setBytes(int field, std::string_view value) {
    if (!fieldIs(field, acceptsBinary)) {
        return false;
    }
    const std::size_t width = description_->fields()[static_cast<std::size_t>(field)].width;
    std::string& target = strings_[static_cast<std::size_t>(field)];
    const bool whole = value.size() <= width;
    wipeString(target);
    // Cut, then padded, so the field always holds exactly width bytes: "ab" into width 4 becomes
    // "ab  " (true), and "abcdef" becomes "abcd" (false).
    target.assign(value.substr(0, width));
    target.resize(width, ' ');
    return whole;
}

std::string_view RecordBuffer::bytes(int field) const {
    if (!fieldIs(field, acceptsBinary)) {
        return {};
    }
    return strings_[static_cast<std::size_t>(field)];
}

std::span<char> RecordBuffer::mutableBytes(int field) {
    if (!fieldIs(field, acceptsBinary)) {
        return {};
    }
    std::string& target = strings_[static_cast<std::size_t>(field)];
    // The span points into the string, so it must not be kept past the next setBytes, clear or
    // destruction.
    return {target.data(), target.size()};
}

bool RecordBuffer::sameValues(const RecordBuffer& other) const {
    // Descriptions compare by pointer, so buffers built from separately made but equal
    // descriptions never match; binary bytes and memo text compare exactly.
    return description_ == other.description_ && numbers_ == other.numbers_ &&
           strings_ == other.strings_;
}

} // namespace vn

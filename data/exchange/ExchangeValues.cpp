/*
 * Converts record fields to and from the text of comma-separated exchange files, choosing by each
 * field's kind. Texts pass through as they are, binary fields lose their trailing blanks, and
 * blobs are neither written nor read. Every other kind travels as a whole decimal number, which
 * exchangeNumber parses. guardedFormula works on values that are already text, on the export side.
 */
#include "data/exchange/ExchangeValues.h"

#include "framework/runtime/Utf8.h"
#include "framework/storage/RecordBuffer.h"

#include <cmath>
#include <cstdlib>

namespace vn {

std::string exchangeValue(const RecordBuffer& record, int field) {
    const FieldDescription& description =
        record.description().fields()[static_cast<std::size_t>(field)];
    switch (description.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return std::string(record.text(field));
    case FieldKind::Binary:
        return std::string(withoutTrailingBlanks(record.bytes(field)));
    case FieldKind::Blob:
        return {};
    default:
        return std::to_string(record.integer(field));
    }
}

long long exchangeNumber(std::string_view text) {
    const std::string trimmed = trim(text);
    if (trimmed.empty())
        return 0;
    char* end = nullptr;
    const long double value = std::strtold(trimmed.c_str(), &end);
    // Nothing parsed, or an infinity or NaN (strtold accepts "inf" and "nan"), gives 0.
    if (end == trimmed.c_str() || !std::isfinite(value))
        return 0;
    // Just under the largest long long (about 9.22e18), so the cast below stays defined. Anything
    // beyond it becomes 0 rather than being clamped.
    constexpr long double kLimit = 9.2e18L;
    if (value > kLimit || value < -kLimit)
        return 0;
    // The cast drops the fraction toward zero: "12.7kg" gives 12 and "-3.9" gives -3.
    return static_cast<long long>(value);
}

bool storeExchangeValue(RecordBuffer& record, int field, std::string_view value) {
    const FieldDescription& description =
        record.description().fields()[static_cast<std::size_t>(field)];
    switch (description.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        // Cut to the field's width: a cut is not a failure.
        record.setText(field, value);
        return true;
    case FieldKind::Binary:
        record.setBytes(field, cutUtf8(value, description.width));
        return true;
    // Blob fields are passed over but still count as stored.
    case FieldKind::Blob:
        return true;
    default: {
        // Kept so that a number the field cannot hold leaves the old value in place.
        const std::int64_t before = record.integer(field);
        if (!record.setInteger(field, exchangeNumber(value))) {
            record.setInteger(field, before);
            return false;
        }
        return true;
    }
    }
}

std::string guardedFormula(std::string_view text) {
    if (text.empty())
        return std::string(text);
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return "'" + std::string(text);
    default:
        return std::string(text);
    }
}

} // namespace vn

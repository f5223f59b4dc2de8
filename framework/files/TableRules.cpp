/*
 * Supplies the default table rules, which accept every value and set no initial values, and
 * FieldRules, which builds rules from a callback for new records, a callback run before the
 * whole-record checks, and a list of range rules. validateAll walks the fields and stops at the
 * first refusal, so FieldRules reaches its range checks through its own validateField override.
 */
#include "framework/files/TableRules.h"

#include "framework/files/FileMessages.h"
#include "framework/messages/MessageManager.h"

namespace vn {

void TableRules::initialValues(RecordBuffer&) const {}

bool TableRules::validateField(int, RecordBuffer&, MessageManager&) const {
    return true;
}

int TableRules::validateAll(RecordBuffer& record, MessageManager& messages) const {
    const int fields = static_cast<int>(record.description().fields().size());
    // Fields are checked in description order, so with three fields where field 1 is refused, the
    // answer is 1 and field 2 is never checked.
    for (int field = 0; field < fields; ++field) {
        if (!validateField(field, record, messages)) {
            return field;
        }
    }
    return -1;
}

bool checkRange(const RangeRule& rule, const RecordBuffer& record, MessageManager& messages) {
    const std::int64_t value = record.integer(rule.field);
    // Both bounds are included: with low 1 and high 12, the values 1 and 12 pass, and 0 or 13 are
    // refused.
    if (value >= rule.low && value <= rule.high) {
        return true;
    }
    messages.setField(rule.fieldText);
    messages.throwWithText(rule.rangeText, file_message::kRangeBetween);
    return false;
}

void FieldRules::initialValues(RecordBuffer& record) const {
    if (initial) {
        initial(record);
    }
}

bool FieldRules::validateField(int field, RecordBuffer& record, MessageManager& messages) const {
    for (const RangeRule& rule : ranges) {
        // Every rule for the field is tried in list order, and the first refusal ends the check.
        if (rule.field == field && !checkRange(rule, record, messages)) {
            return false;
        }
    }
    return true;
}

int FieldRules::validateAll(RecordBuffer& record, MessageManager& messages) const {
    if (beforeValidateAll) {
        beforeValidateAll(record);
    }
    return TableRules::validateAll(record, messages);
}

} // namespace vn

#pragma once

#include "framework/storage/RecordBuffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vn {

class MessageManager;

// What a table adds to its file manager: the initial values of a new record and the checks
// that insert and update run first. A refused value is reported to the user by the check.
class TableRules {
public:
    virtual ~TableRules() = default;

    virtual void initialValues(RecordBuffer& record) const;
    // True when the field's value may be written.
    virtual bool validateField(int field, RecordBuffer& record, MessageManager& messages) const;
    // -1 when the whole record may be written, otherwise the first refused field.
    virtual int validateAll(RecordBuffer& record, MessageManager& messages) const;
};

// A value that must lie between two bounds, both included. The texts fill the range message:
// "The value of <fieldText> must be between <rangeText>."
struct RangeRule {
    int field = -1;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::string fieldText;
    std::string rangeText;
};

// Reports "Range Error" and answers false when the field's value is outside the rule.
bool checkRange(const RangeRule& rule, const RecordBuffer& record, MessageManager& messages);

// Rules put together from parts, for tables whose checks are ranges.
class FieldRules : public TableRules {
public:
    std::function<void(RecordBuffer&)> initial;
    // Runs before the checks of validateAll (a value the table always writes, for example).
    std::function<void(RecordBuffer&)> beforeValidateAll;
    std::vector<RangeRule> ranges;

    void initialValues(RecordBuffer& record) const override;
    bool validateField(int field, RecordBuffer& record, MessageManager& messages) const override;
    int validateAll(RecordBuffer& record, MessageManager& messages) const override;
};

} // namespace vn

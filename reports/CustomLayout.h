#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn {

class RecordBuffer;

// How an entry's field is compared with the value the person typed. The comparison is made
// here, on the record's values: nothing the person types is ever read as a query or code.
enum class FilterComparison { Equals, NotEquals, Contains, BeginsWith, LessThan, GreaterThan };

struct FilterComparisonText {
    FilterComparison comparison;
    const char* text;
};
// "equals", "does not equal", ... in the order the chooser offers them.
const std::vector<FilterComparisonText>& filterComparisons();

struct ReportFilter {
    std::string field; // blank: every entry
    FilterComparison comparison = FilterComparison::Equals;
    std::string value;
    bool active() const { return !field.empty(); }
    bool operator==(const ReportFilter&) const = default;
};

// What the custom report's chooser yields: the columns, the order and a filter.
struct CustomLayout {
    std::vector<std::string> columns = {"P_:SERVICE", "P_:URL", "P_:NAME", "P_:PASSWORD"};
    std::string sortName = "Service";
    ReportFilter filter;
    bool operator==(const CustomLayout&) const = default;
};

// Why the layout cannot be used ("Choose at least one column.", a value that is no date, ...),
// or nothing when it can.
std::optional<std::string> layoutProblem(const CustomLayout& layout);

// A filter ready to test records: dates, times and numbers already read from the typed value.
// Texts compare without regard to letter case.
class PreparedFilter {
public:
    // layoutProblem() must have accepted the filter.
    explicit PreparedFilter(const ReportFilter& filter);
    // The record's password fields must be deciphered when the filter looks at the password.
    bool accepts(const RecordBuffer& record) const;
    bool needsPassword() const { return m_field == "P_:PASSWORD"; }

private:
    ReportFilter m_filter;
    std::string m_field;
    bool m_numeric = false;
    long long m_number = 0;
    std::string m_upperValue;
};

// A field's value for comparing and sorting: numbers as numbers, texts upper-cased.
struct FieldSortValue {
    bool numeric = false;
    long long number = 0;
    std::string text;
    auto operator<=>(const FieldSortValue&) const = default;
};
FieldSortValue sortValueOf(const RecordBuffer& record, const std::string& field);

// The layout as one line of text for the remembered choice, and back; an unreadable or
// outdated text gives nothing. Columns or fields unknown to this version are dropped.
std::string layoutToText(const CustomLayout& layout);
std::optional<CustomLayout> layoutFromText(const std::string& text);

// Reading a typed filter value for a date or time field.
std::optional<long> parseFilterDate(const std::string& text);
std::optional<long> parseFilterTime(const std::string& text);

} // namespace vn

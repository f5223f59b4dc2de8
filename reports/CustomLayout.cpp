/*
 * Checks, stores and applies the custom report's choice of columns, order and filter.
 * layoutProblem is the single gate that says why a layout cannot be used, and layoutFromText runs
 * it too, so a remembered text that would fail it gives nothing. PreparedFilter reads the typed
 * value once, as a number for number, date and time fields or as upper-cased text otherwise.
 * accepts() then compares it with sortValueOf() of each record, which sorting uses as well.
 */
#include "reports/CustomLayout.h"

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"
#include "framework/storage/RecordBuffer.h"
#include "reports/ReportKinds.h"
#include "reports/ReportValues.h"

#include <QDate>
#include <QString>
#include <algorithm>

namespace vn {
namespace {

// Upper-cases through QString, so letters beyond ASCII change case too; the text is read as UTF-8.
std::string upper(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toUpper()
        .toStdString();
}

// Drops spaces only, not tabs; an empty or all-space text gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// After trimming, accepts an optional leading '-' followed by digits only, with no '+' and no
// inner spaces. At most 18 characters keeps std::stoll in range, so it never throws here: "-5"
// gives -5, while "-" and "1 2" give nothing.
std::optional<long long> parseWhole(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty() || t.size() > 18)
        return std::nullopt;
    std::size_t start = t[0] == '-' ? 1 : 0;
    if (start == t.size() || !std::all_of(t.begin() + static_cast<long>(start), t.end(),
                                          [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(t);
}

// The layout's text: fields separated by ';', lists by ','. Values never hold these after
// escaping ('\' before any of '\', ';' and ',').
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',')
            out += '\\';
        out += c;
    }
    return out;
}

// Undoes one level of escaping while splitting: a\;b;c gives "a;b" and "c". A lone '\' at the end
// stays as it is, and empty input yields one empty part, never zero parts.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            parts.back() += text[++i];
        } else if (text[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

// Splits at unescaped separators but keeps the escapes for a later split of the part.
std::vector<std::string> splitKeepingEscapes(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            parts.back() += text[i];
            parts.back() += text[++i];
        } else if (text[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

constexpr const char* kLayoutVersion = "1";

} // namespace

// layoutFromText turns the stored number back into the enum by index and bounds it by this list's
// size, so the list must keep the enum's order with one entry per value.
const std::vector<FilterComparisonText>& filterComparisons() {
    static const std::vector<FilterComparisonText> list = {
        {FilterComparison::Equals, "equals"},
        {FilterComparison::NotEquals, "does not equal"},
        {FilterComparison::Contains, "contains"},
        {FilterComparison::BeginsWith, "begins with"},
        {FilterComparison::LessThan, "is less than"},
        {FilterComparison::GreaterThan, "is greater than"},
    };
    return list;
}

std::optional<long> parseFilterDate(const std::string& text) {
    const int year = QDate::currentDate().year();
    // Each picture is tried in turn, and the first that gives a day above zero wins; zero or less
    // counts as not read. The current year is passed to parseDate along with the text.
    for (const char* picture : {"@d17", "@d10-", "@d10", "@d2"}) {
        const auto day = parseDate(picture, text, year);
        if (day && *day > 0)
            return day;
    }
    return std::nullopt;
}

std::optional<long> parseFilterTime(const std::string& text) {
    // Same rule as for dates: the first picture giving a time above zero wins, so a time read as
    // zero is refused.
    for (const char* picture : {"@t4", "@t1", "@t3", "@t7"}) {
        const auto time = parseTime(picture, text);
        if (time && *time > 0)
            return time;
    }
    return std::nullopt;
}

// The checks run in this order, and the first failure is the answer: columns, their names, the
// sort name, then the filter.
std::optional<std::string> layoutProblem(const CustomLayout& layout) {
    if (layout.columns.empty())
        return "Choose at least one column for the report.";
    for (const std::string& column : layout.columns) {
        if (findReportField(column) == nullptr)
            return "The report cannot show the field " + column + ".";
    }
    const auto& sorts = customSortChoices();
    if (std::none_of(sorts.begin(), sorts.end(),
                     [&](const ReportSortChoice& s) { return s.name == layout.sortName; }))
        return "Choose the order of the report.";
    const ReportFilter& filter = layout.filter;
    // A blank filter field means no filter, so neither its value nor its comparison is checked.
    if (!filter.active())
        return std::nullopt;
    const ReportField* field = findReportField(filter.field);
    if (field == nullptr)
        return "The report cannot filter on the field " + filter.field + ".";
    switch (field->kind) {
    case ReportField::Kind::Number:
        if (!parseWhole(filter.value))
            return "\"" + field->label + "\" is compared with a whole number; \"" + filter.value +
                   "\" is not one.";
        break;
    case ReportField::Kind::Date:
        if (trimmed(filter.value).empty() || !parseFilterDate(filter.value))
            return "\"" + field->label + "\" is compared with a date; \"" + filter.value +
                   "\" is not one.";
        break;
    case ReportField::Kind::Time:
        if (trimmed(filter.value).empty() || !parseFilterTime(filter.value))
            return "\"" + field->label + "\" is compared with a time of day; \"" + filter.value +
                   "\" is not one.";
        break;
    case ReportField::Kind::Text:
        break;
    }
    // Contains and BeginsWith look only at the text, and number, date and time fields carry no
    // text in their sort value, so only Text fields may use them.
    const bool textOnly = filter.comparison == FilterComparison::Contains ||
                          filter.comparison == FilterComparison::BeginsWith;
    if (textOnly && field->kind != ReportField::Kind::Text)
        return "\"" + field->label + "\" can only be compared as a whole value.";
    return std::nullopt;
}

// An inactive filter leaves m_field empty, which makes accepts() take every record.
PreparedFilter::PreparedFilter(const ReportFilter& filter) : m_filter(filter) {
    if (!filter.active())
        return;
    m_field = filter.field;
    const ReportField* field = findReportField(filter.field);
    const auto kind = field ? field->kind : ReportField::Kind::Text;
    switch (kind) {
    case ReportField::Kind::Number:
        m_numeric = true;
        m_number = parseWhole(filter.value).value_or(0);
        break;
    case ReportField::Kind::Date:
        m_numeric = true;
        m_number = parseFilterDate(filter.value).value_or(0);
        break;
    case ReportField::Kind::Time:
        m_numeric = true;
        m_number = parseFilterTime(filter.value).value_or(0);
        break;
    case ReportField::Kind::Text:
        m_upperValue = upper(trimmed(filter.value));
        break;
    }
}

bool PreparedFilter::accepts(const RecordBuffer& record) const {
    if (m_field.empty())
        return true;
    const FieldSortValue value = sortValueOf(record, m_field);
    int order = 0;
    if (m_numeric) {
        // Three-way order of the record's value against the typed one; for text it is a bytewise
        // compare of the upper-cased strings. Example: "is less than" with "m" accepts the service
        // "apple", since "APPLE" sorts before "M".
        order = value.number < m_number ? -1 : value.number > m_number ? 1 : 0;
    } else {
        order = value.text.compare(m_upperValue);
    }
    switch (m_filter.comparison) {
    case FilterComparison::Equals:
        return order == 0;
    case FilterComparison::NotEquals:
        return order != 0;
    case FilterComparison::Contains:
        return value.text.find(m_upperValue) != std::string::npos;
    case FilterComparison::BeginsWith:
        return value.text.starts_with(m_upperValue);
    case FilterComparison::LessThan:
        return order < 0;
    case FilterComparison::GreaterThan:
        return order > 0;
    }
    return false;
}

// Number, date and time fields are read as the record's integer; text fields and unknown names go
// through fieldText and are upper-cased. The defaulted ordering compares numeric, then number,
// then text, so between rows of one field only one of the two values differs.
FieldSortValue sortValueOf(const RecordBuffer& record, const std::string& field) {
    FieldSortValue value;
    const ReportField* info = findReportField(field);
    if (info != nullptr && info->kind != ReportField::Kind::Text) {
        value.numeric = true;
        value.number = record.integer(record.field(field));
        return value;
    }
    value.text = upper(fieldText(record, field));
    return value;
}

// Columns are escaped once and joined with ',', and then the whole list is escaped again, so a ','
// inside a name survives both splits. The comparison is written as its enum number. The default
// layout gives 1;P_:SERVICE\,P_:URL\,P_:NAME\,P_:PASSWORD;Service;;0;
std::string layoutToText(const CustomLayout& layout) {
    std::string columns;
    for (const std::string& column : layout.columns)
        columns += (columns.empty() ? "" : ",") + escape(column);
    const ReportFilter& f = layout.filter;
    return std::string(kLayoutVersion) + ";" + escape(columns) + ";" + escape(layout.sortName) +
           ";" + escape(f.field) + ";" + std::to_string(static_cast<int>(f.comparison)) + ";" +
           escape(f.value);
}

std::optional<CustomLayout> layoutFromText(const std::string& text) {
    const std::vector<std::string> parts = splitKeepingEscapes(text, ';');
    if (parts.size() != 6 || parts[0] != kLayoutVersion)
        return std::nullopt;
    CustomLayout layout;
    layout.columns.clear();
    // The outer split unescapes the list as a whole, and the inner one splits at ',' and unescapes
    // each name. Unknown names are dropped, and if none is left, layoutProblem refuses the text.
    for (const std::string& column : split(split(parts[1], ';').front(), ',')) {
        if (findReportField(column) != nullptr)
            layout.columns.push_back(column);
    }
    layout.sortName = split(parts[2], ';').front();
    layout.filter.field = split(parts[3], ';').front();
    const auto comparison = parseWhole(parts[4]);
    if (!comparison || *comparison < 0 ||
        *comparison >= static_cast<long long>(filterComparisons().size()))
        return std::nullopt;
    layout.filter.comparison = static_cast<FilterComparison>(*comparison);
    layout.filter.value = split(parts[5], ';').front();
    // An unknown sort name or filter field, or a value that no longer fits its field, makes the
    // whole text unreadable.
    if (layoutProblem(layout))
        return std::nullopt;
    return layout;
}

} // namespace vn

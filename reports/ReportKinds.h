#pragma once

#include <string>
#include <vector>

namespace vn {

// The six reports of the File menu's "&Print".
enum class ReportKind { Master, ByName, ByUrl, ByService, ByDate, Custom };

// One column of a list report: the field it shows and its heading.
struct ReportColumn {
    std::string field;   // "P_:SERVICE"
    std::string heading; // "Service"
    double weight = 1;   // share of the page width
};

struct ReportDefinition {
    ReportKind kind = ReportKind::ByService;
    std::string menuText; // "by Name"
    std::string tip;      // "Print Passwords by Name"
    std::string title;    // "Passwords by Name" (the master report adds the user's name)
    std::string key;      // the key whose order the entries come in ("" for the custom one)
    std::vector<ReportColumn> columns; // empty for the master report (its own layout)
    std::string fontFamily;            // when the settings name no report font
};

const ReportDefinition& reportDefinition(ReportKind kind);
const std::vector<ReportKind>& allReportKinds();

// A field the custom report can show or filter on, in the order the chooser offers them.
struct ReportField {
    std::string field;
    std::string label;
    bool numeric = false;
    enum class Kind { Text, Number, Date, Time } kind = Kind::Text;
};
const std::vector<ReportField>& customReportFields();
const ReportField* findReportField(const std::string& field);

// The custom report's orders, by name ("Service", "Name", ...): the fields compared in turn,
// texts without regard to letter case. Every order stays within the one user's entries.
struct ReportSortChoice {
    std::string name;
    std::vector<std::string> fields;
};
const std::vector<ReportSortChoice>& customSortChoices();

} // namespace vn

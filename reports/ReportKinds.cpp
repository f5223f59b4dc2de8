/*
 * Holds the fixed tables behind the reports: one definition per report kind with its texts, title,
 * reading key, columns and font, plus the fields and sort orders the custom report offers.
 * reportDefinition looks a kind up using its enum value as an index, so the definitions must stay
 * in the enum's order, the same order allReportKinds lists. CustomLayout and ReportDocument check
 * names against findReportField and customSortChoices.
 */
#include "reports/ReportKinds.h"

namespace vn {
namespace {

// Shared by the by-name, by-URL and by-service reports; the numbers are the columns' weights.
std::vector<ReportColumn> fiveColumns() {
    return {{"P_:SERVICE", "Service", 2},
            {"P_:URL", "URL", 2.4},
            {"P_:NAME", "Name", 1.8},
            {"P_:PASSWORD", "Password", 1.6},
            {"P_:NOTES", "Notes", 2.4}};
}

std::vector<ReportDefinition> makeDefinitions() {
    // The master report has no columns because it is drawn in its own shape. The custom report has
    // no key because ReportDocument reads it in service-key order and sorts it itself, and it uses
    // a fixed-pitch font.
    return {
        {ReportKind::Master,
         "&Master Report",
         "Print Master Report",
         "Master Password Report for ",
         "P_:KEYSERVICE",
         {},
         "Arial"},
        {ReportKind::ByName, "by Name", "Print Passwords by Name", "Passwords by Name",
         "P_:KEYNAME", fiveColumns(), "Arial"},
        {ReportKind::ByUrl, "by URL", "Print Passwords by URL", "Passwords by URL", "P_:KEYURL",
         fiveColumns(), "Arial"},
        {ReportKind::ByService, "by Service", "Print Passwords by Service", "Passwords by Service",
         "P_:KEYSERVICE", fiveColumns(), "Arial"},
        {ReportKind::ByDate,
         "by Date Last Changed",
         "Print Passwords by Date Last Changed",
         "Passwords by Last Date Changed",
         "P_:KEYDATECHANGED",
         {{"P_:SERVICE", "Service", 3},
          {"P_:NAME", "Name", 3},
          {"P_:LASTCHANGEDATE", "Last Change Date", 1.6},
          {"P_:LASTCHANGETIME", "Time", 1.2}},
         "Arial"},
        {ReportKind::Custom,
         "&Custom Report",
         "Print Custom Report",
         "Passwords",
         "",
         {},
         "Courier New"},
    };
}

using K = ReportField::Kind;

} // namespace

const ReportDefinition& reportDefinition(ReportKind kind) {
    static const std::vector<ReportDefinition> definitions = makeDefinitions();
    // at() throws std::out_of_range for a kind beyond the table rather than reading past it.
    return definitions.at(static_cast<std::size_t>(kind));
}

const std::vector<ReportKind>& allReportKinds() {
    static const std::vector<ReportKind> kinds = {ReportKind::Master, ReportKind::ByName,
                                                  ReportKind::ByUrl,  ReportKind::ByService,
                                                  ReportKind::ByDate, ReportKind::Custom};
    return kinds;
}

const std::vector<ReportField>& customReportFields() {
    static const std::vector<ReportField> fields = {
        {"P_:SERVICE", "Service", false, K::Text},
        {"P_:URL", "URL", false, K::Text},
        {"P_:NAME", "Name", false, K::Text},
        {"P_:PASSWORD", "Password", false, K::Text},
        {"P_:EXPIRYDATE", "Expiry Date", false, K::Date},
        {"P_:EXPIRYINTERVAL", "Expiry Interval", true, K::Number},
        {"P_:LASTCHANGEDATE", "Last Change Date", false, K::Date},
        {"P_:LASTCHANGETIME", "Last Change Time:", false, K::Time},
        {"P_:LEVEL", "Level", true, K::Number},
        {"P_:MONITOR", "Monitor", true, K::Number},
        {"P_:SECONDSTOWAIT", "Seconds To Wait", true, K::Number},
        {"P_:WINDOWTITLETOLOCATE", "Window Title To Locate", false, K::Text},
        {"P_:WINDOWCONTENTS", "Window Contents", false, K::Text},
        {"P_:DONOTREPEATSECONDS", "Do Not Repeat for # of Seconds", true, K::Number},
        {"P_:PASTE", "Text To Send", false, K::Text},
        {"P_:FILENAME", "Filename", false, K::Text},
        {"P_:ENCRYPTEDFILENAME", "Encrypted Filename", false, K::Text},
    };
    return fields;
}

// A linear search of a short static table. The returned pointer stays valid for the program's
// life, and nullptr means the name is not offered.
const ReportField* findReportField(const std::string& field) {
    for (const ReportField& f : customReportFields()) {
        if (f.field == field)
            return &f;
    }
    return nullptr;
}

const std::vector<ReportSortChoice>& customSortChoices() {
    // The first choice is ReportDocument's fallback for an unknown name and matches CustomLayout's
    // default sortName. Only the Password choice sorts on P_:PASSWORD, which makes collection
    // decipher passwords.
    static const std::vector<ReportSortChoice> choices = {
        {"Service", {"P_:SERVICE", "P_:NAME"}},
        {"Name", {"P_:NAME", "P_:SERVICE"}},
        {"URL", {"P_:URL", "P_:NAME"}},
        {"Password", {"P_:PASSWORD", "P_:NAME", "P_:SERVICE"}},
        {"Last Changed", {"P_:LASTCHANGEDATE", "P_:LASTCHANGETIME", "P_:SERVICE"}},
        {"Expiry Date", {"P_:EXPIRYDATE", "P_:SERVICE"}},
        {"Level", {"P_:LEVEL", "P_:SERVICE"}},
    };
    return choices;
}

} // namespace vn

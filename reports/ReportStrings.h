#pragma once

#include <string>

namespace vn {

// The texts of the report progress, question and preview windows. Each comes from the INI file
// "CPCSRPTS.INI" in the data folder, section "DISPLAY STRINGS 2.0", and falls back to its
// built-in text. A bar in a text starts a new line: the loaded texts carry line breaks instead.
struct ReportStrings {
    std::string progressTitlePreview = "Generating Report";
    std::string progressTitlePrint = "Printing Report";
    std::string progressPercentText = "% Completed";
    std::string progressRecordsText = "Records Read";
    std::string printerDialogTitle = "Report Destination";
    std::string askPreviewTitle = "Preview";
    std::string askPreviewText = "Do you wish to PREVIEW this Report?";
    std::string cancelSureTitle = "Question";
    std::string cancelSureText = "Are you sure you want to CANCEL this Report?";
    std::string cancelPartialTitle = "Question";
    std::string cancelPartialText =
        "Report Cancellation Requested!||Preview Report generated so far?";
    std::string noPrinterTitle = "WARNING!";
    std::string nothingToPreviewTitle = "NOTE...";
    std::string nothingToPreviewText = "Nothing to Preview.";
    std::string nothingToPrintTitle = "NOTE...";
    std::string nothingToPrintText = "Nothing to Print.";
    std::string saveAsTitle = "Save to what Filename?";
    std::string saveAsMasks = "Text|*.TXT|All Files|*.*";
};

inline constexpr const char* kReportStringsFile = "CPCSRPTS.INI";
inline constexpr const char* kReportStringsSection = "DISPLAY STRINGS 2.0";

// Reads the texts from the file (a missing file or entry keeps the built-in text).
ReportStrings loadReportStrings(const std::string& iniPath = kReportStringsFile);

} // namespace vn

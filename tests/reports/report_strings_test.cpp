// The report windows' texts: built in, or from CPCSRPTS.INI, with bars as line breaks.
#include "reports/ReportStrings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vn {
namespace {

// A file that cannot be read yields the built-in texts.
TEST(ReportStrings, BuiltInTextsWhenThereIsNoFile) {
    const ReportStrings s = loadReportStrings("does-not-exist.ini");
    EXPECT_EQ(s.askPreviewTitle, "Preview");
    EXPECT_EQ(s.askPreviewText, "Do you wish to PREVIEW this Report?");
    EXPECT_EQ(s.progressTitlePreview, "Generating Report");
    EXPECT_EQ(s.progressTitlePrint, "Printing Report");
    EXPECT_EQ(s.progressPercentText, "% Completed");
    EXPECT_EQ(s.cancelSureText, "Are you sure you want to CANCEL this Report?");
    // The built-in texts already hold real line breaks, not bars.
    EXPECT_EQ(s.cancelPartialText,
              "Report Cancellation Requested!\n\nPreview Report generated so far?");
    EXPECT_EQ(s.nothingToPreviewTitle, "NOTE...");
    EXPECT_EQ(s.nothingToPreviewText, "Nothing to Preview.");
    EXPECT_EQ(s.noPrinterTitle, "WARNING!");
}

// Only keys under [Display Strings 2.0] count. Spaces around '=' are trimmed, and each '|' becomes
// a line break.
TEST(ReportStrings, TheFileReplacesSomeTextsAndKeepsTheOthers) {
    const auto path = std::filesystem::temp_directory_path() / "vn_report_strings_test.ini";
    std::ofstream(path) << "[Display Strings 2.0]\n"
                           "AskPrvwDialogText=Vorschau?|Wirklich\n"
                           "ProgWinTitlePrvw = Bericht wird erstellt\n"
                           "[Other]\nNothingToPrvwText=not this one\n";
    const ReportStrings s = loadReportStrings(path.string());
    EXPECT_EQ(s.askPreviewText, "Vorschau?\nWirklich");
    EXPECT_EQ(s.progressTitlePreview, "Bericht wird erstellt");
    // The same key under [Other] is ignored, so the built-in text stays.
    EXPECT_EQ(s.nothingToPreviewText, "Nothing to Preview.");
    // Keys the file does not name keep their built-in texts.
    EXPECT_EQ(s.askPreviewTitle, "Preview");
    // Deletes the temporary file so later runs start without it.
    std::filesystem::remove(path);
}

} // namespace
} // namespace vn

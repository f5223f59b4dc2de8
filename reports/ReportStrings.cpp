/*
 * Builds the texts of the report windows, overlaying each built-in default with its entry from the
 * INI file's section and turning every bar into a line break.
 */
#include "reports/ReportStrings.h"

#include "framework/runtime/IniFile.h"

#include <algorithm>

namespace vn {
namespace {

std::string barsToLines(std::string text) {
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
}

} // namespace

ReportStrings loadReportStrings(const std::string& iniPath) {
    IniFile ini(iniPath);
    ReportStrings s;
    // An unreadable file leaves the built-in texts: the report still runs.
    const bool loaded = ini.load();
    // The current text is the default passed to ini.value, so a missing entry keeps it; bars are
    // converted even when nothing loaded, so "Text|*.TXT|All Files|*.*" becomes four lines either
    // way.
    auto read = [&ini, loaded](const char* key, std::string& target) {
        if (loaded)
            target = ini.value(kReportStringsSection, key, target);
        target = barsToLines(target);
    };
    read("ProgWinTitlePrvw", s.progressTitlePreview);
    read("ProgWinTitlePrnt", s.progressTitlePrint);
    read("ProgWinPctText", s.progressPercentText);
    read("ProgWinRecText", s.progressRecordsText);
    read("PrinterDlgTitle", s.printerDialogTitle);
    read("AskPrvwDialogTitle", s.askPreviewTitle);
    read("AskPrvwDialogText", s.askPreviewText);
    read("CancelAreYouSureTitle", s.cancelSureTitle);
    read("CancelAreYouSureText", s.cancelSureText);
    read("CancelPrvwPartialTitle", s.cancelPartialTitle);
    read("CancelPrvwPartialText", s.cancelPartialText);
    read("NoDfltPrtrTitle", s.noPrinterTitle);
    read("NothingToPrvwTitle", s.nothingToPreviewTitle);
    read("NothingToPrvwText", s.nothingToPreviewText);
    read("NothingToPrntTitle", s.nothingToPrintTitle);
    read("NothingToPrntText", s.nothingToPrintText);
    read("AsciiOutTitle", s.saveAsTitle);
    read("AsciiOutMasks", s.saveAsMasks);
    return s;
}

} // namespace vn

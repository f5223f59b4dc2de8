#pragma once

#include <QColor>
#include <QFont>
#include <string>

namespace vn {

// Report pages are laid out in decipoints, a tenth of a printer's point (1/720 inch), so that
// the same layout comes out alike on a PDF file, a printer and the preview at any zoom.
inline constexpr double kDecipointsPerInch = 720.0;

// The report font as the settings keep it ("Select Report Font"): family, size in points,
// colour ("#rrggbb") and style ("Bold", "Italic", "Bold Italic"); blanks keep the report's own.
struct ReportFontSetting {
    std::string family;
    std::string size;
    std::string colour;
    std::string style;
};

// The fonts every part of a report is printed in, derived from one base font.
struct ReportStyle {
    QFont body;
    QFont bold;
    QFont title;
    QColor colour = Qt::black;
    double lineHeight = 0;  // decipoints per line of body text
    double titleHeight = 0; // decipoints of the title line
    double pointSize = 10;
};

// The report's own family at 10 points, then whatever the setting names.
ReportStyle makeReportStyle(const std::string& defaultFamily, const ReportFontSetting& setting);

} // namespace vn

/*
 * Turns the saved report font setting into the fonts and line heights that a report is laid out
 * with. makeReportStyle uses the given family and 10 points wherever the setting is blank or
 * unusable, then builds the body, bold and title fonts through layoutFont. It measures the line
 * heights from those fonts, so the heights are in the same decipoint units as the pixel sizes the
 * fonts carry.
 */
#include "reports/ReportStyle.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace vn {
namespace {

// Used when the size text is not a number or lies outside 4 to 72 points.
constexpr double kDefaultPoints = 10;
// The title is this many points larger than the body, for example 14 points over a 10-point body.
constexpr double kTitleExtraPoints = 4;

// A font sized in decipoints (as pixels of the layout's coordinates), without hinting, so that
// its measures scale exactly with the device it is drawn on.
QFont layoutFont(const QString& family, double points, bool bold, bool italic) {
    QFont font(family);
    // Points times ten gives decipoints, so 10 points becomes a pixel size of 100; the rounded
    // size is never allowed below 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 10))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace

ReportStyle makeReportStyle(const std::string& defaultFamily, const ReportFontSetting& setting) {
    ReportStyle style;
    QString family = QString::fromStdString(defaultFamily);
    if (!QString::fromStdString(setting.family).trimmed().isEmpty())
        family = QString::fromStdString(setting.family).trimmed();
    bool sizeOk = false;
    // Trimming lets " 12 " parse as 12, while text such as an empty size leaves sizeOk false.
    const double size = QString::fromStdString(setting.size).trimmed().toDouble(&sizeOk);
    style.pointSize = sizeOk && size >= 4 && size <= 72 ? size : kDefaultPoints;
    const QString styleText = QString::fromStdString(setting.style);
    // Both tests are case-insensitive substring searches, so "bold italic" sets both flags and any
    // other text sets neither.
    const bool bold = styleText.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
    const bool italic = styleText.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
    // An empty or unparseable colour name gives an invalid QColor, which leaves the default black
    // in place.
    const QColor colour(QString::fromStdString(setting.colour).trimmed());
    if (colour.isValid())
        style.colour = colour;

    style.body = layoutFont(family, style.pointSize, bold, italic);
    style.bold = layoutFont(family, style.pointSize, true, italic);
    style.title = layoutFont(family, style.pointSize + kTitleExtraPoints, true, italic);
    // The pitch is whichever of body and bold spaces its lines wider, rounded up to a whole
    // decipoint, so lines that mix the two share one height.
    style.lineHeight = std::ceil(
        std::max(QFontMetricsF(style.body).lineSpacing(), QFontMetricsF(style.bold).lineSpacing()));
    style.titleHeight = std::ceil(QFontMetricsF(style.title).lineSpacing());
    return style;
}

} // namespace vn

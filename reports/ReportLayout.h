#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportStyle.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace vn {

class RecordBuffer;

// One piece of text on a line of the page, at x (decipoints from the page's left edge).
struct ReportCell {
    double x = 0;
    QString text;
    bool bold = false;
};
using ReportLine = std::vector<ReportCell>;

// Overwrites the texts (they may hold a password) before the lines go away.
void wipeLines(std::vector<ReportLine>& lines);

// Breaks a text into the lines it takes in the given width: at its own line breaks, then
// between words, or inside a word that is wider than the whole width.
QStringList wrapText(const QString& text, const QFont& font, double width);

// Where everything goes on a page of one report: the header with the title (and the column
// headings of a list report), the entries line by line, and the footer. Every line of the body
// is the same height, so a page holds a fixed number of lines.
class ReportLayout {
public:
    enum class Shape { Master, Columns };

    struct Setup {
        Shape shape = Shape::Columns;
        std::vector<ReportColumn> columns; // list reports
        QString title;
        QString started; // the master report's footer: when the report was started
        ReportStyle style;
        QPageLayout page;
    };

    explicit ReportLayout(Setup setup);

    // The whole page, decipoints.
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    int linesPerPage() const { return m_linesPerPage; }
    const QPageLayout& pageLayout() const { return m_setup.page; }

    // The lines one entry takes; the record's password fields deciphered.
    std::vector<ReportLine> entryLines(const RecordBuffer& record) const;

    // The painter draws in decipoints from the page's top left corner.
    void drawHeader(QPainter& painter) const;
    void drawLine(QPainter& painter, const ReportLine& line, int row) const;
    void drawFooter(QPainter& painter, int pageNumber) const;
    QString footerText(int pageNumber) const;

private:
    std::vector<ReportLine> masterLines(const RecordBuffer& record) const;
    std::vector<ReportLine> columnLines(const RecordBuffer& record) const;
    void addPair(std::vector<ReportLine>& lines, double x, const QString& label,
                 const QString& value) const;

    Setup m_setup;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    std::vector<double> m_columnX;
    std::vector<double> m_columnWidth;
    std::vector<ReportLine> m_headingLines;
    double m_bodyTop = 0;
    int m_linesPerPage = 1;
};

} // namespace vn

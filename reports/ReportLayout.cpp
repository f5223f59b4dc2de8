/*
 * Turns a report's setup into page geometry and the lines of text each entry takes, then paints
 * the header, the body lines and the footer in decipoints. The constructor converts the page
 * layout from points, places the list columns and their wrapped headings, and derives the body's
 * top and how many equal-height lines fit; later calls only read that state. entryLines picks the
 * master layout of label and value pairs or the column layout, and both are built on wrapText. A
 * page is drawn as header, then each line by its row, then footer; wipeLines and wipeString
 * overwrite texts that may hold a password in clear.
 */
#include "reports/ReportLayout.h"

#include "framework/runtime/Picture.h"
#include "framework/storage/RecordBuffer.h"
#include "reports/ReportValues.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vn {
namespace {

// Every distance here is in decipoints, tenths of a point, the unit all drawing methods in this
// file use.
constexpr double kColumnGap = 90;    // decipoints between two columns
constexpr double kLabelWidth = 1000; // the master report's labels
constexpr double kIndent = 300;      // "Settings for Send:" lines
constexpr double kPointsToDecipoints = 10;

// Record text arrives as UTF-8 bytes; passing the explicit size means the view need not be
// null-terminated.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// If the string shares its data with another copy, it first lets go of that data, so the fill
// below never writes into characters another QString still sees; clearing afterwards leaves it
// empty.
void wipeString(QString& text) {
    // Overwrites the characters in place when this is the only copy.
    if (!text.isEmpty() && !text.isDetached())
        text = QString();
    text.fill(QChar(u'\0'));
    text.clear();
}

} // namespace

void wipeLines(std::vector<ReportLine>& lines) {
    for (ReportLine& line : lines) {
        for (ReportCell& cell : line)
            wipeString(cell.text);
    }
    lines.clear();
}

// Example: "a\r\nb\tc" becomes the paragraphs "a" and "b    c" before wrapping; a paragraph of
// only spaces yields one empty line, so blank lines inside a memo keep their room.
QStringList wrapText(const QString& text, const QFont& font, double width) {
    QStringList out;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\t'), QLatin1String("    "));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    QTextOption option;
    // Lets a word wider than the whole width break mid-word instead of overflowing its column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : paragraphs) {
        if (paragraph.trimmed().isEmpty()) {
            out.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width below 1 is raised to 1, so each line still takes some text and the loop
            // reaches the paragraph's end.
            line.setLineWidth(std::max(1.0, width));
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Spaces left where a line broke between words are dropped so they do not print at the
            // line's end.
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            out.append(piece);
        }
        layout.endLayout();
    }
    // Trailing blank lines of a memo take no room.
    while (out.size() > 1 && out.back().isEmpty())
        out.removeLast();
    if (out.isEmpty())
        out.append(QString());
    return out;
}

// The page's full size and its margins come in points and are multiplied by 10; the usable text
// width is never taken below 1000 decipoints.
ReportLayout::ReportLayout(Setup setup) : m_setup(std::move(setup)) {
    const QSizeF size = m_setup.page.fullRect(QPageLayout::Point).size();
    m_pageWidth = size.width() * kPointsToDecipoints;
    m_pageHeight = size.height() * kPointsToDecipoints;
    const QMarginsF margins = m_setup.page.margins(QPageLayout::Point);
    m_left = margins.left() * kPointsToDecipoints;
    m_top = margins.top() * kPointsToDecipoints;
    m_right = margins.right() * kPointsToDecipoints;
    m_bottom = margins.bottom() * kPointsToDecipoints;
    const ReportStyle& style = m_setup.style;
    const double width = std::max(1000.0, m_pageWidth - m_left - m_right);

    // The header is the title plus half a line; list reports add one line per heading row plus
    // another half line.
    double headerHeight = style.titleHeight + style.lineHeight * 0.5;
    if (m_setup.shape == Shape::Columns && !m_setup.columns.empty()) {
        double total = 0;
        for (const ReportColumn& column : m_setup.columns)
            total += column.weight;
        double x = m_left;
        // Example: width 7000 with three columns weighted 1, 1 and 2 leaves 7000 - 2*90 = 6820,
        // giving widths 1705, 1705 and 3410 at x = left, left+1795 and left+3590. No column is
        // made narrower than 200.
        const double usable = width - kColumnGap * static_cast<double>(m_setup.columns.size() - 1);
        std::vector<QStringList> headings;
        std::size_t rows = 1;
        for (const ReportColumn& column : m_setup.columns) {
            const double w = std::max(200.0, usable * column.weight / total);
            m_columnX.push_back(x);
            m_columnWidth.push_back(w);
            headings.push_back(wrapText(q(column.heading), style.bold, w));
            rows = std::max<std::size_t>(rows, static_cast<std::size_t>(headings.back().size()));
            x += w + kColumnGap;
        }
        // Headings that wrap to different numbers of rows are laid out row by row; a shorter
        // heading simply has no cell on the lower rows.
        for (std::size_t r = 0; r < rows; ++r) {
            ReportLine line;
            for (std::size_t c = 0; c < headings.size(); ++c) {
                if (r < static_cast<std::size_t>(headings[c].size()))
                    line.push_back({m_columnX[c], headings[c][static_cast<qsizetype>(r)], true});
            }
            m_headingLines.push_back(std::move(line));
        }
        headerHeight += style.lineHeight * (static_cast<double>(rows) + 0.5);
    }
    // Example: a page 7920 high with margins of 720, title height 240, line height 120 and one
    // heading row gives a header of 300 + 180 = 480, a body top of 1200, a body of 7920 - 1200 -
    // 720 - 240 = 5760, so 48 lines per page. At least one line is kept even on a page too small
    // for it.
    m_bodyTop = m_top + headerHeight;
    const double footerHeight = style.lineHeight * 2;
    const double body = m_pageHeight - m_bodyTop - m_bottom - footerHeight;
    m_linesPerPage = std::max(1, static_cast<int>(std::floor(body / style.lineHeight)));
}

std::vector<ReportLine> ReportLayout::entryLines(const RecordBuffer& record) const {
    return m_setup.shape == Shape::Master ? masterLines(record) : columnLines(record);
}

// The label prints bold on the first line only; continuation lines of a long value carry just the
// value, 1000 past x, wrapped to the space left before the right margin.
void ReportLayout::addPair(std::vector<ReportLine>& lines, double x, const QString& label,
                           const QString& value) const {
    const double valueX = x + kLabelWidth;
    const double width = m_pageWidth - m_right - valueX;
    const QStringList wrapped = wrapText(value, m_setup.style.body, width);
    for (qsizetype i = 0; i < wrapped.size(); ++i) {
        ReportLine line;
        if (i == 0)
            line.push_back({x, label, true});
        line.push_back({valueX, wrapped[i], false});
        lines.push_back(std::move(line));
    }
}

// The password comes from clearPassword, so these lines can hold it in clear and are meant to go
// through wipeLines once drawn.
std::vector<ReportLine> ReportLayout::masterLines(const RecordBuffer& r) const {
    std::vector<ReportLine> lines;
    auto text = [&r](const char* field) {
        return q(fieldText(r, field));
    };
    auto number = [&r](const char* field) {
        return QString::number(r.integer(r.field(field)));
    };
    addPair(lines, m_left, QStringLiteral("URL:"), text("P_:URL"));
    addPair(lines, m_left, QStringLiteral("Service:"), text("P_:SERVICE"));
    addPair(lines, m_left, QStringLiteral("Name:"), text("P_:NAME"));
    addPair(lines, m_left, QStringLiteral("Password:"), q(clearPassword(r)));
    lines.push_back({{m_left, QStringLiteral("Settings for Send:"), true}});
    const double x = m_left + kIndent;
    addPair(lines, x, QStringLiteral("Send:"), text("P_:PASTE"));
    addPair(lines, x, QStringLiteral("Title:"), text("P_:WINDOWTITLETOLOCATE"));
    // Only the value 1 ticks the box; any other number prints it empty.
    const bool monitor = r.integer(r.field("P_:MONITOR")) == 1;
    // The timing line packs five cells at fixed offsets: labels at x and x+1600, their values at
    // x+1000 and x+2600, and the box at x+3400.
    lines.push_back(
        {{x, QStringLiteral("Wait:"), true},
         {x + kLabelWidth, number("P_:SECONDSTOWAIT"), false},
         {x + kLabelWidth * 1.6, QStringLiteral("No Repeat:"), true},
         {x + kLabelWidth * 2.6, number("P_:DONOTREPEATSECONDS"), false},
         {x + kLabelWidth * 3.4,
          monitor ? QStringLiteral("[X] Monitor") : QStringLiteral("[  ] Monitor"), false}});
    const long date = static_cast<long>(r.integer(r.field("P_:LASTCHANGEDATE")));
    const long time = static_cast<long>(r.integer(r.field("P_:LASTCHANGETIME")));
    // A zero date or time counts as unset and is not printed; a set time follows the date after
    // two spaces.
    QString changed = date == 0 ? QString() : q(formatDate("@d4", date));
    if (time != 0)
        changed += QStringLiteral("  ") + q(formatTime("@t3", time));
    addPair(lines, m_left, QStringLiteral("Last Changed:"), changed);
    addPair(lines, m_left, QStringLiteral("Notes:"), q(r.text(r.field("P_:NOTES"))));
    addPair(lines, m_left, QStringLiteral("More Notes:"), q(r.text(r.field("P_:MORENOTES"))));
    // A line with no cells prints as an empty row, separating one entry from the next.
    lines.push_back({}); // a blank line between two entries
    return lines;
}

std::vector<ReportLine> ReportLayout::columnLines(const RecordBuffer& r) const {
    std::vector<QStringList> cells;
    qsizetype rows = 1;
    for (std::size_t c = 0; c < m_setup.columns.size(); ++c) {
        const std::string& field = m_setup.columns[c].field;
        // The two notes fields are wrapped from their raw text; every other field goes through
        // fieldText first.
        const QString value = field == "P_:NOTES" || field == "P_:MORENOTES"
                                  ? q(r.text(r.field(field)))
                                  : q(fieldText(r, field));
        cells.push_back(wrapText(value, m_setup.style.body, m_columnWidth[c]));
        rows = std::max(rows, cells.back().size());
    }
    // One line per row of the tallest cell; empty pieces add no cell, so a shorter column leaves
    // its lower rows blank.
    std::vector<ReportLine> lines(static_cast<std::size_t>(rows));
    for (std::size_t c = 0; c < cells.size(); ++c) {
        for (qsizetype i = 0; i < cells[c].size(); ++i) {
            if (!cells[c][i].isEmpty())
                lines[static_cast<std::size_t>(i)].push_back({m_columnX[c], cells[c][i], false});
        }
    }
    // Pieces still shared with the returned lines are only let go of here; the rest are
    // overwritten.
    for (QStringList& list : cells) {
        for (QString& s : list)
            wipeString(s);
    }
    return lines;
}

void ReportLayout::drawHeader(QPainter& painter) const {
    const ReportStyle& style = m_setup.style;
    painter.setPen(style.colour);
    painter.setFont(style.title);
    // The title's top sits on the top margin, its baseline one ascent below it.
    painter.drawText(QPointF(m_left, m_top + QFontMetricsF(style.title).ascent()), m_setup.title);
    // Heading rows start a quarter line below the title and move down one line height each.
    double y = m_top + style.titleHeight + style.lineHeight * 0.25;
    for (const ReportLine& line : m_headingLines) {
        for (const ReportCell& cell : line) {
            painter.setFont(style.bold);
            painter.drawText(QPointF(cell.x, y + QFontMetricsF(style.bold).ascent()), cell.text);
        }
        y += style.lineHeight;
    }
    // The rule lies a quarter line above the body, inside the half line reserved under the
    // headings, and is 5 decipoints thick.
    const double ruleY = m_bodyTop - style.lineHeight * 0.25;
    painter.setPen(QPen(style.colour, 5));
    painter.drawLine(QPointF(m_left, ruleY), QPointF(m_pageWidth - m_right, ruleY));
}

void ReportLayout::drawLine(QPainter& painter, const ReportLine& line, int row) const {
    const ReportStyle& style = m_setup.style;
    // row is 0-based from the body top, each row one line height lower.
    const double y = m_bodyTop + style.lineHeight * row;
    painter.setPen(style.colour);
    for (const ReportCell& cell : line) {
        const QFont& font = cell.bold ? style.bold : style.body;
        painter.setFont(font);
        painter.drawText(QPointF(cell.x, y + QFontMetricsF(font).ascent()), cell.text);
    }
}

// The master report shows "Page: n"; list reports format the number through formatPattern instead.
QString ReportLayout::footerText(int pageNumber) const {
    if (m_setup.shape == Shape::Master)
        return QStringLiteral("Page: %1").arg(pageNumber);
    return q(formatPattern("@pPage <<<#p", pageNumber));
}

void ReportLayout::drawFooter(QPainter& painter, int pageNumber) const {
    const ReportStyle& style = m_setup.style;
    // The footer text sits one line above the bottom margin, leaving the other reserved footer
    // line free above it.
    const double y = m_pageHeight - m_bottom - style.lineHeight;
    const double baseline = y + QFontMetricsF(style.body).ascent();
    painter.setPen(style.colour);
    painter.setFont(style.body);
    const QString page = footerText(pageNumber);
    const double pageWidth = QFontMetricsF(style.body).horizontalAdvance(page);
    // The master report puts its start time at the left margin and the page number flush right;
    // list reports centre the page text on the paper's full width.
    if (m_setup.shape == Shape::Master) {
        painter.drawText(QPointF(m_left, baseline), m_setup.started);
        painter.drawText(QPointF(m_pageWidth - m_right - pageWidth, baseline), page);
    } else {
        painter.drawText(QPointF((m_pageWidth - pageWidth) / 2, baseline), page);
    }
}

} // namespace vn

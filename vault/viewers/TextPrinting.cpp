/*
 * Prints lines first..last of a string list across as many printer pages as they need. Each page
 * begins with a header band two lines tall, with the title at its left and the page number at its
 * right on the first of those lines. How many lines fit on a page comes from the viewport height
 * and the font's line spacing, both measured at the printer's resolution.
 */
#include "vault/viewers/TextPrinting.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace vn {

bool printLines(QPrinter& printer, const QStringList& lines, int first, int last, const QFont& font,
                const QString& title) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const QRect page = painter.viewport();
    const int lineHeight = metrics.lineSpacing();
    const int headerHeight = 2 * lineHeight;
    // A page always takes at least one line, even when the header fills the viewport. For example,
    // a 1000-pixel viewport with 20-pixel spacing gives (1000 - 40) / 20 = 48 lines per page.
    const int linesPerPage = std::max(1, (page.height() - headerHeight) / lineHeight);

    int pageNumber = 0;
    for (int line = first; line <= last; line += linesPerPage) {
        // A new page is started only between pages, never before the first one.
        if (pageNumber++ > 0)
            printer.newPage();
        painter.drawText(QRect(0, 0, page.width(), lineHeight), Qt::AlignLeft, title);
        painter.drawText(
            QRect(0, 0, page.width(), lineHeight), Qt::AlignRight,
            QCoreApplication::translate("vn::TextPrinting", "Page %1").arg(pageNumber));
        const int pageLast = std::min(last, line + linesPerPage - 1);
        for (int row = line; row <= pageLast; ++row) {
            const QRect place(0, headerHeight + (row - line) * lineHeight, page.width(),
                              lineHeight);
            painter.drawText(place, Qt::AlignLeft | Qt::TextSingleLine, lines.at(row));
        }
    }
    return painter.end();
}

} // namespace vn

#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QPrinter;

namespace vn {

// Prints lines first..last (from 0, both included) in the given font, the title and the page
// number at the head of each page; a line too long for the page is cut at its right edge.
// False when the printer could not be started.
bool printLines(QPrinter& printer, const QStringList& lines, int first, int last, const QFont& font,
                const QString& title);

} // namespace vn

#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace vn {

class ReportDocument;

// Told before each page is drawn (0-based, out of count); false stops the output.
using PageProgress = std::function<bool(int page, int count)>;

// Draws pages first to last (0-based, included) on a painter already begun on a paged device
// whose painting starts at the paper's corner (no margins of its own), resolution dpi. A new
// page is started between two pages. False when progress stopped it.
bool paintReportPages(ReportDocument& document, QPagedPaintDevice& device, QPainter& painter,
                      double dpi, int first, int last, const PageProgress& progress = {});

// Writes every page of the built report to a PDF file readable by its owner only. False with
// the reason in error (a stopped output removes the file).
bool writeReportPdf(ReportDocument& document, const QString& path, QString* error = nullptr,
                    const PageProgress& progress = {});

} // namespace vn

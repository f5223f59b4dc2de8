/*
 * Paints a built report onto paged devices and writes it out as a PDF only its owner may read.
 * writeReportPdf opens the file, sets up a margin-free PDF writer on it and hands every page to
 * paintReportPages, which scales the painter from decipoints to the device's resolution for each
 * page. A stopped or failed output removes the file again.
 */
#include "reports/ReportOutput.h"

#include "reports/ReportDocument.h"
#include "reports/ReportStyle.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace vn {
namespace {

constexpr int kPdfResolution = 720;

} // namespace

bool paintReportPages(ReportDocument& document, QPagedPaintDevice& device, QPainter& painter,
                      double dpi, int first, int last, const PageProgress& progress) {
    // Progress is told the page's 0-based index counted from first, out of this count.
    const int count = last - first + 1;
    for (int page = first; page <= last; ++page) {
        if (progress && !progress(page - first, count))
            return false;
        if (page != first)
            device.newPage();
        // Saving and restoring around each page keeps one page's scale from compounding onto the
        // next.
        painter.save();
        painter.scale(dpi / kDecipointsPerInch, dpi / kDecipointsPerInch);
        document.renderPage(painter, page);
        painter.restore();
    }
    return true;
}

bool writeReportPdf(ReportDocument& document, const QString& path, QString* error,
                    const PageProgress& progress) {
    QFile file(path);
    // A report holds passwords in clear: the file is its owner's alone from the start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool complete = false;
    {
        // The writer lives only in this block, so it is destroyed before the file is closed and
        // its error checked.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Varnolt"));
        writer.setTitle(document.title());
        QPageLayout layout = document.layout().pageLayout();
        // Zero margins match paintReportPages, which expects painting to start at the paper's
        // corner; the layout applies the report's own margins in decipoints.
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("The PDF file could not be started.");
        } else {
            complete = paintReportPages(document, writer, painter, kPdfResolution, 0,
                                        document.pageCount() - 1, progress);
            painter.end();
        }
    }
    file.close();
    if (!complete || file.error() != QFileDevice::NoError) {
        // A message set earlier, such as the painter's, is kept rather than replaced.
        if (error && error->isEmpty())
            *error = complete ? file.errorString() : QStringLiteral("The output was stopped.");
        file.remove();
        return false;
    }
    return true;
}

} // namespace vn

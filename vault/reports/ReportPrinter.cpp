/*
 * Owns the QPrinter that reports use and sends a ReportDocument either to a printer or to a PDF
 * file. The QPrinter is made on the first call to printer(), so pageLayout, setup and print share
 * one object whose settings last between reports. print asks through a QPrintDialog, then passes a
 * chosen file to writeReportPdf, or paper output to printCopies, which paints the pages with
 * paintReportPages under a progress dialog. savePdf asks for a path and writes the PDF.
 */
#include "vault/reports/ReportPrinter.h"

#include "framework/seams/UserInterface.h"
#include "reports/ReportDocument.h"
#include "reports/ReportOutput.h"
#include "reports/ReportStrings.h"

#include <QApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <algorithm>

namespace vn {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

ReportPrinter::ReportPrinter() = default;

ReportPrinter::~ReportPrinter() = default;

QPrinter& ReportPrinter::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!printerAvailable())
            m_printer->setOutputFormat(QPrinter::PdfFormat);
        // Half-inch margins on every side until print setup changes them.
        m_printer->setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    }
    return *m_printer;
}

QPageLayout ReportPrinter::pageLayout() {
    return printer().pageLayout();
}

bool ReportPrinter::printerAvailable() const {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void ReportPrinter::setup(QWidget* parent) {
    QPageSetupDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

bool ReportPrinter::print(ReportDocument& document, UserInterface& ui, const ReportStrings& strings,
                          QWidget* parent) {
    if (!printerAvailable()) {
        const Button answer =
            ui.message({strings.noPrinterTitle,
                        "There is no printer set up on this computer.\n\nSave the report as a "
                        "PDF file instead?",
                        Icon::Exclamation, ButtonYes | ButtonNo, ButtonYes});
        // Saving is offered only on Yes, and the result is then whether the PDF was written.
        return answer == ButtonYes && savePdf(document, ui, parent);
    }
    // Going through printer() makes sure m_printer exists before the direct uses below. It also
    // undoes a PDF format set when the printer was made or by an earlier "Print to File".
    printer().setOutputFormat(QPrinter::NativeFormat);
    // Clears a page range left from the last dialog.
    m_printer->setFromTo(0, 0);
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(q(strings.printerDialogTitle));
    dialog.setMinMax(1, std::max(1, document.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        // The dialog's "Print to File" is a PDF file like any other: the owner's alone.
        const QString path = m_printer->outputFileName();
        // Reset to native output so the file choice does not carry over to later prints.
        m_printer->setOutputFileName(QString());
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        QString error;
        if (!writeReportPdf(document, path, &error)) {
            ui.message({"Report",
                        "The report could not be written to " + path.toStdString() + ": " +
                            error.toStdString(),
                        Icon::Exclamation, ButtonOk, ButtonOk});
            return false;
        }
        return true;
    }
    return printCopies(document, *m_printer, m_printer->copyCount(), parent,
                       q(strings.progressTitlePrint));
}

bool ReportPrinter::printCopies(ReportDocument& document, QPrinter& printer, int copies,
                                QWidget* parent, const QString& progressTitle) {
    const int count = document.pageCount();
    if (count == 0)
        return false;
    int first = 0;
    int last = count - 1;
    // Dialog pages are 1-based, and a from page of 0 means all pages. With 10 pages, a range of
    // 3–20 gives first 2 and last 9, and 12–15 gives 9 to 9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    // Copies the printer makes itself are asked of it once; the others are printed in turn.
    const bool printerCopies = printer.supportsMultipleCopies();
    // With 3 copies on a printer that cannot make copies itself, its copy count is set to 1 and
    // three rounds are printed, each after a new page.
    const int rounds = printerCopies ? 1 : std::max(1, copies);
    if (!printerCopies)
        printer.setCopyCount(1);
    // Painting starts at the paper's corner rather than at the printable area.
    printer.setFullPage(true);
    const double dpi = printer.resolution();
    // The report was laid out for the paper of the settings; another paper in the dialog gets
    // the pages scaled to fit.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const QSizeF laid = document.layout().pageLayout().fullRect(QPageLayout::Point).size();
    // Capped at 1, so pages only shrink. A page laid out at 612×792 points on 595×842 paper is
    // drawn at min(0.972, 1.063) = 0.972.
    const double fit =
        std::min(1.0, std::min(paper.width() / laid.width(), paper.height() / laid.height()));

    QProgressDialog progress(progressTitle, QStringLiteral("Cancel"), 0,
                             (last - first + 1) * rounds, parent);
    progress.setWindowTitle(progressTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(fit, fit);
    bool complete = true;
    for (int round = 0; round < rounds && complete; ++round) {
        if (round > 0)
            printer.newPage();
        complete =
            paintReportPages(document, printer, painter, dpi, first, last, [&](int page, int) {
                progress.setValue(round * (last - first + 1) + page);
                QApplication::processEvents();
                return !progress.wasCanceled();
            });
    }
    if (!complete)
        printer.abort();
    painter.end();
    return complete;
}

bool ReportPrinter::savePdf(ReportDocument& document, UserInterface& ui, QWidget*) {
    const std::string initial =
        QDir::home().filePath(document.title() + QStringLiteral(".pdf")).toStdString();
    const auto path =
        ui.chooseFile({"Save Report as PDF", initial, "PDF files (*.pdf);;All files (*)", true});
    if (!path)
        return false;
    QString error;
    if (!writeReportPdf(document, QString::fromStdString(*path), &error)) {
        ui.message({"Report",
                    "The report could not be written to " + *path + ": " + error.toStdString(),
                    Icon::Exclamation, ButtonOk, ButtonOk});
        return false;
    }
    return true;
}

} // namespace vn

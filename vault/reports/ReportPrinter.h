#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QPageLayout;
class QWidget;

namespace vn {

class ReportDocument;
class UserInterface;
struct ReportStrings;

// The reports' printer and its settings ("Print Setup ..."), kept for as long as the program
// runs, and the ways a report leaves the program: to a printer in the copies asked for, or to
// a PDF file. A computer without a printer offers the PDF file instead.
class ReportPrinter {
public:
    ReportPrinter();
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    // Made at first use: asking the print system for its printers may take a while, which
    // the program's start should not wait for.
    QPrinter& printer();
    // The paper, orientation and margins reports are laid out for.
    QPageLayout pageLayout();
    // True when the system knows at least one printer.
    bool printerAvailable() const;

    // "Print Setup ...": paper, orientation and margins (and the printer, where there is one).
    void setup(QWidget* parent);

    // Asks where the report goes ("Report Destination": printer, copies, pages) and prints it.
    // Without a printer it offers a PDF file instead. False when nothing was printed.
    bool print(ReportDocument& document, UserInterface& ui, const ReportStrings& strings,
               QWidget* parent);
    // Prints every page copies times on an already set-up printer, page by page (copies the
    // printer cannot make itself are printed one after the other).
    static bool printCopies(ReportDocument& document, QPrinter& printer, int copies,
                            QWidget* parent, const QString& progressTitle);
    // Asks for a file name and writes the report there as PDF. False when cancelled or failed
    // (a failure is reported).
    static bool savePdf(ReportDocument& document, UserInterface& ui, QWidget* parent);

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace vn

#pragma once

#include "reports/ReportKinds.h"
#include "vault/reports/ReportPrinter.h"

class QWidget;

namespace vn {

struct VaultState;

// The File menu's reports and "Print &Setup ...": runs a report with the program's windows
// (user selection, chooser, progress, preview, printer) and keeps the printer settings.
class ReportCenter {
public:
    ReportCenter(VaultState& state, QWidget* parent);
    void run(ReportKind kind);
    void printSetup();
    ReportPrinter& printer() { return m_printer; }

private:
    VaultState& m_state;
    QWidget* m_parent;
    ReportPrinter m_printer;
    bool m_running = false;
};

} // namespace vn

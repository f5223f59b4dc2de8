/*
 * Starts a report run from the program's shared state. run fills a ReportRunServices with the
 * vault's data, the settings' font and encryption type, the printer's page layout and the clock's
 * date and time. It adds callbacks that open the user selection, the layout chooser, the preview
 * and the printer, then runs ReportRun to its end. The printer lives in m_printer across runs, so
 * print setup and later reports share its settings.
 */
#include "vault/reports/ReportCenter.h"

#include "framework/seams/Clock.h"
#include "framework/seams/UserInterface.h"
#include "reports/ReportDocument.h"
#include "vault/VaultState.h"
#include "vault/reports/CustomLayoutDialog.h"
#include "vault/reports/ReportPreviewDialog.h"
#include "vault/reports/ReportRun.h"
#include "vault/signin/SignIn.h"

namespace vn {

ReportCenter::ReportCenter(VaultState& state, QWidget* parent) : m_state(state), m_parent(parent) {}

void ReportCenter::run(ReportKind kind) {
    // One report at a time: its windows keep the others from starting another.
    if (m_running)
        return;
    // Set before any window opens and cleared only after ReportRun returns, so a call made while
    // this run's dialogs are up returns at once.
    m_running = true;
    const SettingsValues& settings = m_state.settings;
    ReportRunServices services(m_state.ui, m_state.driver, m_state.database.passwords(),
                               m_state.database.users(), m_state.database.ownerKey(),
                               m_state.positions);
    services.encType = settings.encType;
    services.font = {settings.fontType, settings.fontSize, settings.fontColour, settings.fontStyle};
    services.page = m_printer.pageLayout();
    services.today = m_state.clock.today();
    services.timeOfDay = m_state.clock.timeOfDay();
    services.parent = m_parent;
    services.chooseUser = [this](SelectedUser& user) {
        return selectUser(m_state, m_parent, user);
    };
    services.chooseLayout = [this](const CustomLayout& initial) -> std::optional<CustomLayout> {
        CustomLayoutDialog dialog(initial, m_state.ui, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
    // The preview's buttons reach the printer while it is open. The value returned is whether
    // printing succeeded there; saving a PDF does not count.
    services.preview = [this](ReportDocument& document, const ReportStrings& strings) {
        ReportPreviewDialog preview(
            document,
            {[&] { return m_printer.print(document, m_state.ui, strings, m_parent); },
             [&] {
                 return ReportPrinter::savePdf(document, m_state.ui, m_parent);
             }},
            m_parent);
        preview.exec();
        return preview.printed();
    };
    services.print = [this](ReportDocument& document, const ReportStrings& strings) {
        return m_printer.print(document, m_state.ui, strings, m_parent);
    };
    ReportRun(kind, std::move(services)).run();
    m_running = false;
}

void ReportCenter::printSetup() {
    m_printer.setup(m_parent);
}

} // namespace vn

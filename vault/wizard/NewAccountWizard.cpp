/*
 * Runs the new-account wizard modally. It gathers the vault's database tables, UI, clock,
 * clipboard, shell, desktop, settings and owner key into one WizardServices bundle, hands that to
 * an AddPasswordWizard, and returns the dialog's response. When the services carry no window-texts
 * reader, a DirectWindowTexts over the services' desktop is used instead.
 */
#include "vault/wizard/NewAccountWizard.h"

#include "framework/runtime/LoginName.h"
#include "send/monitor/VaultMonitor.h"
#include "vault/VaultState.h"
#include "vault/passwords/PasswordServices.h"
#include "vault/wizard/AddPasswordWizard.h"
#include "vault/wizard/WindowTextsReader.h"

#include <optional>

namespace vn {

Response runNewAccountWizard(const PasswordServices& services, const std::string& user,
                             QWidget* parent) {
    VaultState& state = services.state;
    VaultDatabase& database = state.database;
    // The fallback reader lives in this frame and is declared before the dialog, so it is
    // destroyed after the dialog that was given it.
    std::optional<DirectWindowTexts> direct;
    WindowTextsReader* texts = services.windowTexts;
    if (texts == nullptr)
        texts = &direct.emplace(services.desktop);
    VaultMonitor& monitor = services.monitor;
    WizardServices wizard{database.users(),
                          database.passwords(),
                          database.words(),
                          state.ui,
                          state.clock,
                          state.clipboard,
                          state.shell,
                          services.desktop,
                          state.settingsStore,
                          database.ownerKey(),
                          state.settings.encType,
                          services.lastForeground,
                          *texts,
                          [] { return loginName(); },
                          [&monitor](const std::string& owner) {
                              // The monitor is captured by reference, so it must outlive every
                              // call the wizard makes through this callback.
                              monitor.monitoredEntrySaved(owner);
                          }};
    AddPasswordWizard dialog(std::move(wizard), user, parent);
    // exec() runs only when start() succeeds, and the dialog's response is returned in both cases.
    if (dialog.start())
        dialog.exec();
    return dialog.response();
}

} // namespace vn

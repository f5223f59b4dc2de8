/*
 * Builds the password form's services from the vault state and database, runs the form as the
 * vault variant and hands back its answer.
 */
#include "vault/passwords/PasswordForm.h"

#include "send/monitor/VaultMonitor.h"
#include "vault/VaultState.h"
#include "vault/passwords/PasswordServices.h"
#include "vault/passwords/UpdatePasswordsDialog.h"

namespace vn {

Response runPasswordForm(const PasswordServices& services, Request request,
                         const RecordBuffer* copyOf, QWidget* parent) {
    VaultState& state = services.state;
    VaultDatabase& database = state.database;
    VaultMonitor& monitor = services.monitor;
    // The struct holds references into state, database and settings, so it is valid only while
    // these outlive the dialog, which ends with this call.
    PasswordFormServices form{database.users(),
                              database.passwords(),
                              database.words(),
                              database.scriptPaste(),
                              state.ui,
                              state.clock,
                              state.clipboard,
                              state.shell,
                              services.desktop,
                              state.settingsStore,
                              state.settings,
                              database.ownerKey(),
                              state.settings.encType,
                              [&monitor](const std::string& user) {
                                  // The monitor is captured by reference; the form calls this with
                                  // the saved entry's user so that user's watched entries are read
                                  // again.
                                  monitor.monitoredEntrySaved(user);
                              }};
    UpdatePasswordsDialog dialog(std::move(form), request, copyOf, PasswordFormVariant::Vault,
                                 parent);
    // The modal loop runs only when start() answers true; either way the answer comes from
    // response().
    if (dialog.start()) {
        dialog.exec();
    }
    return dialog.response();
}

} // namespace vn

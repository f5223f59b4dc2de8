/*
 * Opens one user's password list as an MDI child window. It first gets the user, either by sign-in
 * for a main-window button or through the Select User dialog. It then wraps a PasswordListWindow
 * in a PlacedSubWindow keyed by kPlace and runs the window's start(). Only after start succeeds is
 * the sub-window added to the area, sized, placed and shown. On any failure, nullptr is returned
 * and nothing stays in the area.
 */
#include "vault/passwords/PasswordListOpener.h"

#include "vault/VaultState.h"
#include "vault/frame/PlacedSubWindow.h"
#include "vault/passwords/PasswordListWindow.h"
#include "vault/passwords/PasswordServices.h"
#include "vault/signin/SignIn.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace vn {
namespace {

constexpr const char* kPlace = "BrowsePasswords";

} // namespace

QMdiSubWindow* openPasswordList(const PasswordServices& services, QMdiArea* area,
                                std::optional<int> userButton) {
    SelectedUser selected;
    // Button positions count from 0, but signInStoredUser receives position + 1, so button 0 asks
    // for stored user 1.
    const bool chosen = userButton
                            ? signInStoredUser(services.state, area,
                                               static_cast<std::size_t>(*userButton) + 1, selected)
                            : selectUser(services.state, area, selected);
    if (!chosen) {
        return nullptr;
    }
    auto* sub = new PlacedSubWindow(services.state.positions, kPlace);
    auto* window = new PasswordListWindow(services, selected.name);
    sub->setWidget(window);
    sub->setWindowTitle(window->windowTitle());
    // The sub-window owns the list window as its widget. Deleting it here removes both before
    // either was ever added to the area.
    if (!window->start()) {
        delete sub;
        return nullptr;
    }
    // Queued, so the sub-window closes only after the list window's method that emitted
    // closeRequested has returned.
    QObject::connect(window, &PasswordListWindow::closeRequested, sub, &QMdiSubWindow::close,
                     Qt::QueuedConnection);
    area->addSubWindow(sub);
    // The first time, the window gets the size its columns were designed for.
    sub->resize(sub->sizeHint().expandedTo(window->size()));
    // Runs after the first-time size, so a stored place for kPlace, when there is one, overrides
    // that size.
    sub->restorePlace();
    sub->show();
    window->list()->setFocus();
    return sub;
}

} // namespace vn

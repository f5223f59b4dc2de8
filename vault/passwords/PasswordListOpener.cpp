#include "vault/passwords/PasswordListOpener.h"

#include "framework/ui/WindowPlaces.h"
#include "vault/VaultState.h"
#include "vault/passwords/PasswordListWindow.h"
#include "vault/passwords/PasswordServices.h"
#include "vault/signin/SignIn.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace vn {
namespace {

constexpr const char* kPlace = "BrowsePasswords";

// The list's child window keeps its place in the window-position file.
class PasswordListSubWindow : public QMdiSubWindow {
public:
    explicit PasswordListSubWindow(VaultState& state) : m_state(state) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        saveWindowPlace(*this, m_state.positions, kPlace);
        m_state.positions.save();
        QMdiSubWindow::closeEvent(event);
    }

private:
    VaultState& m_state;
};

} // namespace

QMdiSubWindow* openPasswordList(const PasswordServices& services, QMdiArea* area,
                                std::optional<int> userButton) {
    SelectedUser selected;
    const bool chosen = userButton
                            ? signInStoredUser(services.state, area,
                                               static_cast<std::size_t>(*userButton) + 1, selected)
                            : selectUser(services.state, area, selected);
    if (!chosen) {
        return nullptr;
    }
    auto* sub = new PasswordListSubWindow(services.state);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    auto* window = new PasswordListWindow(services, selected.name);
    sub->setWidget(window);
    sub->setWindowTitle(window->windowTitle());
    if (!window->start()) {
        delete sub;
        return nullptr;
    }
    QObject::connect(window, &PasswordListWindow::closeRequested, sub, &QMdiSubWindow::close,
                     Qt::QueuedConnection);
    area->addSubWindow(sub);
    // The first time, the window gets the size its columns were designed for.
    sub->resize(sub->sizeHint().expandedTo(window->size()));
    restoreWindowPlace(*sub, services.state.positions, kPlace);
    sub->show();
    window->list()->setFocus();
    return sub;
}

} // namespace vn

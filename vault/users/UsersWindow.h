#pragma once

#include "framework/forms/ListActions.h"
#include "framework/forms/WindowRequest.h"
#include "vault/frame/RecordNavigation.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTreeWidget;

namespace vn {

class Clock;
class FileManager;
class IniFile;
class PasswordPrompt;
class RelationManager;
class UserInterface;
class ListCommandKeys;
class ListLayoutStore;
struct VaultState;

// The "Users" list: every user by name with a locator, and the buttons that run the user form
// for an insert, a change or a delete. The list is read again after every form. The frame's
// record buttons move its highlight and start an insert.
class UsersWindow : public QWidget, public RecordNavigation {
    Q_OBJECT
public:
    // Runs the user form for a request on the named user (blank for an insert).
    using FormProcedure = std::function<Response(Request, const std::string& name)>;

    UsersWindow(FileManager& users, RelationManager& relations, IniFile& places, FormProcedure form,
                QWidget* parent = nullptr);
    ~UsersWindow() override;

    // Opens the tables and fills the list; false when the tables cannot be used.
    bool start();
    void reload();
    std::string currentName() const;
    bool selectName(const std::string& name);

    QTreeWidget* list() const { return m_list; }
    QLineEdit* locator() const { return m_locator; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* closeButton() const { return m_close; }
    ListCommandKeys* keys() const { return m_keys; }

    // The column layout as kept in the window-position store.
    std::string columnLayout() const;
    void applyColumnLayout(const std::string& layout);
    static std::string designedLayout();

    bool canNavigate(RecordMove move) const override;
    void navigate(RecordMove move) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run(ListCommand command);
    void locate(const QString& text);
    ListButtons enabledButtons() const;
    void updateButtons();
    void finish();

    FileManager& m_users;
    RelationManager& m_relations;
    IniFile& m_places;
    FormProcedure m_form;
    std::unique_ptr<ListLayoutStore> m_layout;
    bool m_opened = false;
    bool m_finished = false;

    QTreeWidget* m_list;
    QLineEdit* m_locator;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
    QPushButton* m_close;
    ListCommandKeys* m_keys;
};

// The user form procedure on screen: the guards, then "Update User Information" modal.
UsersWindow::FormProcedure userFormProcedure(FileManager& users, UserInterface& ui, Clock& clock,
                                             PasswordPrompt& prompt, QWidget* parent);

// Opens the Users list as a child window of the area; nullptr when it could not open.
QMdiSubWindow* openUsersList(VaultState& state, QMdiArea* area);

} // namespace vn

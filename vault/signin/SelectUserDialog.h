#pragma once

#include "vault/signin/UserSelection.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace vn {

class IniFile;

// The "Select User" window: every user by name, "&Select" and "Cancel". Accepted with the
// chosen user in the Users record buffer; rejected with the buffer cleared.
class SelectUserDialog : public QDialog {
    Q_OBJECT
public:
    SelectUserDialog(UserSelection& selection, IniFile& places, QWidget* parent = nullptr);

    // Fills the list and, with a single user, chooses it at once. False when the window has
    // already finished (result() tells how) and need not be shown.
    bool start();
    const SelectedUser& selected() const { return m_selected; }
    SelectedUser takeSelected() { return std::move(m_selected); }

    QTreeWidget* list() const { return m_list; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

private:
    void choose();

    UserSelection& m_selection;
    IniFile& m_places;
    QTreeWidget* m_list;
    QPushButton* m_select;
    QPushButton* m_cancel;
    SelectedUser m_selected;
    bool m_placed = false;
};

} // namespace vn

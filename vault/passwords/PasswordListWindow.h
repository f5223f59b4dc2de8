#pragma once

#include "framework/forms/WindowRequest.h"
#include "vault/frame/RecordNavigation.h"
#include "vault/passwords/PasswordRowReader.h"
#include "vault/passwords/PasswordServices.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QPushButton;
class QTabBar;
class QTableView;

namespace vn {

class ClipboardDisplay;
class PasswordListModel;
class RecordBuffer;
struct PasswordServices;

// "Passwords - <user>": one user's entries in five orders, with the actions on the highlighted
// entry (start its URL, send it, copy its fields, display it, copy it into a new entry) and the
// form for adding, changing and deleting entries. The user is chosen before it opens.
class PasswordListWindow : public QWidget, public RecordNavigation {
    Q_OBJECT
public:
    // Runs the password form; the default shows the real one.
    using FormProcedure =
        std::function<Response(Request, const RecordBuffer* copyOf, QWidget* parent)>;
    // Runs the new-account wizard for the user; the default shows the real one.
    using WizardProcedure = std::function<Response(const std::string& user, QWidget* parent)>;
    // Chooses a user (the Users record buffer then holds it); false when cancelled.
    using UserChooser = std::function<bool(std::string& name)>;

    PasswordListWindow(const PasswordServices& services, std::string user,
                       QWidget* parent = nullptr);
    ~PasswordListWindow() override;

    // Opens the tables, shows the remembered tab and registers the user with the monitor; false
    // when the list cannot be used.
    bool start();

    void setFormProcedure(FormProcedure form) { m_form = std::move(form); }
    void setUserChooser(UserChooser chooser) { m_chooseUser = std::move(chooser); }
    void setWizardProcedure(WizardProcedure wizard) { m_wizard = std::move(wizard); }

    const std::string& user() const { return m_user; }
    PasswordListTab tab() const { return m_tab; }
    void selectTab(PasswordListTab tab);
    // Reads the list again in the current order, keeping the highlighted entry where possible.
    void refresh();
    // The highlighted entry's id; nothing when the list is empty.
    std::optional<std::int64_t> currentId() const;
    bool selectId(std::int64_t id);

    // The actions, as the buttons and the popup menu run them.
    void startUrl();
    void send();
    void setUser();
    enum class Field { Name, Password, Url, Notes, MoreNotes, Service };
    void copyField(Field field);
    void add();
    void copyEntry();
    void runWizard();
    void change();
    void remove();
    void displayAll();
    void filterClipboard();
    // The popup menu as it stands now (the caller owns it).
    QMenu* makePopup(QWidget* parent);

    QTableView* list() const { return m_list; }
    QTabBar* tabs() const { return m_tabs; }
    PasswordListModel* model() const { return m_model; }
    ClipboardDisplay* clipboardDisplay() const { return m_clipboardDisplay; }
    QPushButton* button(const QString& text) const;

    bool canNavigate(RecordMove move) const override;
    void navigate(RecordMove move) override;

signals:
    // The list is to close (the user vanished after a cancelled "Set User").
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool rereadHighlighted(bool forChange);
    bool decipherBuffer();
    void runForm(Request request, const RecordBuffer* copyOf);
    void updateButtons();
    void afterAction();
    void finish();
    void restart();

    PasswordServices m_services;
    std::string m_user;
    PasswordListTab m_tab = PasswordListTab::Service;
    std::unique_ptr<PasswordRowReader> m_reader;
    FormProcedure m_form;
    WizardProcedure m_wizard;
    UserChooser m_chooseUser;
    bool m_opened = false;
    bool m_registered = false; // the user is in the monitor's open-list register
    bool m_finished = false;

    QTabBar* m_tabs;
    QTableView* m_list;
    PasswordListModel* m_model;
    ClipboardDisplay* m_clipboardDisplay;
    std::vector<QPushButton*> m_rowButtons; // enabled only while the list holds rows
};

} // namespace vn

#pragma once

#include "framework/forms/FormController.h"
#include "vault/users/UserFormRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vn {

class Clock;
class FileManager;
class UserInterface;

// The user form, "Update User Information", for an insert or a change. For a change the
// record buffer holds the user read for change and password is what the person proved.
class UpdateUserDialog : public QDialog, private FormHooks {
    Q_OBJECT
public:
    UpdateUserDialog(FileManager& users, UserInterface& ui, Clock& clock, Request request,
                     SecretText password = {}, QWidget* parent = nullptr);

    // Starts the request; false when the form has already finished and need not be shown.
    bool start();
    Response response() const { return m_response; }

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmationEdit() const { return m_confirmation; }
    QLabel* lastChangedLabel() const { return m_lastChanged; }
    QCheckBox* showPasswordsBox() const { return m_showPasswords; }
    QSpinBox* passwordSizeBox() const { return m_size; }
    QComboBox* passwordTypeBox() const { return m_type; }
    QComboBox* concatenationTypeBox() const { return m_concatenation; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override;

private:
    void collect() override;
    bool beforeWrite() override;
    bool changedOutsideRecord() const override;

    void onOk();
    void follow(const FormOutcome& outcome);
    void showRecord();
    UserFormValues enteredValues() const;

    FileManager& m_users;
    UserInterface& m_ui;
    Clock& m_clock;
    SecretText m_original;
    FormController m_form;
    Response m_response = Response::Cancelled;

    QTabWidget* m_tabs;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QLabel* m_lastChanged;
    QCheckBox* m_showPasswords;
    QSpinBox* m_size;
    QComboBox* m_type;
    QComboBox* m_concatenation;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace vn

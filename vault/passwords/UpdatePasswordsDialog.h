#pragma once

#include "crypto/files/EntryAttachment.h"
#include "framework/forms/FormController.h"
#include "vault/passwords/PasswordFormCipher.h"
#include "vault/passwords/PasswordFormRules.h"
#include "vault/passwords/PasswordFormServices.h"

#include <QDialog>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vn {

class ClipboardDisplay;
class WindowTitleCombo;

// The password form: one Passwords entry added, changed or (after the question only) deleted.
// It edits the Passwords record buffer; for a change the buffer holds the entry read for
// change, its password fields enciphered. The monitor program shows a smaller variant.
class UpdatePasswordsDialog : public QDialog, private FormHooks {
    Q_OBJECT
public:
    // copyOf: for an insert, a stored entry (password fields enciphered, service already
    // renamed by the caller) whose values the new entry starts with; null for a fresh entry.
    UpdatePasswordsDialog(PasswordFormServices services, Request request,
                          const RecordBuffer* copyOf = nullptr,
                          PasswordFormVariant variant = PasswordFormVariant::Vault,
                          QWidget* parent = nullptr);
    ~UpdatePasswordsDialog() override;

    // Starts the request; false when it has already finished (a delete, a failure) and the
    // window need not be shown.
    bool start();
    Response response() const { return m_response; }

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* serviceEdit() const { return m_service; }
    QLineEdit* urlEdit() const { return m_url; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmationEdit() const { return m_confirmation; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    QPlainTextEdit* moreNotesEdit() const { return m_moreNotes; }
    QComboBox* sendTextBox() const { return m_sendText; }
    QSpinBox* secondsToWaitBox() const { return m_secondsToWait; }
    QCheckBox* monitorBox() const { return m_monitor; }
    QSpinBox* monitorIntervalBox() const { return m_interval; }
    WindowTitleCombo* windowTitleBox() const { return m_windowTitle; }
    QLineEdit* expiryDateEdit() const { return m_expiryDate; }
    QLineEdit* programEdit() const { return m_program; }
    QLineEdit* attachedFileEdit() const { return m_attachedFile; }
    QLabel* lastChangedLabel() const { return m_lastChanged; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Buttons by their text ("Add to Defaults", "Advanced", ...); null when the variant has
    // none.
    QPushButton* button(const QString& text) const;
    // The paste and copy buttons beside an entry; null where the variant has none.
    QPushButton* pasteButtonOf(const QWidget* entry) const;
    QPushButton* copyButtonOf(const QWidget* entry) const;

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ClipboardField {
        QWidget* entry;
        QPushButton* paste;
        QPushButton* copy;
        bool secret;
    };

    void collect() override;
    bool beforeWrite() override;

    void buildGeneralTab();
    void buildNotesTabs();
    void buildSendTab();
    void buildExpiryTab();
    void buildFilesTab();
    QWidget* withClipboardButtons(QWidget* entry, const QString& label, bool secret);
    QPushButton* addButton(const QString& text, QWidget* parent);

    bool startEntry();
    bool decipherEntry();
    void showRecord();
    void updateEnabling();
    void focusEntry(EntryFocus focus);
    void showProblem(const EntryProblem& problem);

    void onOk();
    void follow(const FormOutcome& outcome);
    void afterSave();
    void protectBufferOnCancel();
    bool acceptAllFields();
    void acceptWindowTitle();
    void acceptExpiryDate();

    void pasteInto(const ClipboardField& field);
    void copyFrom(const ClipboardField& field);
    void generatePassword();
    void addSendTextToDefaults();
    void openAdvancedSettings();
    void selectExpiryDate();
    void selectProgram();
    void testProgram();
    void encryptFile();
    void saveFileToDisk();
    void rememberLastName();

    PasswordFormServices m_services;
    Request m_request;
    const RecordBuffer* m_copyOf;
    PasswordFormVariant m_variant;
    FormController m_form;
    PasswordFormCipher m_cipher;
    EntryAttachment m_attachment;
    Response m_response = Response::Cancelled;
    // The entry as read for change, password fields enciphered: what the shared buffer goes
    // back to when the change is cancelled.
    std::optional<RecordBuffer> m_asRead;
    bool m_monitorAtOpening = false;
    long m_expiryDay = 0;
    bool m_filesOpen = false;
    std::vector<ClipboardField> m_clipboardFields;

    QTabWidget* m_tabs;
    QLineEdit* m_service;
    QLineEdit* m_url;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QPlainTextEdit* m_notes;
    QPlainTextEdit* m_moreNotes;
    QComboBox* m_sendText;
    QSpinBox* m_secondsToWait;
    QCheckBox* m_directSend = nullptr;
    WindowTitleCombo* m_windowTitle;
    QCheckBox* m_monitor;
    QLabel* m_intervalLabel;
    QSpinBox* m_interval;
    QLabel* m_intervalText;
    QLineEdit* m_expiryDate = nullptr;
    QLineEdit* m_expiryInterval = nullptr;
    QLineEdit* m_program = nullptr;
    QLineEdit* m_attachedFile = nullptr;
    QLabel* m_clipboardLabel = nullptr;
    ClipboardDisplay* m_clipboardDisplay = nullptr;
    QLabel* m_lastChanged;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace vn

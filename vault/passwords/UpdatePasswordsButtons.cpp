/*
 * Implements the password form's button handlers, each working between the form's widgets and the
 * shared password record. Clipboard buttons move text between an entry box and the clipboard, and
 * they wipe local copies of secret text. Handlers that open a further dialog (generator, advanced
 * settings) call collect first, so that the dialog works on the current widget values. Afterwards
 * they copy back into the widgets whatever that dialog may have changed in the record. File
 * buttons read or write the encrypted attachment through m_attachment and report the outcome in a
 * message box.
 */
#include "framework/files/FileManager.h"
#include "framework/runtime/Picture.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/UserInterface.h"
#include "vault/generator/GeneratePassword.h"
#include "vault/passwords/ClipboardDisplay.h"
#include "vault/passwords/EntryProgram.h"
#include "vault/passwords/PasswordFormFavourites.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/passwords/UpdatePasswordAdvSet.h"
#include "vault/passwords/UpdatePasswordsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// What the buttons of the password form do.
namespace vn {
namespace {

constexpr const char* kAllFiles = "All Files (*)";

} // namespace

// ---- buttons ---------------------------------------------------------------------------------

void UpdatePasswordsDialog::pasteInto(const ClipboardField& field) {
    // Trailing spaces and line ends are cut from the clipboard text before it is pasted.
    std::string text = trimRight(m_services.clipboard.text());
    setEntryText(field.entry, qtText(text));
    if (field.secret) {
        // For a secret field, the local copy of the clipboard text is wiped once the entry holds
        // it.
        wipe(text);
    }
    field.entry->setFocus();
}

void UpdatePasswordsDialog::copyFrom(const ClipboardField& field) {
    std::string text = stdText(entryText(field.entry));
    copyToClipboard(m_services.clipboard, text, field.secret);
    // The local copy is wiped whether or not the field is secret.
    wipe(text);
    // The display exists only in the Vault variant.
    if (m_clipboardDisplay != nullptr) {
        m_clipboardDisplay->refresh();
    }
}

void UpdatePasswordsDialog::generatePassword() {
    // The generator reads and writes the password record, so the record must first hold what is on
    // the form.
    collect();
    const GeneratorServices generator{m_services.users,     m_services.passwords,
                                      m_services.words,     m_services.settingsStore,
                                      m_services.clipboard, m_services.ui};
    const auto variant = m_variant == PasswordFormVariant::Vault ? GeneratorVariant::Vault
                                                                 : GeneratorVariant::MonitorProgram;
    // The record is shown again only when the generator reports true, so a cancelled run leaves
    // the form as it was.
    if (runGeneratePassword(generator, this, variant)) {
        showRecord();
    }
}

void UpdatePasswordsDialog::addSendTextToDefaults() {
    const QString text = m_sendText->currentText();
    switch (addToDefaults(m_services.scriptPaste, m_services.ui, stdText(text))) {
    case AddToDefaults::Added:
        // The stored favourite is trimmed. Adding the item can replace the combo box's edit text,
        // so the typed text is set back afterwards.
        m_sendText->addItem(text.trimmed());
        m_sendText->setEditText(text);
        updateEnabling();
        break;
    case AddToDefaults::Failed:
        // On failure the focus returns to the text, so it can be corrected.
        m_sendText->setFocus();
        break;
    case AddToDefaults::NothingToAdd:
    case AddToDefaults::AlreadyStored:
    case AddToDefaults::Declined:
        break;
    }
}

void UpdatePasswordsDialog::openAdvancedSettings() {
    // The advanced dialog edits the record directly, and collect first saves the form's values
    // into it.
    collect();
    UpdatePasswordAdvSet advanced(m_services.passwords.record(), m_variant, this);
    advanced.exec();
    // Only Direct Send has a widget on this form, so it alone is mirrored back. The
    // window-contents text stays in the record.
    if (m_directSend != nullptr) {
        const RecordBuffer& entry = m_services.passwords.record();
        m_directSend->setChecked(entry.integer(entry.field("P_:DIRECTSEND")) != 0);
    }
}

void UpdatePasswordsDialog::selectExpiryDate() {
    // The typed date is parsed first, so the picker opens at the date in the box rather than a
    // stale one.
    acceptExpiryDate();
    if (const auto day = m_services.ui.pickDate("Select Expiry Date", m_expiryDay)) {
        // A cancelled pick leaves both the day and the text unchanged.
        m_expiryDay = *day;
        m_expiryDate->setText(qtText(formatDate("@d17", m_expiryDay)));
    }
}

void UpdatePasswordsDialog::selectProgram() {
    if (const auto path = m_services.ui.chooseFile(
            {"Choose a File", stdText(m_program->text()), kAllFiles, false})) {
        m_program->setText(qtText(*path));
    }
}

void UpdatePasswordsDialog::testProgram() {
    const std::string program = stdText(m_program->text());
    // A blank or space-only program field starts nothing.
    if (!trim(program).empty()) {
        startEntryProgram(program, m_services.shell, m_services.ui);
    }
}

void UpdatePasswordsDialog::encryptFile() {
    const auto path = m_services.ui.chooseFile(
        {"Choose a File", stdText(m_attachedFile->text()), kAllFiles, false});
    if (!path) {
        return;
    }
    std::string errorText;
    // The file's contents go to m_attachment. The path is shown in the form only after the read
    // succeeds.
    if (!m_attachment.readFile(*path, errorText)) {
        m_services.ui.message(
            {"Error", "Unable to read file.  " + errorText, Icon::Hand, ButtonOk, ButtonOk});
        return;
    }
    m_attachedFile->setText(qtText(*path));
    m_services.ui.message(
        {"Complete", *path + " read successfully.", Icon::Information, ButtonOk, ButtonOk});
}

void UpdatePasswordsDialog::saveFileToDisk() {
    const auto path =
        m_services.ui.chooseFile({"Save to...", stdText(m_attachedFile->text()), kAllFiles, true});
    if (!path) {
        return;
    }
    std::string errorText;
    // The attachment is written out as it currently stands, and the path box is left unchanged.
    if (!m_attachment.writeFile(*path, errorText)) {
        m_services.ui.message(
            {"Error", "Unable to write file.  " + errorText, Icon::Hand, ButtonOk, ButtonOk});
        return;
    }
    m_services.ui.message(
        {"Complete", *path + " written successfully.", Icon::Information, ButtonOk, ButtonOk});
}

} // namespace vn

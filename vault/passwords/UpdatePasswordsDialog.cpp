/*
 * Implements the dialog that adds, changes, copies or deletes one password entry, working in the
 * shared password record buffer. The constructor builds the tabs; the expiry and file tabs and the
 * clipboard display are created only in the Vault variant. start must run next. It opens the
 * password, user and send-text files, runs the form's open step, and fills the record through
 * startEntry. showRecord copies the record into the widgets and collect copies them back. OK and
 * Cancel send the form's outcome through follow. The password text is held in the record only
 * enciphered or briefly, and local plaintext copies are wiped.
 */
#include "vault/passwords/UpdatePasswordsDialog.h"

#include "crypto/AccountPasswordFields.h"
#include "data/settings/SettingsValues.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/UserInterface.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/DialogUnits.h"
#include "framework/ui/TabSwitchKeys.h"
#include "vault/passwords/ClipboardDisplay.h"
#include "vault/passwords/PasswordFormFavourites.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/signin/UserDirectory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

constexpr int kPasswordWidth = 128;
// The smallest size of the form, in dialog units.
constexpr int kMinimumWidthUnits = 351;
constexpr int kMinimumHeightUnits = 138;

// The text of a password entry as the 128-byte field holds it, never cut inside a character.
std::string passwordBytes(const QLineEdit* entry) {
    // The UTF-8 copy is zeroed before it is freed, so only the returned string still holds the
    // password.
    QByteArray bytes = entry->text().toUtf8();
    // Example: a 130-byte password is cut to 128 bytes. If byte 128 falls inside a multibyte
    // character, the cut moves back to that character's start.
    std::string text(
        cutUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                kPasswordWidth));
    bytes.fill('\0');
    return text;
}

} // namespace

UpdatePasswordsDialog::UpdatePasswordsDialog(PasswordFormServices services, Request request,
                                             const RecordBuffer* copyOf,
                                             PasswordFormVariant variant, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_request(request), m_copyOf(copyOf),
      m_variant(variant), m_form(m_services.passwords, request, {}, this),
      m_cipher(m_services.ownerKey, m_services.encType), m_attachment(m_services.passwords),
      m_tabs(new QTabWidget(this)), m_lastChanged(new QLabel(this)),
      m_ok(new QPushButton(tr("&OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName("UpdatePasswords");
    // Insert and Change have their own titles. Any other request, such as Delete, gets the general
    // title.
    setWindowTitle(request == Request::Insert   ? tr("Add Password Information")
                   : request == Request::Change ? tr("Change Password Information")
                                                : tr("Update the Passwords File"));
    buildGeneralTab();
    buildNotesTabs();
    buildSendTab();
    if (m_variant == PasswordFormVariant::Vault) {
        buildExpiryTab();
        buildFilesTab();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    addTabSwitchKeys(m_tabs);
    if (m_variant == PasswordFormVariant::Vault) {
        m_clipboardDisplay = new ClipboardDisplay(m_services.clipboard, this);
        m_clipboardLabel = labelFor(tr("Clipboard Contents:"), m_clipboardDisplay, this);
        auto* clipboardRow = new QHBoxLayout;
        clipboardRow->addWidget(m_clipboardLabel);
        clipboardRow->addWidget(m_clipboardDisplay, 1);
        layout->addLayout(clipboardRow);
    }
    QHBoxLayout* buttons = okCancelRow(m_ok, m_cancel);
    buttons->insertWidget(0, m_lastChanged);
    layout->addLayout(buttons);

    // Never smaller than the controls need: the Paste and Copy buttons keep their text.
    setMinimumSize(dialogUnits(*this, kMinimumWidthUnits, kMinimumHeightUnits)
                       .expandedTo(layout->minimumSize()));

    // Leaving one of the clipboard fields with Tab goes straight to the next field.
    if (m_services.settings.skipCopyPaste) {
        // With click-only focus, Tab skips the Paste and Copy buttons.
        for (const ClipboardField& field : m_clipboardFields) {
            field.paste->setFocusPolicy(Qt::ClickFocus);
            field.copy->setFocusPolicy(Qt::ClickFocus);
        }
    }

    connect(m_ok, &QPushButton::clicked, this, &UpdatePasswordsDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &UpdatePasswordsDialog::reject);
}

UpdatePasswordsDialog::~UpdatePasswordsDialog() {
    // The files are closed only if start ran, since start is what opens them.
    if (m_filesOpen) {
        m_services.scriptPaste.close();
        m_services.users.close();
        m_services.passwords.close();
    }
}

// ---- opening ---------------------------------------------------------------------------------

bool UpdatePasswordsDialog::start() {
    // Set before the opens, so the destructor closes the files even when start fails further down.
    m_filesOpen = true;
    m_services.passwords.open();
    m_services.users.open();
    m_services.scriptPaste.open();

    const FormOutcome outcome = m_form.open();
    // The form may finish at once. A Completed response then closes the dialog as accepted, and
    // any other response closes it as rejected.
    if (outcome.step == FormStep::Close) {
        m_response = outcome.response;
        QDialog::done(m_response == Response::Completed ? Accepted : Rejected);
        return false;
    }
    if (!startEntry()) {
        // reject here restores or blanks the record's password fields and lets the form close.
        reject();
        return false;
    }
    if (m_variant == PasswordFormVariant::Vault) {
        // Only the Vault variant stores the default favourites, and only once, before every
        // variant loads them.
        addDefaultFavouritesOnce(m_services.scriptPaste);
    }
    for (const std::string& favourite : loadFavourites(m_services.scriptPaste)) {
        m_sendText->addItem(qtText(favourite));
    }
    RecordBuffer& user = m_services.users.record();
    // A user with SHOWPASSWORDS set sees both password boxes in plain text.
    if (user.integer(user.field("U_:SHOWPASSWORDS")) != 0) {
        m_password->setEchoMode(QLineEdit::Normal);
        m_confirmation->setEchoMode(QLineEdit::Normal);
    }
    showRecord();
    m_windowTitle->refresh();
    updateEnabling();
    m_tabs->setCurrentIndex(0);
    m_service->setFocus();
    return true;
}

// Fills the entry the form starts with; false when it cannot be shown.
bool UpdatePasswordsDialog::startEntry() {
    RecordBuffer& entry = m_services.passwords.record();
    const RecordBuffer& user = m_services.users.record();
    if (m_request == Request::Insert) {
        if (m_copyOf != nullptr) {
            // The copy keeps the number reserved for it and its own place in the file.
            const RecordIdentity identity = entry.identity();
            const int idField = entry.field("P_:ID");
            const std::int64_t id = entry.integer(idField);
            entry = *m_copyOf;
            entry.setIdentity(identity);
            entry.setInteger(idField, id);
            // The copied entry holds enciphered password fields, so it is deciphered like an entry
            // that was read.
            if (!decipherEntry()) {
                return false;
            }
        } else {
            setNewEntryDefaults(entry, user.text(user.field("U_:NAME")), m_services.clock.today(),
                                m_services.clock.timeOfDay());
        }
        const int name = entry.field("P_:NAME");
        const int url = entry.field("P_:URL");
        // Only an entry without a login name gets the user's last name. Only then, if the URL is
        // also empty, is a URL offered from the open windows' titles and the clipboard text.
        if (entry.text(name).empty()) {
            entry.setText(name, user.text(user.field("U_:LASTNAMEUSED")));
            if (entry.text(url).empty()) {
                std::vector<std::string> titles;
                for (const WindowInfo& window : m_services.desktop.topLevelWindows()) {
                    titles.push_back(window.text);
                }
                entry.setText(url, offeredUrl(titles, m_services.clipboard.text()));
            }
        }
    } else {
        // The enciphered record is saved as read before deciphering, so that Cancel can put it
        // back without leaving plaintext in the buffer.
        m_asRead.emplace(entry);
        if (!decipherEntry()) {
            return false;
        }
    }
    setDefaultSendText(entry);
    // afterSave compares against this value to notice when monitoring was switched off.
    m_monitorAtOpening = entry.integer(entry.field("P_:MONITOR")) != 0;
    return true;
}

bool UpdatePasswordsDialog::decipherEntry() {
    if (m_cipher.decipher(m_services.passwords.record())) {
        return true;
    }
    // The cipher's numeric error code is shown in the message.
    m_services.ui.message({"Error",
                           "Decryption failed: " + std::to_string(m_cipher.lastError()) + ".",
                           Icon::Hand, ButtonOk, ButtonOk});
    return false;
}

void UpdatePasswordsDialog::showRecord() {
    const RecordBuffer& entry = m_services.passwords.record();
    auto text = [&entry](const char* field) {
        return qtText(entry.text(entry.field(field)));
    };
    auto number = [&entry](const char* field) {
        return static_cast<int>(entry.integer(entry.field(field)));
    };
    m_service->setText(text("P_:SERVICE"));
    m_url->setText(text("P_:URL"));
    m_name->setText(text("P_:NAME"));
    std::string password = plainPasswordText(entry.bytes(entry.field("P_:PASSWORD")));
    std::string confirmation = plainPasswordText(entry.bytes(entry.field("P_:CONFIRMPASSWORD")));
    // The plain password lives in the widgets. The local strings are wiped as soon as the boxes
    // are filled.
    m_password->setText(qtText(password));
    m_confirmation->setText(qtText(confirmation));
    wipe(password);
    wipe(confirmation);
    m_notes->setPlainText(text("P_:NOTES"));
    m_moreNotes->setPlainText(text("P_:MORENOTES"));
    m_sendText->setEditText(text("P_:PASTE"));
    m_secondsToWait->setValue(number("P_:SECONDSTOWAIT"));
    if (m_directSend != nullptr) {
        m_directSend->setChecked(number("P_:DIRECTSEND") != 0);
    }
    // The Vault-only widgets are touched only under the variant check, since they do not exist in
    // the other variant.
    m_windowTitle->setEditText(text("P_:WINDOWTITLETOLOCATE"));
    m_monitor->setChecked(number("P_:MONITOR") != 0);
    m_interval->setValue(number("P_:DONOTREPEATSECONDS"));
    if (m_variant == PasswordFormVariant::Vault) {
        m_expiryDay = number("P_:EXPIRYDATE");
        m_expiryDate->setText(qtText(formatDate("@d17", m_expiryDay)));
        m_expiryInterval->setText(qtText(formatNumber("@n_3b", number("P_:EXPIRYINTERVAL"))));
        m_program->setText(text("P_:FILENAME"));
        m_attachedFile->setText(text("P_:ENCRYPTEDFILENAME"));
    }
    m_lastChanged->setText(qtText(lastChangedLine(entry)));
}

// This is the reverse of showRecord. Afterwards the record holds plaintext passwords until
// encipherForSave or protectBufferOnCancel changes them.
void UpdatePasswordsDialog::collect() {
    RecordBuffer& entry = m_services.passwords.record();
    auto setText = [&entry](const char* field, const QString& value) {
        entry.setText(entry.field(field), stdText(value));
    };
    auto setNumber = [&entry](const char* field, long value) {
        entry.setInteger(entry.field(field), value);
    };
    setText("P_:SERVICE", m_service->text());
    setText("P_:URL", m_url->text());
    setText("P_:NAME", m_name->text());
    std::string password = passwordBytes(m_password);
    std::string confirmation = passwordBytes(m_confirmation);
    entry.setBytes(entry.field("P_:PASSWORD"), password);
    entry.setBytes(entry.field("P_:CONFIRMPASSWORD"), confirmation);
    wipe(password);
    wipe(confirmation);
    setText("P_:NOTES", m_notes->toPlainText());
    setText("P_:MORENOTES", m_moreNotes->toPlainText());
    setText("P_:PASTE", m_sendText->currentText());
    setNumber("P_:SECONDSTOWAIT", m_secondsToWait->value());
    if (m_directSend != nullptr) {
        setNumber("P_:DIRECTSEND", m_directSend->isChecked() ? 1 : 0);
    }
    setText("P_:WINDOWTITLETOLOCATE", m_windowTitle->currentText());
    setNumber("P_:MONITOR", m_monitor->isChecked() ? 1 : 0);
    setNumber("P_:DONOTREPEATSECONDS", m_interval->value());
    if (m_variant == PasswordFormVariant::Vault) {
        // A badly typed date is turned back into the last valid day before it is stored.
        acceptExpiryDate();
        setNumber("P_:EXPIRYDATE", m_expiryDay);
        // Text that is not a number is stored as 0, since QString::toLong returns 0 when it fails.
        setNumber("P_:EXPIRYINTERVAL", m_expiryInterval->text().toLong());
        setText("P_:FILENAME", m_program->text());
        setText("P_:ENCRYPTEDFILENAME", m_attachedFile->text());
    }
}

// ---- enabling and field checks ---------------------------------------------------------------

void UpdatePasswordsDialog::updateEnabling() {
    const bool monitored = m_monitor->isChecked();
    m_intervalLabel->setEnabled(monitored);
    m_interval->setEnabled(monitored);
    m_intervalText->setEnabled(monitored);
    // Each button is looked up by its text and may be missing, so every lookup is checked for
    // null.
    if (QPushButton* tip = button(tr("Tip"))) {
        tip->setEnabled(monitored);
    }
    if (QPushButton* advanced = button(tr("Advanced"))) {
        advanced->setEnabled(!m_windowTitle->currentText().trimmed().isEmpty());
    }
    if (QPushButton* addDefault = button(tr("Add to Defaults"))) {
        addDefault->setEnabled(!m_sendText->currentText().trimmed().isEmpty());
    }
    if (m_clipboardDisplay != nullptr) {
        // The setting is read again on each call, so a change takes effect when the form is next
        // activated.
        const bool hidden = m_services.settings.hideClipboard;
        m_clipboardDisplay->setVisible(!hidden);
        m_clipboardLabel->setVisible(!hidden);
    }
}

void UpdatePasswordsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the form becomes active again, the window list, the button states and the
    // clipboard display are brought up to date, since other programs may have changed them
    // meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_windowTitle->refresh();
        updateEnabling();
        if (m_clipboardDisplay != nullptr) {
            m_clipboardDisplay->refresh();
        }
    }
}

void UpdatePasswordsDialog::acceptWindowTitle() {
    // Only when the person moves on inside the form: not on the way to Cancel or to the Monitor
    // box (the way to untick it), and not when another window takes the focus.
    const QWidget* next = QApplication::focusWidget();
    if (!isActiveWindow() || next == m_cancel || next == m_monitor) {
        return;
    }
    // The whole form is collected because the check reads the monitor flag and the window title
    // from the record.
    collect();
    if (const auto problem = monitorWithoutTitle(m_services.passwords.record())) {
        showProblem(*problem);
    }
}

void UpdatePasswordsDialog::acceptExpiryDate() {
    if (m_expiryDate == nullptr) {
        return;
    }
    // Today's year is passed to parseDate with the typed text.
    const int year = civilDate(m_services.clock.today()).year;
    if (const auto day = parseDate("@d17", stdText(m_expiryDate->text()), year)) {
        m_expiryDay = *day;
    } else {
        // Not a date: the last valid one stays.
        QApplication::beep();
    }
    // The box is rewritten in every case. A valid date comes back in its normal form, and an
    // invalid one shows the last valid date again.
    m_expiryDate->setText(qtText(formatDate("@d17", m_expiryDay)));
}

// What pressing OK accepts before the form's own checks: every field as if left in turn.
bool UpdatePasswordsDialog::acceptAllFields() {
    RecordBuffer& entry = m_services.passwords.record();
    if (!m_services.passwords.validateField(entry.field("P_:SECONDSTOWAIT"))) {
        // The tab holding the spin box is brought forward before it takes the focus.
        m_tabs->setCurrentWidget(m_secondsToWait->parentWidget());
        m_secondsToWait->setFocus();
        return false;
    }
    if (const auto problem = monitorWithoutTitle(entry)) {
        showProblem(*problem);
        return false;
    }
    return true;
}

void UpdatePasswordsDialog::showProblem(const EntryProblem& problem) {
    // The entry is focused before the message and again after it, since the message box takes the
    // focus while it is open.
    focusEntry(problem.focus);
    // Only problems titled "Missing Information" get the exclamation icon; all others get the hand
    // icon.
    const Icon icon = problem.title == "Missing Information" ? Icon::Exclamation : Icon::Hand;
    m_services.ui.message({problem.title, problem.text, icon, ButtonOk, ButtonOk});
    focusEntry(problem.focus);
}

void UpdatePasswordsDialog::focusEntry(EntryFocus focus) {
    QWidget* target = nullptr;
    switch (focus) {
    case EntryFocus::None:
        return;
    case EntryFocus::OkButton:
        target = m_ok;
        break;
    case EntryFocus::Service:
        target = m_service;
        break;
    case EntryFocus::Name:
        target = m_name;
        break;
    case EntryFocus::Url:
        target = m_url;
        break;
    case EntryFocus::WindowTitle:
        target = m_windowTitle;
        break;
    }
    // The tab whose page contains the target is selected, so the focus never lands on a hidden
    // widget.
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        if (m_tabs->widget(tab)->isAncestorOf(target)) {
            m_tabs->setCurrentIndex(tab);
        }
    }
    target->setFocus();
}

// ---- OK and Cancel ---------------------------------------------------------------------------

void UpdatePasswordsDialog::onOk() {
    follow(m_form.ok());
}

bool UpdatePasswordsDialog::beforeWrite() {
    if (!acceptAllFields()) {
        return false;
    }
    FileManager& passwords = m_services.passwords;
    RecordBuffer& entry = passwords.record();
    // The lookup selects the password table with use() before searching. The key stays -1 unless
    // findDuplicateKey sets it.
    const DuplicateKeyLookup duplicateKey = [&passwords](const RecordBuffer& record) {
        int key = -1;
        passwords.use();
        passwords.table().findDuplicateKey(record, key);
        return key;
    };
    // Any problem stops the write. The record still holds plaintext at that point, and the form
    // stays open.
    if (const auto problem =
            checkEntryForSave(entry, m_variant, duplicateKey, m_services.clock.today(),
                              m_services.clock.timeOfDay())) {
        showProblem(*problem);
        return false;
    }
    // The monitor program's variant remembers the name before saving, while the Vault variant does
    // it in afterSave once the save has completed.
    if (m_variant == PasswordFormVariant::MonitorProgram) {
        rememberLastName();
    }
    if (const auto problem = missingRequiredEntry(entry)) {
        showProblem(*problem);
        return false;
    }
    // The entries on the form still hold the password, so OK can be pressed again.
    return m_cipher.encipherForSave(entry, m_services.ui);
}

void UpdatePasswordsDialog::follow(const FormOutcome& outcome) {
    switch (outcome.step) {
    case FormStep::Show:
    case FormStep::Stay:
        return;
    case FormStep::Refresh:
        // Another station changed the entry: show its values, deciphered.
        m_asRead.emplace(m_services.passwords.record());
        // If deciphering fails, the error is shown and the form keeps its current values.
        if (decipherEntry()) {
            showRecord();
            updateEnabling();
        }
        return;
    case FormStep::Close:
        m_response = outcome.response;
        if (m_response == Response::Completed) {
            // afterSave runs before the dialog closes, so a caller reading the response finds the
            // attachment already stored.
            afterSave();
        }
        QDialog::done(m_response == Response::Completed ? Accepted : Rejected);
        return;
    }
}

void UpdatePasswordsDialog::afterSave() {
    const RecordBuffer& entry = m_services.passwords.record();
    std::string errorText;
    // A failed store is only reported. The entry itself has already been saved.
    if (!m_attachment.storePending(errorText)) {
        m_services.ui.message(
            {"Error", "Unable to store file.  " + errorText, Icon::Hand, ButtonOk, ButtonOk});
    }
    const bool monitored = entry.integer(entry.field("P_:MONITOR")) != 0;
    // Example: an entry monitored when the form opened and now unticked still gives true through
    // the inequality. One unmonitored before and after gives false. The callback is optional.
    if ((monitored || monitored != m_monitorAtOpening) && m_services.monitoredEntrySaved) {
        m_services.monitoredEntrySaved(std::string(entry.text(entry.field("P_:USER"))));
    }
    if (m_variant == PasswordFormVariant::Vault) {
        rememberLastName();
    }
}

// The user's last login name, offered to the next new entry.
void UpdatePasswordsDialog::rememberLastName() {
    FileManager& users = m_services.users;
    const std::string name(
        m_services.passwords.record().text(m_services.passwords.record().field("P_:NAME")));
    RecordBuffer& user = users.record();
    // The user buffer is copied first because load replaces it. On failure the copy is put back,
    // so the signed-in user's record stays as it was.
    const RecordBuffer current = user;
    if (!user_directory::load(users, std::string(current.text(current.field("U_:NAME"))), true)) {
        user = current;
        return;
    }
    user.setText(user.field("U_:LASTNAMEUSED"), name);
    users.update();
}

void UpdatePasswordsDialog::protectBufferOnCancel() {
    RecordBuffer& entry = m_services.passwords.record();
    // A changed entry gets back its enciphered record as read. A new entry has no stored version,
    // so only its password fields are blanked.
    if (m_asRead) {
        entry = *m_asRead;
    } else {
        blankPasswordFields(passwordFieldsOf(entry));
    }
}

void UpdatePasswordsDialog::reject() {
    // A Delete request, or a dialog whose files were never opened, closes without touching the
    // buffer or asking the form.
    if (m_request == Request::Delete || !m_filesOpen) {
        QDialog::reject();
        return;
    }
    protectBufferOnCancel();
    // The form's close outcome decides whether the dialog closes. It goes through follow like OK.
    follow(m_form.close());
}

} // namespace vn

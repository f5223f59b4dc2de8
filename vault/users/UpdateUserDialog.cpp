/*
 * Edits one Users record through m_form. start opens the form and either closes at once or fills
 * the fields from the record buffer. OK and Cancel ask m_form, and follow turns the step it
 * answers into staying, refreshing the fields or closing. Password and confirmation are not taken
 * from the record: both start from the password given to the constructor, and changedOutsideRecord
 * compares them with it. beforeWrite checks the entries through prepareUserSave, and collect
 * copies them into the record buffer.
 */
#include "vault/users/UpdateUserDialog.h"

#include "framework/files/FileManager.h"
#include "framework/seams/Clock.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/TabSwitchKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

constexpr int kTextWidth = 128;

// Every text field takes at most kTextWidth characters; secret ones echo as a password.
QLineEdit* textEntry(QWidget* parent, const char* tip, bool secret) {
    auto* entry = new QLineEdit(parent);
    entry->setMaxLength(kTextWidth);
    entry->setToolTip(QObject::tr(tip));
    if (secret) {
        entry->setEchoMode(QLineEdit::Password);
    }
    return entry;
}

QComboBox* choiceBox(QWidget* parent, const std::vector<std::string>& items) {
    auto* box = new QComboBox(parent);
    for (const std::string& item : items) {
        box->addItem(QString::fromStdString(item));
    }
    return box;
}

// A value not in the list makes findText give -1, which clears the selection; choiceOf then
// answers an empty string.
void showChoice(QComboBox* box, const std::string& value) {
    box->setCurrentIndex(box->findText(QString::fromStdString(value)));
}

// With no selection the answer is empty rather than the box's text.
std::string choiceOf(const QComboBox* box) {
    return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

SecretText secretOf(const QLineEdit* entry) {
    QByteArray bytes = entry->text().toUtf8();
    SecretText text(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The UTF-8 copy is overwritten with zeros once the SecretText holds its own string.
    bytes.fill('\0');
    return text;
}

} // namespace

UpdateUserDialog::UpdateUserDialog(FileManager& users, UserInterface& ui, Clock& clock,
                                   Request request, SecretText password, QWidget* parent)
    : QDialog(parent), m_users(users), m_ui(ui), m_clock(clock), m_original(std::move(password)),
      m_form(users, request, {}, this), m_tabs(new QTabWidget(this)),
      m_name(textEntry(this, "Login Name", false)),
      m_password(textEntry(this, "Login Password", true)),
      m_confirmation(textEntry(this, "Confirmation Password", true)),
      m_lastChanged(new QLabel(this)),
      m_showPasswords(new QCheckBox(tr("Show Passwords (instead of asterisks)"), this)),
      m_size(new QSpinBox(this)), m_type(choiceBox(this, passwordTypes())),
      m_concatenation(choiceBox(this, concatenationTypes())),
      m_ok(new QPushButton(tr("&OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName("UpdateUsers");
    // Insert and Change have titles of their own; any other request gets the general one.
    switch (request) {
    case Request::Insert:
        setWindowTitle(tr("Adding User"));
        break;
    case Request::Change:
        setWindowTitle(tr("Changing User"));
        break;
    default:
        setWindowTitle(tr("Update User Information"));
        break;
    }

    auto* general = new QWidget(m_tabs);
    auto* generalForm = new QFormLayout(general);
    auto addRow = [](QFormLayout* form, QWidget* owner, const char* prompt, QWidget* field) {
        auto* label = new QLabel(QObject::tr(prompt), owner);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(generalForm, general, "&Name:", m_name);
    addRow(generalForm, general, "&Password:", m_password);
    addRow(generalForm, general, "Confirm Password:", m_confirmation);
    addRow(generalForm, general, "Last Changed:", m_lastChanged);
    auto* tip = new QLabel(tr("Tip:  Leave the password blank (or enter \"Jjh Tuathvwq\")\n"
                              "if you do not want a password to be required to view\n"
                              "this user's password information."),
                           general);
    generalForm->addRow(tip);
    m_tabs->addTab(general, tr("General"));

    auto* preferences = new QWidget(m_tabs);
    auto* preferencesLayout = new QVBoxLayout(preferences);
    preferencesLayout->addWidget(m_showPasswords);
    auto* defaults = new QGroupBox(tr("Defaults"), preferences);
    auto* defaultsForm = new QFormLayout(defaults);
    // A stored size outside 0 to 999 is clamped into that range by setValue in showRecord.
    m_size->setRange(0, 999);
    addRow(defaultsForm, defaults, "Password Size:", m_size);
    addRow(defaultsForm, defaults, "Password Type:", m_type);
    addRow(defaultsForm, defaults, "Concatenation Type:", m_concatenation);
    preferencesLayout->addWidget(defaults);
    preferencesLayout->addStretch();
    m_tabs->addTab(preferences, tr("Preferences"));

    QHBoxLayout* buttons = okCancelRow(m_ok, m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    addTabSwitchKeys(m_tabs);

    connect(m_ok, &QPushButton::clicked, this, &UpdateUserDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &UpdateUserDialog::reject);
}

bool UpdateUserDialog::start() {
    const FormOutcome outcome = m_form.open();
    // The form may close before anything is shown; done gives Accepted only for Completed, and
    // false tells the caller the dialog has already ended.
    if (outcome.step == FormStep::Close) {
        m_response = outcome.response;
        QDialog::done(m_response == Response::Completed ? Accepted : Rejected);
        return false;
    }
    showRecord();
    // Both entries start equal to the original, so an untouched pair does not count in
    // changedOutsideRecord.
    m_password->setText(QString::fromStdString(m_original.str()));
    m_confirmation->setText(QString::fromStdString(m_original.str()));
    m_name->setFocus();
    return true;
}

void UpdateUserDialog::showRecord() {
    const RecordBuffer& record = m_users.record();
    const UserFormValues values = formValuesOf(record, {});
    m_name->setText(QString::fromStdString(values.name));
    m_showPasswords->setChecked(values.showPasswords);
    m_size->setValue(static_cast<int>(values.passwordSize));
    showChoice(m_type, values.passwordType);
    showChoice(m_concatenation, values.concatenationType);
    m_lastChanged->setText(QString::fromStdString(lastChangedText(record)));
}

UserFormValues UpdateUserDialog::enteredValues() const {
    UserFormValues values;
    values.name = m_name->text().toStdString();
    values.password = secretOf(m_password);
    values.confirmation = secretOf(m_confirmation);
    values.showPasswords = m_showPasswords->isChecked();
    values.passwordSize = m_size->value();
    values.passwordType = choiceOf(m_type);
    values.concatenationType = choiceOf(m_concatenation);
    return values;
}

void UpdateUserDialog::collect() {
    copyFormValues(enteredValues(), m_users.record());
}

bool UpdateUserDialog::changedOutsideRecord() const {
    // Either entry differing from the original counts, even when the two entries differ from each
    // other.
    return secretOf(m_password) != m_original || secretOf(m_confirmation) != m_original;
}

bool UpdateUserDialog::beforeWrite() {
    UserFormValues values = enteredValues();
    // The clock's date and time go in with the entries; each refusal returns false, and focus
    // moves only for the problems below that name a field.
    switch (prepareUserSave(values, m_original, m_users.record(), m_clock.today(),
                            m_clock.timeOfDay(), m_ui)) {
    case UserSaveProblem::None:
        return true;
    case UserSaveProblem::PasswordsDiffer:
        // The General tab is brought forward first, since the field at fault is hidden while
        // Preferences is shown.
        m_tabs->setCurrentIndex(0);
        m_confirmation->setFocus();
        // Selecting the confirmation lets the next typing replace it whole.
        m_confirmation->selectAll();
        return false;
    case UserSaveProblem::NameMissing:
        m_tabs->setCurrentIndex(0);
        m_name->setFocus();
        return false;
    case UserSaveProblem::PasswordNotStored:
        return false;
    }
    // Reached only for a value outside the enum; the write is refused.
    return false;
}

void UpdateUserDialog::onOk() {
    follow(m_form.ok());
}

// Cancel, Escape and closing all ask m_form first, so an answer of Stay keeps the dialog open.
void UpdateUserDialog::reject() {
    follow(m_form.close());
}

void UpdateUserDialog::follow(const FormOutcome& outcome) {
    switch (outcome.step) {
    // Show and Stay leave the fields and the dialog as they are.
    case FormStep::Show:
    case FormStep::Stay:
        return;
    case FormStep::Refresh:
        showRecord();
        return;
    // Only Completed closes with Accepted; any other response closes with Rejected.
    case FormStep::Close:
        m_response = outcome.response;
        QDialog::done(m_response == Response::Completed ? Accepted : Rejected);
        return;
    }
}

} // namespace vn

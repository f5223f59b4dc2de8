/*
 * Builds the controls of the password form, one tab at a time. Each build method makes a page
 * owned by m_tabs, stores its entries in the dialog's member pointers, connects buttons and
 * signals to the dialog's handlers and adds the page as a tab, so m_tabs must exist before any of
 * them runs. The Vault variant gets asterisked labels, clipboard buttons on the General tab, the
 * key buttons and Direct Send; other variants get shorter labels and none of these.
 * withClipboardButtons records each entry with its buttons in m_clipboardFields, which
 * pasteButtonOf and copyButtonOf search later.
 */
#include "crypto/files/FileTransfer.h"
#include "data/settings/SettingsValues.h"
#include "framework/seams/UserInterface.h"
#include "vault/passwords/ClipboardDisplay.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/passwords/UpdatePasswordsDialog.h"
#include "vault/viewers/SelectKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The controls of the password form, tab by tab.
namespace vn {
namespace {

constexpr int kPasswordWidth = 128;
constexpr int kMemoWidth = 10000;
// Upper bounds for the two spin boxes and the expiry validator. Zero is allowed in each; for the
// monitor interval the tab's own text gives 0 the meaning "stop after the first find".
constexpr int kMaxSecondsToWait = 99;
constexpr int kMaxMonitorInterval = 999;
constexpr int kMaxExpiryInterval = 999;
constexpr int kAttachedFileWidth = 127;

} // namespace

// Push buttons in a QDialog are auto-default, so a focused helper button would take the Enter key.
// Turning that off keeps Enter from clicking Paste, Generate and the like.
QPushButton* UpdatePasswordsDialog::addButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// Linear search of every descendant push button by its exact displayed text, mnemonic ampersand
// included, so the generate button matches only "Gener&ate New Password". The first match wins.
// "Select" appears on both the Expiry and Files tabs, so those buttons also carry distinct object
// names.
QPushButton* UpdatePasswordsDialog::button(const QString& text) const {
    for (QPushButton* candidate : findChildren<QPushButton*>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

// Matches on the entry's address as it was passed to withClipboardButtons. An entry that never got
// buttons, such as the confirmation entry or any General entry outside Vault, yields null.
QPushButton* UpdatePasswordsDialog::pasteButtonOf(const QWidget* entry) const {
    for (const ClipboardField& field : m_clipboardFields) {
        if (field.entry == entry) {
            return field.paste;
        }
    }
    return nullptr;
}

QPushButton* UpdatePasswordsDialog::copyButtonOf(const QWidget* entry) const {
    for (const ClipboardField& field : m_clipboardFields) {
        if (field.entry == entry) {
            return field.copy;
        }
    }
    return nullptr;
}

// The entry followed by its paste and copy buttons.
QWidget* UpdatePasswordsDialog::withClipboardButtons(QWidget* entry, const QString& label,
                                                     bool secret) {
    // The row takes the entry's current parent, so the entry must already sit on its page. The
    // entry is then moved into the row, and the row is what goes into the page's layout.
    auto* row = new QWidget(entry->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    entry->setParent(row);
    layout->addWidget(entry, 1);
    QPushButton* paste = addButton(tr("Paste"), row);
    QPushButton* copy = addButton(tr("Copy"), row);
    // Tooltips and object names join the word and the label. For example, "Password" gives "Paste
    // Password" and "Copy Password". The object name's prefix is not translated, but the label may
    // be.
    paste->setToolTip(tr("Paste") + ' ' + label);
    copy->setToolTip(tr("Copy") + ' ' + label);
    paste->setObjectName("Paste " + label);
    copy->setObjectName("Copy " + label);
    auto* column = new QVBoxLayout;
    column->addWidget(paste);
    column->addWidget(copy);
    column->addStretch();
    layout->addLayout(column);
    // The buttons follow their entry when tabbing (they were made after all the entries).
    setTabOrder(entry, paste);
    setTabOrder(paste, copy);
    // Each lambda captures its own copy of the field, so growing m_clipboardFields later does not
    // disturb the handlers. The secret flag travels with the copy to pasteInto and copyFrom.
    const ClipboardField field{entry, paste, copy, secret};
    m_clipboardFields.push_back(field);
    connect(paste, &QPushButton::clicked, this, [this, field] { pasteInto(field); });
    connect(copy, &QPushButton::clicked, this, [this, field] { copyFrom(field); });
    return row;
}

void UpdatePasswordsDialog::buildGeneralTab() {
    const bool vault = m_variant == PasswordFormVariant::Vault;
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    m_service = lineEntry(128, "Service", page);
    m_url = lineEntry(255, "Internet Address", page);
    m_name = lineEntry(128, "Name used on this service", page);
    m_password = lineEntry(kPasswordWidth, "Password used on this service", page);
    m_confirmation = lineEntry(kPasswordWidth, "Confirmation Password", page);
    // Both password entries mask their text; the confirmation entry never gets clipboard buttons.
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);

    struct Row {
        QString label;
        QLineEdit* entry;
        QString buttonLabel; // empty: no paste and copy buttons
        bool secret;
    };
    // The confirmation row has an empty button label, so it stays a bare entry even in Vault. In
    // other variants every row is a bare entry, and the labels drop their asterisks.
    const Row rows[] = {
        {vault ? tr("&Service*:") : tr("&Service:"), m_service, tr("Service"), false},
        {tr("&URL:"), m_url, tr("URL"), false},
        {vault ? tr("&Name*:") : tr("&Name:"), m_name, tr("Name"), false},
        {tr("&Password:"), m_password, tr("Password"), true},
        {vault ? tr("&Confirm Password:") : tr("&Confirm:"), m_confirmation, {}, true},
    };
    int line = 0;
    for (const Row& row : rows) {
        grid->addWidget(labelFor(row.label, row.entry, page), line, 0);
        // For example, in Vault the Password row (label "Password", secret) is wrapped with
        // buttons. In another variant the same row adds m_password directly in column 1.
        const bool buttons = vault && !row.buttonLabel.isEmpty();
        grid->addWidget(buttons ? withClipboardButtons(row.entry, row.buttonLabel, row.secret)
                                : row.entry,
                        line, 1);
        ++line;
    }
    // After the five rows, line is 5: the generate button takes row 5, and row 6 stretches to take
    // the spare height.
    QPushButton* generate = addButton(tr("Gener&ate New Password"), page);
    grid->addWidget(generate, line, 1, Qt::AlignLeft);
    grid->setRowStretch(line + 1, 1);
    connect(generate, &QPushButton::clicked, this, &UpdatePasswordsDialog::generatePassword);
    m_tabs->addTab(page, tr("General"));
}

// Each Tab holds the address of the member pointer to fill, so one loop sets both m_notes and
// m_moreNotes. The untranslated tip is used both for memoEntry and as the clipboard label. Both
// notes tabs get paste and copy buttons in every variant.
void UpdatePasswordsDialog::buildNotesTabs() {
    struct Tab {
        QString title;
        QString label;
        QPlainTextEdit** entry;
        const char* tip;
    };
    const Tab tabs[] = {{tr("Notes"), tr("&Notes:"), &m_notes, "Notes"},
                        {tr("More Notes"), tr("&More Notes:"), &m_moreNotes, "More Notes"}};
    for (const Tab& tab : tabs) {
        auto* page = new QWidget(m_tabs);
        auto* layout = new QVBoxLayout(page);
        *tab.entry = memoEntry(kMemoWidth, tab.tip, page);
        layout->addWidget(labelFor(tab.label, *tab.entry, page));
        layout->addWidget(withClipboardButtons(*tab.entry, QString(tab.tip), false), 1);
        m_tabs->addTab(page, tab.title);
    }
}

void UpdatePasswordsDialog::buildSendTab() {
    const bool vault = m_variant == PasswordFormVariant::Vault;
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    int line = 0;

    m_sendText = new QComboBox(page);
    m_sendText->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list; the text is still read from the edit
    // line.
    m_sendText->setInsertPolicy(QComboBox::NoInsert);
    m_sendText->lineEdit()->setMaxLength(255);
    m_sendText->setToolTip(tr("What to send to other application"));
    grid->addWidget(
        labelFor(vault ? tr("&Text/Keys to Send:") : tr("Keys to Send:"), m_sendText, page), line,
        0);
    grid->addWidget(m_sendText, line, 1, 1, 3);
    ++line;
    // Vault only: both buttons share one row spanning columns 1 to 3. List All Keys hands the ui
    // seam and this dialog to runSelectKeys.
    if (vault) {
        auto* row = new QHBoxLayout;
        QPushButton* listKeys = addButton(tr("List All Keys"), page);
        QPushButton* addDefault = addButton(tr("Add to Defaults"), page);
        row->addWidget(listKeys);
        row->addWidget(addDefault);
        row->addStretch();
        grid->addLayout(row, line++, 1, 1, 3);
        connect(listKeys, &QPushButton::clicked, this,
                [this] { runSelectKeys(m_services.ui, this); });
        connect(addDefault, &QPushButton::clicked, this,
                &UpdatePasswordsDialog::addSendTextToDefaults);
    }

    m_secondsToWait = new QSpinBox(page);
    m_secondsToWait->setRange(0, kMaxSecondsToWait);
    m_secondsToWait->setToolTip(tr("Seconds before start of automatic send to"));
    grid->addWidget(labelFor(vault ? tr("Wait Before &Sending:") : tr("Wait Before &Send:"),
                             m_secondsToWait, page),
                    line, 0);
    grid->addWidget(m_secondsToWait, line, 1);
    grid->addWidget(new QLabel(tr("seconds"), page), line, 2);
    // m_directSend is created only here, so in other variants it stays null.
    if (vault) {
        m_directSend = new QCheckBox(tr("Direct Send"), page);
        m_directSend->setToolTip(tr("Send directly to other application"));
        grid->addWidget(m_directSend, line, 3);
    }
    ++line;

    // The combo gets a function rather than a list, and each call of that function asks the
    // desktop service for the current top-level windows.
    m_windowTitle =
        new WindowTitleCombo([this] { return m_services.desktop.topLevelWindows(); }, page);
    m_windowTitle->lineEdit()->setMaxLength(100);
    m_windowTitle->setToolTip(tr("Window Title to Locate for automatic send"));
    grid->addWidget(
        labelFor(vault ? tr("&Locate Window Title:") : tr("&Locate Window:"), m_windowTitle, page),
        line, 0);
    grid->addWidget(m_windowTitle, line, 1, 1, 2);
    QPushButton* advanced = addButton(tr("Advanced"), page);
    grid->addWidget(advanced, line++, 3);

    m_monitor = new QCheckBox(tr("Monito&r"), page);
    m_monitor->setToolTip(tr("Monitor for automatic send to other appli"));
    grid->addWidget(m_monitor, line++, 1);

    m_interval = new QSpinBox(page);
    m_interval->setRange(0, kMaxMonitorInterval);
    m_interval->setToolTip(tr("Do not repeat automatic send to other app"));
    // The interval label and its explanatory text are kept in members, unlike the other labels.
    m_intervalLabel = labelFor(tr("Monitor interval:"), m_interval, page);
    m_intervalText = new QLabel(
        vault ? tr("Enter 0 to disable after first find.") : tr("0=disable after found"), page);
    QPushButton* tip = addButton(tr("Tip"), page);
    grid->addWidget(m_intervalLabel, line, 0);
    grid->addWidget(m_interval, line, 1);
    grid->addWidget(m_intervalText, line, 2);
    grid->addWidget(tip, line++, 3);
    grid->setRowStretch(line, 1);
    // Column 2 holds "seconds" and the interval text; stretching it gives those the spare width,
    // so the spin boxes keep their size.
    grid->setColumnStretch(2, 1);

    // Any change to the send text, the window title or the monitor box re-runs updateEnabling. The
    // window title is checked by acceptWindowTitle only when editing finishes, on Enter or when
    // focus leaves.
    connect(m_sendText, &QComboBox::currentTextChanged, this,
            &UpdatePasswordsDialog::updateEnabling);
    connect(m_windowTitle, &QComboBox::currentTextChanged, this,
            &UpdatePasswordsDialog::updateEnabling);
    connect(m_monitor, &QCheckBox::toggled, this, &UpdatePasswordsDialog::updateEnabling);
    connect(m_windowTitle->lineEdit(), &QLineEdit::editingFinished, this,
            &UpdatePasswordsDialog::acceptWindowTitle);
    connect(advanced, &QPushButton::clicked, this, &UpdatePasswordsDialog::openAdvancedSettings);
    // Shows a fixed explanation of the monitor interval through the ui seam, with a single OK
    // button.
    connect(tip, &QPushButton::clicked, this, [this] {
        m_services.ui.message({"Tip",
                               "This is the number of seconds to wait before looking for the "
                               "same window again.  Enter 0 to stop looking after a window has "
                               "been found.",
                               Icon::Information, ButtonOk, ButtonOk});
    });
    m_tabs->addTab(page, tr("Settings for Send"));
}

void UpdatePasswordsDialog::buildExpiryTab() {
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    m_expiryDate = lineEntry(20, "Expiry Date", page);
    QPushButton* select = addButton(tr("Select"), page);
    select->setObjectName("SelectExpiryDate");
    select->setToolTip(tr("Select Date"));
    m_expiryInterval = lineEntry(3, "Expire every n days", page);
    // The validator is owned by the entry and is deleted with it. The entry accepts whole numbers
    // from 0 to 999 as final input.
    m_expiryInterval->setValidator(new QIntValidator(0, kMaxExpiryInterval, m_expiryInterval));
    grid->addWidget(labelFor(tr("Expiry Date:"), m_expiryDate, page), 0, 0);
    grid->addWidget(m_expiryDate, 0, 1);
    grid->addWidget(select, 0, 2);
    grid->addWidget(labelFor(tr("Expiry Interval (Days):"), m_expiryInterval, page), 1, 0);
    grid->addWidget(m_expiryInterval, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    connect(select, &QPushButton::clicked, this, &UpdatePasswordsDialog::selectExpiryDate);
    // A typed expiry date is checked only when editing finishes. The Select button goes through
    // selectExpiryDate instead.
    connect(m_expiryDate, &QLineEdit::editingFinished, this,
            &UpdatePasswordsDialog::acceptExpiryDate);
    m_tabs->addTab(page, tr("Expiry"));
}

void UpdatePasswordsDialog::buildFilesTab() {
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    m_program = lineEntry(255, "Program or document to start when \"Send\" pressed", page);
    QPushButton* selectProgram = addButton(tr("Select"), page);
    // This object name separates the Files tab's "Select" from the Expiry tab's, since button() by
    // text finds only one of them.
    selectProgram->setObjectName("SelectProgram");
    QPushButton* test = addButton(tr("Test"), page);
    m_attachedFile = lineEntry(kAttachedFileWidth, "Program or document to encrypt/store", page);
    QPushButton* encrypt = addButton(tr("Encrypt"), page);
    QPushButton* saveToDisk = addButton(tr("Save to Disk"), page);

    auto* programText = new QLabel(tr("Optionally, a program or document can be started when "
                                      "\"Send\" is pressed on the password list."),
                                   page);
    programText->setWordWrap(true);
    // Files travel whole up to the transfer limit, so the hint names that limit.
    auto* fileText = new QLabel(tr("You can encrypt a file (%1 MB or less) to be stored with "
                                   "this entry.")
                                    .arg(kMaxTransferBytes / (1024 * 1024)),
                                page);
    // The MB figure above comes from integer division by 1,048,576, so a limit that is not a whole
    // number of MiB is shown rounded down. For example, 1,572,864 bytes shows as 1.
    fileText->setWordWrap(true);
    // Four columns: label, entry, then two buttons. The explanatory texts span all four, and row 4
    // stretches.
    grid->addWidget(programText, 0, 0, 1, 4);
    grid->addWidget(labelFor(tr("Program/document:"), m_program, page), 1, 0);
    grid->addWidget(m_program, 1, 1);
    grid->addWidget(selectProgram, 1, 2);
    grid->addWidget(test, 1, 3);
    grid->addWidget(fileText, 2, 0, 1, 4);
    grid->addWidget(labelFor(tr("File:"), m_attachedFile, page), 3, 0);
    grid->addWidget(m_attachedFile, 3, 1);
    grid->addWidget(encrypt, 3, 2);
    grid->addWidget(saveToDisk, 3, 3);
    grid->setRowStretch(4, 1);
    connect(selectProgram, &QPushButton::clicked, this, &UpdatePasswordsDialog::selectProgram);
    connect(test, &QPushButton::clicked, this, &UpdatePasswordsDialog::testProgram);
    connect(encrypt, &QPushButton::clicked, this, &UpdatePasswordsDialog::encryptFile);
    connect(saveToDisk, &QPushButton::clicked, this, &UpdatePasswordsDialog::saveFileToDisk);
    m_tabs->addTab(page, tr("Files"));
}

} // namespace vn

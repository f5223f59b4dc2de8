/*
 * Runs a dialog that adds one new Passwords entry page by page. start opens the three files and
 * has the form controller reserve an entry. startEntry then fills the record buffer with its
 * defaults, and showEntry copies the buffer into the widgets. The chosen account type selects the
 * page list that next, back and updateButtons walk, and it presets the monitor and wait fields.
 * collect and beforeWrite are the controller's hooks: collect copies the widgets back into the
 * buffer, and beforeWrite checks, stamps and enciphers the buffer. Finish and Cancel both end in
 * follow, which turns the controller's outcome into the dialog result.
 */
#include "vault/wizard/AddPasswordWizard.h"

#include "crypto/AccountPasswordFields.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/Shell.h"
#include "framework/seams/UserInterface.h"
#include "framework/ui/DialogUnits.h"
#include "vault/generator/GeneratePassword.h"
#include "vault/help/HelpTopics.h"
#include "vault/passwords/PasswordFormRules.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/wizard/WindowTextsReader.h"
#include "vault/wizard/WizardPicture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {
namespace {

// The minimum size in dialog units; the constructor raises it to the layout's own minimum where
// that is larger.
constexpr int kMinimumWidthUnits = 351;
constexpr int kMinimumHeightUnits = 162;
// Byte widths handed to cutUtf8: the password width applies to what collect stores, and the title
// width to a captured window title.
constexpr std::size_t kPasswordWidth = 128;
constexpr std::size_t kWindowTitleWidth = 100;
constexpr const char* kMissingTitle = "Missing Information";
constexpr const char* kDescriptionPrompt = "A description for this password entry";

// The temporary UTF-8 copy is filled with zero bytes before it is released, so the returned string
// is the only copy left. Its callers wipe that string once it has been stored.
std::string passwordBytes(const QLineEdit* entry) {
    QByteArray bytes = entry->text().toUtf8();
    std::string text(
        cutUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                kPasswordWidth));
    bytes.fill('\0');
    return text;
}

// Like passwordBytes but without the wipe; it cuts a window title to a byte width and converts it
// back to a QString.
QString cutText(const QString& text, std::size_t width) {
    const QByteArray bytes = text.toUtf8();
    return qtText(cutUtf8(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), width));
}

// Returns -1 when the page is not in the list, for instance after a type change whose list lacks
// the current page. next, back and updateButtons then neither move nor enable.
int indexOf(const std::vector<WizardPage>& pages, WizardPage page) {
    const auto found = std::find(pages.begin(), pages.end(), page);
    return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

} // namespace

// The form is created for an insert. The window title starts from the default account type 'A'.
AddPasswordWizard::AddPasswordWizard(WizardServices services, std::string user, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_user(std::move(user)),
      m_form(m_services.passwords, Request::Insert, {}, this),
      m_cipher(m_services.ownerKey, m_services.encType), m_stack(new QStackedWidget(this)),
      m_heading(new QLabel(this)), m_back(new QPushButton(tr("&Back"), this)),
      m_next(new QPushButton(tr("&Next"), this)), m_finish(new QPushButton(tr("&Finish"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this)), m_help(new QPushButton(tr("Help"), this)) {
    setObjectName("AddPassword");
    setWindowTitle(qtText(wizardTitle(m_accountType)));
    setSizeGripEnabled(true);
    // The pages must be built before the layout below, because they fill m_stack and set every
    // widget pointer that the later methods use.
    buildPages();

    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_heading->setFont(headingFont);
    m_heading->setObjectName("PageHeading");

    auto* picture = new QLabel(this);
    picture->setObjectName("WizardPicture");
    picture->setPixmap(newAccountPicture(150, 300));
    picture->setAlignment(Qt::AlignTop);

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(m_heading);
    pageColumn->addWidget(m_stack, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(pageColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each button's object name is its text without '&', so "&Back" becomes "Back"; button() finds
    // buttons by that name. Turning off autoDefault leaves Next as the only default button, so
    // Enter means Next.
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel, m_help}) {
        b->setObjectName(b->text().remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_next->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    setMinimumSize(dialogUnits(*this, kMinimumWidthUnits, kMinimumHeightUnits)
                       .expandedTo(layout->minimumSize()));

    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { finish(); });
    // Cancel, like Escape, goes through the reject override rather than straight to QDialog.
    connect(m_cancel, &QPushButton::clicked, this, &AddPasswordWizard::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(); });
}

// The files are closed only when start has set m_filesOpen, and in the reverse order of opening.
AddPasswordWizard::~AddPasswordWizard() {
    if (m_filesOpen) {
        m_services.words.close();
        m_services.users.close();
        m_services.passwords.close();
    }
}

QPushButton* AddPasswordWizard::button(const QString& text) const {
    QString name = text;
    return findChild<QPushButton*>(name.remove(QLatin1Char('&')));
}

QWidget* AddPasswordWizard::pageWidget(WizardPage page) const {
    return m_pages[static_cast<std::size_t>(page)];
}

// ---- opening ---------------------------------------------------------------------------------

bool AddPasswordWizard::start() {
    // The flag is set before the files are opened, so the destructor closes them even when the
    // form then refuses the new entry.
    m_filesOpen = true;
    m_services.passwords.open();
    m_services.users.open();
    m_services.words.open();
    // A Close step here means the entry cannot be added. The controller's response is kept, the
    // dialog ends as rejected, and the caller gets false.
    const FormOutcome outcome = m_form.open();
    if (outcome.step == FormStep::Close) {
        m_response = outcome.response;
        QDialog::done(Rejected);
        return false;
    }
    // The order matters: the buffer is filled first, then copied into the widgets, then the
    // default choices check their radios and set the buffer's monitor and wait, and only then is
    // the first page shown.
    startEntry();
    showEntry();
    chooseAccountType('A');
    chooseSendChoice('A');
    showPage(WizardPage::Introduction, false);
    if (QAbstractButton* first = m_typeGroup->checkedButton())
        first->setFocus();
    return true;
}

// What a new account starts with: its owner, the person's login name, an address that the
// clipboard or an open browser offers.
void AddPasswordWizard::startEntry() {
    // The notes are cleared and the owner is set on every start. The name is filled only when it
    // is blank and a login-name function was supplied.
    RecordBuffer& entry = m_services.passwords.record();
    entry.setText(entry.field("P_:NOTES"), "");
    entry.setText(entry.field("P_:MORENOTES"), "");
    entry.setText(entry.field("P_:USER"), m_user);
    const int name = entry.field("P_:NAME");
    if (entry.text(name).empty() && m_services.loginName)
        entry.setText(name, m_services.loginName());
    // The titles of all top-level windows and the clipboard text go to wizardOfferedUrl. An empty
    // answer leaves the URL field as it is.
    std::vector<std::string> titles;
    for (const WindowInfo& window : m_services.desktop.topLevelWindows())
        titles.push_back(window.text);
    const std::string url = wizardOfferedUrl(m_services.clipboard.text(), titles);
    if (!url.empty())
        entry.setText(entry.field("P_:URL"), url);
}

void AddPasswordWizard::showEntry() {
    const RecordBuffer& entry = m_services.passwords.record();
    auto text = [&entry](const char* field) {
        return qtText(entry.text(entry.field(field)));
    };
    m_service->setText(text("P_:SERVICE"));
    m_name->setText(text("P_:NAME"));
    // The plain password is copied into the line edit and then wiped, so it does not stay in a
    // std::string.
    std::string password = plainPasswordText(entry.bytes(entry.field("P_:PASSWORD")));
    m_password->setText(qtText(password));
    wipe(password);
    m_url->setText(text("P_:URL"));
    m_windowTitle->setEditText(text("P_:WINDOWTITLETOLOCATE"));
    m_contents->setEditText(text("P_:WINDOWCONTENTS"));
    m_sendText->setText(text("P_:PASTE"));
    m_notes->setPlainText(text("P_:NOTES"));
    m_other->setPlainText(text("P_:MORENOTES"));
}

void AddPasswordWizard::collect() {
    RecordBuffer& entry = m_services.passwords.record();
    auto setText = [&entry](const char* field, const QString& value) {
        entry.setText(entry.field(field), stdText(value));
    };
    setText("P_:SERVICE", m_service->text());
    setText("P_:NAME", m_name->text());
    // The password goes into the buffer as bytes, cut to kPasswordWidth, and the local copy is
    // wiped straight after.
    std::string password = passwordBytes(m_password);
    entry.setBytes(entry.field("P_:PASSWORD"), password);
    wipe(password);
    setText("P_:URL", m_url->text());
    setText("P_:WINDOWTITLETOLOCATE", m_windowTitle->currentText());
    setText("P_:WINDOWCONTENTS", m_contents->currentText());
    setText("P_:PASTE", m_sendText->text());
    setText("P_:NOTES", m_notes->toPlainText());
    setText("P_:MORENOTES", m_other->toPlainText());
}

// ---- choices and pages -----------------------------------------------------------------------

void AddPasswordWizard::chooseAccountType(char value) {
    // The type and the title change even for a value that has no choice. In that case the page
    // list falls back to kUnchosen, focus moves to the first radio, and the buffer's monitor and
    // wait are left untouched.
    m_accountType = value;
    setWindowTitle(qtText(wizardTitle(value)));
    const AccountTypeChoice* choice = accountTypeChoice(value);
    if (choice == nullptr) {
        if (QAbstractButton* first = m_typeGroup->buttons().value(0))
            first->setFocus();
        updateButtons();
        return;
    }
    // A click has already checked the radio, so the radio is only checked here when the call comes
    // from code such as start. Because idClicked fires only on clicks, this does not call back
    // into this method.
    if (QAbstractButton* radio = m_typeGroup->button(value); radio && !radio->isChecked())
        radio->setChecked(true);
    RecordBuffer& entry = m_services.passwords.record();
    entry.setInteger(entry.field("P_:MONITOR"), choice->monitor);
    entry.setInteger(entry.field("P_:SECONDSTOWAIT"), choice->secondsToWait);
    // The page list may have changed, so Back and Next are re-evaluated.
    updateButtons();
}

void AddPasswordWizard::chooseSendChoice(char value) {
    // An unknown send choice is ignored completely, and the previous choice stays in force.
    const SendChoice* choice = vn::sendChoice(value);
    if (choice == nullptr)
        return;
    m_sendChoice = value;
    if (QAbstractButton* radio = m_sendGroup->button(value); radio && !radio->isChecked())
        radio->setChecked(true);
    // A choice with a fixed text overwrites the send field, locks it and hides both append groups.
    // Any other choice keeps the current text and makes it editable.
    const bool fixed = choice->sendText.has_value();
    if (fixed)
        m_sendText->setText(qtText(*choice->sendText));
    m_sendText->setEnabled(!fixed);
    m_keyGroup->setVisible(!fixed);
    m_presetGroup->setVisible(!fixed);
}

const std::vector<WizardPage>& AddPasswordWizard::pages() const {
    // Static, because pages() returns a reference that must outlive the call.
    static const std::vector<WizardPage> kUnchosen = {WizardPage::Introduction,
                                                      WizardPage::Description};
    const AccountTypeChoice* choice = accountTypeChoice(m_accountType);
    return choice != nullptr ? choice->pages : kUnchosen;
}

// Nothing happens when the current page is missing from the list or is already the last one.
void AddPasswordWizard::next() {
    const std::vector<WizardPage>& shown = pages();
    const int at = indexOf(shown, m_page);
    if (at >= 0 && at + 1 < static_cast<int>(shown.size()))
        showPage(shown[static_cast<std::size_t>(at) + 1], false);
}

void AddPasswordWizard::back() {
    const std::vector<WizardPage>& shown = pages();
    const int at = indexOf(shown, m_page);
    if (at > 0)
        showPage(shown[static_cast<std::size_t>(at) - 1], true);
}

// Shows the page, sets the heading, updates the buttons and then gives focus per page. Entering
// Target captures the last foreground window. Entering Interaction refreshes the title list, shows
// the contents question only for a non-blank title, and restarts window matching.
void AddPasswordWizard::showPage(WizardPage page, bool goingBack) {
    m_page = page;
    m_stack->setCurrentWidget(pageWidget(page));
    m_heading->setText(qtText(wizardPageName(page)));
    updateButtons();
    switch (page) {
    case WizardPage::Introduction:
        if (QAbstractButton* checked = m_typeGroup->checkedButton())
            checked->setFocus();
        break;
    case WizardPage::Description:
        m_service->setFocus();
        break;
    case WizardPage::Password:
        m_name->setFocus();
        break;
    case WizardPage::Url:
        m_url->setFocus();
        break;
    case WizardPage::Target:
        captureTarget();
        m_next->setFocus();
        break;
    case WizardPage::Interaction:
        m_windowTitle->refresh();
        setContentsQuestionShown(!m_windowTitle->currentText().trimmed().isEmpty());
        matchWindow();
        m_windowTitle->setFocus();
        break;
    case WizardPage::Send:
        if (QAbstractButton* checked = m_sendGroup->checkedButton())
            checked->setFocus();
        break;
    case WizardPage::Other:
        m_notes->setFocus();
        break;
    }
    (void)goingBack; // the "Target" page gives "Next" the focus whichever way it is entered
}

// For example, on the last of four pages, index 3, Back is enabled and Next is not. At index -1
// both are disabled.
void AddPasswordWizard::updateButtons() {
    const std::vector<WizardPage>& shown = pages();
    const int at = indexOf(shown, m_page);
    m_back->setEnabled(at > 0);
    m_next->setEnabled(at >= 0 && at + 1 < static_cast<int>(shown.size()));
}

// ---- the target window -----------------------------------------------------------------------

void AddPasswordWizard::captureTarget() {
    // The handle is 0 when no lastForeground function was supplied, and isLocatedWindow decides
    // whether anything has been captured.
    const WindowHandle window = m_services.lastForeground ? m_services.lastForeground() : 0;
    if (!isLocatedWindow(window))
        return; // nothing captured yet: the title and the line stay as they are
    const std::optional<std::string> title = m_services.desktop.windowTitle(window);
    if (!title)
        return;
    const std::string captured = capturedTargetTitle(*title);
    // The title box gets the captured title cut to 100 bytes of UTF-8, and the label gets the
    // target line built from the uncut title.
    m_windowTitle->setEditText(cutText(qtText(captured), kWindowTitleWidth));
    m_target->setText(qtText(targetLine(captured)));
}

// Finds the first top-level window whose title matches the wildcard pattern. A blank or all-space
// pattern matches nothing.
void AddPasswordWizard::matchWindow() {
    const std::string pattern = stdText(m_windowTitle->currentText());
    WindowHandle found = 0;
    if (!trim(pattern).empty()) {
        for (const WindowInfo& window : m_services.desktop.topLevelWindows()) {
            if (wildcardTitleMatch(pattern, window.text)) {
                found = window.handle;
                break;
            }
        }
    }
    // Recording the match first lets an older reply see that it is stale. With no match, the
    // contents list is emptied but the text typed in it is put back.
    m_matchedWindow = found;
    if (found == 0) {
        const QString typed = m_contents->currentText();
        m_contents->clear();
        m_contents->setEditText(typed);
        return;
    }
    // The texts come from the other program: the answer arrives later, and only the answer
    // for the window matched last is shown.
    m_services.windowTexts.read(found, this, [this, found](std::vector<std::string> texts) {
        if (found != m_matchedWindow)
            return;
        const QString typed = m_contents->currentText();
        m_contents->clear();
        for (const std::string& text : texts) {
            // Blank window texts are left out. The index of -1 selects no item, so the typed text
            // stays in the edit field instead of the first item.
            if (!trim(text).empty())
                m_contents->addItem(qtText(text));
        }
        m_contents->setCurrentIndex(-1);
        m_contents->setEditText(typed);
    });
}

void AddPasswordWizard::acceptWindowTitle() {
    // The contents question is shown or hidden as contentsQuestionFits judges the accepted title,
    // and then the window is matched again.
    setContentsQuestionShown(contentsQuestionFits(stdText(m_windowTitle->currentText())));
    matchWindow();
}

void AddPasswordWizard::setContentsQuestionShown(bool shown) {
    m_contentsQuestion->setVisible(shown);
    m_contents->setVisible(shown);
}

void AddPasswordWizard::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only becoming the active window counts; losing activation and other change events pass
    // through untouched.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Back from the application the person clicked on.
    if (m_page == WizardPage::Target)
        captureTarget();
    else if (m_page == WizardPage::Interaction)
        matchWindow();
}

// Focus entering either combo box, or its line edit, refreshes the window match. An empty title is
// first filled by capturing the target. The event is always passed on to QDialog.
bool AddPasswordWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_windowTitle || watched == m_windowTitle->lineEdit()) {
            m_windowTitle->refresh();
            if (m_windowTitle->currentText().trimmed().isEmpty())
                captureTarget();
            matchWindow();
        } else if (watched == m_contents || watched == m_contents->lineEdit()) {
            matchWindow();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the "Send" page -------------------------------------------------------------------------

void AddPasswordWizard::appendKeyPress() {
    // Appends the chosen modifier and key to the send text, then returns focus to that field for
    // further typing.
    m_sendText->setText(
        qtText(withKeyPress(stdText(m_sendText->text()), stdText(m_modifier->currentText()),
                            stdText(m_key->currentText()))));
    m_sendText->setFocus();
}

void AddPasswordWizard::appendPreset() {
    // Appends the chosen preset to the send text in the same way.
    m_sendText->setText(
        qtText(withPreset(stdText(m_sendText->text()), stdText(m_preset->currentText()))));
    m_sendText->setFocus();
}

// ---- the other buttons -----------------------------------------------------------------------

void AddPasswordWizard::generatePassword() {
    // collect runs first so that the generator sees what the widgets currently hold in the record
    // buffer.
    collect();
    const GeneratorServices generator{m_services.users,     m_services.passwords,
                                      m_services.words,     m_services.settingsStore,
                                      m_services.clipboard, m_services.ui};
    runGeneratePassword(generator, this, GeneratorVariant::Vault);
    // The generator wrote both password fields, or left them blank after a failed try.
    std::string password = plainPasswordText(
        m_services.passwords.record().bytes(m_services.passwords.record().field("P_:PASSWORD")));
    m_password->setText(qtText(password));
    wipe(password);
    // Focus moves to Next, so Enter continues the wizard.
    m_next->setFocus();
}

void AddPasswordWizard::chooseDocument() {
    // The dialog opens at the trimmed URL. A chosen path is cut to kUrlWidth, and cancelling
    // leaves the URL unchanged.
    FileRequest request;
    request.title = "Select document";
    request.initialPath = trim(stdText(m_url->text()));
    request.filter = "Documents (*.doc);;All Files (*.*)";
    if (const std::optional<std::string> path = m_services.ui.chooseFile(request))
        m_url->setText(qtText(cutUtf8(*path, kUrlWidth)));
}

void AddPasswordWizard::startDocument() {
    const std::string target = trim(stdText(m_url->text()));
    // As the list's "Start URL": a failure to start is not reported.
    if (!target.empty())
        m_services.shell.openDocument(target);
}

void AddPasswordWizard::showHelp() {
    vn::showHelp("wizard", this);
}

// ---- Finish and Cancel -----------------------------------------------------------------------

void AddPasswordWizard::finish() {
    // The outcome of the controller's OK, saved or refused, is handled by follow.
    follow(m_form.ok());
}

bool AddPasswordWizard::beforeWrite() {
    RecordBuffer& entry = m_services.passwords.record();
    // A blank or all-space description shows a message, returns to the Description page, and
    // returns false so the save is refused.
    if (trim(entry.text(entry.field("P_:SERVICE"))).empty()) {
        m_services.ui.message({kMissingTitle,
                               "\"" + std::string(kDescriptionPrompt) + "\" must be entered.",
                               Icon::Exclamation, ButtonOk, ButtonOk});
        showPage(WizardPage::Description, false);
        return false;
    }
    // The owner and the change date and time are stamped. The confirmation field gets a copy of
    // the password bytes so the two match. The result of enciphering decides whether the write
    // goes ahead.
    entry.setText(entry.field("P_:USER"), m_user);
    entry.setInteger(entry.field("P_:LASTCHANGEDATE"), m_services.clock.today());
    entry.setInteger(entry.field("P_:LASTCHANGETIME"), m_services.clock.timeOfDay());
    const int confirmation = entry.field("P_:CONFIRMPASSWORD");
    entry.setBytes(confirmation, entry.bytes(entry.field("P_:PASSWORD")));
    return m_cipher.encipherForSave(entry, m_services.ui);
}

void AddPasswordWizard::follow(const FormOutcome& outcome) {
    if (outcome.step != FormStep::Close) {
        // A refused save: the buffer's password fields may be enciphered by now; the entries
        // still hold the password for the next try.
        blankPasswordFields(passwordFieldsOf(m_services.passwords.record()));
        return;
    }
    m_response = outcome.response;
    const RecordBuffer& entry = m_services.passwords.record();
    // The callback runs only for a completed save of an entry whose monitor value is nonzero, and
    // only when a callback was supplied.
    if (m_response == Response::Completed && entry.integer(entry.field("P_:MONITOR")) != 0 &&
        m_services.monitoredEntrySaved)
        m_services.monitoredEntrySaved(m_user);
    // Only a Completed response ends the dialog as accepted; every other response rejects it.
    QDialog::done(m_response == Response::Completed ? Accepted : Rejected);
}

void AddPasswordWizard::reject() {
    // Before start has opened the files there is no reserved entry, so a plain reject is enough.
    // Otherwise the password fields are blanked and the controller's close outcome is followed.
    if (!m_filesOpen) {
        QDialog::reject();
        return;
    }
    blankPasswordFields(passwordFieldsOf(m_services.passwords.record()));
    follow(m_form.close());
}

} // namespace vn

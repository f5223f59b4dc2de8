#pragma once

#include "framework/forms/FormController.h"
#include "send/desktop/Desktop.h"
#include "vault/passwords/PasswordFormCipher.h"
#include "vault/wizard/WizardChoices.h"

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace vn {

class Clipboard;
class Clock;
class FileManager;
class SettingsStore;
class Shell;
class UserInterface;
class WindowTextsReader;
class WindowTitleCombo;

// What the wizard works with. The Users record buffer holds the current user.
struct WizardServices {
    FileManager& users;
    FileManager& passwords;
    FileManager& words;
    UserInterface& ui;
    Clock& clock;
    Clipboard& clipboard;
    Shell& shell;
    Desktop& desktop;
    SettingsStore& settingsStore;
    const SecretText& ownerKey;
    int encType = 0;
    // The window the main window last saw in front that was not one of the program's own.
    std::function<WindowHandle()> lastForeground;
    // Reads the texts inside a window without holding up this one.
    WindowTextsReader& windowTexts;
    // The name the person signed on with: the login name a new account starts with.
    std::function<std::string()> loginName;
    // Called after a watched entry was added, with its user.
    std::function<void(const std::string& user)> monitoredEntrySaved;
};

// "New Password Account": one new Passwords entry, page by page. The first page's choice of
// what the account is for decides which pages follow and presets the monitor and the wait;
// the target window is captured by clicking on it and back.
class AddPasswordWizard : public QDialog, private FormHooks {
    Q_OBJECT
public:
    AddPasswordWizard(WizardServices services, std::string user, QWidget* parent = nullptr);
    ~AddPasswordWizard() override;

    // Reserves the new entry and fills what it starts with; false when it cannot be added.
    bool start();
    Response response() const { return m_response; }

    char accountType() const { return m_accountType; }
    void chooseAccountType(char value);
    char sendChoice() const { return m_sendChoice; }
    void chooseSendChoice(char value);

    WizardPage currentPage() const { return m_page; }
    // The pages the account type shows, in order.
    const std::vector<WizardPage>& pages() const;
    void next();
    void back();
    void finish();

    // Takes the title of the window last in front as the target, as entering the "Target" page
    // and coming back to the wizard there do.
    void captureTarget();
    // The contents field's list follows the first open window that the title matches.
    void matchWindow();
    // The title entered has been accepted (left, or chosen from the list).
    void acceptWindowTitle();
    void appendKeyPress();
    void appendPreset();
    void generatePassword();
    void chooseDocument();
    void startDocument();
    void showHelp();

    QPushButton* button(const QString& text) const;
    QWidget* pageWidget(WizardPage page) const;
    QLineEdit* serviceEdit() const { return m_service; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* urlEdit() const { return m_url; }
    QLabel* targetLabel() const { return m_target; }
    WindowTitleCombo* windowTitleBox() const { return m_windowTitle; }
    QLabel* contentsQuestion() const { return m_contentsQuestion; }
    QComboBox* contentsBox() const { return m_contents; }
    QLineEdit* sendTextEdit() const { return m_sendText; }
    QComboBox* modifierBox() const { return m_modifier; }
    QComboBox* keyBox() const { return m_key; }
    QComboBox* presetBox() const { return m_preset; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    QPlainTextEdit* otherEdit() const { return m_other; }

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void collect() override;
    bool beforeWrite() override;

    void buildPages();
    QWidget* buildIntroduction();
    QWidget* buildDescription();
    QWidget* buildPassword();
    QWidget* buildUrl();
    QWidget* buildTarget();
    QWidget* buildInteraction();
    QWidget* buildSend();
    QWidget* buildOther();

    void startEntry();
    void showEntry();
    void showPage(WizardPage page, bool goingBack);
    void updateButtons();
    void setContentsQuestionShown(bool shown);
    void follow(const FormOutcome& outcome);

    WizardServices m_services;
    std::string m_user;
    FormController m_form;
    PasswordFormCipher m_cipher;
    Response m_response = Response::Cancelled;
    bool m_filesOpen = false;
    char m_accountType = 'A';
    char m_sendChoice = 'A';
    WizardPage m_page = WizardPage::Introduction;
    WindowHandle m_matchedWindow = 0;

    QStackedWidget* m_stack;
    QLabel* m_heading;
    std::array<QWidget*, kWizardPageCount> m_pages{};
    QButtonGroup* m_typeGroup = nullptr;
    QButtonGroup* m_sendGroup = nullptr;
    QLineEdit* m_service = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_url = nullptr;
    QLabel* m_target = nullptr;
    WindowTitleCombo* m_windowTitle = nullptr;
    QLabel* m_contentsQuestion = nullptr;
    QComboBox* m_contents = nullptr;
    QLineEdit* m_sendText = nullptr;
    QWidget* m_keyGroup = nullptr;
    QWidget* m_presetGroup = nullptr;
    QComboBox* m_modifier = nullptr;
    QComboBox* m_key = nullptr;
    QComboBox* m_preset = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPlainTextEdit* m_other = nullptr;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

} // namespace vn

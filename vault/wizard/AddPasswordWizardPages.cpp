// The layout of the wizard's pages.
#include "framework/files/FileManager.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/wizard/AddPasswordWizard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

// The width handed to memoEntry for both note fields.
constexpr int kMemoWidth = 10000;

// Joins the given texts into one label, a line each, and wraps any that are too long.
QLabel* lines(const QStringList& text, QWidget* parent) {
    auto* label = new QLabel(text.join(QLatin1Char('\n')), parent);
    label->setWordWrap(true);
    return label;
}

// The object name is the text without '&', and autoDefault is off so Enter keeps going to Next.
QPushButton* pageButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString(text).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

// Adds the items in the order given, with none of them preselected beyond the combo box's own
// default.
QComboBox* choiceBox(const std::vector<std::string>& choices, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const std::string& choice : choices)
        box->addItem(QString::fromStdString(choice));
    return box;
}

} // namespace

// Builds the pages in this order on the stack. Each page is named after wizardPageName, and stored
// at the index of its enum value so that pageWidget can find it. This assumes every enum value is
// below kWizardPageCount.
void AddPasswordWizard::buildPages() {
    const std::pair<WizardPage, QWidget* (AddPasswordWizard::*)()> builders[] = {
        {WizardPage::Introduction, &AddPasswordWizard::buildIntroduction},
        {WizardPage::Description, &AddPasswordWizard::buildDescription},
        {WizardPage::Password, &AddPasswordWizard::buildPassword},
        {WizardPage::Url, &AddPasswordWizard::buildUrl},
        {WizardPage::Target, &AddPasswordWizard::buildTarget},
        {WizardPage::Interaction, &AddPasswordWizard::buildInteraction},
        {WizardPage::Send, &AddPasswordWizard::buildSend},
        {WizardPage::Other, &AddPasswordWizard::buildOther},
    };
    for (const auto& [page, build] : builders) {
        QWidget* widget = (this->*build)();
        widget->setObjectName(qtText(wizardPageName(page)));
        m_pages[static_cast<std::size_t>(page)] = widget;
        m_stack->addWidget(widget);
    }
}

QWidget* AddPasswordWizard::buildIntroduction() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines({tr("Varnolt can store password or other information, and"),
                             tr("optionally send it to other applications.")},
                            page));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("What do you want to do?"), page));
    auto* group = new QGroupBox(tr("Type of Password Account"), page);
    group->setObjectName("AccountType");
    auto* radios = new QVBoxLayout(group);
    // The group belongs to the dialog. Each button's id is its choice's character, so
    // button(value) in chooseAccountType finds the radio for a type letter.
    m_typeGroup = new QButtonGroup(this);
    for (const AccountTypeChoice& choice : accountTypeChoices()) {
        auto* radio = new QRadioButton(qtText(choice.radioText), group);
        radio->setObjectName(QStringLiteral("AccountType%1").arg(QLatin1Char(choice.value)));
        m_typeGroup->addButton(radio, choice.value);
        radios->addWidget(radio);
    }
    // idClicked fires only on user clicks. The id is turned back into the type character.
    connect(m_typeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { chooseAccountType(static_cast<char>(id)); });
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildDescription() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines({tr("Every account is known by its description: the name of the web "
                                "site, program, bank or card it belongs to."),
                             tr("The password list is sorted by it, and its first letter finds "
                                "the account there."),
                             tr("Choose a description that you will recognise later.")},
                            page));
    layout->addSpacing(8);
    // The description field holds at most 128 characters, as do the name and password fields
    // below.
    m_service = lineEntry(128, "Description of password entry", page);
    m_service->setObjectName("Description");
    layout->addWidget(labelFor(tr("You must give this account a &description:"), m_service, page));
    layout->addWidget(m_service);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildPassword() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    m_name = lineEntry(128, "Name used on this account (optional)", page);
    m_name->setObjectName("Name");
    m_password = lineEntry(128, "Password used on this account", page);
    m_password->setObjectName("Password");
    // The user record decides, once when the page is built, whether the password is masked: a zero
    // SHOWPASSWORDS value masks it.
    const RecordBuffer& user = m_services.users.record();
    if (user.integer(user.field("U_:SHOWPASSWORDS")) == 0)
        m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(labelFor(tr("If there is a &name associated with this account, enter it "
                                  "here:"),
                               m_name, page));
    layout->addWidget(m_name);
    layout->addSpacing(8);
    layout->addWidget(labelFor(tr("Enter the &password or sensitive information you want to "
                                  "track:"),
                               m_password, page));
    layout->addWidget(m_password);
    QPushButton* generate = pageButton(tr("Generate random password"), page);
    // The generated password replaces whatever is in the field; see generatePassword.
    connect(generate, &QPushButton::clicked, this, [this] { generatePassword(); });
    layout->addWidget(generate, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildUrl() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines({tr("If this account belongs to a web site or a document, enter its "
                                "address or file here (optional)."),
                             tr("The \"Start URL\" button of the password list opens it for you "
                                "whenever you need it.")},
                            page));
    // The same kUrlWidth limits a path taken from the document chooser.
    m_url = lineEntry(static_cast<int>(kUrlWidth),
                      "Internet address associated with this account (optional)", page);
    m_url->setObjectName("Url");
    // The "..." button's object name stays "..." because there is no '&' to remove.
    QPushButton* choose = pageButton(QStringLiteral("..."), page);
    choose->setToolTip(tr("Choose a document"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseDocument(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_url, 1);
    row->addWidget(choose);
    layout->addLayout(row);
    QPushButton* startNow = pageButton(tr("Start this URL or document now"), page);
    connect(startNow, &QPushButton::clicked, this, [this] { startDocument(); });
    layout->addWidget(startNow, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildTarget() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines({tr("Click on the application you would like information sent to, "
                                "then click back"),
                             tr("to the Varnolt and press NEXT.")},
                            page));
    layout->addSpacing(8);
    layout->addWidget(lines({tr("Varnolt remembers the last window of another program that was "
                                "in front."),
                             tr("Leave that window in front for a second before you come back, "
                                "so that it is noticed."),
                             tr("You can change the title it found on the next page.")},
                            page));
    layout->addSpacing(8);
    // The label starts with the target line for an empty title, until captureTarget replaces it.
    m_target = new QLabel(qtText(targetLine("")), page);
    m_target->setObjectName("Target");
    // The captured title can be selected and copied but not edited.
    m_target->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_target);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildInteraction() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lines({tr("Varnolt finds the target application by the title of its "
                                "window; capitals do not count."),
                             tr("A \"*\" at the start finds the rest anywhere in the title: "
                                "\"*Bank\" finds every title that contains Bank."),
                             tr("A \"*\" after some text finds titles that start with it: "
                                "\"Bank*\" finds \"Bank of Examples - Sign in\"."),
                             tr("Without a \"*\" the whole title must match.")},
                            page));
    // The combo box lists windows through this function, which is called again on each refresh.
    m_windowTitle =
        new WindowTitleCombo([this] { return m_services.desktop.topLevelWindows(); }, page);
    m_windowTitle->setObjectName("WindowTitle");
    // 100 characters, the same width as kWindowTitleWidth for captured titles.
    m_windowTitle->lineEdit()->setMaxLength(100);
    m_windowTitle->setToolTip(tr("Target this window title when sending text or monitoring"));
    layout->addWidget(labelFor(tr("What is the title of the window in the target application?"),
                               m_windowTitle, page));
    layout->addWidget(m_windowTitle);
    m_contents = new QComboBox(page);
    m_contents->setObjectName("WindowContents");
    m_contents->setEditable(true);
    // Typed text is never added to the list, so the items come only from matchWindow's reply.
    m_contents->setInsertPolicy(QComboBox::NoInsert);
    m_contents->lineEdit()->setMaxLength(40);
    m_contents->setToolTip(tr("Text a window must contain in order to be confirmed as the target"));
    m_contentsQuestion =
        labelFor(tr("The window must contain the following text (optional):"), m_contents, page);
    layout->addWidget(m_contentsQuestion);
    layout->addWidget(m_contents);
    layout->addStretch();

    // Leaving the title field and choosing a list item both count as accepting the title.
    connect(m_windowTitle->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { acceptWindowTitle(); });
    connect(m_windowTitle, &QComboBox::activated, this, [this] { acceptWindowTitle(); });
    // Both combo boxes and their line edits are watched, so a focus change into either part
    // reaches eventFilter.
    for (QObject* watched :
         {static_cast<QObject*>(m_windowTitle), static_cast<QObject*>(m_windowTitle->lineEdit()),
          static_cast<QObject*>(m_contents), static_cast<QObject*>(m_contents->lineEdit())})
        watched->installEventFilter(this);
    return page;
}

QWidget* AddPasswordWizard::buildSend() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    auto* choices = new QGroupBox(tr("Send"), page);
    choices->setObjectName("SendChoice");
    auto* radios = new QHBoxLayout(choices);
    // The ids are the send-choice characters, which lets chooseSendChoice find a radio by its
    // letter.
    m_sendGroup = new QButtonGroup(this);
    for (const SendChoice& choice : sendChoices()) {
        auto* radio = new QRadioButton(qtText(choice.radioText), choices);
        radio->setObjectName(QStringLiteral("SendChoice%1").arg(QLatin1Char(choice.value)));
        m_sendGroup->addButton(radio, choice.value);
        radios->addWidget(radio);
    }
    connect(m_sendGroup, &QButtonGroup::idClicked, this,
            [this](int id) { chooseSendChoice(static_cast<char>(id)); });
    layout->addWidget(choices);

    // The send text is limited to kSendTextWidth characters.
    m_sendText = lineEntry(static_cast<int>(kSendTextWidth),
                           "Text or key presses to send to the target window", page);
    m_sendText->setObjectName("SendText");
    layout->addWidget(
        labelFor(tr("What should be sent to the target application?"), m_sendText, page));
    layout->addWidget(m_sendText);

    auto* keyGroup = new QGroupBox(tr("Append a key press"), page);
    keyGroup->setObjectName("AppendKeyPress");
    m_modifier = choiceBox(modifierChoices(), keyGroup);
    m_modifier->setObjectName("Modifier");
    m_key = choiceBox(keyChoices(), keyGroup);
    m_key->setObjectName("Key");
    QPushButton* append = pageButton(tr("&Append"), keyGroup);
    // The explicit name matters: "&Append" and "A&ppend" would both become "Append" through
    // pageButton, so each button gets its own name.
    append->setObjectName("AppendKeyButton");
    connect(append, &QPushButton::clicked, this, [this] { appendKeyPress(); });
    auto* keyRow = new QHBoxLayout(keyGroup);
    keyRow->addWidget(m_modifier);
    keyRow->addWidget(new QLabel(QStringLiteral("-"), keyGroup));
    keyRow->addWidget(m_key);
    keyRow->addWidget(append);
    keyRow->addStretch();
    // Kept so that chooseSendChoice can hide the group when the choice fixes the send text; the
    // preset group below is kept for the same reason.
    m_keyGroup = keyGroup;

    auto* presetGroup = new QGroupBox(tr("Append a preset value"), page);
    presetGroup->setObjectName("AppendPreset");
    m_preset = choiceBox(presetChoices(), presetGroup);
    m_preset->setObjectName("Preset");
    QPushButton* appendPresetButton = pageButton(tr("A&ppend"), presetGroup);
    appendPresetButton->setObjectName("AppendPresetButton");
    connect(appendPresetButton, &QPushButton::clicked, this, [this] { appendPreset(); });
    auto* presetRow = new QHBoxLayout(presetGroup);
    presetRow->addWidget(m_preset);
    presetRow->addWidget(appendPresetButton);
    presetRow->addStretch();
    m_presetGroup = presetGroup;

    auto* groups = new QHBoxLayout;
    groups->addWidget(keyGroup);
    groups->addWidget(presetGroup);
    layout->addLayout(groups);
    layout->addStretch();
    return page;
}

QWidget* AddPasswordWizard::buildOther() {
    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(tr("You may wish to enter some miscellaneous information:"), page));
    m_notes = memoEntry(kMemoWidth, "Notes", page);
    m_notes->setObjectName("Notes");
    m_other = memoEntry(kMemoWidth, "Other information", page);
    m_other->setObjectName("Other");
    // The labels sit at the top of their rows, and the grid's stretch factor of 1 lets both memo
    // fields take up the remaining height.
    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(tr("No&tes:"), m_notes, page), 0, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 0, 1);
    grid->addWidget(labelFor(tr("&Other:"), m_other, page), 1, 0, Qt::AlignTop);
    grid->addWidget(m_other, 1, 1);
    layout->addLayout(grid, 1);
    return page;
}

} // namespace vn

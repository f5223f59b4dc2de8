// "New Password Account" on a real data folder: the pages each account type shows and what it
// saves, the send choices and builders, the offered address, the captured target and the
// window-contents question.
#include "vault/help/HelpTopics.h"
#include "vault/passwords/PasswordFormRules.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "wizard_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vn::test {
namespace {

using Page = WizardPage;

// Tests AddPasswordWizard against a real data folder supplied by WizardFolder, which also provides
// openWizard, finish, stored and the clipboard, desktop, clock and interface objects the tests
// drive. The parameterised test walks each account type's pages forwards and backwards and then
// checks the saved record. The WizardWindow tests cover stored values, refusals, cancelling, the
// send-text choices and builders, the proposed address, the captured target window and the
// window-contents question. They also cover document buttons, help and the password list's Wizard
// button.
struct TypeCase {
    char type;
    std::vector<Page> pages;
    // The expected P_:MONITOR value; a non-zero value also means Anne's name is expected in
    // watchedSaved.
    long monitor;
    long secondsToWait;
    const char* title;
};

class WizardTypes : public WizardFolder, public ::testing::WithParamInterface<TypeCase> {};

// Walking with Next and Back visits exactly the pages of the type; Finish saves its presets.
TEST_P(WizardTypes, ShowItsPagesAndSaveItsPresets) {
    const TypeCase& c = GetParam();
    AddPasswordWizard& w = openWizard();
    // Account-type buttons are found by object name, AccountType followed by the letter, and
    // clicking one sets the window title checked next.
    w.findChild<QRadioButton*>(QStringLiteral("AccountType%1").arg(QLatin1Char(c.type)))->click();
    EXPECT_EQ(w.windowTitle().toStdString(), c.title);

    std::vector<Page> visited{w.currentPage()};
    // Next is pressed until it disables, recording each page. The description is typed on arrival
    // because finish refuses a blank one.
    while (w.button("&Next")->isEnabled()) {
        w.button("&Next")->click();
        visited.push_back(w.currentPage());
        if (w.currentPage() == Page::Description)
            QTest::keyClicks(w.serviceEdit(), QStringLiteral("Account %1").arg(c.type));
    }
    EXPECT_EQ(visited, c.pages);
    std::vector<Page> backwards{w.currentPage()};
    while (w.button("&Back")->isEnabled()) {
        w.button("&Back")->click();
        backwards.push_back(w.currentPage());
    }
    // Back must retrace the same pages, so the reversed record of the backward walk is compared
    // with the expected order.
    EXPECT_EQ(std::vector<Page>(backwards.rbegin(), backwards.rend()), c.pages);

    const auto id = finish();
    ASSERT_TRUE(id);
    const RecordBuffer entry = stored(*id);
    EXPECT_EQ(text(entry, "P_:SERVICE"), std::string("Account ") + c.type);
    EXPECT_EQ(text(entry, "P_:USER"), "Anne");
    EXPECT_EQ(number(entry, "P_:MONITOR"), c.monitor);
    EXPECT_EQ(number(entry, "P_:SECONDSTOWAIT"), c.secondsToWait);
    // The change date and time must be the clock's, written when finish saves.
    EXPECT_EQ(number(entry, "P_:LASTCHANGEDATE"), clock.today());
    EXPECT_EQ(number(entry, "P_:LASTCHANGETIME"), clock.timeOfDay());
    // Only a monitored type records the user's name in watchedSaved.
    EXPECT_EQ(watchedSaved,
              c.monitor != 0 ? std::vector<std::string>{"Anne"} : std::vector<std::string>{});
}

// Types A and B pass through all seven pages; C ends on Other after Url, and D goes straight from
// Description to Other.
const std::vector<Page> kSendingPages = {Page::Introduction, Page::Description, Page::Password,
                                         Page::Url,          Page::Target,      Page::Interaction,
                                         Page::Send};

// The name generator turns each type letter into the test's name suffix, so a failure shows which
// account type broke.
INSTANTIATE_TEST_SUITE_P(
    AccountTypes, WizardTypes,
    ::testing::Values(
        TypeCase{'A', kSendingPages, 0, 1, "New Password Account - Store/Manual Send"},
        TypeCase{'B', kSendingPages, 1, 3, "New Password Account - Store/Automatic Send"},
        TypeCase{'C',
                 {Page::Introduction, Page::Description, Page::Password, Page::Url, Page::Other},
                 0,
                 1,
                 "New Password Account - Store Password"},
        TypeCase{'D',
                 {Page::Introduction, Page::Description, Page::Other},
                 0,
                 1,
                 "New Password Account - Store General"}),
    [](const auto& row) { return std::string(1, row.param.type); });

using WizardWindow = WizardFolder;

TEST_F(WizardWindow, AGeneralEntryKeepsItsNotesAndAPasswordIsStoredEnciphered) {
    AddPasswordWizard& w = openWizard();
    w.chooseAccountType('C');
    // For type C the pages after the introduction are Description, Password, Url and then Other,
    // so four Next presses reach Other.
    w.next();
    w.serviceEdit()->setText("Locker");
    w.next();
    w.passwordEdit()->setText("s3cret!");
    w.next();
    w.next();
    ASSERT_EQ(w.currentPage(), Page::Other);
    w.notesEdit()->setPlainText("code on the back");
    w.otherEdit()->setPlainText("second floor");
    const auto id = finish();
    ASSERT_TRUE(id);

    // As stored: both password fields enciphered, not the plain text.
    FileManager& p = db->passwords();
    // Fetches the record straight from the passwords file, by P_:ID through the P_:KEYID index, so
    // the password bytes are checked exactly as written.
    p.record().clear();
    p.record().setInteger(p.record().field("P_:ID"), *id);
    ASSERT_EQ(p.fetch(p.record().description().keyIndex("P_:KEYID")), FileLevel::Ok);
    EXPECT_EQ(std::string(p.record().bytes(p.record().field("P_:PASSWORD"))).find("s3cret!"),
              std::string::npos);

    const RecordBuffer entry = stored(*id);
    // plainPasswordText turns the stored form back into text, so both the password and its
    // confirmation must round-trip to the typed value.
    EXPECT_EQ(plainPasswordText(entry.bytes(entry.field("P_:PASSWORD"))), "s3cret!");
    EXPECT_EQ(plainPasswordText(entry.bytes(entry.field("P_:CONFIRMPASSWORD"))), "s3cret!");
    EXPECT_EQ(text(entry, "P_:NOTES"), "code on the back");
    EXPECT_EQ(text(entry, "P_:MORENOTES"), "second floor");
    // The login name of the person signed on, as no name was given.
    EXPECT_EQ(text(entry, "P_:NAME"), "jdoe");
}

TEST_F(WizardWindow, ABlankDescriptionKeepsTheWizardOpenAtItsPage) {
    AddPasswordWizard& w = openWizard();
    w.chooseAccountType('D');
    w.next();
    w.next();
    ASSERT_EQ(w.currentPage(), Page::Other);
    // finish fails, shows one message and moves back to the Description page so the missing field
    // can be filled in.
    EXPECT_FALSE(finish());
    EXPECT_EQ(ui.last().title, "Missing Information");
    EXPECT_EQ(ui.last().text, "\"A description for this password entry\" must be entered.");
    EXPECT_EQ(w.currentPage(), Page::Description);
    w.serviceEdit()->setText("Now described");
    EXPECT_TRUE(finish());
    // Only the second finish stored an entry, so Anne has exactly one description.
    EXPECT_EQ(servicesOf("Anne"), std::vector<std::string>{"Now described"});
}

TEST_F(WizardWindow, ADuplicateIsRefusedAndTheWizardStaysOpen) {
    addAccount("Anne", "Mail");
    AddPasswordWizard& w = openWizard();
    w.serviceEdit()->setText("Mail");
    // With the name cleared, the same description for the same user is still refused as a
    // duplicate.
    w.nameEdit()->setText("");
    const std::size_t shownBefore = ui.shown().size();
    EXPECT_FALSE(finish());
    EXPECT_EQ(ui.shown().size(), shownBefore + 1); // the file layer's duplicate message
    // result() stays 0, so the dialog has not been accepted and remains open for a correction.
    EXPECT_EQ(w.result(), 0);
    // Another description goes in (the list is read only afterwards: it shares the buffer).
    w.serviceEdit()->setText("Mail 2");
    EXPECT_TRUE(finish());
    EXPECT_EQ(servicesOf("Anne"), (std::vector<std::string>{"Mail", "Mail 2"}));
}

TEST_F(WizardWindow, CancelAndEscapeStoreNothing) {
    // Both Cancel and Escape must reject the dialog, report Cancelled and leave no entry; reset
    // closes each wizard so the next pass opens a fresh one.
    for (const bool escape : {false, true}) {
        AddPasswordWizard& w = openWizard();
        w.serviceEdit()->setText("Not kept");
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.button("Cancel")->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(w.response(), Response::Cancelled);
        EXPECT_TRUE(servicesOf("Anne").empty());
        wizard.reset();
    }
}

struct SendCase {
    char choice;
    const char* text;
    bool editable;
};

TEST_F(WizardWindow, SendChoicesFixTheTextOrLetItBeBuilt) {
    // Choices A to C replace the send text with a fixed pattern and disable the field. D keeps the
    // text left by C and makes it editable along with its append builders.
    const SendCase cases[] = {
        {'A', "[password][enter]", false},
        {'B', "[name][tab][password][enter]", false},
        {'C', "[name][tab]", false},
        {'D', "[name][tab]", true}, // "Other" keeps what was there
    };
    AddPasswordWizard& w = openWizard();
    // A new wizard starts with choice A's text.
    EXPECT_EQ(w.sendTextEdit()->text().toStdString(), "[password][enter]");
    for (const SendCase& c : cases) {
        w.findChild<QRadioButton*>(QStringLiteral("SendChoice%1").arg(QLatin1Char(c.choice)))
            ->click();
        EXPECT_EQ(w.sendTextEdit()->text().toStdString(), c.text) << c.choice;
        EXPECT_EQ(w.sendTextEdit()->isEnabled(), c.editable) << c.choice;
        QWidget* page = w.pageWidget(Page::Send);
        // isVisibleTo(page) judges visibility relative to the Send page, so it works without
        // showing the window.
        EXPECT_EQ(w.findChild<QWidget*>("AppendKeyPress")->isVisibleTo(page), c.editable);
        EXPECT_EQ(w.findChild<QWidget*>("AppendPreset")->isVisibleTo(page), c.editable);
    }
}

TEST_F(WizardWindow, NameAndPasswordCannotBeEditedAndIsSaved) {
    AddPasswordWizard& w = openWizard();
    w.serviceEdit()->setText("Portal");
    w.findChild<QRadioButton*>("SendChoiceB")->click();
    // The window is shown before typing; afterwards the disabled field must still hold choice B's
    // text, and that text is what gets saved.
    w.show();
    QTest::keyClicks(w.sendTextEdit(), "typed");
    EXPECT_EQ(w.sendTextEdit()->text().toStdString(), "[name][tab][password][enter]");
    const auto id = finish();
    ASSERT_TRUE(id);
    EXPECT_EQ(text(stored(*id), "P_:PASTE"), "[name][tab][password][enter]");
}

TEST_F(WizardWindow, AppendBuildsKeyPressesAndPresets) {
    AddPasswordWizard& w = openWizard();
    w.chooseSendChoice('D');
    // Trailing blanks are dropped before appending: "[name]   " plus Ctrl-Shift and TAB becomes
    // "[name][CtrlShift-TAB]".
    w.sendTextEdit()->setText("[name]   ");
    w.modifierBox()->setCurrentText("CtrlShift");
    w.keyBox()->setCurrentText("TAB");
    w.findChild<QPushButton*>("AppendKeyButton")->click();
    EXPECT_EQ(w.sendTextEdit()->text().toStdString(), "[name][CtrlShift-TAB]");
    // The two append buttons keep different mnemonics, A for key presses and p for presets.
    EXPECT_EQ(w.findChild<QPushButton*>("AppendKeyButton")->text(), "&Append");
    // Index 0 of the modifier box adds no modifier, so ENTER appends as [ENTER]; the preset NAME
    // appends as [NAME].
    w.modifierBox()->setCurrentIndex(0);
    w.keyBox()->setCurrentText("ENTER");
    w.findChild<QPushButton*>("AppendKeyButton")->click();
    w.presetBox()->setCurrentText("NAME");
    w.findChild<QPushButton*>("AppendPresetButton")->click();
    EXPECT_EQ(w.findChild<QPushButton*>("AppendPresetButton")->text(), "A&ppend");
    EXPECT_EQ(w.sendTextEdit()->text().toStdString(), "[name][CtrlShift-TAB][ENTER][NAME]");
}

TEST_F(WizardWindow, AWebAddressInAWindowTitleWinsOverTheClipboard) {
    // A desktop window whose title holds a web address wins over the clipboard's URL; once every
    // window is closed, the clipboard's URL is offered instead.
    clipboard.contents = "http://clipboard.example/login";
    desktop.addWindow("Editor");
    desktop.addWindow("www.bank.example - Web Browser");
    AddPasswordWizard& w = openWizard();
    // The whole window title is offered, not just the address inside it.
    EXPECT_EQ(w.urlEdit()->text().toStdString(), "www.bank.example - Web Browser");
    wizard.reset();

    for (const WindowInfo& window : desktop.topLevelWindows())
        desktop.closeWindow(window.handle);
    EXPECT_EQ(openWizard().urlEdit()->text().toStdString(), "http://clipboard.example/login");
}

TEST_F(WizardWindow, TheTargetPageTakesTheTitleOfTheWindowLastInFront) {
    // The title ends in blanks, which the target line and the title box must both trim.
    const WindowHandle editor = desktop.addWindow("Report.txt - Editor   ");
    AddPasswordWizard& w = openWizard();
    w.next();
    w.serviceEdit()->setText("Editor account");
    w.next();
    w.next();
    w.next();
    ASSERT_EQ(w.currentPage(), Page::Target);
    // Nothing seen in front yet: the line stays as it was.
    EXPECT_EQ(w.targetLabel()->text().toStdString(), "Target:  ");
    // Marking the editor as last in front takes effect only when the page is entered again, which
    // is why Back is followed by Next.
    lastInFront = editor;
    w.back();
    w.next();
    EXPECT_EQ(w.targetLabel()->text().toStdString(), "Target:  Report.txt - Editor");
    EXPECT_EQ(w.windowTitleBox()->currentText().toStdString(), "Report.txt - Editor");
    w.next();
    const auto id = finish();
    ASSERT_TRUE(id);
    // The captured title is saved in P_:WINDOWTITLETOLOCATE.
    EXPECT_EQ(text(stored(*id), "P_:WINDOWTITLETOLOCATE"), "Report.txt - Editor");
}

struct ContentsCase {
    const char* title;
    bool asked;
};

TEST_F(WizardWindow, TheContentsQuestionIsHiddenForExplorerAndBlankTitles) {
    // The Explorer title, the Netscape title and a blank title hide the question, while an
    // ordinary title shows it.
    const ContentsCase cases[] = {
        {"C:\\Data - Explorer", false},
        {"Netscape - Home", false},
        {"", false},
        {"Sign in - Bank", true},
    };
    AddPasswordWizard& w = openWizard();
    QWidget* page = w.pageWidget(Page::Interaction);
    for (const ContentsCase& c : cases) {
        w.windowTitleBox()->setEditText(QString::fromUtf8(c.title));
        w.acceptWindowTitle();
        EXPECT_EQ(w.contentsQuestion()->isVisibleTo(page), c.asked) << c.title;
        EXPECT_EQ(w.contentsBox()->isVisibleTo(page), c.asked) << c.title;
    }
    // Entering the page asks exactly when a title is there.
    w.windowTitleBox()->setEditText("Exploring - Explorer");
    // Under type A, five Next presses from the introduction reach the Interaction page.
    w.chooseAccountType('A');
    for (int i = 0; i < 5; ++i)
        w.next();
    ASSERT_EQ(w.currentPage(), Page::Interaction);
    EXPECT_TRUE(w.contentsQuestion()->isVisibleTo(page));
}

TEST_F(WizardWindow, TheContentsListOffersTheTextsOfTheMatchingWindow) {
    desktop.addWindow("Other window", "", {"Nothing here"});
    desktop.addWindow("Sign in - Bank", "", {"User name:", "Password:", "OK"});
    AddPasswordWizard& w = openWizard();
    // The pattern "sign in*" must match "Sign in - Bank" whatever the case; settle lets the
    // window's texts arrive before the box is read.
    w.windowTitleBox()->setEditText("sign in*");
    w.acceptWindowTitle();
    settle();
    QStringList offered;
    for (int i = 0; i < w.contentsBox()->count(); ++i)
        offered << w.contentsBox()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"User name:", "Password:", "OK"}));

    // A title that matches no window empties the offered list.
    w.windowTitleBox()->setEditText("No such window");
    w.acceptWindowTitle();
    settle();
    EXPECT_EQ(w.contentsBox()->count(), 0);
}

TEST_F(WizardWindow, AnAnswerForAWindowNoLongerMatchedIsDropped) {
    desktop.addWindow("First", "", {"first text"});
    AddPasswordWizard& w = openWizard();
    w.windowTitleBox()->setEditText("First");
    // The answer to this lookup arrives only in settle, after the second lookup has replaced it,
    // so it must not fill the box.
    w.matchWindow();
    // Changed before the answer arrives.
    w.windowTitleBox()->setEditText("nothing matches");
    w.matchWindow();
    settle();
    EXPECT_EQ(w.contentsBox()->count(), 0);
}

TEST_F(WizardWindow, DocumentsAreChosenAndStarted) {
    AddPasswordWizard& w = openWizard();
    // The scripted interface answers the next file dialog with this path, and that dialog's title
    // becomes the last recorded item.
    ui.answerFile(std::string("/home/anne/bank.doc"));
    w.findChild<QPushButton*>("...")->click();
    EXPECT_EQ(ui.last().title, "Select document");
    EXPECT_EQ(w.urlEdit()->text().toStdString(), "/home/anne/bank.doc");
    // Starting the document hands its path to the recording shell, which only keeps it.
    w.findChild<QPushButton*>("Start this URL or document now")->click();
    EXPECT_EQ(recordingShell.documents, std::vector<std::string>{"/home/anne/bank.doc"});
}

TEST_F(WizardWindow, HelpOpensTheWizardsTopic) {
    AddPasswordWizard& w = openWizard();
    std::vector<std::string> opened;
    // The help opener is replaced by one that records topic ids, then put back so later tests see
    // the previous opener.
    const HelpOpener previous = setHelpOpener(
        [&opened](const HelpTopic& topic, QWidget*) { opened.emplace_back(topic.id); });
    w.button("Help")->click();
    setHelpOpener(previous);
    EXPECT_EQ(opened, std::vector<std::string>{"wizard"});
}

TEST_F(WizardWindow, TheListsWizardButtonAddsAndHighlightsTheEntry) {
    PasswordListWindow& window = openList("Anne");
    QPushButton* button = window.button("Wi&zard");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // Builds a wizard from the same folder's services with a fixed login name, fills in a
    // description, finishes, and returns the wizard's response to the list window.
    window.setWizardProcedure([this](const std::string& user, QWidget*) {
        WizardServices wizardServices{db->users(),
                                      db->passwords(),
                                      db->words(),
                                      ui,
                                      clock,
                                      clipboard,
                                      recordingShell,
                                      desktop,
                                      *store,
                                      db->ownerKey(),
                                      encType,
                                      [] { return WindowHandle{0}; },
                                      texts,
                                      [] { return std::string("jdoe"); },
                                      {}};
        AddPasswordWizard w(std::move(wizardServices), user);
        EXPECT_TRUE(w.start());
        w.serviceEdit()->setText("From the wizard");
        w.finish();
        return w.response();
    });
    button->click();
    // The list must show the new entry and have a current row selected for it.
    EXPECT_EQ(shownServices(), std::vector<std::string>{"From the wizard"});
    ASSERT_TRUE(window.currentId());
    EXPECT_EQ(db->passwords().record().integer(db->passwords().record().field("P_:ID")), 0);
}

} // namespace
} // namespace vn::test

// A report's way from the menu: the questions in their order, the user selection at its step,
// the progress window and its cancel questions, and what reaches the preview or the printer.
#include "framework/runtime/IniFile.h"
#include "report_run_fixture.h"
#include "vault/reports/RememberedLayouts.h"
#include "vault/reports/ReportProgressWindow.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <regex>

namespace vn {
namespace {

using test::TestAccount;

// Three stored entries, two for Ann and one for Bob, give every report test a known split between
// users. run() and expectTablesAsBefore() together check that a report leaves both tables as open
// as it found them.
class ReportRuns : public test::ReportRunFolder {
protected:
    // Ann's two passwords and Bob's one are what the report assertions look for: a report for Ann
    // must contain pw-ann-1 and pw-ann-2 and never pw-bob-1.
    void SetUp() override {
        ReportRunFolder::SetUp();
        storeAccount("Ann", {"Mail", "ann-mail", "pw-ann-1"});
        storeAccount("Ann", {"Bank", "ann-bank", "pw-ann-2"});
        storeAccount("Bob", {"Bank", "bob-bank", "pw-bob-1"});
    }

    // Open counts are taken before each run, so expectTablesAsBefore() compares against the latest
    // run only. services() builds fresh recorders that read the fixture's queues, so answers must
    // be queued before run(). onProgress is copied here, so it must also be set first.
    ReportOutcome run(ReportKind kind) {
        basePasswordsOpen = passwordsOpenCount();
        baseUsersOpen = usersOpenCount();
        ReportRun report(kind, services());
        report.onProgress = onProgress;
        return report.run();
    }

    // A count above the baseline means the report opened a table and did not close it; the
    // streamed message names which table.
    void expectTablesAsBefore() {
        EXPECT_EQ(passwordsOpenCount(), basePasswordsOpen) << "Passwords left open";
        EXPECT_EQ(usersOpenCount(), baseUsersOpen) << "Users left open";
    }

    // Returns the first message with that title, or nullptr. Tests that run twice clear the shown
    // list first, so that an older match is not found.
    const ScriptedUserInterface::Shown* shownTitled(const std::string& title) const {
        for (const auto& shown : ui.shown()) {
            if (shown.title == title)
                return &shown;
        }
        return nullptr;
    }

    // Empty unless a fixture or test sets it; each run hands it to the progress window.
    std::function<void(ReportProgressWindow&)> onProgress;
    int basePasswordsOpen = 0;
    int baseUsersOpen = 0;
};

// Yes to the preview question, then Ann at the chooser. Two entries reach the preview, and the
// print recorder is never called, so printedPages keeps its -1.
TEST_F(ReportRuns, ListReportAsksThePreviewQuestionThenTheUserAndPreviewsTheirEntries) {
    ui.answerMessage(ButtonYes);
    answerUser("Ann");
    EXPECT_EQ(run(ReportKind::ByName), ReportOutcome::Previewed);
    ASSERT_FALSE(ui.shown().empty());
    const auto& question = ui.shown().front();
    EXPECT_EQ(question.title, "Preview");
    EXPECT_EQ(question.text, "Do you wish to PREVIEW this Report?");
    EXPECT_EQ(question.buttons, ButtonYes | ButtonNo | ButtonCancel);
    EXPECT_EQ(question.defaultButton, ButtonYes);
    ASSERT_EQ(shownBeforeUser.size(), 1u);
    // shownBeforeUser records ui.shown().size() at the moment the chooser runs; a value of 1 means
    // only the preview question had appeared.
    EXPECT_EQ(shownBeforeUser[0], 1u) << "the user is chosen after the question";
    EXPECT_EQ(previewedEntries, 2u);
    const std::string text = test::pdfText("previewed.pdf");
    EXPECT_NE(text.find("pw-ann-1"), std::string::npos);
    EXPECT_NE(text.find("pw-ann-2"), std::string::npos);
    EXPECT_EQ(text.find("pw-bob-1"), std::string::npos);
    EXPECT_EQ(printedPages, -1);
    expectTablesAsBefore();
}

// No skips the preview and prints straight away; Ann's two entries fit on one page.
TEST_F(ReportRuns, NoPrintsAtOnce) {
    ui.answerMessage(ButtonNo);
    answerUser("Ann");
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Printed);
    EXPECT_EQ(previewedPages, -1);
    EXPECT_EQ(printedPages, 1);
    EXPECT_NE(test::pdfText("printed.pdf").find("Passwords by Service"), std::string::npos);
}

// Cancel ends the run before chooseUser is called, so shownBeforeUser stays empty and neither
// recorder runs.
TEST_F(ReportRuns, CancelOnTheQuestionEndsBeforeAnyUserIsAsked) {
    ui.answerMessage(ButtonCancel);
    EXPECT_EQ(run(ReportKind::ByUrl), ReportOutcome::Cancelled);
    EXPECT_TRUE(shownBeforeUser.empty());
    EXPECT_EQ(previewedPages, -1);
    EXPECT_EQ(printedPages, -1);
    expectTablesAsBefore();
}

// The user queue and the message queue are separate, so queuing the user first does not set the
// order. The 0 in shownBeforeUser proves the chooser came before any message.
TEST_F(ReportRuns, MasterReportAsksForTheUserBeforeTheQuestion) {
    answerUser("Bob");
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(run(ReportKind::Master), ReportOutcome::Previewed);
    ASSERT_EQ(shownBeforeUser.size(), 1u);
    EXPECT_EQ(shownBeforeUser[0], 0u) << "no question before the user";
    const std::string text = test::pdfText("previewed.pdf");
    EXPECT_NE(text.find("Master Password Report for Bob"), std::string::npos) << text;
    EXPECT_NE(text.find("pw-bob-1"), std::string::npos);
    EXPECT_EQ(text.find("pw-ann"), std::string::npos);
}

// One cancelled-selection case: name labels the generated test, and answer goes to the preview
// question.
struct CancelledUserCase {
    const char* name;
    ReportKind kind;
    Button answer;
};

class CancelledSelections : public ReportRuns,
                            public ::testing::WithParamInterface<CancelledUserCase> {};

// A nullopt user answer makes chooseUser clear the Users buffer and return false. The question
// comes before the chooser for list reports and after it for the master report; in both orders
// exactly one message, the preview question, is shown.
TEST_P(CancelledSelections, PrintNothingAndLeaveNoTableOpen) {
    answerUser(std::nullopt);
    ui.answerMessage(GetParam().answer);
    EXPECT_EQ(run(GetParam().kind), ReportOutcome::Cancelled);
    // The master report still asks its question after the cancelled selection.
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().front().title, "Preview");
    EXPECT_EQ(ui.shown().size(), 1u) << "no other message";
    EXPECT_EQ(previewedPages, -1);
    EXPECT_EQ(printedPages, -1);
    expectTablesAsBefore();
}

// The last argument names each instance from its name field, so a failure reads as, for example,
// MasterPrint.
INSTANTIATE_TEST_SUITE_P(
    Reports, CancelledSelections,
    ::testing::Values(CancelledUserCase{"MasterPreview", ReportKind::Master, ButtonYes},
                      CancelledUserCase{"MasterPrint", ReportKind::Master, ButtonNo},
                      CancelledUserCase{"ByNamePreview", ReportKind::ByName, ButtonYes},
                      CancelledUserCase{"ByDatePrint", ReportKind::ByDate, ButtonNo}),
    [](const auto& p) { return std::string(p.param.name); });

// Cid owns no entries, so the report has nothing to show. The note's text follows the preview
// answer: Yes gives "Nothing to Preview.", No gives "Nothing to Print.".
TEST_F(ReportRuns, NothingToPreviewOrPrintForAUserWithoutEntries) {
    ui.answerMessage(ButtonYes);
    answerUser("Cid");
    EXPECT_EQ(run(ReportKind::ByName), ReportOutcome::NothingToShow);
    const auto* note = shownTitled("NOTE...");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "Nothing to Preview.");
    EXPECT_EQ(previewedPages, -1);

    // Without clearing, shownTitled would return the first run's note again.
    ui.clearShown();
    ui.answerMessage(ButtonNo);
    answerUser("Cid");
    EXPECT_EQ(run(ReportKind::ByName), ReportOutcome::NothingToShow);
    note = shownTitled("NOTE...");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "Nothing to Print.");
    EXPECT_EQ(printedPages, -1);
}

// A CPCSRPTS.INI in the data folder overrides the built-in texts. A '|' in a value becomes a line
// break, so "Empty!|Really" is shown as two lines. Because Cid has no entries, the second message
// is the nothing-to-preview note.
TEST_F(ReportRuns, TextsComeFromTheDisplayStringsFile) {
    std::ofstream("CPCSRPTS.INI") << "[DISPLAY STRINGS 2.0]\nAskPrvwDialogText=Show it first?\n"
                                     "NothingToPrvwText=Empty!|Really\n";
    ui.answerMessage(ButtonYes);
    answerUser("Cid");
    run(ReportKind::ByName);
    ASSERT_GE(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].text, "Show it first?");
    EXPECT_EQ(ui.shown()[1].text, "Empty!\nReally");
}

// 200 extra entries for Dot, together with the zero time slice, make the build report progress
// before it is done, so the cancel press lands mid-report.
class StoppedReports : public ReportRuns {
protected:
    void SetUp() override {
        ReportRuns::SetUp();
        std::vector<TestAccount> accounts;
        // Services S1000 to S1199 with passwords p0 to p199.
        for (int i = 0; i < 200; ++i)
            accounts.push_back({"S" + std::to_string(1000 + i), "dot", "p" + std::to_string(i)});
        storeAccounts("Dot", accounts);
        // Cancel is pressed at the first update of the progress window.
        onProgress = [this](ReportProgressWindow& window) {
            // Every progress update is recorded. The title tells the preview run ("Generating
            // Report") from the print run ("Printing Report").
            percentTexts.push_back(window.percentText().toStdString());
            title = window.windowTitle().toStdString();
            // Only the first update presses Cancel. When the cancel question is answered No, later
            // updates must let the build go on.
            if (!pressed) {
                pressed = true;
                QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
            }
        };
    }
    bool pressed = false;
    std::vector<std::string> percentTexts;
    std::string title;
};

// Answers are taken in order: preview Yes, cancel question Yes, partial preview Yes. Fewer than
// 200 previewed entries shows the build was cut off.
TEST_F(StoppedReports, CancelAsksAndPreviewsThePagesSoFar) {
    ui.answerMessage(ButtonYes); // preview
    answerUser("Dot");
    ui.answerMessage(ButtonYes); // sure
    ui.answerMessage(ButtonYes); // preview what there is
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Previewed);
    EXPECT_EQ(title, "Generating Report");
    const auto* sure = shownTitled("Question");
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->text, "Are you sure you want to CANCEL this Report?");
    EXPECT_EQ(sure->buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(ui.shown().back().text,
              "Report Cancellation Requested!\n\nPreview Report generated so far?");
    EXPECT_GT(previewedEntries, 0u);
    EXPECT_LT(previewedEntries, 200u);
    ASSERT_FALSE(percentTexts.empty());
    // The percent text is one to three digits followed by "% Completed".
    EXPECT_TRUE(std::regex_match(percentTexts.front(), std::regex("[0-9]{1,3}% Completed")))
        << percentTexts.front();
    expectTablesAsBefore();
}

// No to the cancel question resumes the build, so all 200 entries reach the preview.
TEST_F(StoppedReports, NoToTheCancelQuestionGoesOnToTheEnd) {
    ui.answerMessage(ButtonYes);
    answerUser("Dot");
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Previewed);
    EXPECT_EQ(previewedEntries, 200u);
}

// Yes to the cancel question, then No to the partial preview, gives Stopped with nothing
// previewed.
TEST_F(StoppedReports, NoToThePartialPreviewShowsNothing) {
    ui.answerMessage(ButtonYes);
    answerUser("Dot");
    ui.answerMessage(ButtonYes);
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Stopped);
    EXPECT_EQ(previewedPages, -1);
}

// On the print path a stop prints nothing and skips the partial-preview question. Only the preview
// question and the cancel question are shown.
TEST_F(StoppedReports, AStoppedPrintPrintsNothing) {
    ui.answerMessage(ButtonNo);
    answerUser("Dot");
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Stopped);
    EXPECT_EQ(title, "Printing Report");
    EXPECT_EQ(printedPages, -1);
    EXPECT_EQ(ui.shown().size(), 2u) << "no partial-preview question when printing";
}

// Escape takes the place of the button click. The check in the callback requires the window to be
// visible at every update, including the one that sent Escape.
TEST_F(StoppedReports, EscapeOnTheProgressWindowAsksToo) {
    onProgress = [this](ReportProgressWindow& window) {
        if (!pressed) {
            pressed = true;
            QTest::keyClick(&window, Qt::Key_Escape);
        }
        EXPECT_TRUE(window.isVisible()) << "Escape does not close the window by itself";
    };
    ui.answerMessage(ButtonYes);
    answerUser("Dot");
    ui.answerMessage(ButtonYes);
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(run(ReportKind::ByService), ReportOutcome::Stopped);
}

// Service equals "bank" keeps only Ann's Bank entry, so pw-ann-2 appears and pw-ann-1 does not.
TEST_F(ReportRuns, CustomReportUsesTheChoiceAndRemembersItPerUser) {
    CustomLayout byName;
    byName.columns = {"P_:NAME", "P_:PASSWORD"};
    byName.sortName = "Name";
    byName.filter = {"P_:SERVICE", FilterComparison::Equals, "bank"};
    layoutAnswers.push_back(byName);
    ui.answerMessage(ButtonYes);
    answerUser("Ann");
    EXPECT_EQ(run(ReportKind::Custom), ReportOutcome::Previewed);
    const std::string text = test::pdfText("previewed.pdf");
    EXPECT_NE(text.find("Passwords"), std::string::npos);
    EXPECT_NE(text.find("pw-ann-2"), std::string::npos);
    EXPECT_EQ(text.find("pw-ann-1"), std::string::npos) << "filtered out";
    EXPECT_EQ(text.find("pw-bob-1"), std::string::npos);

    // Ann is still the chosen user: her choice is offered again; Bob gets the default.
    layoutAnswers.push_back(std::nullopt);
    // The chooser is offered Ann's remembered layout because the Users buffer still names Ann from
    // the first run's chooseUser. Cancelling the chooser ends the run as Cancelled.
    EXPECT_EQ(run(ReportKind::Custom), ReportOutcome::Cancelled);
    ASSERT_EQ(chooserOpenedWith.size(), 2u);
    EXPECT_EQ(chooserOpenedWith[1], byName);

    // Writing Bob into the buffer changes whose layout is looked up. Bob has none, so the chooser
    // opens with a default CustomLayout.
    RecordBuffer& buffer = users().record();
    buffer.setText(buffer.field("U_:NAME"), "Bob");
    layoutAnswers.push_back(std::nullopt);
    run(ReportKind::Custom);
    EXPECT_EQ(chooserOpenedWith.back(), CustomLayout{});
    // The count covers all three runs, since the shown list is never cleared; the one message is
    // the first run's preview question.
    EXPECT_EQ(ui.shown().size(), 1u) << "a cancelled chooser asks nothing more";
}

// A filter on the password field still applies to the printed report. What is remembered for Ann
// keeps the field but an empty value, and POSITION.INI contains neither the password nor the user
// name.
TEST_F(ReportRuns, ARememberedPasswordFilterKeepsNoValueAndNoNameIsWritten) {
    CustomLayout layout;
    layout.filter = {"P_:PASSWORD", FilterComparison::Equals, "pw-ann-2"};
    layoutAnswers.push_back(layout);
    ui.answerMessage(ButtonNo);
    answerUser("Ann");
    EXPECT_EQ(run(ReportKind::Custom), ReportOutcome::Printed);
    EXPECT_NE(test::pdfText("printed.pdf").find("pw-ann-2"), std::string::npos);
    // RememberedLayouts reads back from the same places file the run wrote to.
    const auto kept = RememberedLayouts(places).of("Ann");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->filter.field, "P_:PASSWORD");
    EXPECT_EQ(kept->filter.value, "");
    QFile file(QStringLiteral("POSITION.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string ini = file.readAll().toStdString();
    EXPECT_EQ(ini.find("pw-ann-2"), std::string::npos);
    EXPECT_EQ(ini.find("Ann"), std::string::npos);
}

// The Custom report opens its chooser before any question. Cancelling there shows no message and
// never reaches chooseUser.
TEST_F(ReportRuns, CustomChooserComesFirstAndItsCancelEndsTheReport) {
    layoutAnswers.push_back(std::nullopt);
    EXPECT_EQ(run(ReportKind::Custom), ReportOutcome::Cancelled);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(shownBeforeUser.empty());
    expectTablesAsBefore();
}

} // namespace
} // namespace vn

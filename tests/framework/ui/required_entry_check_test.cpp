/*
 * Checks RequiredEntryCheck on a form page. It collects the controls whose "required" property is
 * true, in page order, and for each one keeps the buddy label's text without its ampersand and
 * colon, the tooltip, and the "requiredMessage" and "fieldName" properties. A message template is
 * filled from these texts. check() reports the first empty entry through the scripted interface
 * and returns that control, or nullptr when every entry is filled.
 */
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/ui/RequiredEntryCheck.h"
#include "support/QtApplicationEnvironment.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vn {
namespace {

// A page with four entries: Service and Login required, Notes optional, URL required.
class RequiredEntryFixture : public ::testing::Test {
protected:
    // Showing the page matters: check() skips hidden controls, and an unshown page leaves every
    // control hidden.
    void SetUp() override {
        auto* form = new QFormLayout(&page);
        service = addLine(form, "&Service:", true);
        service->setToolTip("The name of the service");
        service->setProperty("requiredMessage", "Name the service");
        service->setProperty("fieldName", "P_:SERVICE");
        // The combo box gets its label from addRow's text form, so the layout makes the buddy, not
        // addLine.
        login = new QComboBox;
        login->setEditable(true);
        login->setProperty("required", true);
        form->addRow("&Login @MSG:", login);
        notes = addLine(form, "Notes:", false);
        url = addLine(form, "URL:", true);
        page.show();
    }

    QLineEdit* addLine(QFormLayout* form, const char* prompt, bool required) {
        auto* line = new QLineEdit;
        line->setProperty("required", required);
        auto* label = new QLabel(prompt);
        label->setBuddy(line);
        form->addRow(label, line);
        return line;
    }

    QWidget page;
    QLineEdit* service = nullptr;
    QComboBox* login = nullptr;
    QLineEdit* notes = nullptr;
    QLineEdit* url = nullptr;
    ScriptedUserInterface ui;
};

TEST_F(RequiredEntryFixture, RecordsRequiredControlsWithTheirTexts) {
    RequiredEntryCheck check(&page, "Missing Information", "@PROMPT must be entered.");
    // Three entries, Service, Login and URL; Notes carries required set to false.
    ASSERT_EQ(check.entries().size(), 3u);
    const auto& first = check.entries().front();
    EXPECT_EQ(first.control, service);
    EXPECT_EQ(first.label, "Service");
    EXPECT_EQ(first.tip, "The name of the service");
    EXPECT_EQ(first.message, "Name the service");
    EXPECT_EQ(first.field, "P_:SERVICE");
    EXPECT_EQ(check.messageFor(first), "\"Service\" must be entered.");
    // @PROMPT and @FIELD come out in double quotes, while @MSG and @TIP are put in as they stand.
    RequiredEntryCheck full(&page, "T", "@PROMPT|@MSG|@TIP|@FIELD");
    EXPECT_EQ(full.messageFor(first),
              "\"Service\"|Name the service|The name of the service|\"P_:SERVICE\"");
}

TEST_F(RequiredEntryFixture, ReportsTheFirstEmptyControlInOrderAndSelectsIt) {
    RequiredEntryCheck check(&page, "Missing Information", "@PROMPT must be entered.");
    service->setText("Bank");
    // Service is filled, so the first empty entry in order is Login.
    EXPECT_EQ(check.check(ui), login);
    EXPECT_EQ(ui.last().title, "Missing Information");
    // The label's own "@MSG" is shown as it is, not replaced.
    EXPECT_EQ(ui.last().text, "\"Login @MSG\" must be entered.");
    EXPECT_EQ(ui.last().buttons, ButtonOk);
    login->setEditText("anne");
    EXPECT_EQ(check.check(ui), url);
    url->setText("   "); // blanks are not an entry
    EXPECT_EQ(check.check(ui), url);
    url->setText("https://bank.example");
    // Clearing first means an empty shown() proves that the passing check displayed nothing.
    ui.clearShown();
    EXPECT_EQ(check.check(ui), nullptr);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(RequiredEntryFixture, HiddenControlsAreSkippedAndDisabledOnesWhenAsked) {
    RequiredEntryCheck check(&page, "Missing Information", "@PROMPT must be entered.");
    service->hide();
    login->setEnabled(false);
    // With true, the disabled Login is passed over and URL is reported; with false, Login is
    // reported. The hidden Service is skipped either way.
    EXPECT_EQ(check.check(ui, true), url);
    EXPECT_EQ(check.check(ui, false), login);
}

} // namespace
} // namespace vn

// The shared form behaviour on a real auto-numbered table.
#include "framework/files/FilesTestSupport.h"
#include "framework/forms/FormController.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::kItemId;
using test::kItemKeyId;
using test::kItemOwner;
using test::kItemTitle;
using test::kItemWait;

// Expected results pair the form's next step with the response it reports; of these constants only
// kCompleted pairs closing with Completed.
constexpr FormOutcome kShow{FormStep::Show, Response::Cancelled};
constexpr FormOutcome kStay{FormStep::Stay, Response::Cancelled};
constexpr FormOutcome kRefresh{FormStep::Refresh, Response::Cancelled};
constexpr FormOutcome kCompleted{FormStep::Close, Response::Completed};
constexpr FormOutcome kCancelled{FormStep::Close, Response::Cancelled};

class FormTest : public test::FilesFolder {
protected:
    // The rules are attached before open so that every insert and update through the form is
    // checked, such as the range check on the wait field.
    void SetUp() override {
        test::FilesFolder::SetUp();
        items.setRules(&rules);
        ASSERT_EQ(items.open(), FileLevel::Ok);
    }
    void TearDown() override {
        items.close();
        test::FilesFolder::TearDown();
    }

    // Inserts an item owned by ann and returns the auto number the insert assigned.
    std::int64_t addItem(const std::string& title) {
        EXPECT_EQ(items.prime(), FileLevel::Ok);
        items.record().setText(kItemOwner, "ann");
        items.record().setText(kItemTitle, title);
        EXPECT_EQ(items.insert(), FileLevel::Ok);
        return items.record().integer(kItemId);
    }

    // Walks the items in id order and puts the saved buffer back afterwards, because setRange and
    // next overwrite the shared record the form is editing.
    std::vector<std::string> storedTitles() {
        std::vector<std::string> out;
        const RecordBuffer kept = items.record();
        items.setRange(kItemKeyId);
        while (items.next() == FileLevel::Ok) {
            out.emplace_back(items.record().text(kItemTitle));
        }
        items.record() = kept;
        return out;
    }

    // Reads the item for change by its id; the Change and Delete form tests always start from this
    // state.
    void readForChange(std::int64_t id) {
        items.record().clear();
        items.record().setInteger(kItemId, id);
        ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);
    }

    // Stands in for the user's typing: only the buffer changes, and nothing is written.
    void typeTitle(const std::string& title) {
        items.record().setText(kItemOwner, "ann");
        items.record().setText(kItemTitle, title);
    }

    FieldRules rules = test::itemRules();
    FileManager items{test::itemsSetup(), driver, messages};
};

// ---- insert --------------------------------------------------------------------------------

struct InsertCase {
    const char* name;
    InsertAction action;
    std::vector<Button> answers;
    // outcome is what ok() must return; shown lists the titles of the messages raised, in order.
    FormOutcome outcome;
    std::vector<std::string> shown;
};

class FormInsert : public FormTest, public ::testing::WithParamInterface<InsertCase> {};

// open() on an Insert form already puts a reserved number into the buffer. On Refresh the next
// record gets first + 1 and the initial wait of 7, and closing that record discards it, so only
// "mail" stays stored.
TEST_P(FormInsert, InsertActionDecidesWhatFollowsASuccessfulInsert) {
    const InsertCase& c = GetParam();
    for (Button answer : c.answers) {
        ui.answerMessage(answer);
    }
    FormController form(items, Request::Insert, {c.action});
    ASSERT_EQ(form.open(), kShow);
    const std::int64_t first = items.record().integer(kItemId);
    typeTitle("mail");
    EXPECT_EQ(form.ok(), c.outcome);
    EXPECT_EQ(titles(), c.shown);

    if (c.outcome == kRefresh) {
        EXPECT_EQ(items.record().integer(kItemId), first + 1) << "a fresh number is reserved";
        EXPECT_EQ(items.record().integer(kItemWait), 7) << "with the initial values";
        EXPECT_TRUE(items.record().text(kItemTitle).empty());
        // Giving up on the fresh record leaves only the first one.
        EXPECT_EQ(form.close(), kCancelled);
    }
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"mail"});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FormInsert,
    ::testing::Values(
        InsertCase{"Close", InsertAction::Close, {}, kCompleted, {}},
        InsertCase{"Another", InsertAction::InsertAnother, {}, kRefresh, {}},
        InsertCase{"AskYes", InsertAction::Ask, {ButtonYes}, kRefresh, {"Record Added"}},
        InsertCase{"AskNo", InsertAction::Ask, {ButtonNo}, kCompleted, {"Record Added"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A wait of 500 fails the item rules with a Range Error. The form stays open and keeps the typed
// title, and after a valid wait of 5 the same form saves.
TEST_F(FormTest, FailedInsertKeepsTheFormOpenWithTheInput) {
    FormController form(items, Request::Insert);
    ASSERT_EQ(form.open(), kShow);
    typeTitle("mail");
    items.record().setInteger(kItemWait, 500);
    EXPECT_EQ(form.ok(), kStay);
    EXPECT_EQ(titles(), std::vector<std::string>{"Range Error"});
    EXPECT_EQ(items.record().text(kItemTitle), "mail");

    items.record().setInteger(kItemWait, 5);
    EXPECT_EQ(form.ok(), kCompleted);
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"mail"});
}

// Opening an Insert form stores a record to reserve the id, so two records exist until close;
// cancelling an untouched new record removes it without asking, even with CancelAsks.
TEST_F(FormTest, CancellingANewRecordLeavesNoRecordBehind) {
    addItem("kept");
    FormController form(items, Request::Insert,
                        {InsertAction::Close, DeleteAction::ConfirmOnly, CancelAsks});
    ASSERT_EQ(form.open(), kShow);
    EXPECT_EQ(storedTitles().size(), 2u) << "the number is reserved by a stored record";
    EXPECT_EQ(form.close(), kCancelled);
    EXPECT_TRUE(ui.shown().empty()) << "nothing was typed, nothing to ask";
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"kept"});
}

// ---- closing other than by OK ----------------------------------------------------------------

class FormUnchanged : public FormTest, public ::testing::WithParamInterface<unsigned> {};

// Each cancel action value from 0 to 3 closes an unchanged Change form without showing anything.
TEST_P(FormUnchanged, ClosingAnUnchangedFormAsksNothing) {
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Change,
                        {InsertAction::Close, DeleteAction::ConfirmOnly, GetParam()});
    ASSERT_EQ(form.open(), kShow);
    EXPECT_EQ(form.close(), kCancelled);
    EXPECT_TRUE(ui.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(CancelActions, FormUnchanged, ::testing::Values(0u, 1u, 2u, 3u));

struct CloseCase {
    const char* name;
    unsigned cancel;
    std::vector<Button> answers;
    FormOutcome outcome;
    std::vector<std::string> shown;
    // The one title left in the file after closing: "mail" if the edit was dropped, "bank" if it
    // was saved.
    const char* storedTitle;
};

class FormClosing : public FormTest, public ::testing::WithParamInterface<CloseCase> {};

// The edit from mail to bank is saved, dropped or kept in an open form, depending on the cancel
// flags and the answer; with no queued answer the question counts as unanswered and the form
// stays.
TEST_P(FormClosing, ChangedRecordFollowsTheCancelAction) {
    const CloseCase& c = GetParam();
    for (Button answer : c.answers) {
        ui.answerMessage(answer);
    }
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Change,
                        {InsertAction::Close, DeleteAction::ConfirmOnly, c.cancel});
    ASSERT_EQ(form.open(), kShow);
    typeTitle("bank");
    EXPECT_EQ(form.close(), c.outcome);
    EXPECT_EQ(titles(), c.shown);
    EXPECT_EQ(storedTitles(), std::vector<std::string>{c.storedTitle});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FormClosing,
    ::testing::Values(
        CloseCase{"Discard", CancelDiscard, {}, kCancelled, {}, "mail"},
        CloseCase{"Saves", CancelSaves, {}, kCompleted, {}, "bank"},
        CloseCase{"AskSaveYes",
                  CancelSaves | CancelAsks,
                  {ButtonYes},
                  kCompleted,
                  {"Save Record"},
                  "bank"},
        CloseCase{
            "AskSaveNo", CancelSaves | CancelAsks, {ButtonNo}, kCancelled, {"Save Record"}, "mail"},
        CloseCase{"AskSaveCancel",
                  CancelSaves | CancelAsks,
                  {ButtonCancel},
                  kStay,
                  {"Save Record"},
                  "mail"},
        CloseCase{
            "AskSaveUnanswered", CancelSaves | CancelAsks, {}, kStay, {"Save Record"}, "mail"},
        CloseCase{
            "LostYes", CancelAsks, {ButtonYes}, kCancelled, {"Changes will be lost!"}, "mail"},
        CloseCase{"LostNo", CancelAsks, {ButtonNo}, kStay, {"Changes will be lost!"}, "mail"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A hook that reports changes outside the record makes an untouched record count as changed, so
// CancelAsks asks the question, and answering No keeps the form open.
TEST_F(FormTest, ChangesKeptOutsideTheRecordCountAsChanges) {
    struct OutsideHooks : FormHooks {
        bool changedOutsideRecord() const override { return true; }
    } hooks;
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Change,
                        {InsertAction::Close, DeleteAction::ConfirmOnly, CancelAsks}, &hooks);
    ASSERT_EQ(form.open(), kShow);
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(form.close(), kStay);
    EXPECT_EQ(titles(), std::vector<std::string>{"Changes will be lost!"});
}

// ---- change ----------------------------------------------------------------------------------

TEST_F(FormTest, ChangeWritesAndCompletes) {
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Change);
    ASSERT_EQ(form.open(), kShow);
    typeTitle("bank");
    EXPECT_EQ(form.ok(), kCompleted);
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"bank"});
    EXPECT_TRUE(ui.shown().empty());
}

// beforeWrite returning false stops ok() before anything is written: the form stays open and the
// stored title is still mail.
TEST_F(FormTest, RefusingHookKeepsTheFormOpenAndWritesNothing) {
    struct Refusing : FormHooks {
        bool beforeWrite() override { return false; }
    } hooks;
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Change, {}, &hooks);
    ASSERT_EQ(form.open(), kShow);
    typeTitle("bank");
    EXPECT_EQ(form.ok(), kStay);
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"mail"});
}

// Another driver saves "theirs" first, so ok() reports a refresh with their values and a single
// message. Closing then cancels, and a later ok() saves "mine" over their version, because their
// record is now the starting point.
TEST_F(FormTest, ChangeByAnotherStationShowsTheirValuesAndStaysOpen) {
    const std::int64_t id = addItem("mail");
    readForChange(id);
    SqlCipherDriver otherDriver;
    FileManager other(test::itemsSetup(), otherDriver, messages);
    other.open();
    other.record().setInteger(kItemId, id);
    ASSERT_EQ(other.fetch(kItemKeyId, true), FileLevel::Ok);
    other.record().setText(kItemTitle, "theirs");
    ASSERT_EQ(other.update(), FileLevel::Ok);

    FormController form(items, Request::Change);
    ASSERT_EQ(form.open(), kShow);
    typeTitle("mine");
    EXPECT_EQ(form.ok(), kRefresh);
    EXPECT_EQ(titles(), std::vector<std::string>{"Record Was Not Updated"})
        << "no retry question: trying again would fail the same way";
    EXPECT_EQ(items.record().text(kItemTitle), "theirs");
    EXPECT_EQ(form.close(), kCancelled) << "their values are the new starting point";

    typeTitle("mine");
    EXPECT_EQ(form.ok(), kCompleted);
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"mine"});
    other.close();
}

// Renaming bank to mail clashes with the existing mail item: the form stays open, shows one
// Duplicate Key Error and keeps the input.
TEST_F(FormTest, DuplicateKeyOnChangeStaysInTheFormWithoutRetryQuestion) {
    addItem("mail");
    const std::int64_t id = addItem("bank");
    readForChange(id);
    FormController form(items, Request::Change);
    ASSERT_EQ(form.open(), kShow);
    typeTitle("mail");
    EXPECT_EQ(form.ok(), kStay);
    EXPECT_EQ(titles(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_EQ(items.record().text(kItemTitle), "mail") << "the input is kept";
}

// ---- delete ----------------------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    DeleteAction action;
    std::vector<Button> answers;
    FormOutcome onOpen;
    std::vector<std::string> shown;
    // Whether "gone" is absent afterwards; "kept" always remains.
    bool deleted;
};

class FormDelete : public FormTest, public ::testing::WithParamInterface<DeleteCase> {};

// ConfirmOnly asks before anything is shown, Immediate deletes during open() without a message,
// and ShowForm shows the form so that ok() deletes.
TEST_P(FormDelete, DeleteActionDecidesWhetherTheFormIsShown) {
    const DeleteCase& c = GetParam();
    for (Button answer : c.answers) {
        ui.answerMessage(answer);
    }
    addItem("kept");
    const std::int64_t id = addItem("gone");
    readForChange(id);
    FormController form(items, Request::Delete, {InsertAction::Close, c.action});
    const FormOutcome opened = form.open();
    EXPECT_EQ(opened, c.onOpen);
    // Only a shown form gets ok(); the other actions finish inside open().
    if (opened.step == FormStep::Show) {
        EXPECT_EQ(form.ok(), kCompleted);
    }
    EXPECT_EQ(titles(), c.shown);
    const std::vector<std::string> expected =
        c.deleted ? std::vector<std::string>{"kept"} : std::vector<std::string>{"kept", "gone"};
    EXPECT_EQ(storedTitles(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FormDelete,
    ::testing::Values(DeleteCase{"ConfirmYes",
                                 DeleteAction::ConfirmOnly,
                                 {ButtonYes},
                                 kCompleted,
                                 {"Confirm Delete"},
                                 true},
                      DeleteCase{"ConfirmNo",
                                 DeleteAction::ConfirmOnly,
                                 {ButtonNo},
                                 kCancelled,
                                 {"Confirm Delete"},
                                 false},
                      DeleteCase{"Immediate", DeleteAction::Immediate, {}, kCompleted, {}, true},
                      DeleteCase{"ShowForm", DeleteAction::ShowForm, {}, kShow, {}, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Closing a shown delete form cancels it: nothing is asked despite CancelAsks, and the record
// stays stored.
TEST_F(FormTest, ClosingADeleteFormKeepsTheRecord) {
    const std::int64_t id = addItem("mail");
    readForChange(id);
    FormController form(items, Request::Delete,
                        {InsertAction::Close, DeleteAction::ShowForm, CancelAsks});
    ASSERT_EQ(form.open(), kShow);
    EXPECT_EQ(form.close(), kCancelled);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"mail"});
}

} // namespace
} // namespace vn

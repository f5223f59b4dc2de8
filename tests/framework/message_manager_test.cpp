/*
 * Checks MessageManager, which looks up numbered entries (number, kind, title, text) added with
 * add or addPacked, shows them through the scripted user interface, and turns the entry's kind
 * into a result, a silent pass or a halt. Texts are filled from placeholders such as %File,
 * %Field, %ErrorText, %Procedure and %Previous. Their values come from the manager's setters, from
 * runtime and file errors shared across tests, and from nested ProcedureScope objects. An entry
 * added later for the same number replaces the earlier one, and a number that is not in the table
 * still yields a notice.
 */
#include "framework/messages/MessageManager.h"
#include "framework/messages/ProcedureNames.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Every test starts from the standard table. Runtime errors are cleared on both sides because they
// are shared across tests.
class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearRuntimeErrors();
        manager.add(standardMessages());
    }
    void TearDown() override { clearRuntimeErrors(); }

    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager manager{ui, halt};
};

// Message 23 through throwFile is fatal: one OK dialog with an exclamation icon, then
// HaltRequested with exit code 0 and the title as halt text. Trailing spaces are dropped from the
// file name.
TEST_F(MessageManagerTest, FatalFileAccessErrorShowsTheFullTextAndEndsTheProgram) {
    setRuntimeError(2, "File Not Found");
    try {
        manager.throwFile(23, "Passwords [Passwords]   ");
        FAIL() << "a fatal message must not return";
    } catch (const HaltRequested& halted) {
        EXPECT_EQ(halted.exitCode, 0);
        EXPECT_EQ(halted.haltText, "File Access Error");
    }
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "File Access Error");
    EXPECT_EQ(ui.last().text, "File (Passwords [Passwords]) could not be opened.  Error: File Not "
                              "Found (2).  Press OK to end this application");
    EXPECT_EQ(ui.last().icon, Icon::Exclamation);
    EXPECT_EQ(ui.last().buttons, ButtonOk);
}

// No gives ResultDeclined and Yes gives ResultGoOn; the dialog offers Yes and No with Yes as
// default.
TEST_F(MessageManagerTest, QuestionsAnswerZeroForYesAndFourForNo) {
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(manager.throwMessage(9), ResultDeclined);
    EXPECT_EQ(ui.last().title, "Confirm Delete");
    EXPECT_EQ(ui.last().icon, Icon::Question);
    EXPECT_EQ(ui.last().buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(ui.last().defaultButton, ButtonYes);
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(manager.throwMessage(9), ResultGoOn);
}

// clearShown empties the record, so the empty list proves the silent entry showed nothing while
// still returning ResultGoOn.
TEST_F(MessageManagerTest, NoticesAnswerFiveAndSilentOnesShowNothing) {
    EXPECT_EQ(manager.throwMessage(22), ResultNoticed);
    EXPECT_EQ(ui.last().text, "There are no records available to process.");
    EXPECT_EQ(ui.last().buttons, ButtonOk);
    manager.add({900, KindSilent, "Quiet", "Nothing to see"});
    ui.clearShown();
    EXPECT_EQ(manager.throwMessage(900), ResultGoOn);
    EXPECT_TRUE(ui.shown().empty());
}

// Under kFileDriverErrorCode, message 1 shows the driver's text and code, "Invalid Data File
// (47)", instead of the runtime's "File System Error".
TEST_F(MessageManagerTest, DriverErrorNinetyShowsTheDriversOwnTextAndCode) {
    setRuntimeError(kFileDriverErrorCode, "File System Error");
    setFileError("47", "Invalid Data File");
    manager.throwFile(1, "Users");
    EXPECT_EQ(ui.last().text, "Error: (Invalid Data File (47)) attempting to access a record from "
                              "the Users file.  Returning to previous window.");
}

// The re-added entry 22 supplies the new title, and its %Previous expands to the text of the entry
// it replaced.
TEST_F(MessageManagerTest, TheEntryAddedLastWinsAndPreviousShowsTheEarlierText) {
    manager.add({22, KindNotice, "Nothing Here", "Still nothing. Before: %Previous"});
    manager.throwMessage(22);
    EXPECT_EQ(ui.last().title, "Nothing Here");
    EXPECT_EQ(ui.last().text, "Still nothing. Before: There are no records available to process.");
}

// Values are inserted once and never rescanned, so placeholders inside the file name and the
// message text appear literally.
TEST_F(MessageManagerTest, AValueContainingAPlaceholderIsShownAsItIs) {
    setRuntimeError(5, "Access Denied %File");
    manager.setMessageText("%Message%Message");
    manager.throwFile(2, "Odd %File name %ErrorText");
    EXPECT_EQ(ui.last().text,
              "Could not get write access to Odd %File name %ErrorText so trying read-only.");
    manager.throwMessage(13);
    EXPECT_EQ(ui.last().text,
              "Adding this record creates a duplicate entry for the key: %Message%Message");
}

// The field's trailing spaces are dropped, and throwWithText fills the range text into message 16.
TEST_F(MessageManagerTest, ThrowWithTextAndFieldFillTheirPlaceholders) {
    manager.setField("P_:SERVICE   ");
    manager.throwWithText("'A' and 'Z'", 16);
    EXPECT_EQ(ui.last().title, "Range Error");
    EXPECT_EQ(ui.last().text, "The value of P_:SERVICE must be between 'A' and 'Z'.");
}

// message returns the raw button pressed, not a result, and uses the caller's buttons with a
// question icon.
TEST_F(MessageManagerTest, MessageUsesTheCallersButtonsWithAQuestionIcon) {
    ui.answerMessage(ButtonCancel);
    const Button pressed = manager.message(34, ButtonYes | ButtonNo | ButtonCancel, ButtonYes);
    EXPECT_EQ(pressed, ButtonCancel);
    EXPECT_EQ(ui.last().title, "Record Update Error");
    EXPECT_EQ(ui.last().icon, Icon::Question);
    EXPECT_EQ(ui.last().buttons, ButtonYes | ButtonNo | ButtonCancel);
}

TEST_F(MessageManagerTest, AnUnknownNumberGivesAGenericNotice) {
    EXPECT_EQ(manager.throwMessage(4242), ResultNoticed);
    EXPECT_EQ(ui.last().text, "Message number 4242 is not in the message table.");
}

// Kind 7 is not a kind the manager handles, so showing the entry ends the program.
TEST_F(MessageManagerTest, UnknownKindsAreFatal) {
    manager.add({901, 7, "Odd Kind", "Odd"});
    EXPECT_THROW(manager.throwMessage(901), HaltRequested);
}

// Only the innermost living scope names the procedure; after both scopes end, %Procedure becomes
// empty.
TEST_F(MessageManagerTest, ProcedureNamesArePerThreadAndNest) {
    manager.add({902, KindNotice, "Where", "In %Procedure."});
    {
        ProcedureScope outer("Main");
        {
            ProcedureScope inner("BrowsePasswords");
            manager.throwMessage(902);
            EXPECT_EQ(ui.last().text, "In BrowsePasswords.");
        }
        manager.throwMessage(902);
        EXPECT_EQ(ui.last().text, "In Main.");
    }
    manager.throwMessage(902);
    EXPECT_EQ(ui.last().text, "In .");
}

// Placeholder names match in any letter case. Under the driver code, %ErrorCode is 90 and
// %ErrorText uses the file error, "Record Not Available (33)", while %Error keeps the runtime's
// text.
TEST_F(MessageManagerTest, ErrorPlaceholdersAndCaseInsensitivity) {
    manager.add(
        {903, KindNotice, "Codes", "%fileerrorcode|%FILEERROR|%ErrorCode|%error|%ERRORTEXT|%file"});
    setRuntimeError(kFileDriverErrorCode, "File System Error");
    setFileError("33", "Record Not Available");
    manager.setFile("Users");
    manager.throwMessage(903);
    EXPECT_EQ(ui.last().text,
              "33|Record Not Available|90|File System Error|Record Not Available (33)|Users");
}

// The 305-character value repeated 20 times would far exceed kWorkingLimit, so the result is cut
// there. Its first 305 characters equal the value, so the value's own %File was not expanded
// again.
TEST(Placeholders, WorkingCopyIsBoundedAndNeverLoops) {
    PlaceholderValues values;
    values.file = std::string(300, 'x') + "%File";
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "%File";
    const std::string filled = fillPlaceholders(text, values, MessageManager::kWorkingLimit);
    EXPECT_EQ(filled.size(), MessageManager::kWorkingLimit);
    EXPECT_EQ(filled.substr(0, 305), values.file);
}

// Byte 0 holds the entry count 2, and bytes 2 and 3 hold number 1 low byte first; number 300 needs
// both bytes. A list one byte short, one byte long or cut to one byte is rejected, so the length
// must fit exactly.
TEST(PackedMessages, RoundTripAndRejectDamagedLists) {
    const std::vector<MessageEntry> entries = {{1, 5, "One", "First"},
                                               {300, 1, "Two", std::string(255, 'y')}};
    const auto packed = packMessages(entries);
    EXPECT_EQ(packed[0], 2);
    EXPECT_EQ(packed[2], 1); // number, low byte first
    EXPECT_EQ(packed[3], 0);
    const auto back = unpackMessages(packed.data(), packed.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, entries);
    EXPECT_FALSE(unpackMessages(packed.data(), packed.size() - 1).has_value());
    auto longer = packed;
    longer.push_back(0);
    EXPECT_FALSE(unpackMessages(longer.data(), longer.size()).has_value());
    EXPECT_FALSE(unpackMessages(packed.data(), 1).has_value());
}

// The packed entry for 22 replaces the standard one. A damaged three-byte list makes addPacked
// return false.
TEST(PackedMessages, ManagerAddsAPackedListAndItWins) {
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager manager(ui, halt);
    manager.add(standardMessages());
    const auto packed = packMessages({{22, KindNotice, "Empty", "Nothing."}});
    ASSERT_TRUE(manager.addPacked(packed.data(), packed.size()));
    manager.throwMessage(22);
    EXPECT_EQ(ui.last().title, "Empty");
    const std::uint8_t broken[] = {1, 0, 22};
    EXPECT_FALSE(manager.addPacked(broken, sizeof broken));
}

} // namespace
} // namespace vn

/*
 * Checks LegacyMessages, which turns a legacy message kind and a file name into a single dialog on
 * the scripted user interface. It then either returns an answer or ends the program, and the end
 * reaches the caller as a HaltRequested exception carrying a halt text. Error text in messages
 * comes from the runtime error set by setRuntimeError, unless the caller passes an ErrorSnapshot,
 * which is used first. That runtime error outlives a test, so every test clears it afterwards.
 * Trailing spaces on file names are dropped before the name enters the text.
 */
#include "framework/messages/LegacyMessages.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// The title and text expected in the single OK dialog, and the haltText the thrown HaltRequested
// must carry.
struct FatalCase {
    LegacyMessage message;
    const char* title;
    const char* text;
    const char* haltText;
};

class LegacyFatalMessages : public ::testing::TestWithParam<FatalCase> {};

TEST_P(LegacyFatalMessages, ShowTheirTextThenEndTheProgram) {
    const FatalCase c = GetParam();
    ScriptedUserInterface ui;
    RecordingHalt halt;
    LegacyMessages messages(ui, halt);
    // Code 2 with "File Not Found" appears in each text as "(File Not Found (2))".
    setRuntimeError(2, "File Not Found");
    // The halt arrives as HaltRequested, so reaching FAIL means show returned.
    try {
        messages.show(c.message, "VN_DATA   ");
        FAIL() << "must end the program";
    } catch (const HaltRequested& halted) {
        EXPECT_EQ(halted.haltText, c.haltText);
    }
    // Cleared by hand because this fixture has no TearDown.
    clearRuntimeErrors();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, c.title);
    EXPECT_EQ(ui.last().text, c.text);
    EXPECT_EQ(ui.last().buttons, ButtonOk);
}

// CreatedFileOpenError shares its title and halt text with FileCreationError; only its text
// differs, reading "opening created file:".
INSTANTIATE_TEST_SUITE_P(
    Messages, LegacyFatalMessages,
    ::testing::Values(
        FatalCase{LegacyMessage::InvalidFile, "Invalid File",
                  "Error: (File Not Found (2)) accessing VN_DATA.  Press OK to end this "
                  "application.",
                  "Invalid File!"},
        FatalCase{LegacyMessage::KeyRebuildError, "Key Rebuild Error",
                  "Error: (File Not Found (2)) repairing key for VN_DATA.  Press OK to end this "
                  "application.",
                  "Error Rebuilding Key!"},
        FatalCase{LegacyMessage::FileCreationError, "File Creation Error",
                  "Error: (File Not Found (2)) creating VN_DATA.  Press OK to end this "
                  "application.",
                  "File Creation Error!"},
        FatalCase{LegacyMessage::CreatedFileOpenError, "File Creation Error",
                  "Error: (File Not Found (2)) opening created file:VN_DATA.  Press OK to end "
                  "this application.",
                  "File Creation Error!"}));

class LegacyMessagesTest : public ::testing::Test {
protected:
    void TearDown() override { clearRuntimeErrors(); }
    ScriptedUserInterface ui;
    RecordingHalt halt;
    LegacyMessages messages{ui, halt};
};

// Yes gives Rebuild and a question dialog; No ends the program with "Invalid Key!".
TEST_F(LegacyMessagesTest, InvalidKeyAsksAndRebuildsOnYesOrEndsOnNo) {
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(messages.show(LegacyMessage::InvalidKey, "vnolt_w"), LegacyAnswer::Rebuild);
    EXPECT_EQ(ui.last().text, "vnolt_w key file is invalid.  Do you want to rebuild the key?");
    EXPECT_EQ(ui.last().icon, Icon::Question);
    ui.answerMessage(ButtonNo);
    try {
        messages.show(LegacyMessage::InvalidKey, "vnolt_w");
        FAIL();
    } catch (const HaltRequested& halted) {
        EXPECT_EQ(halted.haltText, "Invalid Key!");
    }
}

// With no answer scripted, the first call returns Cancel, the dialog's default button; a scripted
// Retry gives Retry.
TEST_F(LegacyMessagesTest, AutoIncrementOffersRetryAndCancelWithCancelTheDefault) {
    setRuntimeError(5, "Access Denied");
    EXPECT_EQ(messages.show(LegacyMessage::AutoIncrementError, "Words"), LegacyAnswer::Cancel);
    EXPECT_EQ(ui.last().buttons, ButtonRetry | ButtonCancel);
    EXPECT_EQ(ui.last().defaultButton, ButtonCancel);
    EXPECT_EQ(
        ui.last().text,
        "Attempts to automatically number this record have failed.  Error: Access Denied (5).");
    ui.answerMessage(ButtonRetry);
    EXPECT_EQ(messages.show(LegacyMessage::AutoIncrementError, "Words"), LegacyAnswer::Retry);
}

// The snapshot's driver code makes its file text and code "Invalid Data File (47)" win over the
// runtime error. Later calls without a snapshot fall back to "File Not Found (2)". The trailing
// space in "SEEF " is dropped.
TEST_F(LegacyMessagesTest, NoticesUseTheCallersRecordedErrorFirst) {
    setRuntimeError(2, "File Not Found");
    ErrorSnapshot recorded;
    recorded.code = kFileDriverErrorCode;
    recorded.fileCode = "47";
    recorded.fileText = "Invalid Data File";
    EXPECT_EQ(messages.show(LegacyMessage::FileAccessError, "SEEF ", recorded),
              LegacyAnswer::Acknowledged);
    EXPECT_EQ(ui.last().text, "File (SEEF) could not be opened.  Error: Invalid Data File (47).");
    messages.show(LegacyMessage::RecordRetrievalError, "SEEF");
    EXPECT_EQ(ui.last().text, "Error: (File Not Found (2)) attempting to access a record from "
                              "the SEEF file.  Returning to previous window.");
    messages.show(LegacyMessage::ViewOpenError, "SEEF");
    EXPECT_EQ(ui.last().title, "View Open Error");
    EXPECT_EQ(ui.last().text, "Error: (File Not Found (2)) attempting to open the current VIEW. "
                              "Filter and Range Limits ignored.");
}

} // namespace
} // namespace vn

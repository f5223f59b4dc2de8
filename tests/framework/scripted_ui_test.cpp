/*
 * Checks that ScriptedUserInterface hands out queued answers in order, one queue per dialog kind.
 * When a queue is empty, a message falls back to the request's default button and other dialogs
 * come back cancelled. The interface also records the requests it was shown and counts queued
 * answers that were never used.
 */
#include "framework/seams/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Two answers are scripted for three questions, so the third call finds the queue empty and
// returns the request's default, ButtonCancel, leaving zero unused answers.
TEST(ScriptedUserInterfaceTest, AnswersFromTheScriptInOrderThenWithTheDefault) {
    ScriptedUserInterface ui;
    ui.answerMessage(ButtonNo);
    ui.answerMessage(ButtonCancel);
    const MessageRequest question{"Save Record", "Save?", Icon::Question,
                                  ButtonYes | ButtonNo | ButtonCancel, ButtonCancel};
    EXPECT_EQ(ui.message(question), ButtonNo);
    EXPECT_EQ(ui.message(question), ButtonCancel);
    EXPECT_EQ(ui.message(question), ButtonCancel); // unscripted: the default
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].title, "Save Record");
    EXPECT_EQ(ui.shown()[0].buttons, ButtonYes | ButtonNo | ButtonCancel);
    EXPECT_EQ(ui.unusedAnswers(), 0u);
}

// With no scripted answer chooseFile yields no value. The trailing font and date answers are
// queued but never asked for, so they count as two unused.
TEST(ScriptedUserInterfaceTest, DialogsAreCancelledUnlessScripted) {
    ScriptedUserInterface ui;
    EXPECT_FALSE(ui.chooseFile({"Open", "/tmp", "*.SYN", false}).has_value());
    ui.answerFile("/tmp/a.SYN");
    EXPECT_EQ(ui.chooseFile({"Open", "/tmp", "*.SYN", false}), "/tmp/a.SYN");
    ui.answerDate(12345);
    EXPECT_EQ(ui.pickDate("Select Expiry Date", 100), 12345);
    EXPECT_EQ(ui.last().title, "Select Expiry Date");
    EXPECT_EQ(ui.last().kind, ScriptedUserInterface::Kind::Date);
    const FontChoice font{"DejaVu Sans", "10", "", "Bold"};
    ui.answerFont(font);
    EXPECT_EQ(ui.chooseFont("Select Report Font", {}), font);
    ui.answerFont(std::nullopt);
    ui.answerDate(1);
    EXPECT_EQ(ui.unusedAnswers(), 2u);
}

} // namespace
} // namespace vn

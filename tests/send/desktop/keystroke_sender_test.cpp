/*
 * Drives KeystrokeSender against FakeDesktop and FakeDesktopClock and checks it by the desktop's
 * event log, flattened by eventText into one line, and by the text each fake window received. The
 * groups cover pressing one key code with its modifiers and typing characters through the layout,
 * with Caps Lock switched off and missing characters bound for the string. They also cover the
 * direct send, which attaches to and focuses the target, the normal send, which types in paced
 * groups, and sendEntry, which picks between the two. Many tests make the fake desktop move the
 * focus, close a window or rename it partway through, and check that typing stops with FocusLost.
 */
#include "DesktopEventText.h"
#include "send/desktop/FakeDesktop.h"
#include "send/desktop/KeystrokeSender.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vn {
namespace {

using testing_support::eventText;

// Two windows, with the target focused; the logs show the target's handle as 1000 and the chat's
// as 1004. The clock starts at day 10000, time of day 0, and its waits appear in the desktop's log
// as w events.
class Sender : public ::testing::Test {
protected:
    Sender() {
        target = desktop.addWindow("Sign in", "Dialog");
        other = desktop.addWindow("Chat", "Messenger");
        desktop.focus(target);
    }

    std::string log() const { return eventText(desktop.events()); }
    const std::string& received(WindowHandle window) { return desktop.window(window).received; }

    FakeDesktop desktop;
    FakeDesktopClock clock{desktop, 10000, 0};
    KeystrokeSender sender{desktop, clock};
    WindowHandle target = 0;
    WindowHandle other = 0;
};

// --- key path ---------------------------------------------------------------------------

struct KeyPathCase {
    KeyCode code;
    std::string events;
};

class KeyPath : public Sender, public ::testing::WithParamInterface<KeyPathCase> {};

// A key code holds the virtual key in its low byte and one bit per modifier above it: 256 adds
// Shift, 512 Ctrl, 1024 Alt and 2048 the key logged as 91. So 1582 is 1024 + 512 + 46, Ctrl and
// Alt around Delete. The loop then checks that none of the 256 keys is left down.
TEST_P(KeyPath, PressesModifiersInOrderAndReleasesThemShiftFirst) {
    sender.pressKey(GetParam().code);
    EXPECT_EQ(log(), GetParam().events);
    for (int key = 0; key < 256; ++key)
        EXPECT_FALSE(desktop.keyIsDown(static_cast<std::uint8_t>(key))) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyPath,
    ::testing::Values(KeyPathCase{9, "v9 ^9"},
                      // Ctrl + Alt + Delete.
                      KeyPathCase{1582, "v17 v18 v46 ^46 ^17 ^18"},
                      // Shift + Tab, Ctrl + A.
                      KeyPathCase{265, "v16 v9 ^9 ^16"}, KeyPathCase{577, "v17 v65 ^65 ^17"},
                      // Every modifier at once, in the fixed order both ways.
                      KeyPathCase{3840 | 112, "v16 v17 v18 v91 v112 ^112 ^16 ^17 ^18 ^91"},
                      // [+]: Shift around virtual key 0, which types nothing.
                      KeyPathCase{256, "v16 v0 ^0 ^16"}));

// pressKey advances the clock by nothing; pauses belong to the send paths.
TEST_F(Sender, KeyPathLeavesNoPauseBetweenTheEventsOfOneKey) {
    sender.pressKey(1582);
    EXPECT_EQ(clock.timeOfDay(), 0);
}

// --- character path ---------------------------------------------------------------------

TEST_F(Sender, CharacterPathTypesShiftedCharactersWithTheLayoutsShift) {
    // Both B and ! take Shift on the layout, and ! sits on the key of 1, virtual key 49.
    EXPECT_EQ(sender.typeCharacters("aB!"), 0u);
    EXPECT_EQ(log(), "v65 ^65 v16 v66 ^66 ^16 v16 v49 ^49 ^16");
    EXPECT_EQ(received(target), "aB!");
}

// Caps Lock is toggled off with one press before typing and back on with one after, so B still
// needs Shift and the lock ends as it began.
TEST_F(Sender, CharacterPathSwitchesCapsLockOffAndBackOn) {
    desktop.setCapsLock(true);
    sender.typeCharacters("aB");
    EXPECT_EQ(log(), "v20 ^20 v65 ^65 v16 v66 ^66 ^16 v20 ^20");
    EXPECT_EQ(received(target), "aB");
    EXPECT_TRUE(desktop.capsLockOn());
}

TEST_F(Sender, CharacterPathLeavesCapsLockAloneWhenItIsOff) {
    sender.typeCharacters("Ab");
    EXPECT_EQ(log(), "v16 v65 ^65 ^16 v66 ^66");
    EXPECT_FALSE(desktop.capsLockOn());
}

// Even with Caps Lock on, an empty string costs no toggle.
TEST_F(Sender, EmptyStringDoesNothingAtAll) {
    desktop.setCapsLock(true);
    EXPECT_EQ(sender.typeCharacters(""), 0u);
    EXPECT_EQ(log(), "");
}

TEST_F(Sender, CharactersTheLayoutLacksAreBoundOnceForTheWholeString) {
    // The four distinct characters without a key are bound in one step, the second é reuses that
    // binding, and the - between them still goes through its own key 189. Each x event carries the
    // Unicode code point, e.g. 233 for é.
    EXPECT_EQ(sender.typeCharacters("é-ß€✓é"), 0u);
    // Four different characters bound at once, typed in order (é twice), then given back.
    EXPECT_EQ(log(), "bind4 x233 v189 ^189 x223 x8364 x10003 x233 unbind");
    EXPECT_EQ(received(target), "é-ß€✓é");
}

TEST_F(Sender, CapsLockReturnsOnlyAfterTheBoundKeysAreGivenBack) {
    desktop.setCapsLock(true);
    // The order matters: the unbind comes before Caps Lock is turned back on.
    sender.typeCharacters("xé");
    EXPECT_EQ(log(), "v20 ^20 bind1 v88 ^88 x233 unbind v20 ^20");
}

TEST_F(Sender, NoBindingForPlainText) {
    sender.typeCharacters("plain text 123");
    EXPECT_EQ(log().find("bind"), std::string::npos);
}

// --- direct send ------------------------------------------------------------------------

TEST_F(Sender, DirectSendOfXTabTwiceY) {
    // Pauses show as w5, one after the TAB token and one at the end, which is why the clock stands
    // at 10.
    const SendReport report = sender.directSend(target, FocusMode::Give, "x[TAB 2]y");
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(log(), "+1000 f1000 v88 ^88 v9 ^9 v9 ^9 w5 v89 ^89 w5 -1000");
    EXPECT_EQ(received(target), "x\t\ty");
    EXPECT_EQ(clock.timeOfDay(), 10);
}

TEST_F(Sender, DirectSendRunsWaitTokensThroughTheClock) {
    // [WAIT=200] waits 200, a bare lower-case [wait] waits 50, and the closing pause of 5 makes
    // 255.
    sender.directSend(target, FocusMode::Give, "a[WAIT=200]b[wait]");
    EXPECT_EQ(log(), "+1000 f1000 v65 ^65 w200 v66 ^66 w50 w5 -1000");
    EXPECT_EQ(clock.timeOfDay(), 255);
}

TEST_F(Sender, DirectSendTypesControlCharactersAsTheirKeysWithAPause) {
    sender.directSend(target, FocusMode::Give, "a\tb");
    EXPECT_EQ(log(), "+1000 f1000 v65 ^65 v9 ^9 w5 v66 ^66 w5 -1000");
}

TEST_F(Sender, DirectSendDetachesOnlyWhatItAttached) {
    // The attach is logged even when it fails, but a failed attach leaves nothing to detach, so no
    // - event follows.
    desktop.setAttachSucceeds(false);
    sender.directSend(target, FocusMode::Give, "a");
    EXPECT_EQ(log(), "+1000 f1000 v65 ^65 w5");
}

TEST_F(Sender, DirectSendGivesTheFocusBackInModeTwo) {
    desktop.focus(other);
    // After detaching, the focus goes back to the window that had it before, 1004.
    sender.directSend(target, FocusMode::GiveAndRestore, "a");
    EXPECT_EQ(log(), "+1000 f1000 v65 ^65 w5 -1000 f1004");
    EXPECT_EQ(received(target), "a");
    EXPECT_EQ(desktop.foregroundWindow(), other);
}

TEST_F(Sender, DirectSendInModeZeroTypesWhereverTheFocusIs) {
    desktop.focus(other);
    // Leave attaches but never sets the focus, so the keys go to the chat window.
    EXPECT_TRUE(sender.directSend(target, FocusMode::Leave, "a").complete());
    EXPECT_EQ(log(), "+1000 v65 ^65 w5 -1000");
    EXPECT_EQ(received(other), "a");
}

TEST_F(Sender, DirectSendTypesNothingWhenTheTargetRefusesTheFocus) {
    desktop.focus(other);
    desktop.window(target).acceptsFocus = false;
    // secret is never typed into the chat, and the attach is undone before the report returns.
    const SendReport report = sender.directSend(target, FocusMode::Give, "secret");
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_FALSE(report.message.empty());
    EXPECT_EQ(received(other), "");
    // The input is detached all the same.
    EXPECT_EQ(log(), "+1000 f1000 -1000");
}

TEST_F(Sender, StopsWhenTheFocusMovesAwayInTheMiddle) {
    // The person clicks into the chat after the name went out.
    desktop.moveFocusAfterKeys(3, other);
    const SendReport report = sender.directSend(target, FocusMode::Give, "bob[TAB]x1secret[ENTER]");
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_EQ(received(target), "bob");
    EXPECT_EQ(received(other), "");
}

// --- the same window all through ---------------------------------------------------------

// The target closes in the middle of a send and a new window with the same title appears under
// the freed handle, with the focus: the rest of the password must not go into it.
struct ReusedHandleCase {
    const char* name;
    bool direct;
    const char* push;
    const char* typedBefore; // what the first window got before it closed
};

class ReusedHandle : public Sender, public ::testing::WithParamInterface<ReusedHandleCase> {};

// The new window has both the same handle and the same title, so the sender has to notice the swap
// by something beyond those two. The closed window keeps the bob it got and the new one gets
// nothing. With pacing {3, 10}, the normal path's first group is exactly bob.
TEST_P(ReusedHandle, StopsInsteadOfTypingIntoTheNewWindow) {
    WindowHandle reopened = 0;
    FakeDesktop::Window closed;
    desktop.changeAfterKeys(3, [&] {
        closed = desktop.closeWindow(target);
        reopened = desktop.reopenAt(target, "Sign in");
    });
    const SendReport report = GetParam().direct
                                  ? sender.directSend(target, FocusMode::Give, GetParam().push)
                                  : sender.normalSend(GetParam().push, {3, 10}, target);
    ASSERT_EQ(reopened, target);
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_EQ(report.message, "Typing stopped because the target window lost the keyboard focus.");
    EXPECT_EQ(received(target), "") << "the new window got keys";
    EXPECT_EQ(closed.received, GetParam().typedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReusedHandle,
    ::testing::Values(ReusedHandleCase{"direct", true, "bob[TAB]x1secret", "bob"},
                      ReusedHandleCase{"normal", false, "bob[TAB]x1secret", "bob"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The title changes during a wait: whether typing goes on depends on the entry's pattern.
struct RenameCase {
    const char* name;
    const char* pattern; // empty: the entry names no window title
    const char* newTitle;
    bool typesOn;
};

class RenameMidSend : public Sender, public ::testing::WithParamInterface<RenameCase> {};

// The rename happens during the WAIT=300 pause. In the cases, a * in the pattern matches any rest
// of the title, the comparison ignores case, and an empty pattern turns the title check off.
TEST_P(RenameMidSend, StopsWhenTheTitleNoLongerFitsThePattern) {
    desktop.changeDuringNextWait([&] { desktop.window(target).text = GetParam().newTitle; });
    sender.requireTitle(GetParam().pattern);
    const SendReport report = sender.sendEntry(target, "bob[WAIT=300]x1secret", false, {7, 0});
    if (GetParam().typesOn) {
        EXPECT_TRUE(report.complete()) << report.message;
        EXPECT_EQ(received(target), "bobx1secret");
    } else {
        EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
        EXPECT_EQ(received(target), "bob");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, RenameMidSend,
    ::testing::Values(RenameCase{"renamedAway", "Sign in", "Inbox (3)", false},
                      RenameCase{"stillFitsItsStar", "Sign in*", "Sign in - step 2", true},
                      RenameCase{"sameTitleOtherCase", "Sign in", "SIGN IN", true},
                      RenameCase{"noPatternNoTitleCheck", "", "Inbox (3)", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Sender, DirectSendChecksTheTitleBeforeEveryGroup) {
    // The title changes after a and b; the check before the [TAB] group catches it, so only ab is
    // typed.
    desktop.changeAfterKeys(2, [&] { desktop.window(target).text = "Phishing"; });
    sender.requireTitle("Sign in");
    const SendReport report = sender.directSend(target, FocusMode::Give, "ab[TAB]secret");
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_EQ(received(target), "ab");
}

TEST_F(Sender, NothingIsTypedIntoATargetThatIsAlreadyGone) {
    // The target is gone before the send begins, and the focused chat must not get the password.
    desktop.closeWindow(target);
    desktop.focus(other);
    const SendReport report = sender.normalSend("secret", {7, 0}, target);
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_EQ(received(other), "");
}

// --- normal send ------------------------------------------------------------------------

TEST_F(Sender, NormalSendTypesGroupsWithTheIntervalBetween) {
    const std::string twenty = "abcdefghijklmnopqrst";
    sender.normalSend(twenty + "[ENTER]", NormalPacing{7, 30});
    EXPECT_EQ(received(target), twenty + "\n");
    // 7 characters, pause, 7, pause, 6, pause, Enter, token settle and pause.
    std::string expected;
    // Letters map to the virtual key of their capital, e.g. c becomes 67. Twenty letters in groups
    // of 7 give 7, 7 and 6 with w30 after each, then Enter, its settle of 10 and another interval.
    auto typeKeys = [&](const std::string& letters) {
        for (char c : letters) {
            const int key = c - 'a' + 'A';
            expected += "v" + std::to_string(key) + " ^" + std::to_string(key) + " ";
        }
    };
    typeKeys("abcdefg");
    expected += "w30 ";
    typeKeys("hijklmn");
    expected += "w30 ";
    typeKeys("opqrst");
    expected += "w30 v13 ^13 w10 w30";
    EXPECT_EQ(log(), expected);
}

TEST_F(Sender, NormalSendTypesTheLastStretchWhole) {
    // Unlike the test above, the text after the last token, here the whole string, goes out in one
    // stretch without any interval.
    sender.normalSend("abcdefghijklmnopqrst", NormalPacing{7, 30});
    EXPECT_EQ(received(target), "abcdefghijklmnopqrst");
    EXPECT_EQ(log().find('w'), std::string::npos);
}

TEST_F(Sender, NormalSendOfNameTabPasswordEnter) {
    // Token names ignore case, and the three trailing spaces are not typed. With interval 0 the
    // pauses still appear as w0, and each token adds w10 before its interval.
    const SendReport report = sender.sendEntry(target, "bob[Tab]x1[Enter]   ", false, {7, 0});
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(received(target), "bob\tx1\n");
    EXPECT_EQ(log(), "v66 ^66 v79 ^79 v66 ^66 w0 v9 ^9 w10 w0 v88 ^88 v49 ^49 w0 v13 ^13 w10 w0");
}

TEST_F(Sender, NormalSendWithoutALocatedTargetTypesIntoTheFocus) {
    desktop.focus(other);
    // Handle 0 means no located target, so the keys go to whatever has the focus, with no focus
    // check.
    EXPECT_TRUE(sender.normalSend("hi", {7, 0}, 0).complete());
    EXPECT_EQ(received(other), "hi");
}

TEST_F(Sender, NormalSendStopsWhenTheTargetLosesTheFocus) {
    desktop.moveFocusAfterKeys(2, other);
    const SendReport report = sender.normalSend("ab[TAB]cd", {7, 0}, target);
    EXPECT_EQ(report.outcome, SendReport::Outcome::FocusLost);
    EXPECT_EQ(received(target), "ab");
    EXPECT_EQ(received(other), "");
}

// --- send one entry ---------------------------------------------------------------------

struct EntryCase {
    WindowHandle target;
    bool direct;
    bool expectDirect;
};

class EntryPath : public Sender, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPath, DirectOnlyForALocatedWindowWithTheFlag) {
    // A case target of 1 stands for the fixture's target window, while 0 and 31 are passed as they
    // are. Only a located window with the direct flag goes direct; otherwise the bracketed token
    // reaches the focused target as the text TAB 2.
    const WindowHandle handle = GetParam().target == 1 ? target : GetParam().target;
    sender.sendEntry(handle, "a[TAB 2]", GetParam().direct, {7, 0});
    // Only the direct path reads repeat counts and attaches to the target.
    const bool wentDirect = log().rfind("+", 0) == 0;
    EXPECT_EQ(wentDirect, GetParam().expectDirect) << log();
    EXPECT_EQ(received(target), GetParam().expectDirect ? "a\t\t" : "aTAB 2");
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryPath,
                         ::testing::Values(EntryCase{1, true, true}, EntryCase{1, false, false},
                                           EntryCase{0, true, false}, EntryCase{31, true, false}));

TEST_F(Sender, SendsNothingWithoutADesktop) {
    // With the desktop unavailable, both paths return NoDesktop with the desktop's own message,
    // and not a single event is logged.
    desktop.setUnavailable("Keys cannot be sent here.");
    for (bool direct : {true, false}) {
        const SendReport report = sender.sendEntry(target, "secret[ENTER]", direct, {7, 0});
        EXPECT_EQ(report.outcome, SendReport::Outcome::NoDesktop);
        EXPECT_EQ(report.message, "Keys cannot be sent here.");
    }
    EXPECT_EQ(log(), "");
}

TEST_F(Sender, ReportsCharactersItCouldNotType) {
    // With extras not typeable, é and € have no key on the layout and are dropped, so both the
    // count and the message report 2.
    desktop.setCanTypeExtras(false);
    const SendReport report = sender.sendEntry(target, "pé€x", true, {7, 0});
    EXPECT_EQ(report.outcome, SendReport::Outcome::CharactersSkipped);
    EXPECT_EQ(report.skippedCharacters, 2u);
    EXPECT_NE(report.message.find("2 characters"), std::string::npos);
    EXPECT_EQ(received(target), "px");
}

TEST_F(Sender, NoWaitHoldsTheProgramLongerThanAMinute) {
    // Through a wait token on either path, and through a pause from a huge setting.
    sender.directSend(target, FocusMode::Give, "[WAIT=99999999999]");
    sender.normalSend("[WAIT=429496730]", NormalPacing{7, 0});
    sender.normalSend("a[TAB]b", NormalPacing{1, 999999999});
    sender.wait(-5);
    std::vector<std::uint64_t> waits;
    for (const DesktopEvent& e : desktop.events())
        if (e.kind == DesktopEvent::Kind::Wait)
            waits.push_back(e.value);
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(*std::max_element(waits.begin(), waits.end()), 6000u);
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 6000u), 4) << log();
    EXPECT_EQ(received(target), "a\tb");
}

TEST_F(Sender, WaitsCrossMidnightOnTheClock) {
    // The day has 8640000 units: starting 3 units before midnight, the wait of 10 and the closing
    // pause of 5 end at 12 on day 10001.
    clock.set(10000, 8640000 - 3);
    sender.directSend(target, FocusMode::Give, "[WAIT=10]");
    EXPECT_EQ(clock.today(), 10001);
    EXPECT_EQ(clock.timeOfDay(), 12);
}

} // namespace
} // namespace vn

/*
 * Exercises findWindow and findWindowIn against a FakeDesktop. The match nearest the top of the
 * stacking order wins, and 0 means nothing matched. An optional contents text filters on the
 * window's inner texts, which are read only for windows whose title already fits. In FakeDesktop,
 * as these tests rely on, a window added earlier stays above one added later until raise moves one
 * to the top.
 */
#include "send/desktop/FakeDesktop.h"
#include "send/desktop/WindowLocator.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

class WindowLocator : public ::testing::Test {
protected:
    FakeDesktop desktop;
};

TEST_F(WindowLocator, TakesTheMatchNearestTheTop) {
    desktop.addWindow("Inbox - Mail", "Mail");
    const WindowHandle upper = desktop.addWindow("Bank of Nowhere - Login", "Browser");
    const WindowHandle lower = desktop.addWindow("Bank of Elsewhere - Login", "Browser");

    // upper was added before lower, so it is nearer the top until lower is raised.
    EXPECT_EQ(findWindow(desktop, "Bank*", ""), upper);
    desktop.raise(lower);
    EXPECT_EQ(findWindow(desktop, "Bank*", ""), lower);
}

TEST_F(WindowLocator, AnswersZeroWhenNothingMatches) {
    desktop.addWindow("Untitled - Notepad");
    // Without a star the whole title must match, so "Notepad" misses "Untitled - Notepad".
    EXPECT_EQ(findWindow(desktop, "Notepad", ""), 0u);
    EXPECT_EQ(findWindow(desktop, "*Word", ""), 0u);
    FakeDesktop empty;
    EXPECT_EQ(findWindow(empty, "*", ""), 0u);
}

TEST_F(WindowLocator, ContentsCheckSkipsATwinWithoutTheText) {
    const WindowHandle twin = desktop.addWindow("Sign in", "Dialog", {"User name:", "OK"});
    const WindowHandle real =
        desktop.addWindow("Sign in", "Dialog", {"User name:", "Password:", "OK"});

    // The contents compare in any case.
    EXPECT_EQ(findWindow(desktop, "Sign in", "password:"), real);
    EXPECT_EQ(findWindow(desktop, "Sign in", "Captcha"), 0u);
    // Without contents the top twin is taken and nothing inside any window is read.
    EXPECT_EQ(findWindow(desktop, "Sign in", "  "), twin);
    // Two reads each come from the two searches above: the first reads twin and then real, and the
    // "Captcha" search reads both and finds neither. The blank-contents search adds no read.
    EXPECT_EQ(desktop.innerTextReads(twin), 2u);
    EXPECT_EQ(desktop.innerTextReads(real), 2u);
}

TEST_F(WindowLocator, ReadsInnerTextsOnlyOfWindowsWhoseTitleFits) {
    const WindowHandle other = desktop.addWindow("Music player", "Player", {"Password:"});
    const WindowHandle target = desktop.addWindow("Sign in", "Dialog", {"Password:"});

    EXPECT_EQ(findWindow(desktop, "Sign*", "Password:"), target);
    // other also holds "Password:", but its title fails "Sign*", so its texts are never read.
    EXPECT_EQ(desktop.innerTextReads(other), 0u);
}

TEST_F(WindowLocator, SearchesAListTakenEarlier) {
    const WindowHandle first = desktop.addWindow("Editor - a.txt");
    const std::vector<WindowInfo> list = desktop.topLevelWindows();
    // A window that appears later is not in the list the search was given.
    const WindowHandle later = desktop.addWindow("Editor - b.txt");
    desktop.raise(later);

    // Only the given snapshot is searched, even though a later window is now on top and would also
    // match.
    EXPECT_EQ(findWindowIn(desktop, list, "Editor*", ""), first);
    EXPECT_EQ(findWindowIn(desktop, list, "*b.txt", ""), 0u);
    EXPECT_EQ(findWindow(desktop, "Editor*", ""), later);
}

TEST_F(WindowLocator, NeverAnswersAHandleThatMeansNone) {
    const std::vector<WindowInfo> list{{"Target", 7, "Odd"}, {"Target", 640, "Real"}};
    // The first entry matches by title, yet the expected answer is the second, so findWindowIn
    // must pass over a handle it treats as no window.
    EXPECT_EQ(findWindowIn(desktop, list, "Target", ""), 640u);
}

} // namespace
} // namespace vn

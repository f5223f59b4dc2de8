// Waiting for the focused program to catch up, against windows of this test on the X server of
// the session (a private Xvfb under the test scripts). Skipped without a display.
#include "send/x11/X11FocusPing.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// Last: the Xlib headers define macros that break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vn::x11 {
namespace {

using Result = X11FocusPing::Result;
using namespace std::chrono_literals;

// A focused top-level window on a connection of its own, whose program answers pings (after
// `delay`, as a busy program would) or ignores them.
class PingedWindow {
public:
    PingedWindow(bool listsPing, bool answers, std::chrono::milliseconds delay,
                 long answerMask = SubstructureNotifyMask | SubstructureRedirectMask)
        : m_display(XOpenDisplay(nullptr)), m_answers(answers), m_delay(delay),
          m_answerMask(answerMask) {
        const Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 120, 60, 0, 0, 0xFFFFFF);
        XStoreName(m_display, m_window, "Vn ping target");
        if (listsPing) {
            Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
            XSetWMProtocols(m_display, m_window, &ping, 1);
        }
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        for (int i = 0; i < 200 && !viewable(); ++i)
            std::this_thread::sleep_for(10ms);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { run(); });
    }

    ~PingedWindow() {
        m_stop = true;
        m_thread.join();
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

private:
    bool viewable() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, m_window, &attributes);
        return attributes.map_state == IsViewable;
    }

    void run() {
        while (!m_stop) {
            if (XPending(m_display) == 0) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ClientMessage || !m_answers)
                continue;
            std::this_thread::sleep_for(m_delay);
            // As the toolkits do: the same message, to the root window.
            const Window root = DefaultRootWindow(m_display);
            event.xclient.window = root;
            XSendEvent(m_display, root, False, m_answerMask, &event);
            XFlush(m_display);
        }
    }

    Display* m_display;
    Window m_window = 0;
    bool m_answers;
    std::chrono::milliseconds m_delay;
    long m_answerMask;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class X11FocusPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr)
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }

    // The answer and how long it took.
    std::pair<Result, std::chrono::milliseconds> ping(std::chrono::milliseconds limit) {
        X11FocusPing pinger(m_display, m_clock);
        const auto start = std::chrono::steady_clock::now();
        const Result result = pinger.awaitFocusedProgram(limit);
        return {result, std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)};
    }

    Display* m_display = nullptr;
    SystemClock m_clock;
};

TEST_F(X11FocusPingTest, WaitsUntilTheFocusedProgramAnswers) {
    PingedWindow window(true, true, 150ms);
    const auto [result, took] = ping(3000ms);
    EXPECT_EQ(result, Result::Answered);
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 2000ms);
    // The root window's events that the wait selected do not pile up afterwards.
    XSync(m_display, False);
    EXPECT_EQ(XPending(m_display), 0);
}

TEST_F(X11FocusPingTest, HearsAnAnswerSentForTheRootsOwnStructure) {
    // Qt answers to whoever watches the root's structure (not its substructure), GTK to its
    // substructure.
    PingedWindow window(true, true, 0ms, StructureNotifyMask | SubstructureRedirectMask);
    const auto [result, took] = ping(3000ms);
    EXPECT_EQ(result, Result::Answered);
    EXPECT_LT(took, 2000ms);
}

TEST_F(X11FocusPingTest, GivesUpOnAProgramThatDoesNotAnswer) {
    PingedWindow window(true, false, 0ms);
    const auto [result, took] = ping(300ms);
    EXPECT_EQ(result, Result::Unanswered);
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 2000ms);
}

TEST_F(X11FocusPingTest, DoesNotAskAProgramThatTakesNoPings) {
    PingedWindow window(false, true, 0ms);
    const auto [result, took] = ping(3000ms);
    EXPECT_EQ(result, Result::NotAsked);
    EXPECT_LT(took, 500ms);
}

} // namespace
} // namespace vn::x11

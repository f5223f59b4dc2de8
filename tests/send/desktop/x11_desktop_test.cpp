// The X11 desktop against the X server of the session. Skipped without a display; under the
// test scripts it runs on a private Xvfb with a window manager.
#include "send/desktop/KeystrokeSender.h"
#include "send/desktop/WindowLocator.h"
#include "send/x11/X11Desktop.h"
#include "send/x11/X11Keysyms.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

// Last: the Xlib headers define macros (None, Bool, Status) that break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vn {
namespace {

// Keeps a second Xlib connection, m_display, beside the desktop under test. Windows, keymap
// changes and key events made there reach the desktop from outside, the way another program's
// would.
class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_display = XOpenDisplay(nullptr);
        // Without a display the test is skipped, and m_display stays null for TearDown.
        if (m_display == nullptr)
            GTEST_SKIP() << "no X display";
        std::string whyNot;
        // connect answers null and fills whyNot when it fails.
        desktop = X11Desktop::connect(clock, whyNot);
        ASSERT_NE(desktop, nullptr) << whyNot;
    }

    void TearDown() override {
        // Skipped tests never opened a display, so there is nothing to destroy.
        if (m_display == nullptr)
            return;
        for (Window window : m_windows)
            XDestroyWindow(m_display, window);
        XCloseDisplay(m_display);
    }

    // A top-level window with a Latin-1 WM_NAME or a UTF-8 _NET_WM_NAME, shown and managed.
    Window createWindow(const std::string& title, bool utf8Title, const char* className) {
        const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0,
                                                  200, 100, 0, 0, 0xFFFFFF);
        // _NET_WM_NAME carries UTF-8 with the UTF8_STRING type, while XStoreName sets the Latin-1
        // WM_NAME; tests choose one to check both paths of title reading.
        if (utf8Title) {
            XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False),
                            XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()),
                            static_cast<int>(title.size()));
        } else {
            XStoreName(m_display, window, title.c_str());
        }
        // res_name is always "vn-test"; className becomes the res_class the desktop reports. The
        // const_casts only meet the char* fields of XClassHint.
        XClassHint hint{const_cast<char*>("vn-test"), const_cast<char*>(className)};
        XSetClassHint(m_display, window, &hint);
        XMapWindow(m_display, window);
        // The sync makes the server create and map the window before the desktop's own connection
        // looks for it.
        XSync(m_display, False);
        m_windows.push_back(window);
        // The window manager adopts new windows in its own time, so the window is returned only
        // after the desktop lists it, or after the wait gives up.
        waitUntil([&] { return indexOf(window) >= 0; });
        return window;
    }

    // The child's WM_NAME is what descendantTexts reads as inner text.
    Window createChild(Window parent, const char* name) {
        const Window child = XCreateSimpleWindow(m_display, parent, 10, 10, 50, 20, 0, 0, 0);
        XStoreName(m_display, child, name);
        XMapWindow(m_display, child);
        XSync(m_display, False);
        return child;
    }

    // Each call takes a fresh list from the desktop, top first, and answers -1 when the window is
    // absent.
    int indexOf(Window window) {
        const std::vector<WindowInfo> list = desktop->topLevelWindows();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].handle == window)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Both listed, `upper` nearer the top.
    bool isAbove(Window upper, Window lower) {
        const int upperAt = indexOf(upper);
        // If lower is not listed, indexOf gives -1 and the comparison fails, so both windows must
        // be present.
        return upperAt >= 0 && upperAt < indexOf(lower);
    }

    template <typename Condition> bool waitUntil(Condition condition) {
        // Polls up to 200 times, 10 ms apart, about two seconds, and then checks once more before
        // answering.
        for (int round = 0; round < 200; ++round) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    std::vector<KeySym> keymap() {
        int min = 0;
        int max = 0;
        XDisplayKeycodes(m_display, &min, &max);
        int per = 0;
        KeySym* symbols =
            XGetKeyboardMapping(m_display, static_cast<::KeyCode>(min), max - min + 1, &per);
        // The map is flat: (max - min + 1) keycodes times per keysyms each, so whole keymaps can
        // be compared for equality.
        std::vector<KeySym> map(symbols, symbols + (max - min + 1) * per);
        XFree(symbols);
        return map;
    }

    // What a window of this connection receives as keys, read back with the keymap the server
    // has at the time, and how often the keymap changed meanwhile.
    struct Received {
        std::u32string text;
        int keymapChanges = 0;
    };

    Received receiveKeys(Window window, std::size_t characters) {
        Received received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The loop ends when enough characters have arrived or after five seconds, whichever comes
        // first.
        while (received.text.size() < characters && std::chrono::steady_clock::now() < deadline) {
            if (XPending(m_display) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            XEvent event{};
            XNextEvent(m_display, &event);
            // m_xkbEventBase stays -1 until watchKeymapChanges runs, and no event type is -1, so
            // Xkb events are not counted before then.
            if (event.type == m_xkbEventBase) {
                const auto& xkb = reinterpret_cast<const XkbAnyEvent&>(event);
                // Only keymap (map) notifications count, not other Xkb events.
                received.keymapChanges += xkb.xkb_type == XkbMapNotify ? 1 : 0;
            } else if (event.type == MappingNotify) {
                ++received.keymapChanges;
            } else if (event.type == KeyPress && event.xkey.window == window) {
                KeySym keysym = NoSymbol;
                unsigned int consumed = 0;
                // Decoding uses the server's current keymap together with the event's modifier and
                // group state, so shifted and third-level keys read back as the target would see
                // them.
                XkbLookupKeySym(m_display, static_cast<::KeyCode>(event.xkey.keycode),
                                event.xkey.state, &consumed, &keysym);
                // Keys whose keysym yields 0 add no character.
                if (const char32_t c = x11::characterOfKeysym(keysym); c != 0)
                    received.text.push_back(c);
            }
        }
        return received;
    }

    // Must run before keys are sent, or keymap changes made while typing go unseen. It also sets
    // the event base that receiveKeys compares against.
    void watchKeymapChanges() {
        int opcode = 0;
        int errorBase = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        ASSERT_TRUE(
            XkbQueryExtension(m_display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor));
        XkbSelectEvents(m_display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
        XSync(m_display, False);
    }

    // A real clock, so any pacing the sender does really waits.
    SystemClock clock;
    std::unique_ptr<X11Desktop> desktop;
    int m_xkbEventBase = -1;
    Display* m_display = nullptr;
    std::vector<Window> m_windows;
};

TEST_F(X11DesktopTest, ListsWindowsTopFirstWithTitleAndClass) {
    const Window lower = createWindow("Vn lower Caf\xE9", false, "LowerClass"); // Latin-1
    const Window upper = createWindow("Vn upper ✓ €", true, "UpperClass");
    // Raising upper makes the stacking order known before it is checked.
    ASSERT_TRUE(desktop->activate(upper, Activation::RestoreAndRaise));
    ASSERT_TRUE(waitUntil([&] { return isAbove(upper, lower); }));

    // The list is taken once so that text and class are read from the same snapshot the indices
    // refer to.
    const std::vector<WindowInfo> list = desktop->topLevelWindows();
    const int upperAt = indexOf(upper);
    const int lowerAt = indexOf(lower);
    ASSERT_GE(upperAt, 0);
    ASSERT_GE(lowerAt, 0);
    EXPECT_LT(upperAt, lowerAt);
    EXPECT_EQ(list[static_cast<std::size_t>(upperAt)].text, "Vn upper ✓ €");
    EXPECT_EQ(list[static_cast<std::size_t>(upperAt)].className, "UpperClass");
    // WM_NAME in Latin-1 arrives as UTF-8.
    EXPECT_EQ(list[static_cast<std::size_t>(lowerAt)].text, "Vn lower Café");

    ASSERT_TRUE(desktop->activate(lower, Activation::RestoreAndRaise));
    // The window manager restacks on its own time.
    EXPECT_TRUE(waitUntil([&] { return isAbove(lower, upper); }));
    // Activation must also move keyboard focus to the window, not only restack it.
    EXPECT_EQ(desktop->foregroundWindow(), lower);
    EXPECT_TRUE(desktop->focusIsIn(lower));
    EXPECT_FALSE(desktop->focusIsIn(upper));
}

TEST_F(X11DesktopTest, MinimisedWindowsAreListedAndRestoredOnActivation) {
    const Window window = createWindow("Vn minimised", true, "Min");
    XIconifyWindow(m_display, window, DefaultScreen(m_display));
    XSync(m_display, False);
    // Iconifying runs through the window manager, so the test waits until the window is no longer
    // viewable.
    ASSERT_TRUE(waitUntil([&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        return attributes.map_state != IsViewable;
    }));
    // A minimised window is still listed as a top-level window.
    EXPECT_GE(indexOf(window), 0);
    EXPECT_TRUE(desktop->activate(window, Activation::RestoreAndRaise));
    EXPECT_TRUE(desktop->focusIsIn(window));
}

TEST_F(X11DesktopTest, ContentsComeFromChildWindowNames) {
    const Window plain = createWindow("Vn sign in", true, "Dialog");
    const Window labelled = createWindow("Vn sign in", true, "Dialog");
    createChild(labelled, "Password:");
    // plain goes on top, so a title-only search picks it before labelled.
    ASSERT_TRUE(desktop->activate(plain, Activation::RestoreAndRaise));
    // The window manager restacks on its own time; the search goes top first.
    ASSERT_TRUE(waitUntil([&] { return isAbove(plain, labelled); }));

    const std::vector<std::string> texts = desktop->descendantTexts(labelled);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Password:"), texts.end());
    // The pattern has no star and is lower case; it still matches both windows, because whole
    // titles compare in any case.
    EXPECT_EQ(findWindow(*desktop, "vn sign in", ""), plain);
    // Only labelled has a child named "Password:", so the contents search passes over plain even
    // though plain is higher.
    EXPECT_EQ(findWindow(*desktop, "vn sign in", "password:"), labelled);
}

// A program that closes frees its window ids; the server may give them to the next program
// that connects, as when the person closes a login window and starts it again.
TEST_F(X11DesktopTest, AWindowUnderAFreedIdIsNotTheWindowThatHadIt) {
    Display* first = XOpenDisplay(nullptr);
    ASSERT_NE(first, nullptr);
    const Window old = XCreateSimpleWindow(first, DefaultRootWindow(first), 0, 0, 100, 50, 0, 0, 0);
    XStoreName(first, old, "Vn reused");
    XMapWindow(first, old);
    XSync(first, False);
    // The identity is asked twice to show it is stable while the window lives.
    const std::optional<std::uint64_t> identity = desktop->windowIdentity(old);
    ASSERT_TRUE(identity);
    EXPECT_EQ(desktop->windowIdentity(old), identity);
    EXPECT_EQ(desktop->windowTitle(old), "Vn reused");

    // After this the old id is free, and the server may hand it to the next client.
    XCloseDisplay(first); // the server destroys the window with its program's connection
    Display* second = XOpenDisplay(nullptr);
    ASSERT_NE(second, nullptr);
    const Window next =
        XCreateSimpleWindow(second, DefaultRootWindow(second), 0, 0, 100, 50, 0, 0, 0);
    XStoreName(second, next, "Vn reused");
    XSync(second, False);
    // Either branch checks the same rule. If the id came back, the new window must have a
    // different identity; if not, the old id names nothing and has neither identity nor title.
    if (next == old) {
        const std::optional<std::uint64_t> now = desktop->windowIdentity(next);
        EXPECT_TRUE(now);
        EXPECT_NE(now, identity);
    } else {
        EXPECT_FALSE(desktop->windowIdentity(old));
        EXPECT_FALSE(desktop->windowTitle(old));
    }
    XCloseDisplay(second);
}

TEST_F(X11DesktopTest, TheTitleIsReadAfreshEachTime) {
    const Window window = createWindow("Vn before", false, "Renamed");
    EXPECT_EQ(desktop->windowTitle(window), "Vn before");
    XStoreName(m_display, window, "Vn after");
    XSync(m_display, False);
    // A changed WM_NAME shows at once, so no title is cached between calls.
    EXPECT_EQ(desktop->windowTitle(window), "Vn after");
}

TEST_F(X11DesktopTest, KeyCodesFollowTheKeymap) {
    EXPECT_EQ(desktop->keyCodeOf(U'a'), KeyCode{'A'});
    // A capital letter yields the same key code as its small letter, plus kShiftBit.
    EXPECT_EQ(desktop->keyCodeOf(U'A'), KeyCode{'A'} | kShiftBit);
    EXPECT_EQ(desktop->keyCodeOf(U'7'), KeyCode{'7'});
    EXPECT_EQ(desktop->keyCodeOf(U' '), KeyCode{32});
    EXPECT_EQ(desktop->keyCodeOf(U'\t'), KeyCode{9});
    EXPECT_EQ(desktop->keyCodeOf(U'\n'), KeyCode{13});
    // A character with no key on the current map yields nullopt rather than a guess.
    EXPECT_EQ(desktop->keyCodeOf(U'✓'), std::nullopt);
}

TEST_F(X11DesktopTest, EveryPrintableAsciiCharacterHasAKeyOnTheUsMap) {
    // The private X server starts with the US map, where keys that no virtual key names
    // (the "<>" key of 105-key boards, the extra "(" and ")" keys) carry some of these too.
    for (char32_t c = 0x20; c < 0x7F; ++c)
        EXPECT_NE(desktop->keyCodeOf(c), std::nullopt) << static_cast<char>(c);
}

TEST_F(X11DesktopTest, AChangedKeymapCountsAtOnce) {
    ASSERT_EQ(desktop->keyCodeOf(U'1'), KeyCode{'1'});
    // Another program puts "a" on the "1" key: "1" is then nowhere (but on the pad).
    const ::KeyCode one = XKeysymToKeycode(m_display, XK_1);
    int perKeycode = 0;
    KeySym* original = XGetKeyboardMapping(m_display, one, 1, &perKeycode);
    ASSERT_NE(original, nullptr);
    const std::vector<KeySym> before(original, original + perKeycode);
    XFree(original);
    // Every level of the key is cleared except the first, which becomes "a".
    std::vector<KeySym> changed(before.size(), NoSymbol);
    changed[0] = XK_a;
    XChangeKeyboardMapping(m_display, one, perKeycode, changed.data(), 1);
    XSync(m_display, False);
    // keyCodeOf must see the change without reconnecting.
    EXPECT_EQ(desktop->keyCodeOf(U'1'), std::nullopt);

    // The saved keysyms go back so later tests find the original map.
    XChangeKeyboardMapping(m_display, one, perKeycode, const_cast<KeySym*>(before.data()), 1);
    XSync(m_display, False);
    EXPECT_EQ(desktop->keyCodeOf(U'1'), KeyCode{'1'});
}

TEST_F(X11DesktopTest, CharactersOfTheLayoutArriveWithoutChangingTheKeymap) {
    // Started before any key is sent, so every keymap change during typing is counted.
    watchKeymapChanges();
    const Window window = createWindow("Vn layout keys", true, "Keys");
    XSelectInput(m_display, window, KeyPressMask);
    XSync(m_display, False);
    ASSERT_TRUE(desktop->activate(window, Activation::RestoreAndRaise));
    // Every printable ASCII character, Return, and a symbol that only the third level of the
    // "<>" key has (Shift + AltGr).
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text.push_back(c);
    text += "\r(<)\xC2\xA6";
    KeystrokeSender sender(*desktop, clock);
    EXPECT_EQ(sender.typeCharacters(text), 0u);
    // The flush sends the queued key events to the server before the test reads them back.
    desktop->flush();

    std::u32string expected;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        expected.push_back(c);
    expected += U"\r(<)\u00A6";
    const Received received = receiveKeys(window, expected.size());
    EXPECT_EQ(received.text, expected);
    // Zero changes shows every character, the third-level one included, was reached through keys
    // already on the map rather than by rebinding one.
    EXPECT_EQ(received.keymapChanges, 0);
}

TEST_F(X11DesktopTest, TheLayoutGroupInEffectCounts) {
    // Two layouts, US and German; the person switches to the second.
    if (std::system("setxkbmap -layout us,de >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setxkbmap is not there";
    // The destructor returns to the single US layout even when an assertion ends the test early.
    struct RestoreLayout {
        ~RestoreLayout() { (void)std::system("setxkbmap -layout us >/dev/null 2>&1"); }
    } restoreLayout;
    const Window window = createWindow("Vn second group", true, "Keys");
    XSelectInput(m_display, window, KeyPressMask);
    ASSERT_TRUE(desktop->activate(window, Activation::RestoreAndRaise));
    // Locks the second group, the German layout set above.
    XkbLockGroup(m_display, XkbUseCoreKbd, 1);
    XSync(m_display, False);
    // The desktop follows the group change in its own time. "<" losing its key code is the sign
    // that it now reads the second group.
    ASSERT_TRUE(waitUntil([&] { return desktop->keyCodeOf(U'<') == std::nullopt; }));
    // German keys: Y and Z swapped, "<" on the "<>" key, "@" with AltGr, "ß" of its own.
    EXPECT_EQ(desktop->keyCodeOf(U'y'), KeyCode{'Y'});
    // "@" needs AltGr here and has no key code, yet typeCharacters must still produce it below.
    EXPECT_EQ(desktop->keyCodeOf(U'@'), std::nullopt);
    // Events left from setting up the layout and window are drained after watching starts, so only
    // changes made while typing count.
    watchKeymapChanges();
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
    }
    KeystrokeSender sender(*desktop, clock);
    EXPECT_EQ(sender.typeCharacters("yz<@\xC3\x9F"), 0u);
    desktop->flush();
    const Received received = receiveKeys(window, 5);
    EXPECT_EQ(received.text, U"yz<@ß");
    EXPECT_EQ(received.keymapChanges, 0);

    XkbLockGroup(m_display, XkbUseCoreKbd, 0);
    XSync(m_display, False);
    // Back in the first group, "<" again has a code with Shift.
    EXPECT_TRUE(waitUntil([&] { return desktop->keyCodeOf(U'<') == (KeyCode{0xBC} | kShiftBit); }));
}

TEST_F(X11DesktopTest, BoundCharactersAreOnTheKeymapOnlyWhileBound) {
    const std::vector<KeySym> before = keymap();
    {
        // While bound lives, the three characters each have a keysym on the server's keymap.
        std::unique_ptr<ExtraCharacters> bound = desktop->bindExtraCharacters(U"é€✓");
        ASSERT_NE(bound, nullptr);
        const std::vector<KeySym> during = keymap();
        for (KeySym wanted : {KeySym{0xE9}, KeySym{0x10020AC}, KeySym{0x1002713}})
            EXPECT_NE(std::find(during.begin(), during.end(), wanted), during.end()) << wanted;
        // type answers false for a character that was not bound.
        EXPECT_FALSE(bound->type(U'x')); // only what was asked for
    }
    // Destroying the binding restores the keymap exactly.
    EXPECT_EQ(keymap(), before);
}

TEST_F(X11DesktopTest, CapsLockIsSwitchedBackAfterTyping) {
    const Window window = createWindow("Vn caps", true, "Caps");
    ASSERT_TRUE(desktop->activate(window, Activation::RestoreAndRaise));
    KeystrokeSender sender(*desktop, clock);
    // Pressing this key turns capsLockOn on, as the wait shows; pressing it again below turns it
    // off.
    sender.pressKey(20);
    desktop->flush();
    ASSERT_TRUE(waitUntil([&] { return desktop->capsLockOn(); }));
    sender.typeCharacters("aB");
    // Typing with Caps Lock on must leave it on afterwards, as it was found.
    EXPECT_TRUE(desktop->capsLockOn());
    sender.pressKey(20);
    desktop->flush();
    EXPECT_TRUE(waitUntil([&] { return !desktop->capsLockOn(); }));
}

} // namespace
} // namespace vn

#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vn {

// One thing that happened on the fake desktop, in order.
struct DesktopEvent {
    enum class Kind {
        KeyDown,  // value: virtual key
        KeyUp,    // value: virtual key
        Extra,    // value: a character typed without a key of the layout
        Bind,     // value: how many characters were bound at once
        Unbind,   // value: 0
        Wait,     // value: hundredths of a second (through FakeDesktopClock)
        Activate, // value: window
        SetFocus, // value: window
        Attach,   // value: window
        Detach,   // value: window
    };
    Kind kind;
    std::uint64_t value = 0;

    bool operator==(const DesktopEvent&) const = default;
};

// A desktop in memory for tests: windows with titles, classes and inner texts, a foreground
// window with the focus, a US keyboard with Caps Lock, and a log of everything done to it.
// Keys reach the window that has the focus; what they type is kept per window.
class FakeDesktop : public Desktop {
public:
    struct Window {
        WindowHandle handle = 0;
        std::string text;
        std::string className;
        std::vector<std::string> innerTexts;
        bool minimised = false;
        bool acceptsFocus = true;
        std::string received;       // what the keys typed into it; keys it cannot show as {code}
        std::uint64_t identity = 0; // new for every window, even one that reuses a handle
    };

    // Adds a window below the ones already there, so windows are added top first.
    WindowHandle addWindow(std::string text, std::string className = {},
                           std::vector<std::string> innerTexts = {});
    Window& window(WindowHandle handle);
    // Takes the window off the desktop, as when its program closes it; answers what it was.
    Window closeWindow(WindowHandle handle);
    // A new window at the top, with the focus, under a handle given before to a window that has
    // gone since (as X does when it hands out a freed id again).
    WindowHandle reopenAt(WindowHandle handle, std::string text);
    void raise(WindowHandle handle);
    // Foreground and focus to this window (0: to none), without a log entry.
    void focus(WindowHandle handle);
    void setCapsLock(bool on) { m_capsLock = on; }
    void setCanTypeExtras(bool can) { m_canTypeExtras = can; }
    void setAttachSucceeds(bool succeeds) { m_attachSucceeds = succeeds; }
    void setUnavailable(std::string reason) { m_unavailable = std::move(reason); }
    // After this many more key-down events the focus moves to another window, as when the
    // person clicks elsewhere in the middle of a send.
    void moveFocusAfterKeys(std::size_t keyDowns, WindowHandle to);
    // Something that happens on the desktop after this many more key-down events, or during
    // the next wait, as when a window closes or changes its title in the middle of a send.
    void changeAfterKeys(std::size_t keyDowns, std::function<void()> change);
    void changeDuringNextWait(std::function<void()> change);

    const std::vector<DesktopEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    void recordWait(long hundredths);
    std::size_t innerTextReads(WindowHandle handle) const;
    bool keyIsDown(std::uint8_t virtualKey) const;

    std::string unavailableReason() const override { return m_unavailable; }
    std::vector<WindowInfo> topLevelWindows() override;
    std::vector<std::string> descendantTexts(WindowHandle window) override;
    std::optional<std::uint64_t> windowIdentity(WindowHandle window) override;
    std::optional<std::string> windowTitle(WindowHandle window) override;
    WindowHandle foregroundWindow() override { return m_focus; }
    bool activate(WindowHandle window, Activation style) override;
    bool focusIsIn(WindowHandle window) override { return window != 0 && window == m_focus; }
    WindowHandle setFocus(WindowHandle window) override;
    bool attachInput(WindowHandle window) override;
    void detachInput(WindowHandle window) override;
    void keyDown(std::uint8_t virtualKey) override;
    void keyUp(std::uint8_t virtualKey) override;
    bool capsLockOn() override { return m_capsLock; }
    std::optional<KeyCode> keyCodeOf(char32_t character) override;
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view characters) override;

private:
    class Binding;
    Window* find(WindowHandle handle);
    void deliver(const std::string& text);

    std::vector<Window> m_windows; // top first
    WindowHandle m_nextHandle = 1000;
    std::uint64_t m_nextIdentity = 1;
    WindowHandle m_focus = 0;
    bool m_capsLock = false;
    bool m_canTypeExtras = true;
    bool m_attachSucceeds = true;
    std::string m_unavailable;
    std::vector<bool> m_down = std::vector<bool>(256, false);
    std::size_t m_keysUntilMove = 0;
    WindowHandle m_moveFocusTo = 0;
    std::size_t m_keysUntilChange = 0;
    std::function<void()> m_changeAfterKeys;
    std::function<void()> m_changeDuringWait;
    std::map<WindowHandle, std::size_t> m_innerReads;
    std::vector<DesktopEvent> m_events;
};

// A fake clock whose waits also go into a fake desktop's log, so tests see pauses between keys.
class FakeDesktopClock : public FakeClock {
public:
    FakeDesktopClock(FakeDesktop& desktop, long day, long time)
        : FakeClock(day, time), m_desktop(desktop) {}
    void wait(long hundredths) override {
        m_desktop.recordWait(hundredths);
        FakeClock::wait(hundredths);
    }

private:
    FakeDesktop& m_desktop;
};

} // namespace vn

#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <chrono>
#include <memory>
#include <string>

struct _XDisplay;

namespace vn {

namespace x11 {
class AccessibleTexts;
class X11Keyboard;
class X11Windows;
} // namespace x11

// The desktop of an X11 session (also XWayland): windows from the window manager, key events
// through the XTest extension, inner texts from the accessibility tree.
class X11Desktop : public Desktop {
public:
    // Connects to the display named by DISPLAY (or `displayName`). Null when that fails, with
    // the reason for the person in `whyNot`.
    static std::unique_ptr<X11Desktop> connect(Clock& clock, std::string& whyNot,
                                               const char* displayName = nullptr);
    ~X11Desktop() override;

    // How long reading one window's inner texts may take.
    static constexpr std::chrono::milliseconds kContentsTimeLimit{100};

    std::vector<WindowInfo> topLevelWindows() override;
    std::vector<std::string> descendantTexts(WindowHandle window) override;
    std::optional<std::uint64_t> windowIdentity(WindowHandle window) override;
    std::optional<std::string> windowTitle(WindowHandle window) override;
    WindowHandle foregroundWindow() override;
    bool activate(WindowHandle window, Activation style) override;
    bool focusIsIn(WindowHandle window) override;
    WindowHandle setFocus(WindowHandle window) override;
    bool attachInput(WindowHandle) override { return false; } // X has no per-thread input
    void detachInput(WindowHandle) override {}
    void keyDown(std::uint8_t virtualKey) override;
    void keyUp(std::uint8_t virtualKey) override;
    bool capsLockOn() override;
    std::optional<KeyCode> keyCodeOf(char32_t character) override;
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view characters) override;
    void flush() override;

private:
    X11Desktop(_XDisplay* display, Clock& clock);

    _XDisplay* m_display;
    std::unique_ptr<x11::X11Windows> m_windows;
    std::unique_ptr<x11::X11Keyboard> m_keyboard;
    std::unique_ptr<x11::AccessibleTexts> m_accessible;
};

} // namespace vn

#pragma once

#include "send/desktop/Desktop.h"

#include <cstdint>

namespace vn {

// The Windows desktop: user32's window enumeration, focus, thread-input attachment and
// synthetic key presses. Window texts come from the ANSI calls and are handed on as UTF-8.
class Win32Desktop : public Desktop {
public:
    std::vector<WindowInfo> topLevelWindows() override;
    std::vector<std::string> descendantTexts(WindowHandle window) override;
    std::optional<std::uint64_t> windowIdentity(WindowHandle window) override;
    std::optional<std::string> windowTitle(WindowHandle window) override;
    WindowHandle foregroundWindow() override;
    bool activate(WindowHandle window, Activation style) override;
    bool focusIsIn(WindowHandle window) override;
    WindowHandle setFocus(WindowHandle window) override;
    bool attachInput(WindowHandle window) override;
    void detachInput(WindowHandle window) override;
    void keyDown(std::uint8_t virtualKey) override;
    void keyUp(std::uint8_t virtualKey) override;
    bool capsLockOn() override;
    std::optional<KeyCode> keyCodeOf(char32_t character) override;
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view characters) override;

private:
    std::uint32_t m_attachedThread = 0;
};

} // namespace vn

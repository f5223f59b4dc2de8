#pragma once

#include "send/desktop/Desktop.h"

namespace vn {

// The desktop of a session in which keys cannot be sent (a Wayland session without X11, no
// display at all). It lists no windows and every send reports the reason instead of typing.
class UnavailableDesktop : public Desktop {
public:
    explicit UnavailableDesktop(std::string reason) : m_reason(std::move(reason)) {}

    std::string unavailableReason() const override { return m_reason; }
    std::vector<WindowInfo> topLevelWindows() override { return {}; }
    std::vector<std::string> descendantTexts(WindowHandle) override { return {}; }
    std::optional<std::uint64_t> windowIdentity(WindowHandle) override { return std::nullopt; }
    std::optional<std::string> windowTitle(WindowHandle) override { return std::nullopt; }
    WindowHandle foregroundWindow() override { return 0; }
    bool activate(WindowHandle, Activation) override { return false; }
    bool focusIsIn(WindowHandle) override { return false; }
    WindowHandle setFocus(WindowHandle) override { return 0; }
    bool attachInput(WindowHandle) override { return false; }
    void detachInput(WindowHandle) override {}
    void keyDown(std::uint8_t) override {}
    void keyUp(std::uint8_t) override {}
    bool capsLockOn() override { return false; }
    std::optional<KeyCode> keyCodeOf(char32_t) override { return std::nullopt; }
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view) override {
        return nullptr;
    }

private:
    std::string m_reason;
};

} // namespace vn

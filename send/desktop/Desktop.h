#pragma once

#include "send/language/KeyCode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// A top-level window as the desktop names it. Values up to 31 never stand for a window: callers
// compare a located handle against that limit, so 0 and the other small values mean "none".
using WindowHandle = std::uint64_t;
inline constexpr WindowHandle kLastNonWindowHandle = 31;

constexpr bool isLocatedWindow(WindowHandle handle) {
    return handle > kLastNonWindowHandle;
}

// Texts and class names are cut to this many bytes (never inside a UTF-8 character).
inline constexpr std::size_t kWindowTextLimit = 253;

struct WindowInfo {
    std::string text; // the title, UTF-8
    WindowHandle handle = 0;
    std::string className;

    bool operator==(const WindowInfo&) const = default;
};

// How a located window is brought forward. The vault restores a minimised window first; the
// monitor program only raises and focuses what is there.
enum class Activation {
    RestoreAndRaise,
    Raise,
};

// Characters that the keyboard layout cannot produce, made typeable for the length of one
// string (on X11 spare key codes are bound to them and the map is restored on destruction).
class ExtraCharacters {
public:
    virtual ~ExtraCharacters() = default;
    // Types one of the characters given when the binding was made; false when it cannot.
    virtual bool type(char32_t character) = 0;
};

// Everything the send engine needs from the windowing system. One implementation per platform
// and a fake for tests. Used from one thread (the one that sends).
class Desktop {
public:
    virtual ~Desktop() = default;

    // Why keys cannot be sent on this desktop (no X display, no test extension...); empty when
    // they can.
    virtual std::string unavailableReason() const { return {}; }

    // Every top-level window that has a text, top of the stacking order first; hidden and
    // minimised windows included.
    virtual std::vector<WindowInfo> topLevelWindows() = 0;
    // The texts shown inside a window: its descendants' captions, labels, field contents.
    virtual std::vector<std::string> descendantTexts(WindowHandle window) = 0;

    // Tells this window apart from any later window that gets the same handle: two answers for
    // one handle are equal only while it is the same window. Nothing once the window is gone.
    virtual std::optional<std::uint64_t> windowIdentity(WindowHandle window) = 0;
    // The window's title as topLevelWindows() gives it; nothing once the window is gone.
    virtual std::optional<std::string> windowTitle(WindowHandle window) = 0;

    // The top-level window that has the keyboard focus; 0 when there is none.
    virtual WindowHandle foregroundWindow() = 0;
    // Brings the window to the front; true when the keyboard focus is confirmed in it.
    virtual bool activate(WindowHandle window, Activation style) = 0;
    // Whether keys typed now reach this window (or one of its descendants).
    virtual bool focusIsIn(WindowHandle window) = 0;
    // Gives the window the keyboard focus; answers the window that had it before (0 for none).
    virtual WindowHandle setFocus(WindowHandle window) = 0;
    // Shares the input state with the window's thread for one send, where the platform has
    // such a thing; false when nothing was attached.
    virtual bool attachInput(WindowHandle window) = 0;
    virtual void detachInput(WindowHandle window) = 0;

    // One virtual key (Windows numbering) down or up.
    virtual void keyDown(std::uint8_t virtualKey) = 0;
    virtual void keyUp(std::uint8_t virtualKey) = 0;
    virtual bool capsLockOn() = 0;
    // The key code that types the character on the current layout: its virtual key with the
    // Shift bit when the layout needs it. Nothing when the layout has no such key.
    virtual std::optional<KeyCode> keyCodeOf(char32_t character) = 0;
    // Makes the characters typeable that keyCodeOf() has no key for, all at once; null when
    // the desktop has no way to type them.
    virtual std::unique_ptr<ExtraCharacters>
    bindExtraCharacters(std::u32string_view characters) = 0;
    // Pushes events queued so far to the display; called before every wait.
    virtual void flush() {}
};

} // namespace vn

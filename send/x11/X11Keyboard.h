#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"
#include "send/x11/LayoutKeys.h"
#include "send/x11/X11FocusPing.h"
#include "send/x11/X11Keysyms.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace vn::x11 {

// The keyboard side of the X11 desktop: the layout's keys, key events through the XTest
// extension, Caps Lock, and spare key codes bound to characters the layout lacks.
class X11Keyboard {
public:
    X11Keyboard(_XDisplay* display, Clock& clock);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    void keyDown(std::uint8_t virtualKey);
    void keyUp(std::uint8_t virtualKey);
    bool capsLockOn();
    // The virtual key (with Shift when needed) of the key that types the character most plainly;
    // nothing when that takes a key no virtual key names, or AltGr, or the layout lacks it.
    std::optional<KeyCode> keyCodeOf(char32_t character);
    // Types the rest: characters of the layout with their own key and modifiers, characters it
    // lacks on spare key codes bound to them for the time of the string.
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view characters);

private:
    class Binding;
    class Extras;

    void watchLayout();
    void refresh();
    void loadLayout();
    void pressStroke(const Stroke& stroke);
    std::vector<int> spareKeycodes(int& perKeycode);
    void bind(const std::vector<std::pair<int, Keysym>>& bindings, int perKeycode);
    void settle();

    _XDisplay* m_display;
    Clock& m_clock;
    X11FocusPing m_ping;
    int m_xkbEventBase = -1; // below 0: the server has no keyboard extension to report changes
    bool m_stale = true;
    LayoutKeys m_layout;
    ModifierMask m_locked = 0;
    std::chrono::steady_clock::time_point m_loadedAt;
    std::array<int, 256> m_pressed{}; // key code held down for each virtual key
};

} // namespace vn::x11

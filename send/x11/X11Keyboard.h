#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"
#include "send/x11/X11Keysyms.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace vn::x11 {

// The keyboard side of the X11 desktop: the keymap, key events through the XTest extension,
// Caps Lock, and spare key codes bound to characters the keymap lacks.
class X11Keyboard {
public:
    X11Keyboard(_XDisplay* display, Clock& clock);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    void keyDown(std::uint8_t virtualKey);
    void keyUp(std::uint8_t virtualKey);
    bool capsLockOn();
    // The virtual key (with Shift for the second level) of a key that types the character
    // without further modifiers; nothing when the keymap has none the key table can name.
    std::optional<KeyCode> keyCodeOf(char32_t character);
    std::unique_ptr<ExtraCharacters> bindExtraCharacters(std::u32string_view characters);

private:
    class Binding;
    struct Location {
        int keycode;
        int level;
    };

    void reloadIfStale();
    void loadKeymap();
    Keysym symbolAt(int keycode, int level) const;
    std::optional<Location> locate(char32_t character) const;
    int keycodeOfVirtualKey(std::uint8_t virtualKey) const;
    int findKeycodeOfVirtualKey(std::uint8_t virtualKey) const;
    std::vector<int> spareKeycodes() const;
    void bind(const std::vector<std::pair<int, Keysym>>& bindings);
    void settle();

    _XDisplay* m_display;
    Clock& m_clock;
    int m_minKeycode = 8;
    int m_maxKeycode = 255;
    int m_perKeycode = 0;
    std::vector<Keysym> m_keymap;
    std::array<int, 256> m_pressed{};         // key code held down for each virtual key
    std::array<int, 256> m_virtualKeycodes{}; // key code of each virtual key on the loaded map
    bool m_firstGroup = true;
    std::chrono::steady_clock::time_point m_loadedAt;
};

} // namespace vn::x11

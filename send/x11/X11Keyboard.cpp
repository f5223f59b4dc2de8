#include "send/x11/X11Keyboard.h"

#include "send/desktop/SecretWipe.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <sodium.h>

namespace vn::x11 {
namespace {

// Pause that lets running programs pick up a changed keymap before it changes again; they read
// the map when they see the change, so changing it back too early would lose characters. A
// busy target translates its queued keys late, so the pause is generous: it costs only sends
// with characters the keyboard lacks.
constexpr long kBindingSettleHundredths = 50;

} // namespace

class X11Keyboard::Binding : public ExtraCharacters {
public:
    Binding(X11Keyboard& keyboard, std::u32string_view characters, std::vector<int> spare)
        : m_keyboard(keyboard), m_characters(characters), m_spare(std::move(spare)) {
        bindFrom(0);
    }

    ~Binding() override {
        if (!m_bound.empty()) {
            m_keyboard.settle();
            std::vector<std::pair<int, Keysym>> cleared;
            for (const auto& [character, keycode] : m_bound)
                cleared.emplace_back(keycode, kNoSymbol);
            m_keyboard.bind(cleared);
        }
        // The characters are part of a secret.
        forget();
        wipeSecret(m_characters);
    }

    bool type(char32_t character) override {
        auto it = findBound(character);
        if (it == m_bound.end()) {
            // More different characters than spare keys: the next batch takes their place.
            const std::size_t index = m_characters.find(character);
            if (index == std::u32string::npos || keysymForBinding(character) == kNoSymbol)
                return false;
            m_keyboard.settle();
            bindFrom(index);
            it = findBound(character);
            if (it == m_bound.end())
                return false;
        }
        XTestFakeKeyEvent(m_keyboard.m_display, static_cast<unsigned>(it->second), True,
                          CurrentTime);
        XTestFakeKeyEvent(m_keyboard.m_display, static_cast<unsigned>(it->second), False,
                          CurrentTime);
        return true;
    }

private:
    using BoundKeys = std::vector<std::pair<char32_t, int>>;

    BoundKeys::iterator findBound(char32_t character) {
        return std::find_if(m_bound.begin(), m_bound.end(),
                            [&](const auto& bound) { return bound.first == character; });
    }

    void forget() {
        if (!m_bound.empty())
            sodium_memzero(m_bound.data(), m_bound.size() * sizeof(m_bound[0]));
        m_bound.clear();
    }

    void bindFrom(std::size_t first) {
        std::vector<std::pair<int, Keysym>> bindings;
        forget();
        std::size_t spareUsed = 0;
        for (std::size_t i = 0; i < m_characters.size() && spareUsed < m_spare.size(); ++i) {
            const char32_t character = m_characters[(first + i) % m_characters.size()];
            const Keysym keysym = keysymForBinding(character);
            if (keysym == kNoSymbol)
                continue;
            m_bound.emplace_back(character, m_spare[spareUsed]);
            bindings.emplace_back(m_spare[spareUsed], keysym);
            ++spareUsed;
        }
        m_keyboard.bind(bindings);
    }

    X11Keyboard& m_keyboard;
    std::u32string m_characters;
    std::vector<int> m_spare;
    BoundKeys m_bound; // few enough to search in order
};

X11Keyboard::X11Keyboard(_XDisplay* display, Clock& clock) : m_display(display), m_clock(clock) {
    loadKeymap();
}

X11Keyboard::~X11Keyboard() = default;

void X11Keyboard::loadKeymap() {
    XDisplayKeycodes(m_display, &m_minKeycode, &m_maxKeycode);
    int perKeycode = 0;
    const int count = m_maxKeycode - m_minKeycode + 1;
    KeySym* symbols =
        XGetKeyboardMapping(m_display, static_cast<KeyCode>(m_minKeycode), count, &perKeycode);
    m_keymap.clear();
    m_perKeycode = 0;
    if (symbols != nullptr) {
        m_keymap.assign(symbols, symbols + static_cast<std::size_t>(count) * perKeycode);
        m_perKeycode = perKeycode;
        XFree(symbols);
    }
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    m_firstGroup = state.group == 0;
    for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
        m_virtualKeycodes[static_cast<std::size_t>(virtualKey)] =
            findKeycodeOfVirtualKey(static_cast<std::uint8_t>(virtualKey));
    m_loadedAt = std::chrono::steady_clock::now();
}

void X11Keyboard::reloadIfStale() {
    // The person may switch layouts at any time; a send never runs on a map older than this.
    if (std::chrono::steady_clock::now() - m_loadedAt > std::chrono::milliseconds(500))
        loadKeymap();
}

Keysym X11Keyboard::symbolAt(int keycode, int level) const {
    if (keycode < m_minKeycode || keycode > m_maxKeycode || level >= m_perKeycode)
        return kNoSymbol;
    const std::size_t row = static_cast<std::size_t>(keycode - m_minKeycode) * m_perKeycode;
    const Keysym symbol = m_keymap[row + level];
    if (symbol == kNoSymbol && level == 1) {
        // A key listed with one symbol types its upper case with Shift.
        KeySym lower = 0;
        KeySym upper = 0;
        XConvertCase(m_keymap[row], &lower, &upper);
        return upper != lower ? upper : kNoSymbol;
    }
    return symbol;
}

std::optional<X11Keyboard::Location> X11Keyboard::locate(char32_t character) const {
    const char32_t wanted = character == U'\n' ? U'\r' : character;
    for (int level = 0; level < 2; ++level) {
        for (int keycode = m_minKeycode; keycode <= m_maxKeycode; ++keycode) {
            if (characterOfKeysym(symbolAt(keycode, level)) == wanted)
                return Location{keycode, level};
        }
    }
    return std::nullopt;
}

int X11Keyboard::keycodeOfVirtualKey(std::uint8_t virtualKey) const {
    return m_virtualKeycodes[virtualKey];
}

int X11Keyboard::findKeycodeOfVirtualKey(std::uint8_t virtualKey) const {
    const Keysym wanted = keysymOfVirtualKey(virtualKey);
    if (wanted == kNoSymbol)
        return 0;
    for (int level = 0; level < m_perKeycode; ++level) {
        for (int keycode = m_minKeycode; keycode <= m_maxKeycode; ++keycode) {
            if (symbolAt(keycode, level) == wanted)
                return keycode;
        }
    }
    return 0;
}

void X11Keyboard::keyDown(std::uint8_t virtualKey) {
    reloadIfStale();
    const int keycode = keycodeOfVirtualKey(virtualKey);
    m_pressed[virtualKey] = keycode;
    if (keycode != 0)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), True, CurrentTime);
}

void X11Keyboard::keyUp(std::uint8_t virtualKey) {
    const int keycode =
        m_pressed[virtualKey] != 0 ? m_pressed[virtualKey] : keycodeOfVirtualKey(virtualKey);
    m_pressed[virtualKey] = 0;
    if (keycode != 0)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), False, CurrentTime);
}

bool X11Keyboard::capsLockOn() {
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}

std::optional<KeyCode> X11Keyboard::keyCodeOf(char32_t character) {
    reloadIfStale();
    // With a second layout group active the first-group symbols read here are not what the
    // keys type; bound keys have one group and type the same in every group.
    if (!m_firstGroup)
        return std::nullopt;
    const std::optional<Location> location = locate(character);
    if (!location)
        return std::nullopt;
    const std::uint8_t virtualKey = virtualKeyOfKeysym(symbolAt(location->keycode, 0));
    if (virtualKey == 0 || keycodeOfVirtualKey(virtualKey) != location->keycode)
        return std::nullopt;
    return static_cast<KeyCode>(virtualKey) | (location->level == 1 ? kShiftBit : 0);
}

std::vector<int> X11Keyboard::spareKeycodes() const {
    std::vector<bool> modifier(256, false);
    if (XModifierKeymap* map = XGetModifierMapping(m_display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i)
            modifier[map->modifiermap[i]] = true;
        XFreeModifiermap(map);
    }
    std::vector<int> spare;
    for (int keycode = m_maxKeycode; keycode >= m_minKeycode; --keycode) {
        if (modifier[static_cast<std::size_t>(keycode)])
            continue;
        bool empty = true;
        for (int level = 0; level < m_perKeycode && empty; ++level)
            empty =
                m_keymap[static_cast<std::size_t>(keycode - m_minKeycode) * m_perKeycode + level] ==
                kNoSymbol;
        if (empty)
            spare.push_back(keycode);
    }
    return spare;
}

std::unique_ptr<ExtraCharacters> X11Keyboard::bindExtraCharacters(std::u32string_view characters) {
    loadKeymap();
    std::vector<int> spare = spareKeycodes();
    if (spare.empty() || m_perKeycode == 0)
        return nullptr;
    return std::make_unique<Binding>(*this, characters, std::move(spare));
}

void X11Keyboard::bind(const std::vector<std::pair<int, Keysym>>& bindings) {
    std::vector<KeySym> row(static_cast<std::size_t>(m_perKeycode), NoSymbol);
    for (const auto& [keycode, keysym] : bindings) {
        std::fill(row.begin(), row.end(), static_cast<KeySym>(NoSymbol));
        row[0] = keysym;
        if (row.size() > 1)
            row[1] = keysym;
        XChangeKeyboardMapping(m_display, keycode, m_perKeycode, row.data(), 1);
    }
    XSync(m_display, False);
}

void X11Keyboard::settle() {
    XSync(m_display, False);
    m_clock.wait(kBindingSettleHundredths);
}

} // namespace vn::x11

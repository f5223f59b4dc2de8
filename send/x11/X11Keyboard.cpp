#include "send/x11/X11Keyboard.h"

#include "send/desktop/SecretWipe.h"
#include "send/x11/X11LayoutReader.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <sodium.h>

namespace vn::x11 {
namespace {

// Before a bound key changes again, the program that received it must have translated it: it
// reads the changed map only when it handles the change, so changing it back too early loses
// characters. Programs that answer a ping say when that is; a busy one may take a while to
// work through a whole string, and one that does not answer in this time is taken as hung.
constexpr std::chrono::milliseconds kAnswerLimit{3000};
// For programs that take no pings the pause is generous, as a busy program translates its
// queued keys late. Only characters the layout lacks cost it.
constexpr long kUnmeasuredSettleHundredths = 50;

} // namespace

class X11Keyboard::Binding : public ExtraCharacters {
public:
    Binding(X11Keyboard& keyboard, std::u32string_view characters, std::vector<int> spare,
            int perKeycode)
        : m_keyboard(keyboard), m_characters(characters), m_spare(std::move(spare)),
          m_perKeycode(perKeycode) {
        bindFrom(0);
    }

    ~Binding() override {
        if (!m_bound.empty()) {
            m_keyboard.settle();
            std::vector<std::pair<int, Keysym>> cleared;
            for (const auto& [character, keycode] : m_bound)
                cleared.emplace_back(keycode, kNoSymbol);
            m_keyboard.bind(cleared, m_perKeycode);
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
        m_keyboard.bind(bindings, m_perKeycode);
    }

    X11Keyboard& m_keyboard;
    std::u32string m_characters;
    std::vector<int> m_spare;
    int m_perKeycode;
    BoundKeys m_bound; // few enough to search in order
};

class X11Keyboard::Extras : public ExtraCharacters {
public:
    using Strokes = std::vector<std::pair<char32_t, Stroke>>;

    Extras(X11Keyboard& keyboard, Strokes strokes, std::unique_ptr<Binding> bound)
        : m_keyboard(keyboard), m_strokes(std::move(strokes)), m_bound(std::move(bound)) {}

    ~Extras() override {
        // Which keys typed the characters says what they were.
        if (!m_strokes.empty())
            sodium_memzero(m_strokes.data(), m_strokes.size() * sizeof(m_strokes[0]));
    }

    bool type(char32_t character) override {
        const auto it = std::find_if(m_strokes.begin(), m_strokes.end(),
                                     [&](const auto& entry) { return entry.first == character; });
        if (it != m_strokes.end()) {
            m_keyboard.pressStroke(it->second);
            return true;
        }
        return m_bound && m_bound->type(character);
    }

private:
    X11Keyboard& m_keyboard;
    Strokes m_strokes;
    std::unique_ptr<Binding> m_bound;
};

X11Keyboard::X11Keyboard(_XDisplay* display, Clock& clock)
    : m_display(display), m_clock(clock), m_ping(display, clock) {
    watchLayout();
    loadLayout();
}

X11Keyboard::~X11Keyboard() = default;

void X11Keyboard::watchLayout() {
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(m_display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor)) {
        m_xkbEventBase = -1;
        return;
    }
    // A new map, another keyboard, another group, Num Lock: each changes what the keys type.
    XkbSelectEvents(m_display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                    XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
    XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbStateNotify,
                          XkbGroupStateMask | XkbModifierLockMask,
                          XkbGroupStateMask | XkbModifierLockMask);
}

void X11Keyboard::loadLayout() {
    const LayoutSnapshot snapshot = readLayout(m_display);
    m_layout = LayoutKeys(snapshot);
    m_locked = snapshot.locked;
    m_stale = false;
    m_loadedAt = std::chrono::steady_clock::now();
}

void X11Keyboard::refresh() {
    if (m_xkbEventBase < 0) {
        // Nothing reports changes: a send never runs on a map older than this.
        if (std::chrono::steady_clock::now() - m_loadedAt > std::chrono::milliseconds(500))
            m_stale = true;
    } else if (XEventsQueued(m_display, QueuedAfterReading) > 0) {
        XEvent event;
        while (XCheckTypedEvent(m_display, m_xkbEventBase, &event) != 0) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            if (xkb.any.xkb_type != XkbStateNotify)
                m_stale = true;
            else if ((xkb.state.changed & XkbGroupStateMask) != 0 ||
                     ((static_cast<unsigned>(xkb.state.locked_mods) & ~LockMask) != m_locked))
                m_stale = true; // Caps Lock alone changes nothing: the sender switches it off
        }
        // Servers also send the core protocol's notice to every client.
        while (XCheckTypedEvent(m_display, MappingNotify, &event) != 0)
            XRefreshKeyboardMapping(&event.xmapping);
    }
    if (m_stale)
        loadLayout();
}

void X11Keyboard::keyDown(std::uint8_t virtualKey) {
    refresh();
    const int keycode = m_layout.keycodeOfVirtualKey(virtualKey);
    m_pressed[virtualKey] = keycode;
    if (keycode != 0)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), True, CurrentTime);
}

void X11Keyboard::keyUp(std::uint8_t virtualKey) {
    const int keycode = m_pressed[virtualKey] != 0 ? m_pressed[virtualKey]
                                                   : m_layout.keycodeOfVirtualKey(virtualKey);
    m_pressed[virtualKey] = 0;
    if (keycode != 0)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), False, CurrentTime);
}

void X11Keyboard::pressStroke(const Stroke& stroke) {
    const std::vector<int> modifiers = m_layout.modifierKeycodes(stroke.modifiers);
    for (const int keycode : modifiers)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), True, CurrentTime);
    XTestFakeKeyEvent(m_display, static_cast<unsigned>(stroke.keycode), True, CurrentTime);
    XTestFakeKeyEvent(m_display, static_cast<unsigned>(stroke.keycode), False, CurrentTime);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(*it), False, CurrentTime);
}

bool X11Keyboard::capsLockOn() {
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}

std::optional<KeyCode> X11Keyboard::keyCodeOf(char32_t character) {
    refresh();
    return m_layout.keyCodeOf(character);
}

std::vector<int> X11Keyboard::spareKeycodes(int& perKeycode) {
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(m_display, &minKeycode, &maxKeycode);
    const int count = maxKeycode - minKeycode + 1;
    perKeycode = 0;
    KeySym* symbols =
        XGetKeyboardMapping(m_display, static_cast<::KeyCode>(minKeycode), count, &perKeycode);
    if (symbols == nullptr)
        return {};
    std::vector<bool> modifier(256, false);
    if (XModifierKeymap* map = XGetModifierMapping(m_display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i)
            modifier[map->modifiermap[i]] = true;
        XFreeModifiermap(map);
    }
    std::vector<int> spare;
    for (int keycode = maxKeycode; keycode >= minKeycode; --keycode) {
        if (modifier[static_cast<std::size_t>(keycode)])
            continue;
        const KeySym* row =
            symbols + static_cast<std::ptrdiff_t>(keycode - minKeycode) * perKeycode;
        if (std::all_of(row, row + perKeycode, [](KeySym s) { return s == NoSymbol; }))
            spare.push_back(keycode);
    }
    XFree(symbols);
    return spare;
}

std::unique_ptr<ExtraCharacters> X11Keyboard::bindExtraCharacters(std::u32string_view characters) {
    refresh();
    Extras::Strokes strokes;
    std::u32string missing;
    for (const char32_t character : characters) {
        if (const std::optional<Stroke> stroke = m_layout.strokeOf(character))
            strokes.emplace_back(character, *stroke);
        else if (keysymForBinding(character) != kNoSymbol)
            missing.push_back(character);
    }
    std::unique_ptr<Binding> bound;
    if (!missing.empty()) {
        int perKeycode = 0;
        std::vector<int> spare = spareKeycodes(perKeycode);
        if (!spare.empty() && perKeycode > 0)
            bound = std::make_unique<Binding>(*this, missing, std::move(spare), perKeycode);
    }
    wipeSecret(missing);
    if (strokes.empty() && !bound)
        return nullptr;
    return std::make_unique<Extras>(*this, std::move(strokes), std::move(bound));
}

void X11Keyboard::bind(const std::vector<std::pair<int, Keysym>>& bindings, int perKeycode) {
    std::vector<KeySym> row(static_cast<std::size_t>(perKeycode), NoSymbol);
    for (const auto& [keycode, keysym] : bindings) {
        std::fill(row.begin(), row.end(), static_cast<KeySym>(NoSymbol));
        row[0] = keysym;
        if (row.size() > 1)
            row[1] = keysym;
        XChangeKeyboardMapping(m_display, keycode, perKeycode, row.data(), 1);
    }
    XSync(m_display, False);
}

void X11Keyboard::settle() {
    XSync(m_display, False);
    if (m_ping.awaitFocusedProgram(kAnswerLimit) == X11FocusPing::Result::NotAsked)
        m_clock.wait(kUnmeasuredSettleHundredths);
}

} // namespace vn::x11

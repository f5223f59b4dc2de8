/*
 * Implements Desktop over an in-memory window list for tests. The windows sit in m_windows in
 * stacking order with the top one first, m_focus names the foreground window, and deliver appends
 * typed text to that window's received string. Each call the send engine makes is logged as a
 * DesktopEvent. keyDown also fires the focus moves and changes that tests arm beforehand. Binding
 * stands in for spare-key bindings and logs its lifetime as Bind and Unbind events.
 */
#include "send/desktop/FakeDesktop.h"

#include "send/desktop/CodePoints.h"
#include "send/desktop/UsLayout.h"
#include "send/desktop/VirtualKeys.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vn {

// Types only the characters it was created with; each one is logged as Extra and delivered as
// UTF-8 to the focused window.
class FakeDesktop::Binding : public ExtraCharacters {
public:
    Binding(FakeDesktop& desktop, std::u32string_view characters)
        : m_desktop(desktop), m_characters(characters) {
        // The Bind event carries how many characters the binding covers, and the destructor logs
        // the matching Unbind.
        m_desktop.m_events.push_back({DesktopEvent::Kind::Bind, m_characters.size()});
    }
    ~Binding() override { m_desktop.m_events.push_back({DesktopEvent::Kind::Unbind, 0}); }

    bool type(char32_t character) override {
        // A false answer makes KeystrokeSender::typeCharacters count the character as skipped.
        if (m_characters.find(character) == std::u32string::npos)
            return false;
        m_desktop.m_events.push_back({DesktopEvent::Kind::Extra, character});
        m_desktop.deliver(encodeUtf8(character));
        return true;
    }

private:
    FakeDesktop& m_desktop;
    std::u32string m_characters;
};

WindowHandle FakeDesktop::addWindow(std::string text, std::string className,
                                    std::vector<std::string> innerTexts) {
    Window window;
    window.handle = m_nextHandle;
    // Handles step by 4 from 1000, so every one is above kLastNonWindowHandle and counts as
    // located; identities step by 1 and are never reused.
    m_nextHandle += 4;
    window.text = std::move(text);
    window.className = std::move(className);
    window.innerTexts = std::move(innerTexts);
    window.identity = m_nextIdentity++;
    m_windows.push_back(std::move(window));
    return m_windows.back().handle;
}

FakeDesktop::Window FakeDesktop::closeWindow(WindowHandle handle) {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Window& w) { return w.handle == handle; });
    if (it == m_windows.end())
        throw std::out_of_range("no such fake window");
    Window closed = std::move(*it);
    m_windows.erase(it);
    // Closing the focused window leaves no focus, so keys typed afterwards reach no window.
    if (m_focus == handle)
        m_focus = 0;
    return closed;
}

WindowHandle FakeDesktop::reopenAt(WindowHandle handle, std::string text) {
    // Only a free handle can be reused, and the new window gets a fresh identity, so
    // windowIdentity tells it apart from the closed one; it has no class name or inner texts.
    if (find(handle) != nullptr)
        throw std::logic_error("the fake window is still open");
    Window window;
    window.handle = handle;
    window.text = std::move(text);
    window.identity = m_nextIdentity++;
    // Inserting at the front puts the window on top of the stacking order.
    m_windows.insert(m_windows.begin(), std::move(window));
    m_focus = handle;
    return handle;
}

FakeDesktop::Window* FakeDesktop::find(WindowHandle handle) {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Window& w) { return w.handle == handle; });
    return it == m_windows.end() ? nullptr : &*it;
}

FakeDesktop::Window& FakeDesktop::window(WindowHandle handle) {
    Window* found = find(handle);
    if (found == nullptr)
        throw std::out_of_range("no such fake window");
    return *found;
}

void FakeDesktop::raise(WindowHandle handle) {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Window& w) { return w.handle == handle; });
    if (it != m_windows.end())
        std::rotate(m_windows.begin(), it, it + 1);
}

void FakeDesktop::focus(WindowHandle handle) {
    m_focus = handle;
}

void FakeDesktop::moveFocusAfterKeys(std::size_t keyDowns, WindowHandle to) {
    m_keysUntilMove = keyDowns;
    m_moveFocusTo = to;
}

void FakeDesktop::changeAfterKeys(std::size_t keyDowns, std::function<void()> change) {
    m_keysUntilChange = keyDowns;
    m_changeAfterKeys = std::move(change);
}

void FakeDesktop::changeDuringNextWait(std::function<void()> change) {
    m_changeDuringWait = std::move(change);
}

void FakeDesktop::recordWait(long hundredths) {
    m_events.push_back({DesktopEvent::Kind::Wait, static_cast<std::uint64_t>(hundredths)});
    // exchange empties the slot before the call, so the change runs once and may itself arm
    // another change for a later wait.
    if (std::function<void()> change = std::exchange(m_changeDuringWait, nullptr))
        change();
}

std::optional<std::uint64_t> FakeDesktop::windowIdentity(WindowHandle handle) {
    const Window* window = find(handle);
    return window == nullptr ? std::nullopt : std::optional<std::uint64_t>(window->identity);
}

std::optional<std::string> FakeDesktop::windowTitle(WindowHandle handle) {
    const Window* window = find(handle);
    return window == nullptr ? std::nullopt : std::optional<std::string>(window->text);
}

std::size_t FakeDesktop::innerTextReads(WindowHandle handle) const {
    const auto it = m_innerReads.find(handle);
    return it == m_innerReads.end() ? 0 : it->second;
}

bool FakeDesktop::keyIsDown(std::uint8_t virtualKey) const {
    // m_down has 256 entries, one for every possible uint8_t key.
    return m_down[virtualKey];
}

std::vector<WindowInfo> FakeDesktop::topLevelWindows() {
    std::vector<WindowInfo> list;
    for (const Window& window : m_windows) {
        // Windows with an empty title are left out, matching the interface, which lists only
        // windows that have a text.
        if (!window.text.empty())
            list.push_back({window.text, window.handle, window.className});
    }
    return list;
}

std::vector<std::string> FakeDesktop::descendantTexts(WindowHandle handle) {
    // Reads are counted even for an unknown handle, which answers an empty list.
    ++m_innerReads[handle];
    const Window* window = find(handle);
    return window == nullptr ? std::vector<std::string>{} : window->innerTexts;
}

bool FakeDesktop::activate(WindowHandle handle, Activation style) {
    // The call is logged before any check, so refused activations show in the log too; Raise
    // leaves the minimised flag as it is.
    m_events.push_back({DesktopEvent::Kind::Activate, handle});
    Window* window = find(handle);
    if (window == nullptr || !window->acceptsFocus)
        return false;
    if (style == Activation::RestoreAndRaise)
        window->minimised = false;
    raise(handle);
    m_focus = handle;
    return true;
}

WindowHandle FakeDesktop::setFocus(WindowHandle handle) {
    m_events.push_back({DesktopEvent::Kind::SetFocus, handle});
    // The previous focus is answered even when the window refuses the focus, and in that case the
    // focus stays where it was.
    const WindowHandle previous = m_focus;
    const Window* window = find(handle);
    if (window != nullptr && window->acceptsFocus)
        m_focus = handle;
    return previous;
}

bool FakeDesktop::attachInput(WindowHandle handle) {
    m_events.push_back({DesktopEvent::Kind::Attach, handle});
    // Fails for a closed window as well as when the test has made attaching fail.
    return m_attachSucceeds && find(handle) != nullptr;
}

void FakeDesktop::detachInput(WindowHandle handle) {
    m_events.push_back({DesktopEvent::Kind::Detach, handle});
}

void FakeDesktop::keyDown(std::uint8_t virtualKey) {
    m_events.push_back({DesktopEvent::Kind::KeyDown, virtualKey});
    m_down[virtualKey] = true;
    // Caps Lock flips on the press, not the release, so one down-and-up pair toggles it once.
    if (virtualKey == vk::kCapital)
        m_capsLock = !m_capsLock;

    // The modifier state is read after this key is marked down, so a held Shift affects the keys
    // that follow it.
    const bool shift = m_down[vk::kShift];
    const bool chord = m_down[vk::kControl] || m_down[vk::kMenu] || m_down[vk::kLeftWin];
    const bool modifier = virtualKey == vk::kShift || virtualKey == vk::kControl ||
                          virtualKey == vk::kMenu || virtualKey == vk::kLeftWin ||
                          virtualKey == vk::kCapital;
    if (!modifier) {
        const std::optional<char> plain = usCharacterOf(virtualKey, shift);
        // Control with A is a chord and falls through to a code in braces; Tab and Return type
        // text only when pressed bare, and with Shift or a chord they become codes too.
        if (chord || !plain) {
            if (virtualKey == vk::kTab && !chord && !shift)
                deliver("\t");
            else if (virtualKey == vk::kReturn && !chord && !shift)
                deliver("\n");
            else {
                KeyCode code = virtualKey;
                for (const ModifierKey& key : kModifierKeys) {
                    if (m_down[key.virtualKey])
                        code |= key.bit;
                }
                // A key that types nothing readable is written as its key code plus the bit of
                // every modifier held down, inside braces.
                deliver("{" + std::to_string(code) + "}");
            }
        } else {
            char c = *plain;
            // Caps Lock inverts the case both ways, so Shift with Caps Lock gives a lower-case
            // letter, as on a real keyboard.
            if (m_capsLock && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (m_capsLock && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            deliver(std::string(1, c));
        }
    }

    // A counter counts down only while armed, and the target is cleared when it fires, so each
    // arming fires once; modifier presses count as key-downs too.
    if (m_moveFocusTo != 0 && m_keysUntilMove > 0 && --m_keysUntilMove == 0) {
        m_focus = m_moveFocusTo;
        m_moveFocusTo = 0;
    }
    if (m_changeAfterKeys && m_keysUntilChange > 0 && --m_keysUntilChange == 0)
        std::exchange(m_changeAfterKeys, nullptr)();
}

void FakeDesktop::keyUp(std::uint8_t virtualKey) {
    m_events.push_back({DesktopEvent::Kind::KeyUp, virtualKey});
    m_down[virtualKey] = false;
}

std::optional<KeyCode> FakeDesktop::keyCodeOf(char32_t character) {
    return usKeyCodeOf(character);
}

std::unique_ptr<ExtraCharacters> FakeDesktop::bindExtraCharacters(std::u32string_view characters) {
    if (!m_canTypeExtras)
        return nullptr;
    return std::make_unique<Binding>(*this, characters);
}

void FakeDesktop::deliver(const std::string& text) {
    // Text typed with no focus, or with the focus on a closed window, is dropped.
    if (Window* window = find(m_focus))
        window->received += text;
}

} // namespace vn

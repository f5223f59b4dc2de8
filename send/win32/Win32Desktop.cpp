#include "send/win32/Win32Desktop.h"

#include "send/language/TextScan.h"

#include <string>
#include <windows.h>

namespace vn {
namespace {

constexpr int kTextBuffer = 254; // characters the system may write, terminator included
constexpr UINT kHungWindowMilliseconds = 100;

HWND toHwnd(WindowHandle handle) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}

WindowHandle toHandle(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// ANSI text of the system code page as UTF-8, cut to the width of a window text.
std::string ansiToUtf8(const char* text) {
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (wide <= 1)
        return {};
    std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, utf16.data(), wide);
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.resize(std::char_traits<char>::length(utf8.c_str()));
    utf8.resize(utf8PrefixLength(utf8, kWindowTextLimit));
    return utf8;
}

// One window of an enumeration: its class, and its text from GetWindowTextA or, when that is
// empty, from the window itself with a bound on how long a hung window may keep us.
bool readWindow(HWND window, WindowInfo& info) {
    char className[kTextBuffer] = {};
    GetClassNameA(window, className, kTextBuffer);
    char text[kTextBuffer] = {};
    if (GetWindowTextA(window, text, kTextBuffer) <= 0) {
        DWORD_PTR result = 0;
        text[0] = '\0';
        if (SendMessageTimeoutA(window, WM_GETTEXT, kTextBuffer, reinterpret_cast<LPARAM>(text),
                                SMTO_ABORTIFHUNG, kHungWindowMilliseconds, &result) == 0)
            return false;
        text[kTextBuffer - 1] = '\0';
    }
    if (text[0] == '\0')
        return false;
    info = {ansiToUtf8(text), toHandle(window), ansiToUtf8(className)};
    return true;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    WindowInfo info;
    if (readWindow(window, info))
        reinterpret_cast<std::vector<WindowInfo>*>(list)->push_back(std::move(info));
    return TRUE; // every window, to the end
}

// Characters no key of the layout produces go in as Unicode input.
class UnicodeInput : public ExtraCharacters {
public:
    bool type(char32_t character) override {
        wchar_t units[2];
        int count = 0;
        if (character >= 0x10000) {
            const char32_t value = character - 0x10000;
            units[count++] = static_cast<wchar_t>(0xD800 + (value >> 10));
            units[count++] = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
        } else {
            units[count++] = static_cast<wchar_t>(character);
        }
        INPUT inputs[4] = {};
        for (int i = 0; i < count; ++i) {
            inputs[2 * i].type = INPUT_KEYBOARD;
            inputs[2 * i].ki.wScan = units[i];
            inputs[2 * i].ki.dwFlags = KEYEVENTF_UNICODE;
            inputs[2 * i + 1] = inputs[2 * i];
            inputs[2 * i + 1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        }
        const UINT sent = SendInput(static_cast<UINT>(2 * count), inputs, sizeof(INPUT));
        return sent == static_cast<UINT>(2 * count);
    }
};

} // namespace

std::vector<WindowInfo> Win32Desktop::topLevelWindows() {
    std::vector<WindowInfo> list;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::vector<std::string> Win32Desktop::descendantTexts(WindowHandle window) {
    std::vector<WindowInfo> children;
    EnumChildWindows(toHwnd(window), collectWindow, reinterpret_cast<LPARAM>(&children));
    std::vector<std::string> texts;
    texts.reserve(children.size());
    for (WindowInfo& child : children)
        texts.push_back(std::move(child.text));
    return texts;
}

WindowHandle Win32Desktop::foregroundWindow() {
    return toHandle(GetForegroundWindow());
}

bool Win32Desktop::activate(WindowHandle window, Activation style) {
    const HWND hwnd = toHwnd(window);
    if (style == Activation::RestoreAndRaise) {
        ShowWindow(hwnd, SW_RESTORE);
        SwitchToThisWindow(hwnd, TRUE);
        SetActiveWindow(hwnd);
        BringWindowToTop(hwnd);
    } else {
        SwitchToThisWindow(hwnd, TRUE);
        SetActiveWindow(hwnd);
        BringWindowToTop(hwnd);
        SetFocus(hwnd);
    }
    return focusIsIn(window);
}

std::optional<std::uint64_t> Win32Desktop::windowIdentity(WindowHandle window) {
    // A handle that comes back after its window was destroyed belongs to another thread (and
    // mostly another process) than before; the pair tells the windows apart.
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(toHwnd(window), &process);
    if (thread == 0 || IsWindow(toHwnd(window)) == 0)
        return std::nullopt;
    return (static_cast<std::uint64_t>(process) << 32) | thread;
}

std::optional<std::string> Win32Desktop::windowTitle(WindowHandle window) {
    if (IsWindow(toHwnd(window)) == 0)
        return std::nullopt;
    WindowInfo info;
    return readWindow(toHwnd(window), info) ? info.text : std::string{};
}

bool Win32Desktop::focusIsIn(WindowHandle window) {
    const HWND foreground = GetForegroundWindow();
    if (foreground == nullptr || window == 0)
        return false;
    const HWND target = toHwnd(window);
    return foreground == target || GetAncestor(foreground, GA_ROOT) == GetAncestor(target, GA_ROOT);
}

WindowHandle Win32Desktop::setFocus(WindowHandle window) {
    return toHandle(SetFocus(toHwnd(window)));
}

bool Win32Desktop::attachInput(WindowHandle window) {
    const DWORD target = GetWindowThreadProcessId(toHwnd(window), nullptr);
    const DWORD own = GetCurrentThreadId();
    if (target == 0 || target == own)
        return false;
    if (AttachThreadInput(own, target, TRUE) == 0)
        return false;
    m_attachedThread = target;
    return true;
}

void Win32Desktop::detachInput(WindowHandle) {
    if (m_attachedThread != 0)
        AttachThreadInput(GetCurrentThreadId(), m_attachedThread, FALSE);
    m_attachedThread = 0;
}

void Win32Desktop::keyDown(std::uint8_t virtualKey) {
    const auto scan = static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0) & 0xFF);
    keybd_event(virtualKey, scan, 0, 0);
}

void Win32Desktop::keyUp(std::uint8_t virtualKey) {
    const auto scan = static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0) & 0xFF);
    keybd_event(virtualKey, scan, KEYEVENTF_KEYUP, 0);
}

bool Win32Desktop::capsLockOn() {
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

std::optional<KeyCode> Win32Desktop::keyCodeOf(char32_t character) {
    // ASCII through the ANSI call; other characters through the wide one, since the push text
    // is UTF-8 and its bytes are no ANSI characters.
    SHORT scan = -1;
    if (character < 0x80)
        scan = VkKeyScanA(static_cast<CHAR>(character));
    else if (character <= 0xFFFF)
        scan = VkKeyScanW(static_cast<WCHAR>(character));
    if (scan == -1)
        return std::nullopt;
    const auto bits = static_cast<std::uint16_t>(scan);
    const KeyCode virtualKey = bits & 0xFFu;
    const KeyCode shiftState = (bits >> 8) & 0x0Fu; // 1 Shift, 2 Ctrl, 4 Alt, 8 the Windows key
    return virtualKey | (shiftState << 8);
}

std::unique_ptr<ExtraCharacters> Win32Desktop::bindExtraCharacters(std::u32string_view) {
    return std::make_unique<UnicodeInput>();
}

} // namespace vn

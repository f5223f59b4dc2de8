#include "send/x11/X11Desktop.h"

#include "send/x11/AccessibleTexts.h"
#include "send/x11/X11Keyboard.h"
#include "send/x11/X11Windows.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <mutex>

namespace vn {
namespace {

// Windows come and go while they are read; an error about a window that has just gone is
// expected and must not end the program, which is what Xlib's default handler does.
int ignoreProtocolError(Display*, XErrorEvent*) {
    return 0;
}

void installErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(ignoreProtocolError); });
}

} // namespace

std::unique_ptr<X11Desktop> X11Desktop::connect(Clock& clock, std::string& whyNot,
                                                const char* displayName) {
    installErrorHandler();
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        whyNot = "Keys cannot be sent: the X display could not be opened.";
        return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        whyNot = "Keys cannot be sent: the X server does not offer the XTEST extension.";
        return nullptr;
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(display, clock));
}

X11Desktop::X11Desktop(_XDisplay* display, Clock& clock)
    : m_display(display), m_windows(std::make_unique<x11::X11Windows>(display, clock)),
      m_keyboard(std::make_unique<x11::X11Keyboard>(display, clock)),
      m_accessible(std::make_unique<x11::AccessibleTexts>(kContentsTimeLimit)) {}

X11Desktop::~X11Desktop() {
    m_accessible.reset();
    m_keyboard.reset();
    m_windows.reset();
    XCloseDisplay(m_display);
}

std::vector<WindowInfo> X11Desktop::topLevelWindows() {
    return m_windows->topLevelWindows();
}

std::vector<std::string> X11Desktop::descendantTexts(WindowHandle window) {
    std::vector<std::string> texts;
    if (const std::optional<int> process = m_windows->processOf(window)) {
        if (std::optional<std::vector<std::string>> accessible = m_accessible->windowTexts(
                *process, m_windows->titleOf(window), m_windows->screenRectOf(window)))
            texts = std::move(*accessible);
    }
    // Programs that draw with child windows name them; older toolkits have no other texts.
    for (std::string& name : m_windows->descendantNames(window))
        texts.push_back(std::move(name));
    return texts;
}

std::optional<std::uint64_t> X11Desktop::windowIdentity(WindowHandle window) {
    return m_windows->identityOf(window);
}

std::optional<std::string> X11Desktop::windowTitle(WindowHandle window) {
    // Asked after the identity, so a window that has gone has no title here either.
    if (!m_windows->identityOf(window))
        return std::nullopt;
    return m_windows->titleOf(window);
}

WindowHandle X11Desktop::foregroundWindow() {
    return m_windows->foregroundWindow();
}

bool X11Desktop::activate(WindowHandle window, Activation style) {
    return m_windows->activate(window, style);
}

bool X11Desktop::focusIsIn(WindowHandle window) {
    return m_windows->focusIsIn(window);
}

WindowHandle X11Desktop::setFocus(WindowHandle window) {
    return m_windows->setFocus(window);
}

void X11Desktop::keyDown(std::uint8_t virtualKey) {
    m_keyboard->keyDown(virtualKey);
}

void X11Desktop::keyUp(std::uint8_t virtualKey) {
    m_keyboard->keyUp(virtualKey);
}

bool X11Desktop::capsLockOn() {
    return m_keyboard->capsLockOn();
}

std::optional<KeyCode> X11Desktop::keyCodeOf(char32_t character) {
    return m_keyboard->keyCodeOf(character);
}

std::unique_ptr<ExtraCharacters> X11Desktop::bindExtraCharacters(std::u32string_view characters) {
    return m_keyboard->bindExtraCharacters(characters);
}

void X11Desktop::flush() {
    XFlush(m_display);
}

} // namespace vn

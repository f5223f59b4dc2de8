#include "send/x11/X11FocusPing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace vn::x11 {
namespace {

// The input focus may sit on a child of the program's top-level window.
constexpr int kMaxClimb = 8;

// Blocking the thread is fine for this long; after that the wait goes through the clock, which
// keeps the caller's event loop running.
constexpr std::chrono::milliseconds kBlockingPart{20};

struct Answer {
    Window root;
    Window window;
    long token;
};

Bool isAnswer(Display*, XEvent* event, XPointer argument) {
    const auto* answer = reinterpret_cast<const Answer*>(argument);
    const XClientMessageEvent& message = event->xclient;
    return event->type == ClientMessage && message.window == answer->root && message.format == 32 &&
                   message.data.l[1] == answer->token &&
                   static_cast<Window>(message.data.l[2]) == answer->window
               ? True
               : False;
}

// What selecting the root's structure and substructure brings besides the answer.
Bool isRootStructureEvent(Display*, XEvent* event, XPointer argument) {
    const Window root = *reinterpret_cast<const Window*>(argument);
    if (event->xany.window != root)
        return False;
    switch (event->type) {
    case CreateNotify:
    case DestroyNotify:
    case UnmapNotify:
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case GravityNotify:
    case CirculateNotify:
    case ClientMessage:
        return True;
    default:
        return False;
    }
}

} // namespace

X11FocusPing::X11FocusPing(Display* display, Clock& clock)
    : m_display(display), m_clock(clock), m_root(DefaultRootWindow(display)),
      m_protocols(XInternAtom(display, "WM_PROTOCOLS", False)),
      m_ping(XInternAtom(display, "_NET_WM_PING", False)),
      // Window managers number their own pings from small values; these stay clear of them
      // and within the 31 bits that come back unchanged.
      m_nextToken(0x40000000 |
                  static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                    0x0FFFFFFF)) {}

bool X11FocusPing::listsPing(Window window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(m_display, window, &protocols, &count) == 0)
        return false;
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = protocols[i] == m_ping;
    XFree(protocols);
    return found;
}

Window X11FocusPing::pingableFocusWindow() {
    Window window = None;
    int revert = 0;
    XGetInputFocus(m_display, &window, &revert);
    for (int depth = 0;
         depth < kMaxClimb && window != None && window != PointerRoot && window != m_root;
         ++depth) {
        if (listsPing(window))
            return window;
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, window, &root, &parent, &children, &count) == 0)
            return None;
        if (children != nullptr)
            XFree(children);
        window = parent;
    }
    return None;
}

X11FocusPing::Result X11FocusPing::awaitFocusedProgram(std::chrono::milliseconds limit) {
    const Window window = pingableFocusWindow();
    if (window == None)
        return Result::NotAsked;

    // The answer goes to the root window for whoever watches its substructure (GTK) or its
    // structure (Qt).
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, m_root, &attributes) == 0)
        return Result::NotAsked;
    const long ownMask = attributes.your_event_mask;
    const long answerMask = SubstructureNotifyMask | StructureNotifyMask;
    if ((ownMask & answerMask) != answerMask)
        XSelectInput(m_display, m_root, ownMask | answerMask);

    const long token = m_nextToken;
    m_nextToken = m_nextToken >= 0x7FFFFFF0 ? 0x40000000 : m_nextToken + 1;
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = window;
    ping.xclient.message_type = m_protocols;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(m_ping);
    ping.xclient.data.l[1] = token;
    ping.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &ping);
    XFlush(m_display);

    const bool answered = waitForAnswer(window, token, limit);

    if ((ownMask & answerMask) != answerMask)
        XSelectInput(m_display, m_root, ownMask);
    // Whoever else on this connection watches the root reads its events; else they go here.
    if ((ownMask & answerMask) == 0) {
        XSync(m_display, False);
        XEvent ignored;
        while (XCheckIfEvent(m_display, &ignored, isRootStructureEvent,
                             reinterpret_cast<XPointer>(&m_root)) != 0) {
        }
    }
    return answered ? Result::Answered : Result::Unanswered;
}

bool X11FocusPing::waitForAnswer(Window window, long token, std::chrono::milliseconds limit) {
    Answer answer{m_root, window, token};
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        XEvent event;
        if (XCheckIfEvent(m_display, &event, isAnswer, reinterpret_cast<XPointer>(&answer)) != 0)
            return true;
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= limit)
            return false;
        if (waited < kBlockingPart) {
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 2);
        } else {
            m_clock.wait(1);
        }
    }
}

} // namespace vn::x11

/*
 * Answers window questions against the X server: which client windows exist and in what stacking
 * order, their names, classes, processes and geometry, and where the input focus lies. Activation
 * goes through the EWMH _NET_ACTIVE_WINDOW request when a window manager is running, and falls
 * back to setting the focus directly. identityOf hands out stable numbers by selecting
 * StructureNotify on each window it is asked about. takeDestructions drains those events from the
 * shared event queue before each lookup, so that m_watched forgets destroyed windows.
 */
#include "send/x11/X11Windows.h"

#include "send/language/TextScan.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace vn::x11 {
namespace {

// This is the property length asked for, in 32-bit units (256 KiB); anything longer is read only
// up to this point.
constexpr long kPropertyLongs = 1 << 16;
constexpr std::size_t kDescendantLimit = 4096;
constexpr int kActivationRounds = 100;  // hundredths of a second waited for the focus at most
constexpr int kDirectFocusRound = 40;   // from here on the focus is also set without the manager
constexpr long kPagerSource = 2;        // asked for by a pager, which managers always honour
constexpr std::size_t kWatchLimit = 32; // windows watched for their destruction at once

// A window's place in the tree: its parent and its children, bottom of the stacking order
// first. False when the server no longer knows the window.
struct TreeQuery {
    unsigned long parent = 0;
    std::vector<unsigned long> children;
};

// XQueryTree returns the children bottom of the stack first, which clientsBottomFirst and
// clientUnder rely on.
bool queryTree(Display* display, unsigned long window, TreeQuery& out) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return false;
    out.parent = parent;
    out.children.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return true;
}

// Each byte at 0x80 or above becomes two UTF-8 bytes. Example: 0xE9 gives 0xC3 0xA9.
std::string latin1ToUtf8(const unsigned char* data, unsigned long length) {
    std::string text;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string cutText(std::string text) {
    text.resize(utf8PrefixLength(text, kWindowTextLimit));
    return text;
}

// Owns the buffer Xlib returns; it cannot be copied so that the buffer is freed exactly once.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;

    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property() {
        if (data != nullptr)
            XFree(data);
    }
};

// The events that watching a window's structure brings; nothing else on this connection asks
// for them, and the ones not about destruction are dropped so that they do not pile up.
Bool isStructureEvent(Display*, XEvent* event, XPointer) {
    switch (event->type) {
    case DestroyNotify:
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
        return True;
    default:
        return False;
    }
}

// Nothing is deleted from the server (False). An absent property comes back with type None, and
// the call then reports failure.
bool readProperty(Display* display, Window window, Atom name, Atom type, Property& property) {
    unsigned long after = 0;
    const int status =
        XGetWindowProperty(display, window, name, 0, kPropertyLongs, False, type, &property.type,
                           &property.format, &property.count, &after, &property.data);
    return status == Success && property.type != None && property.data != nullptr;
}

} // namespace

X11Windows::X11Windows(_XDisplay* display, Clock& clock)
    : m_display(display), m_clock(clock), m_root(DefaultRootWindow(display)) {}

unsigned long X11Windows::atom(const char* name) {
    return XInternAtom(m_display, name, False);
}

// Only 8-bit properties are text. A conversion failure yields an empty string, not nothing.
std::optional<std::string> X11Windows::textProperty(unsigned long window, const char* name) {
    Property property;
    if (!readProperty(m_display, window, atom(name), AnyPropertyType, property) ||
        property.format != 8)
        return std::nullopt;
    const auto* bytes = property.data;
    if (property.type == atom("UTF8_STRING"))
        return std::string(reinterpret_cast<const char*>(bytes), property.count);
    if (property.type == XA_STRING)
        return latin1ToUtf8(bytes, property.count);
    // Compound text and other encodings: let Xlib convert.
    XTextProperty text{property.data, property.type, property.format, property.count};
    char** list = nullptr;
    int count = 0;
    std::string result;
    // Xutf8TextPropertyToTextList returns a negative error code, or the number of characters it
    // could not convert; either 0 or a positive count still yields a list.
    if (Xutf8TextPropertyToTextList(m_display, &text, &list, &count) >= Success &&
        list != nullptr) {
        if (count > 0)
            result = list[0];
        XFreeStringList(list);
    }
    return result;
}

std::string X11Windows::nameOf(unsigned long window) {
    // An empty _NET_WM_NAME falls through to WM_NAME. With neither property the result is empty.
    if (std::optional<std::string> name = textProperty(window, "_NET_WM_NAME");
        name && !name->empty())
        return cutText(std::move(*name));
    return cutText(textProperty(window, "WM_NAME").value_or(std::string{}));
}

std::string X11Windows::classOf(unsigned long window) {
    XClassHint hint{nullptr, nullptr};
    std::string result;
    // The class is the second string of WM_CLASS; the instance name is read only to be freed.
    if (XGetClassHint(m_display, window, &hint) != 0) {
        if (hint.res_class != nullptr)
            result = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return cutText(std::move(result));
}

std::vector<unsigned long> X11Windows::windowListProperty(const char* name) {
    Property property;
    std::vector<unsigned long> windows;
    // Xlib hands 32-bit property items back as an array of long, hence the unsigned long view.
    if (readProperty(m_display, m_root, atom(name), XA_WINDOW, property) && property.format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(property.data);
        windows.assign(ids, ids + property.count);
    }
    return windows;
}

bool X11Windows::hasWmState(unsigned long window) {
    Property property;
    return readProperty(m_display, window, atom("WM_STATE"), AnyPropertyType, property);
}

unsigned long X11Windows::parentOf(unsigned long window) {
    TreeQuery tree;
    return queryTree(m_display, window, tree) ? tree.parent : 0;
}

// The client window (the one with WM_STATE) at or below a window the manager made a frame for.
unsigned long X11Windows::clientUnder(unsigned long window, int depth) {
    // A window with WM_STATE counts as a client, and the search stops there.
    if (hasWmState(window))
        return window;
    TreeQuery tree;
    if (depth == 0 || !queryTree(m_display, window, tree))
        return 0;
    unsigned long found = 0;
    // Children are tried from the top of the stack down, and the first client found ends the loop.
    // A depth of 2 reaches a client nested frame, then wrapper, then client.
    for (auto it = tree.children.rbegin(); it != tree.children.rend() && found == 0; ++it)
        found = clientUnder(*it, depth - 1);
    return found;
}

std::vector<unsigned long> X11Windows::clientsBottomFirst() {
    // The stacking list is preferred because it gives the order; the plain client list is only a
    // fallback.
    if (std::vector<unsigned long> stacking = windowListProperty("_NET_CLIENT_LIST_STACKING");
        !stacking.empty())
        return stacking;
    if (std::vector<unsigned long> clients = windowListProperty("_NET_CLIENT_LIST");
        !clients.empty())
        return clients;
    // No manager that keeps a client list: the root's children, bottom first, as they stack.
    std::vector<unsigned long> result;
    TreeQuery tree;
    if (!queryTree(m_display, m_root, tree))
        return result;
    // A root child with no client within two levels is kept as it is.
    for (const unsigned long child : tree.children) {
        const unsigned long client = clientUnder(child, 2);
        result.push_back(client != 0 ? client : child);
    }
    return result;
}

std::vector<WindowInfo> X11Windows::topLevelWindows() {
    std::vector<unsigned long> clients = clientsBottomFirst();
    std::vector<WindowInfo> windows;
    // The list is walked in reverse, so the result runs from the top of the stack down. Untitled
    // windows are left out.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        std::string text = nameOf(*it);
        if (text.empty() || !isLocatedWindow(*it))
            continue;
        windows.push_back({std::move(text), *it, classOf(*it)});
    }
    return windows;
}

std::vector<std::string> X11Windows::descendantNames(WindowHandle window) {
    std::vector<std::string> names;
    std::vector<unsigned long> pending{window};
    std::size_t visited = 0;
    // The walk is depth-first with an explicit stack. The limit counts children examined, and the
    // starting window's own name is not included.
    while (!pending.empty() && visited < kDescendantLimit) {
        const unsigned long current = pending.back();
        pending.pop_back();
        TreeQuery tree;
        if (!queryTree(m_display, current, tree))
            continue;
        for (const unsigned long child : tree.children) {
            ++visited;
            if (std::string name = nameOf(child); !name.empty())
                names.push_back(std::move(name));
            pending.push_back(child);
        }
    }
    return names;
}

std::optional<int> X11Windows::processOf(WindowHandle window) {
    Property property;
    if (!readProperty(m_display, window, atom("_NET_WM_PID"), XA_CARDINAL, property) ||
        property.format != 32 || property.count == 0)
        return std::nullopt;
    // The first 32-bit item of _NET_WM_PID is taken as the process id.
    return static_cast<int>(*reinterpret_cast<const unsigned long*>(property.data));
}

std::string X11Windows::titleOf(WindowHandle window) {
    return nameOf(window);
}

void X11Windows::takeDestructions() {
    // After the round trip every event the server sent before it is in the queue.
    XSync(m_display, False);
    XEvent event{};
    // Every structure event is removed, and only destruction changes m_watched. A destroyed id is
    // erased, so a new window reusing it receives a fresh number.
    while (XCheckIfEvent(m_display, &event, isStructureEvent, nullptr) != 0) {
        if (event.type == DestroyNotify)
            m_watched.erase(event.xdestroywindow.window);
    }
}

std::optional<std::uint64_t> X11Windows::identityOf(WindowHandle window) {
    takeDestructions();
    if (const auto it = m_watched.find(window); it != m_watched.end())
        return it->second;
    // When 32 windows are watched, all of them are released at once and their events drained.
    // Windows asked about afterwards, including these, get new numbers.
    if (m_watched.size() >= kWatchLimit) {
        for (const auto& watched : m_watched)
            XSelectInput(m_display, watched.first, NoEventMask);
        m_watched.clear();
        takeDestructions();
    }
    // Watch first, then make sure the window is there: a window destroyed in between is seen
    // as gone, one destroyed later sends its DestroyNotify.
    XSelectInput(m_display, window, StructureNotifyMask);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes) == 0)
        return std::nullopt;
    // Numbers start at 1 and only grow, so no number is given twice in one object's life.
    const std::uint64_t identity = m_nextIdentity++;
    m_watched.emplace(window, identity);
    return identity;
}

std::optional<ScreenRect> X11Windows::screenRectOf(WindowHandle window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes) == 0)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translating the window's own origin to the root gives its screen position. The size comes
    // from the attributes, without the border.
    if (XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

unsigned long X11Windows::focusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // PointerRoot and None both mean no window holds the focus.
    return focus == None || focus == PointerRoot ? 0 : focus;
}

WindowHandle X11Windows::foregroundWindow() {
    unsigned long window = focusWindow();
    unsigned long topmost = 0;
    // The loop climbs from the focus towards the root until it reaches a client. topmost ends as
    // the root's child, for example a manager's frame.
    while (window != 0 && window != m_root) {
        if (hasWmState(window))
            return window;
        topmost = window;
        window = parentOf(window);
    }
    if (topmost != 0) {
        // Focus on a manager's frame: the client inside it; without a manager, the top window.
        const unsigned long client = clientUnder(topmost, 2);
        return client != 0 ? client : topmost;
    }
    // When there is no focus, the window manager's idea of the active window is used.
    const std::vector<unsigned long> active = windowListProperty("_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

bool X11Windows::focusIsIn(WindowHandle target) {
    // The window counts as focused when the focus is on it or on any of its descendants.
    for (unsigned long window = focusWindow(); window != 0 && window != m_root;
         window = parentOf(window)) {
        if (window == target)
            return true;
    }
    return false;
}

WindowHandle X11Windows::setFocus(WindowHandle window) {
    // The previous focus is returned (0 for none) so that the caller can restore it. The focus is
    // only moved when it is not already inside the window, and XSync applies the change before
    // returning.
    const unsigned long previous = focusWindow();
    if (!focusIsIn(window)) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    return previous;
}

bool X11Windows::hasWindowManager() {
    // A running EWMH manager advertises itself by this root property.
    return !windowListProperty("_NET_SUPPORTING_WM_CHECK").empty();
}

void X11Windows::requestActivation(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    // data.l[2] is the requester's active window, which is none (0) here.
    event.xclient.data.l[0] = kPagerSource;
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    // Sending to the root with the substructure masks is how a window manager receives the
    // request.
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool X11Windows::activate(WindowHandle window, Activation /*style*/) {
    // X window managers restore a minimised window when asked to activate it; there is no
    // activation without that, so both styles ask the same.
    const bool managed = hasWindowManager();
    if (managed) {
        requestActivation(window);
        XRaiseWindow(m_display, window);
    } else {
        XMapRaised(m_display, window);
    }
    XSync(m_display, False);
    // Without a manager, focus is set directly in every round. With one, the manager gets 40
    // rounds on its own, and in round 40 alone focus is forced once.
    for (int round = 0; round < kActivationRounds; ++round) {
        if (focusIsIn(window))
            return true;
        if (!managed || round == kDirectFocusRound) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
            XSync(m_display, False);
        }
        m_clock.wait(1);
    }
    return focusIsIn(window);
}

} // namespace vn::x11

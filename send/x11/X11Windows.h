#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace vn::x11 {

// Where a window lies on the screen, in root coordinates.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window side of the X11 desktop: the window manager's client list, names and classes,
// the input focus and activation through the window manager.
class X11Windows {
public:
    X11Windows(_XDisplay* display, Clock& clock);

    std::vector<WindowInfo> topLevelWindows();
    // Names of the window's descendant windows (the X side of a window's inner texts).
    std::vector<std::string> descendantNames(WindowHandle window);
    // The process that owns the window, as the window says (_NET_WM_PID); nothing when unknown.
    std::optional<int> processOf(WindowHandle window);
    std::string titleOf(WindowHandle window);
    // A number that stays the same while the window lives and is never given to another: the
    // window is watched for its destruction from the first question on, so a new window that
    // gets the same id later gets a new number. Nothing when the window is gone.
    std::optional<std::uint64_t> identityOf(WindowHandle window);
    std::optional<ScreenRect> screenRectOf(WindowHandle window);

    WindowHandle foregroundWindow();
    bool focusIsIn(WindowHandle window);
    WindowHandle setFocus(WindowHandle window);
    bool activate(WindowHandle window, Activation style);

private:
    unsigned long atom(const char* name);
    std::optional<std::string> textProperty(unsigned long window, const char* name);
    std::string nameOf(unsigned long window);
    std::string classOf(unsigned long window);
    std::vector<unsigned long> windowListProperty(const char* name);
    std::vector<unsigned long> clientsBottomFirst();
    bool hasWmState(unsigned long window);
    unsigned long clientUnder(unsigned long window, int depth);
    unsigned long parentOf(unsigned long window);
    unsigned long focusWindow();
    bool hasWindowManager();
    void requestActivation(unsigned long window);
    void takeDestructions();

    _XDisplay* m_display;
    Clock& m_clock;
    unsigned long m_root;
    std::map<unsigned long, std::uint64_t> m_watched; // window -> its identity
    std::uint64_t m_nextIdentity = 1;
};

} // namespace vn::x11

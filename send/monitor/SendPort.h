#pragma once

#include "send/desktop/Desktop.h"

#include <string>

namespace vn {

// What a monitor pass needs from the desktop: finding and activating target windows and
// typing a push into one. The real one sits on the Desktop and the delivery; tests use a fake.
// What became of one push.
struct SendOutcome {
    bool sent = true;    // the push went out (perhaps with characters left out)
    std::string message; // for the person when something went wrong; empty otherwise
};

class SendPort {
public:
    virtual ~SendPort() = default;

    // The first top-level window whose title matches the pattern and which shows the contents
    // (blank contents: any); a handle of 31 or less when there is none.
    virtual WindowHandle findWindow(const std::string& pattern, const std::string& contents) = 0;
    virtual void activate(WindowHandle window) = 0;
    // The window with the keyboard focus in this program (0 while it is minimised).
    virtual WindowHandle ownFocusWindow() = 0;
    // Types the push into the window (direct path) or into whatever has the focus.
    virtual SendOutcome send(WindowHandle window, const std::string& pushText, bool directSend) = 0;
    // The windows may have changed (a send or a wait happened): a cached list is stale.
    virtual void forgetWindows() {}
};

} // namespace vn

#include "send/x11/SystemDesktop.h"

#include "send/desktop/UnavailableDesktop.h"
#include "send/x11/X11Desktop.h"

#include <cstdlib>

namespace vn {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::unique_ptr<Desktop> openSystemDesktop(Clock& clock) {
    if (!isSet("DISPLAY")) {
        if (isSet("WAYLAND_DISPLAY"))
            return std::make_unique<UnavailableDesktop>(
                "Keys cannot be sent: this is a Wayland session without X11 support "
                "(XWayland), and Wayland does not let one program type into another.");
        return std::make_unique<UnavailableDesktop>(
            "Keys cannot be sent: there is no graphical display (DISPLAY is not set).");
    }
    std::string whyNot;
    if (std::unique_ptr<X11Desktop> desktop = X11Desktop::connect(clock, whyNot))
        return desktop;
    return std::make_unique<UnavailableDesktop>(std::move(whyNot));
}

} // namespace vn

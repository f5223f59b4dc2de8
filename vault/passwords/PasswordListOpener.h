#pragma once

#include <optional>

class QMdiArea;
class QMdiSubWindow;

namespace vn {

struct PasswordServices;

// Opens a password list as a child window of the area: for the user chosen in "Select User",
// or, for the main window's user buttons, for the user at that place (0 to 2) in stored order.
// nullptr when the choice was cancelled, there is no such user, or the list cannot be used.
QMdiSubWindow* openPasswordList(const PasswordServices& services, QMdiArea* area,
                                std::optional<int> userButton);

} // namespace vn

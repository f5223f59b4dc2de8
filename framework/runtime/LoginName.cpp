#include "framework/runtime/LoginName.h"

#include <array>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vn {

std::string loginName() {
    // The session's login name, as the terminal or display manager recorded it.
    std::array<char, 256> login{};
    if (getlogin_r(login.data(), login.size()) == 0 && login[0] != '\0')
        return login.data();
    // No controlling terminal (a program started from a desktop menu): the account's name.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    return {};
}

} // namespace vn

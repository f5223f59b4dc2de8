#pragma once

#include <string>

namespace vn {

// The name the person signed on to this computer with (the session's login name), else the
// name of the account the program runs as; empty when neither can be found.
std::string loginName();

} // namespace vn

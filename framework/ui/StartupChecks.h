#pragma once

#include <string>

namespace vn {

class UserInterface;

// Refuses to run on a database library that cannot encrypt: tells the person why (message box
// and standard error) and answers false.
bool encryptedStorageAvailable(UserInterface& ui, const std::string& programTitle);

} // namespace vn

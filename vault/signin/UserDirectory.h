#pragma once

#include "framework/files/FileLevel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vn {

class FileManager;

// Reading the Users table for the sign-in and user windows. The listing functions leave the
// shared Users record buffer as they found it.
namespace user_directory {

inline constexpr const char* kFirstUserName = "Default User";

// Adds "Default User" without a password when the table holds no user. The table is open.
FileLevel ensureFirstUser(FileManager& users);
// Every user name in name order.
std::vector<std::string> namesInOrder(FileManager& users);
// The first names in the order the records are stored, which is not name order.
std::vector<std::string> namesInStoredOrder(FileManager& users, std::size_t limit);
std::size_t count(FileManager& users);
// Reads the named user into the record buffer (watched for a later update when forChange).
bool load(FileManager& users, const std::string& name, bool forChange = false);

} // namespace user_directory
} // namespace vn

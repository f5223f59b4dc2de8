#pragma once

#include <string>

namespace vn::backup {

std::string joinPath(const std::string& folder, const std::string& name);
std::string folderOfPath(const std::string& path);
std::string nameOfPath(const std::string& path);
// Makes what was renamed or created in folder durable. False when it could not.
bool syncFolder(const std::string& folder);
bool syncFile(const std::string& path);
// Removes path and everything below it; quietly does nothing when it is not there.
void removeTree(const std::string& path);

} // namespace vn::backup

#pragma once

#include "tools/backup/engine/Manifest.h"

#include <string>
#include <vector>

namespace vn::backup {

// The record files a backup takes when it is not told otherwise.
inline constexpr const char* kDefaultDatabasePattern = "*.TPS";

struct DataFile {
    std::string name; // plain name inside the folder
    FileKind kind = FileKind::Plain;
};

// The files of folder that a backup takes, sorted by name: the record files that match one of
// databasePatterns (wildcards * and ?, letter case ignored) and the programs' INI files of the
// folder. Only regular files directly in the folder count; links are left out, so that nothing
// outside the folder is taken.
std::vector<DataFile> dataFilesOf(const std::string& folder,
                                  const std::vector<std::string>& databasePatterns);

// True when name matches pattern, wildcards * and ?, letter case ignored.
bool matchesPattern(const std::string& pattern, const std::string& name);

} // namespace vn::backup

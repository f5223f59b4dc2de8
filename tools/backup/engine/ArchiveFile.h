#pragma once

#include "tools/backup/engine/Manifest.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vn::backup {

// What an archive holds, read from its table of contents, and whether it checked out.
struct ArchiveContents {
    bool ok = false;
    std::string error; // why the archive cannot be used
    Manifest manifest;
};

// Reads and checks an archive: its table of contents must name exactly the files it holds, with
// plain names only, and every file's length and SHA-256 must match. Nothing is written.
ArchiveContents verifyArchive(const std::string& archivePath);

// Writes the archive's entry name to the new file target (mode 0600), checking its length and
// SHA-256 against entry on the way. Blank on success; otherwise what went wrong.
std::string extractEntry(const std::string& archivePath, const ManifestEntry& entry,
                         const std::string& target);

// Writes a new archive at path (which must not exist) holding the files of sources under their
// names and the manifest. Blank on success.
struct ArchiveSource {
    std::string path;
    std::string name;
    long long modified = 0;
};
std::string writeArchive(const std::string& path, const std::vector<ArchiveSource>& sources,
                         const std::string& manifestText);

} // namespace vn::backup

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn::backup {

// The table of contents every archive carries, as its entry kManifestName: which files it holds,
// how long each is and its SHA-256, so that an archive is checked whole before anything of it
// is restored. A text of tab-separated lines:
//   Varnolt backup 1
//   created <seconds since 1970, UTC>
//   file <database|plain> <size> <sha256> <modified, seconds since 1970> <name>
inline constexpr const char* kManifestName = "MANIFEST.TXT";

enum class FileKind { Database, Plain };

struct ManifestEntry {
    std::string name; // a plain file name in the data folder
    FileKind kind = FileKind::Plain;
    unsigned long long size = 0;
    std::string sha256; // 64 lower-case hex digits
    long long modified = 0;
};

struct Manifest {
    long long created = 0;
    std::vector<ManifestEntry> entries;

    const ManifestEntry* find(const std::string& name) const;
};

std::string formatManifest(const Manifest& manifest);
// Nothing, with the reason in error, when the text is not a manifest this version can read.
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);

// A name that stays inside the folder it is restored to: no folders, no "." or "..", no hidden
// or control characters, and not our own manifest.
bool isPlainFileName(const std::string& name);

} // namespace vn::backup

/*
 * Finds programs delivered with the running one by testing a short list of candidate paths for
 * execute permission, and maps the command-line spellings of the backup utility to its file name
 * on disk. folderOf and inside split and join paths so that the root folder never doubles a slash.
 */
#include "framework/runtime/HelperPrograms.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace vn {
namespace {

// How many parent folders get a libexec/ candidate.
constexpr int kFoldersUp = 3;

struct ProgramAlias {
    const char* name; // as command lines write it, any letter case
    const char* file;
};
// Matched whole, letter case ignored, by deliveredProgramFile.
constexpr ProgramAlias kAliases[] = {
    {"RARIVED.EXE", kBackupProgramFile},
    {"RARIVED", kBackupProgramFile},
    {"VNBACKUP", kBackupProgramFile},
    {"VNBACKUP.EXE", kBackupProgramFile},
};

// The part before the last slash: "/usr/bin/vn" gives "/usr/bin", while "/vn" and a name with no
// slash at all give "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string inside(const std::string& folder, const std::string& name) {
    return (folder == "/" ? std::string{} : folder) + "/" + name;
}

bool sameIgnoringCase(const std::string& left, const char* right) {
    const std::string other = right;
    return left.size() == other.size() &&
           std::equal(left.begin(), left.end(), other.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

} // namespace

// For executable "/opt/vn/bin/app" and name "w": "/opt/vn/bin/w", then "/opt/vn/libexec/w",
// "/opt/libexec/w" and "/libexec/w"; the loop stops early once it reaches "/".
std::vector<std::string> helperProgramCandidates(const std::string& executable,
                                                 const std::string& name) {
    if (executable.empty())
        return {};
    std::string folder = folderOf(executable);
    std::vector<std::string> candidates{inside(folder, name)};
    for (int up = 0; up < kFoldersUp && folder != "/"; ++up) {
        folder = folderOf(folder);
        candidates.push_back(inside(folder, "libexec/" + name));
    }
    return candidates;
}

std::string findHelperProgram(const std::string& executable, const std::string& name) {
    for (const std::string& candidate : helperProgramCandidates(executable, name)) {
        // access with X_OK checks that the file exists and this process may execute it.
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string runningProgramPath() {
    std::string path(4096, '\0');
    // readlink writes no terminating zero; the length it returns is used to cut the string to the
    // path.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

std::optional<std::string> deliveredProgramFile(const std::string& commandWord) {
    // A slash or backslash names a file of its own, so no alias applies.
    if (commandWord.find('/') != std::string::npos || commandWord.find('\\') != std::string::npos)
        return std::nullopt;
    for (const ProgramAlias& alias : kAliases) {
        if (sameIgnoringCase(commandWord, alias.name))
            return std::string(alias.file);
    }
    return std::nullopt;
}

} // namespace vn

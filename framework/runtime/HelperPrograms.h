#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn {

// Programs delivered with ours (the window-texts worker, the backup utility) are looked for
// beside the running program, then in a libexec/ folder next to it and up to three folders
// above (the usual installed tree, and the build folder for programs and tests built in its
// sub-folders).
std::vector<std::string> helperProgramCandidates(const std::string& executable,
                                                 const std::string& name);
// The first candidate that can be run; blank when there is none.
std::string findHelperProgram(const std::string& executable, const std::string& name);
// The path of the running program; blank when the system does not say.
std::string runningProgramPath();

// The file name of a delivered program that a command line names by another spelling, letter
// case ignored: the backup utility is named "RARIVED.EXE" (with or without the extension) in
// the command lines the programs use, and "vnbackup" on disk. Nothing for any other word, and
// for a word with a folder in it (that names a file of its own).
std::optional<std::string> deliveredProgramFile(const std::string& commandWord);

inline constexpr const char* kBackupProgramFile = "vnbackup";

} // namespace vn

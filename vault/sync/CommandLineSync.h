#pragma once

#include <iosfwd>

namespace vn {

class RecordFileDriver;
class UserInterface;
class VaultDatabase;
struct StartupOptions;

// Exit statuses of an unattended synchronisation.
inline constexpr int kSyncExitDone = 0;       // every entry sent or merged
inline constexpr int kSyncExitRefused = 1;    // unknown user, wrong password, unusable file
inline constexpr int kSyncExitParameters = 2; // user, password or file missing
inline constexpr int kSyncExitIncomplete = 3; // ran, but some entries could not be written

// The synchronisation the command line asked for, without windows: the given user, proved by
// the given password (read as one line from input when given as "-"), and the given file stand
// in for the file dialog and the user selection. Messages go through ui (printed, never
// waiting). Answers the exit status.
int runCommandLineSync(const StartupOptions& options, VaultDatabase& database,
                       RecordFileDriver& driver, UserInterface& ui, std::istream& input);

} // namespace vn

#pragma once

#include "framework/runtime/CommandLine.h"
#include "framework/runtime/SecureWipe.h"

#include <optional>
#include <string>

namespace vn {

enum class SyncDirection { None, Import, Export };

// What the vault's command line asks for: a data folder, and possibly an unattended
// synchronisation with a user, that user's password and a file.
struct StartupOptions {
    std::string dataFolder;
    SyncDirection sync = SyncDirection::None;
    std::string user;
    SecretText password;
    std::string file;

    // A synchronisation was asked for but user, password or file is blank.
    bool syncParametersIncomplete() const;
};

// Keywords match exactly as written; where several spellings are accepted they are tried in
// turn. The direction comes from "Sync" or "SYNC" (a value starting with I or O); only when
// neither keyword has a value do the switches count, export winning when both are given.
StartupOptions readStartupOptions(const CommandLine& commandLine);

} // namespace vn

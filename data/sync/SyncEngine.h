#pragma once

#include "framework/runtime/SecureWipe.h"

#include <cstdint>
#include <string>

namespace vn {
class RecordFileDriver;
class UserInterface;
class VaultDatabase;
} // namespace vn

namespace vn::sync {

// The progress window of a run (or its command-line stand-in).
class Progress {
public:
    virtual ~Progress() = default;
    // The run starts over total entries; text: "Sending", or empty for a receive.
    virtual void start(std::int64_t total, const std::string& text) = 0;
    // done of total entries handled; false when the person cancelled.
    virtual bool advance(std::int64_t done) = 0;
};

// Who sends or receives: a user already proved by the password check, with the password typed
// (the no-password text for a user without one).
struct Party {
    std::string userName;
    SecretText password;
};

struct Outcome {
    enum class Status {
        Completed,        // every entry handled (some may have failed: see failed)
        Cancelled,        // stopped from the progress window; what was written stays
        Failed,           // the file could not be written or read (entries merged before
                          // the failure stay, each whole, and are counted)
        PasswordMismatch, // receive only: nothing was changed
    };
    Status status = Status::Failed;
    int added = 0;   // send: entries written to the file; receive: entries added
    int updated = 0; // receive: entries replaced by newer ones
    int failed = 0;  // entries that could not be written (each reported)
};

// The services a run uses. Messages ("Done", "ERROR", "Password mismatch", "Error") go through
// ui; the command line gives one that prints them.
struct Services {
    VaultDatabase& database;
    RecordFileDriver& driver;
    UserInterface& ui;
};

// Writes every entry of the user into a new synchronisation file that replaces file (".SYN"
// is added to a name without an extension) only once it is complete: a failed send leaves an
// earlier file as it was. The file is the owner's alone (0600).
Outcome sendEntries(Services& services, const std::string& file, const Party& sender,
                    Progress& progress);

// Merges the entries of file into the user's: matched by login name and service, a newer entry
// (later change date, or the same date and a later time) replaces the existing one with its
// notes and attached file, a tie or an older one changes nothing, an unmatched one is added;
// nothing is deleted. The password must be the one the file was sent with ("Password
// mismatch" otherwise, before anything is written). Each entry is written whole or not at all.
Outcome receiveEntries(Services& services, const std::string& file, const Party& receiver,
                       Progress& progress);

// The path a run uses for what the person chose.
std::string syncFilePath(const std::string& chosen);

} // namespace vn::sync

#pragma once

#include "framework/runtime/RuntimeErrors.h"
#include "framework/storage/FileKey.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vn {

class RecordFileDriver;

// One record file of the data folder, to be checked whole.
struct RecordFileToCheck {
    std::string shownName;    // "VN_DATA.TPS", as the person sees it in the folder
    std::string physicalName; // a table of the file, "VN_DATA\!Pwd"
    FileKey key;
    bool holdsPasswords = false; // the file of the Passwords table
};

struct FileDamage {
    std::string shownName;
    std::string finding; // the first thing the check found, as the database library put it
};

enum class ValidationStop {
    None,
    PasswordsFileDamaged, // no record removed from a damaged file
    FilesNotOpened,
    FilesBusy,
    ReadFailed,
    RemoveFailed,
    CommitFailed,
};

struct ValidationRequest {
    std::string ownerKey;              // the field ciphers' key
    FileKey fileKey = FileKey::none(); // the key of the Passwords and settings files
    std::vector<RecordFileToCheck> files;
    int lockWaitSeconds = 10;
};

struct ValidationResult {
    ValidationStop stop = ValidationStop::None;
    std::vector<FileDamage> damaged;
    std::int64_t examined = 0;
    std::int64_t removed = 0;        // committed; 0 after a stop
    std::int64_t undecipherable = 0; // kept: whether their password is blank cannot be told
    ErrorSnapshot fileError;
    bool completed() const { return stop == ValidationStop::None; }
};

// Records done, of total, from the thread that runs the work.
using ValidationProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// "Validate database": checks every given file with the database library's own checks, then
// reads the Passwords table backwards in the file's own order and removes every record of any
// user whose service, URL, name and (deciphered) password are all blank, or whose ID is 0. The
// removals are one transaction: all of them or none. The cipher is the one the settings hold
// when the pass begins; a record that does not decipher is kept.
ValidationResult validateDatabase(RecordFileDriver& driver, const ValidationRequest& request,
                                  const ValidationProgress& progress = {});

// Whether a record counts as empty: all four texts blank (trailing blanks never count), or
// an ID of 0. password is the deciphered field.
bool isEmptyPasswordRecord(std::int64_t id, std::string_view service, std::string_view url,
                           std::string_view name, std::string_view password);

} // namespace vn

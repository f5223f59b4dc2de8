#pragma once

#include "framework/runtime/SecureWipe.h"

#include <optional>
#include <string>

namespace vn {

// The two built-in secrets of the database, each overridable from outside the data folder so
// that an installation can choose its own: an environment variable first, then the
// configuration file ($VARNOLT_CONFIG, else $XDG_CONFIG_HOME/varnolt/varnolt.ini, else
// ~/.config/varnolt/varnolt.ini), section [Database]; otherwise the built-in default.
//   VARNOLT_OWNER_KEY_CONSTANT  / OwnerKeyConstant  the 64-character owner-key constant
//   VARNOLT_WORDLIST_PASSWORD   / WordListPassword  the word-list file's password
struct DatabaseSecrets {
    SecretText ownerKeyConstant;
    SecretText wordListPassword;
};

struct SecretsResult {
    std::optional<DatabaseSecrets> secrets;
    std::string error; // why the configured values cannot be used
};

inline constexpr std::size_t kOwnerKeyLength = 64;

SecretsResult loadDatabaseSecrets();
std::string databaseConfigPath();

// The database owner key: each of the constant's 64 characters is read as a number (a digit its
// value, anything else 0), 3 is added, and the first digit of the sum takes its place.
SecretText buildOwnerKey(const std::string& constant);

// The owner password of the encrypted record files. The field key above counts only the
// constant's digits, so any two letter-only constants give the same key; the files are therefore
// keyed by the whole configured text. The built-in constant keeps its rewritten key as the
// password, since every vault made with the default is keyed so.
SecretText fileKeyPassword(const std::string& constant);

// The owner password the record files had before they were keyed by the whole constant: the
// rewritten constant above. Files made with a configured constant before then still have it.
SecretText earlierFileKeyPassword(const std::string& constant);

// The built-in owner-key constant (what an installation gets when it configures none).
const std::string& builtInOwnerKeyConstant();

} // namespace vn

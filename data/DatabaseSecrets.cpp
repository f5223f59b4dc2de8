/*
 * Finds the settings file and loads the two database secrets. Each secret is taken from its
 * environment variable, then from the [Database] section of that INI file, then from a built-in
 * value. Only the owner-key constant's length is checked, and a wrong length returns an error with
 * no secrets. The remaining functions derive file-key passwords from a constant, either as given
 * or through buildOwnerKey, depending on whether it is the built-in one.
 */
#include "data/DatabaseSecrets.h"

#include "framework/runtime/IniFile.h"

#include <cstdlib>

namespace vn {
namespace {

constexpr const char* kBuiltInOwnerConstant =
    "Vn7#qT2!pL9@xR4$mK8%wZ1^hB6&cJ3*fD5(gS0)yN2-uE7+aQ4=oI9;tW1:rM8,";
constexpr const char* kBuiltInWordListPassword = "lanternquiverharbourmeadowsky";

// An unset variable and an empty one both give "".
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// An empty value at any level falls through to the next, so a secret can never be configured as
// empty.
std::string configured(const char* variable, const char* iniKey, const std::string& iniPath,
                       const char* builtIn) {
    std::string value = environment(variable);
    if (!value.empty())
        return value;
    value = IniFile::read(iniPath, "Database", iniKey);
    return value.empty() ? std::string(builtIn) : value;
}

} // namespace

std::string databaseConfigPath() {
    if (std::string path = environment("VARNOLT_CONFIG"); !path.empty())
        return path;
    if (std::string xdg = environment("XDG_CONFIG_HOME"); !xdg.empty())
        return xdg + "/varnolt/varnolt.ini";
    // With HOME unset, this yields a path starting at the root, "/.config/varnolt/varnolt.ini".
    return environment("HOME") + "/.config/varnolt/varnolt.ini";
}

SecretsResult loadDatabaseSecrets() {
    const std::string path = databaseConfigPath();
    DatabaseSecrets secrets;
    secrets.ownerKeyConstant = SecretText(
        configured("VARNOLT_OWNER_KEY_CONSTANT", "OwnerKeyConstant", path, kBuiltInOwnerConstant));
    secrets.wordListPassword = SecretText(configured(
        "VARNOLT_WORDLIST_PASSWORD", "WordListPassword", path, kBuiltInWordListPassword));
    SecretsResult result;
    // On this error result.secrets stays default-constructed. The message text and kOwnerKeyLength
    // are separate, so they must be changed together.
    if (secrets.ownerKeyConstant.str().size() != kOwnerKeyLength) {
        result.error = "The owner-key constant set in VARNOLT_OWNER_KEY_CONSTANT or in " + path +
                       " must be exactly 64 characters long.";
        return result;
    }
    result.secrets = std::move(secrets);
    return result;
}

const std::string& builtInOwnerKeyConstant() {
    static const std::string constant = kBuiltInOwnerConstant;
    return constant;
}

// Only the built-in constant is transformed; any other configured constant is used unchanged.
SecretText fileKeyPassword(const std::string& constant) {
    if (constant == builtInOwnerKeyConstant())
        return buildOwnerKey(constant);
    return SecretText(constant);
}

// Unlike fileKeyPassword, this always transforms the constant, built-in or not.
SecretText earlierFileKeyPassword(const std::string& constant) {
    return buildOwnerKey(constant);
}

// Each character becomes the first digit of its value plus 3, with any non-digit counting as 0. So
// '4' becomes '7', '8' becomes '1' (from 11) and 'x' becomes '3'. The length never changes.
SecretText buildOwnerKey(const std::string& constant) {
    std::string key = constant;
    for (char& c : key) {
        const int value = (c >= '0' && c <= '9') ? c - '0' : 0;
        c = std::to_string(value + 3).front();
    }
    return SecretText(std::move(key));
}

} // namespace vn

/*
 * Reads the command line into StartupOptions. The Data keyword gives the folder, and directionOf
 * picks the sync direction from the Sync/SYNC keyword or else the switches. User, password and
 * file are filled only when a direction was chosen: each comes from its keywords first and from a
 * bare positional word after that, then is cut to its width.
 */
#include "vault/startup/StartupOptions.h"

#include "framework/runtime/Utf8.h"

#include <initializer_list>

namespace vn {
namespace {

constexpr std::size_t kUserWidth = 128;
constexpr std::size_t kPasswordWidth = 128;
constexpr std::size_t kFileWidth = 255;

bool isBlank(const std::string& text) {
    return trim(text).empty();
}

// The first keyword of the list with a non-blank value.
std::string firstValue(const CommandLine& line, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) {
        std::string value = line.valueOr(keyword);
        if (!isBlank(value))
            return value;
    }
    return {};
}

bool anySwitch(const CommandLine& line, std::initializer_list<const char*> switches) {
    for (const char* s : switches)
        if (line.hasSwitch(s))
            return true;
    return false;
}

SyncDirection directionOf(const CommandLine& line) {
    const std::string keyword = firstValue(line, {"Sync", "SYNC"});
    // A given keyword decides even when its value names neither direction: "Sync=x" together with
    // "/SyncIn" gives None, because the switches are never looked at.
    if (!keyword.empty()) {
        // Only a capital I or O counts; any other value starts the program normally.
        if (keyword.front() == 'I')
            return SyncDirection::Import;
        if (keyword.front() == 'O')
            return SyncDirection::Export;
        return SyncDirection::None;
    }
    if (anySwitch(line, {"/SyncOut", "/Syncout", "/SYNCOUT"}))
        return SyncDirection::Export;
    if (anySwitch(line, {"/SyncIn", "/SYNCIN", "/Syncin"}))
        return SyncDirection::Import;
    return SyncDirection::None;
}

std::string orParameter(std::string value, const CommandLine& line, std::size_t position) {
    // The bare word at position stands in only when the keyword value is blank: position 2 for the
    // user, 3 for the password.
    return isBlank(value) ? line.parameter(position) : value;
}

} // namespace

// With no direction this is always false, whatever the other fields hold.
bool StartupOptions::syncParametersIncomplete() const {
    return sync != SyncDirection::None &&
           (isBlank(user) || isBlank(password.str()) || isBlank(file));
}

StartupOptions readStartupOptions(const CommandLine& commandLine) {
    // Positions count the bare words only: "Data=x /SyncIn anne pw f" names user anne.
    const CommandLine line = commandLine.withKeywords(
        {"Data", "Sync", "SYNC", "User", "Name", "NAME", "Password", "PASSWORD", "File", "FILE"});
    StartupOptions options;
    options.dataFolder = line.valueOr("Data");
    options.sync = directionOf(line);
    // Without a direction the user, password and file stay empty.
    if (options.sync == SyncDirection::None)
        return options;
    options.user =
        cutToWidth(orParameter(firstValue(line, {"User", "Name", "NAME"}), line, 2), kUserWidth);
    options.password = SecretText(cutToWidth(
        orParameter(firstValue(line, {"Password", "PASSWORD"}), line, 3), kPasswordWidth));
    // The file's order differs from the user's and password's: "FILE" is tried only after the
    // fourth bare word, so a fourth bare word wins over "FILE=".
    std::string file = firstValue(line, {"File"});
    if (isBlank(file))
        file = line.parameter(4);
    if (isBlank(file))
        file = line.valueOr("FILE");
    options.file = cutToWidth(file, kFileWidth);
    return options;
}

} // namespace vn

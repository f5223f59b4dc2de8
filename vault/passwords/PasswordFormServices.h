#pragma once

#include "framework/runtime/SecureWipe.h"

#include <functional>
#include <string>

namespace vn {

class Clipboard;
class Clock;
class Desktop;
class FileManager;
class SettingsStore;
class Shell;
class UserInterface;
struct SettingsValues;

// What the password form works with, in the vault and in the monitor program alike. The Users
// record buffer holds the current user; the Passwords record buffer holds the entry.
struct PasswordFormServices {
    FileManager& users;
    FileManager& passwords;
    FileManager& words;
    FileManager& scriptPaste;
    UserInterface& ui;
    Clock& clock;
    Clipboard& clipboard;
    Shell& shell;
    Desktop& desktop;
    SettingsStore& settingsStore;
    const SettingsValues& settings;
    const SecretText& ownerKey;
    int encType = 0;
    // Called after an entry that is (or was) watched by the monitor has been saved, with the
    // entry's user, so that the monitor reads that user's watched entries again.
    std::function<void(const std::string& user)> monitoredEntrySaved;
};

} // namespace vn

#pragma once

#include "crypto/FieldCipher.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "data/settings/SettingsValues.h"
#include "framework/runtime/IniFile.h"

#include <memory>

namespace vn {

class Clock;
class Clipboard;
class Halt;
class MessageManager;
class MonitorClaims;
class RecordFileDriver;
class RecordTable;
class Shell;
class UserInterface;

// Everything the vault's windows share for the life of the program, handed to them instead of
// being kept in scattered globals: the services, the database, the loaded settings, the window
// places and the main window's field cipher.
struct VaultState {
    VaultState(UserInterface& ui_, Clock& clock_, Clipboard& clipboard_, Shell& shell_,
               MessageManager& messages_, Halt& halt_, RecordFileDriver& driver_,
               VaultDatabase& database_, RecordTable& settingsTable_, SettingsStore& settingsStore_,
               SettingsValues settings_)
        : ui(ui_), clock(clock_), clipboard(clipboard_), shell(shell_), messages(messages_),
          halt(halt_), driver(driver_), database(database_), settingsTable(settingsTable_),
          settingsStore(settingsStore_), settings(std::move(settings_)) {}
    VaultState(const VaultState&) = delete;
    VaultState& operator=(const VaultState&) = delete;

    UserInterface& ui;
    Clock& clock;
    Clipboard& clipboard;
    Shell& shell;
    MessageManager& messages;
    Halt& halt;
    RecordFileDriver& driver;
    VaultDatabase& database;
    RecordTable& settingsTable;
    SettingsStore& settingsStore;
    SettingsValues settings;
    IniFile positions{"POSITION.INI"};
    FieldCipher cipher;
    // Shared with the other programs on this data folder, so that one of them types a user's
    // monitored entries; none: the monitor types them without asking.
    MonitorClaims* monitorClaims = nullptr;
};

} // namespace vn

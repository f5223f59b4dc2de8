#pragma once

#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "data/settings/SettingsValues.h"
#include "framework/runtime/IniFile.h"
#include "monitor/MonitorSettings.h"

#include <string>

namespace vn {

class Clipboard;
class Clock;
class Desktop;
class MonitorClaims;
class RecordFileDriver;
class Shell;
class UserInterface;

// The name shown and kept while no user is chosen.
inline constexpr const char* kNoUserSelected = "No User Selected";

// What the monitor program's windows share for the life of the program: the services, the
// database, its working settings, its window-place file and the current user.
struct MonitorState {
    MonitorState(UserInterface& ui_, Clock& clock_, Clipboard& clipboard_, Shell& shell_,
                 Desktop& desktop_, RecordFileDriver& driver_, VaultDatabase& database_,
                 SettingsStore& settingsStore_, MonitorSettings settings_,
                 SettingsValues formSettings_)
        : ui(ui_), clock(clock_), clipboard(clipboard_), shell(shell_), desktop(desktop_),
          driver(driver_), database(database_), settingsStore(settingsStore_), settings(settings_),
          formSettings(std::move(formSettings_)) {}
    MonitorState(const MonitorState&) = delete;
    MonitorState& operator=(const MonitorState&) = delete;

    // A user is chosen (the name is neither blank nor the no-user text).
    bool hasUser() const { return !user.empty() && user != kNoUserSelected; }

    UserInterface& ui;
    Clock& clock;
    Clipboard& clipboard;
    Shell& shell;
    Desktop& desktop;
    RecordFileDriver& driver;
    VaultDatabase& database;
    SettingsStore& settingsStore;
    MonitorSettings settings;
    // The vault's settings as the entry form reads them (tab skipping, dates); never written.
    SettingsValues formSettings;
    // Window places and the list's columns.
    IniFile places{"VNMON.INI"};
    // The session's claims on users' monitored entries, shared with other monitoring programs;
    // none in tests that run a single monitor.
    MonitorClaims* monitorClaims = nullptr;
    // The current user's name, or "No User Selected".
    std::string user = kNoUserSelected;
};

} // namespace vn

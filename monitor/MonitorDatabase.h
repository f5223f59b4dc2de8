#pragma once

#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"

#include <memory>

namespace vn {

class Clock;
class Halt;
class MessageManager;
class RecordFileDriver;
class RecordTable;
class UserInterface;
struct DatabaseSecrets;

// The text that ends the monitor program on a data folder the vault has not set up.
inline constexpr const char* kRunVaultFirst =
    "You must run the main Varnolt program before you can use the Varnolt Monitor.";

// The database of the current folder as the monitor program opens it: the vault's tables
// (made ready the way the vault does it) and the settings table, which must already hold the
// settings the vault writes on its first run. The monitor never sets a folder up itself.
class MonitorDatabase {
public:
    MonitorDatabase(RecordFileDriver& driver, MessageManager& messages,
                    const DatabaseSecrets& secrets, Clock& clock, UserInterface& ui, Halt& halt);
    ~MonitorDatabase();
    MonitorDatabase(const MonitorDatabase&) = delete;
    MonitorDatabase& operator=(const MonitorDatabase&) = delete;

    // False, after telling the person, when the program cannot go on: the folder has no
    // settings (the vault never ran here) or its files cannot be used. On true the settings,
    // passwords and users tables are open until the object goes.
    bool open();

    VaultDatabase& database() { return m_database; }
    SettingsStore& settings() { return *m_store; }

private:
    bool mainFileHoldsData() const;

    RecordFileDriver& m_driver;
    UserInterface& m_ui;
    Halt& m_halt;
    VaultDatabase m_database;
    std::unique_ptr<RecordTable> m_settingsTable;
    std::unique_ptr<SettingsStore> m_store;
    Clock& m_clock;
    bool m_tablesOpen = false;
};

} // namespace vn

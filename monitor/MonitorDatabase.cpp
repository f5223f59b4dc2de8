/*
 * Opens the current folder's vault database for the monitor and refuses a folder the vault has not
 * set up. open() first checks that the main file exists and holds data, then lets the vault
 * database prepare the folder. It then opens the settings table through the older open check,
 * wraps that table in a settings store, and finally opens the configuration, passwords and users
 * tables. The destructor closes those three tables only if open() got that far.
 */
#include "monitor/MonitorDatabase.h"

#include "data/TableInfo.h"
#include "framework/files/OpenCheck.h"
#include "framework/messages/LegacyMessages.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/RecordFileDriver.h"
#include "framework/storage/RecordFileName.h"

#include <filesystem>

namespace vn {
namespace {

constexpr const char* kProgramTitle = "Varnolt Monitor";

void tell(UserInterface& ui, const std::string& text) {
    ui.message({kProgramTitle, text, Icon::Exclamation, ButtonOk, ButtonOk});
}

} // namespace

MonitorDatabase::MonitorDatabase(RecordFileDriver& driver, MessageManager& messages,
                                 const DatabaseSecrets& secrets, Clock& clock, UserInterface& ui,
                                 Halt& halt)
    : m_driver(driver), m_ui(ui), m_halt(halt), m_database(driver, messages, secrets, clock),
      m_clock(clock) {}

MonitorDatabase::~MonitorDatabase() {
    if (m_tablesOpen) {
        m_database.users().close();
        m_database.passwords().close();
        m_database.configuration().close();
    }
    // The store was given *m_settingsTable, so it is released before that table closes.
    m_store.reset();
    if (m_settingsTable && m_settingsTable->isOpen())
        m_settingsTable->close();
}

// The settings live in the vault's main file; without it (or with an empty one) the vault has
// never run here, and nothing is created.
bool MonitorDatabase::mainFileHoldsData() const {
    RecordFileName name;
    // A physical name that does not parse counts as no data.
    if (!parseRecordFileName(configurationTable().physicalName, name))
        return false;
    std::error_code error;
    // The error_code forms keep a missing or unreadable file from throwing; a zero size or any
    // error reports no data.
    return std::filesystem::exists(name.file, error) &&
           std::filesystem::file_size(name.file, error) != 0 && !error;
}

bool MonitorDatabase::open() {
    if (!mainFileHoldsData()) {
        tell(m_ui, kRunVaultFirst);
        return false;
    }
    const std::vector<VaultDatabase::Problem> problems = m_database.prepareDataFolder();
    if (!problems.empty()) {
        std::string text;
        for (const auto& problem : problems)
            text += problem.table + ": " + problem.text + "\n";
        m_ui.message({"File Access Error", text + "Varnolt Monitor cannot use this data folder.",
                      Icon::Exclamation, ButtonOk, ButtonOk});
        return false;
    }

    // As in the vault: the settings table is opened with the older open check, which ends the
    // program with "Disk Error" when it can be neither opened nor created.
    const TableInfo& info = configurationTable();
    m_settingsTable =
        m_driver.table(info.description, info.physicalName, m_database.ownerFileKey());
    LegacyMessages legacy(m_ui, m_halt);
    OpenCheckRequest request;
    request.fileName = info.physicalName;
    openCheck(*m_settingsTable, request, legacy, m_halt);
    m_store = std::make_unique<SettingsStore>(
        m_driver, *m_settingsTable, m_ui, m_clock, [this, request]() mutable {
            LegacyMessages again(m_ui, m_halt);
            openCheck(*m_settingsTable, request, again, m_halt);
            return true;
        });
    // A table that opens but holds nothing means the vault never wrote its first-run settings.
    if (m_store->isEmpty()) {
        tell(m_ui, kRunVaultFirst);
        return false;
    }

    m_database.configuration().open();
    m_database.passwords().open();
    m_database.users().open();
    m_tablesOpen = true;
    return true;
}

} // namespace vn

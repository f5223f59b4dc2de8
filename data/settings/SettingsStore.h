#pragma once

#include "data/settings/SettingsValues.h"

#include <functional>
#include <string>

namespace vn {

class Clock;
class RecordFileDriver;
class RecordTable;
class UserInterface;

// The settings table: one row per setting name with its value as text, shared by every user and
// both programs. Reads and writes report their errors to the person and never stop the caller.
class SettingsStore {
public:
    // The table is opened by the caller (shared, read and write); ensureOpen is asked to open
    // it again when a read finds it closed.
    SettingsStore(RecordFileDriver& driver, RecordTable& table, UserInterface& ui, Clock& clock,
                  std::function<bool()> ensureOpen = {});

    // The value, blank when the row is missing or cannot be read.
    std::string read(const std::string& name);
    // Numbers are stored as decimal text; anything that is not a number reads as 0.
    long readNumber(const std::string& name);
    bool write(const std::string& value, const std::string& name);
    bool writeNumber(long value, const std::string& name);
    bool isEmpty();

    // The vault's start-up: fills a new table, brings the version up to date, applies the
    // load-time rules and answers the values. The writes run as one batch.
    SettingsValues loadAtStartup();
    // Reads every value without the start-up writes. The Options window and a later re-read
    // raise a send interval below 20 to 20 and a group size of 0 to 7, in memory only.
    SettingsValues reload();

private:
    SettingsValues readAll();

    RecordFileDriver& m_driver;
    RecordTable& m_table;
    UserInterface& m_ui;
    Clock& m_clock;
    std::function<bool()> m_ensureOpen;
};

// Text to number as the settings read it: leading blanks, an optional sign and digits; anything
// else (or nothing) is 0.
long settingNumber(const std::string& text);

} // namespace vn

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vn {

class RecordFileDriver;
class RecordTable;
struct FileManagerSetup;

// The five orders of the password list: the tab numbers as stored in the window-position file.
enum class PasswordListTab { Service = 1, Url = 2, Name = 3, Date = 4, Expired = 5 };

// The key behind a tab ("P_:KEYSERVICE", ...).
const char* keyNameOf(PasswordListTab tab);
// A stored tab number, or Service for anything else.
PasswordListTab tabFromNumber(long number);

// What a list row shows of an entry, and what finds the entry again. No password.
struct PasswordRow {
    std::int64_t id = 0;
    std::string service;
    std::string url;
    std::string name;
    std::string notes; // the first 255 bytes
    long expiryDate = 0;
    long lastChangeDate = 0;
    long lastChangeTime = 0;
    std::string user;
    long monitor = 0;     // the entry's monitor flag
    std::string fileName; // the program or document started before a send
};

// Reads one user's entries in a tab's order, a batch at a time, through a table object of its
// own so that its place survives whatever other windows do with the shared one. The "Expired"
// order lists only entries whose expiry date is set and not after today.
class PasswordRowReader {
public:
    PasswordRowReader(RecordFileDriver& driver, const FileManagerSetup& passwords);
    ~PasswordRowReader();
    PasswordRowReader(const PasswordRowReader&) = delete;
    PasswordRowReader& operator=(const PasswordRowReader&) = delete;

    // Opens the table; the driver's code (0 when it opened).
    int open();
    // Starts again from the first row.
    void start(const std::string& user, PasswordListTab tab, long today);
    // Up to count further rows; fewer at the end.
    std::vector<PasswordRow> read(std::size_t count);
    bool atEnd() const { return m_atEnd; }

private:
    std::unique_ptr<RecordTable> m_table;
    std::string m_user;
    PasswordListTab m_tab = PasswordListTab::Service;
    long m_today = 0;
    bool m_atEnd = true;
};

} // namespace vn

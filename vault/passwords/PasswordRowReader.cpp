/*
 * Reads one user's password entries from the password table in the order of one of five keys, as
 * rows that carry everything a list shows but never the password. keyNameOf maps a tab to its key,
 * and tabFromNumber turns a stored number back into a tab. A reader is opened once. start then
 * places it at a user's first entry for a tab, and read hands out batches until atEnd turns true.
 * Calling start again begins the reading anew, for example after the tab changes.
 */
#include "vault/passwords/PasswordRowReader.h"

#include "framework/files/FileManagerSetup.h"
#include "framework/runtime/Utf8.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

namespace vn {
namespace {

constexpr std::size_t kNotesShown = 255;

} // namespace

const char* keyNameOf(PasswordListTab tab) {
    switch (tab) {
    case PasswordListTab::Service:
        return "P_:KEYSERVICE";
    case PasswordListTab::Url:
        return "P_:KEYURL";
    case PasswordListTab::Name:
        return "P_:KEYNAME";
    case PasswordListTab::Date:
        return "P_:KEYDATECHANGED";
    case PasswordListTab::Expired:
        return "P_:KEYEXPIRYDATE";
    }
    // Reached only by a value outside the five enumerators, such as a bad cast; it falls back to
    // the Service key.
    return "P_:KEYSERVICE";
}

PasswordListTab tabFromNumber(long number) {
    // Example: 3 gives Name and 5 gives Expired, while 0, 6 or -1 give Service.
    if (number >= 1 && number <= 5) {
        return static_cast<PasswordListTab>(number);
    }
    return PasswordListTab::Service;
}

PasswordRowReader::PasswordRowReader(RecordFileDriver& driver, const FileManagerSetup& passwords)
    : m_table(driver.table(passwords.description, passwords.physicalName, passwords.key)) {}

PasswordRowReader::~PasswordRowReader() {
    if (m_table->isOpen()) {
        m_table->close();
    }
}

int PasswordRowReader::open() {
    // A second open leaves the table as it is and does not send the option again.
    if (m_table->isOpen()) {
        return file_code::kOk;
    }
    const int code = m_table->open(kModeReadOnlyShared);
    if (code == file_code::kOk) {
        // The option is sent only after a successful open.
        m_table->sendOption("QUICKSCAN=on");
    }
    return code;
}

void PasswordRowReader::start(const std::string& user, PasswordListTab tab, long today) {
    m_user = user;
    m_tab = tab;
    m_today = today;
    // Set before the open check, so a reader whose table is not open yields no rows from read.
    m_atEnd = true;
    if (!m_table->isOpen()) {
        return;
    }
    const TableDescription& description = m_table->description();
    RecordBuffer from(m_table->descriptionPtr());
    from.setText(from.field("P_:USER"), user);
    if (tab == PasswordListTab::Expired) {
        // Entries without an expiry date (0) sort first and are never expired.
        from.setInteger(from.field("P_:EXPIRYDATE"), 1);
    }
    // The start record holds only the user, plus an expiry of 1 for Expired, so the position
    // begins at that user's first entry in the tab's key.
    KeyPosition position;
    position.key = description.keyIndex(keyNameOf(tab));
    position.start = &from;
    position.fixedComponents = 1;
    // A failed positioning leaves the reader at its end, so read returns nothing.
    m_atEnd = m_table->setPosition(position) != file_code::kOk;
}

std::vector<PasswordRow> PasswordRowReader::read(std::size_t count) {
    std::vector<PasswordRow> rows;
    if (m_atEnd) {
        return rows;
    }
    // The field numbers are looked up once per batch rather than once per row.
    RecordBuffer record(m_table->descriptionPtr());
    const int id = record.field("P_:ID");
    const int user = record.field("P_:USER");
    const int service = record.field("P_:SERVICE");
    const int url = record.field("P_:URL");
    const int name = record.field("P_:NAME");
    const int notes = record.field("P_:NOTES");
    const int expiry = record.field("P_:EXPIRYDATE");
    const int changeDate = record.field("P_:LASTCHANGEDATE");
    const int changeTime = record.field("P_:LASTCHANGETIME");
    const int monitor = record.field("P_:MONITOR");
    const int fileName = record.field("P_:FILENAME");
    // A count of 0 returns an empty batch and leaves atEnd as it was.
    while (rows.size() < count) {
        // Any code other than kOk ends the reading, whether the cause is the end of the key or an
        // error.
        if (m_table->next(record) != file_code::kOk) {
            m_atEnd = true;
            break;
        }
        // Rows arrive by rising expiry date, so the first entry dated after today ends the list.
        // With today at 100, entries expiring on 40 and 100 are listed, and one expiring on 101
        // stops the reading.
        if (m_tab == PasswordListTab::Expired && record.integer(expiry) > m_today) {
            m_atEnd = true;
            break;
        }
        PasswordRow row;
        row.id = record.integer(id);
        row.user = std::string(record.text(user));
        row.service = std::string(record.text(service));
        row.url = std::string(record.text(url));
        row.name = std::string(record.text(name));
        // A long note is shortened to 255 bytes for display.
        row.notes = cutToWidth(record.text(notes), kNotesShown);
        row.expiryDate = static_cast<long>(record.integer(expiry));
        row.lastChangeDate = static_cast<long>(record.integer(changeDate));
        row.lastChangeTime = static_cast<long>(record.integer(changeTime));
        row.monitor = static_cast<long>(record.integer(monitor));
        row.fileName = std::string(record.text(fileName));
        rows.push_back(std::move(row));
    }
    // The record held the entry's enciphered password fields; nothing of it is kept.
    record.clear();
    return rows;
}

} // namespace vn

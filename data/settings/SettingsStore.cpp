/*
 * Stores each setting as one text row keyed by its name. read and write look the row up through
 * key 0; write adds a missing row from the table's initial values. Any failure other than a
 * missing row is shown to the person as a message. Numbers pass through decimal text, and
 * settingNumber turns anything else into 0. loadAtStartup fills an empty table, stamps the version
 * and enforces minimum values, writing them back in one transaction when it can. reload applies
 * looser minimums in memory only.
 */
#include "data/settings/SettingsStore.h"

#include "data/TableInfo.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace vn {
namespace {

using namespace file_code;

constexpr int kNameField = 0;
constexpr int kValueField = 1;
constexpr int kNameKey = 0;
constexpr std::size_t kNameWidth = 40;
constexpr long kStartupMinimumInterval = 25;
constexpr long kMinimumInterval = 20;
constexpr long kDefaultGroupSize = 7;
constexpr int kBatchTimeoutSeconds = 10;

// Cuts or pads the name to exactly 40 characters for messages, so "VN_GD" is followed by 35
// spaces.
std::string paddedName(const std::string& name) {
    std::string padded = cutToWidth(name, kNameWidth);
    padded.resize(kNameWidth, ' ');
    return padded;
}

// Uses the file driver's own text when the last error came from the driver, and the general error
// text otherwise.
std::string storeErrorText() {
    const ErrorSnapshot errors = currentErrors();
    return errors.code == kFileDriverErrorCode ? errors.fileText : errors.text;
}

// Only the low 8 bits count, so a stored 256 or 512 is treated like 0.
bool lowByteIsZero(long value) {
    return (value & 0xFF) == 0;
}

} // namespace

// Accepts blanks, one optional sign and decimal digits only. " -15 " gives -15, while "+", "12a"
// and values outside long's range all give 0.
long settingNumber(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty())
        return 0;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size())
        return 0;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9')
            return 0;
    // errno is cleared first because strtol sets it only on overflow, so a leftover ERANGE would
    // otherwise turn a good value into 0.
    errno = 0;
    const long value = std::strtol(t.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

SettingsStore::SettingsStore(RecordFileDriver& driver, RecordTable& table, UserInterface& ui,
                             Clock& clock, std::function<bool()> ensureOpen)
    : m_driver(driver), m_table(table), m_ui(ui), m_clock(clock),
      m_ensureOpen(std::move(ensureOpen)) {}

std::string SettingsStore::read(const std::string& name) {
    if (!m_table.isOpen() && m_ensureOpen)
        m_ensureOpen();
    RecordBuffer row(m_table.descriptionPtr());
    row.setText(kNameField, name);
    const int code = m_table.get(kNameKey, row);
    if (code == kOk)
        return std::string(row.text(kValueField));
    // A missing row is silently blank; only other lookup failures reach the person.
    if (code != kRecordNotFound) {
        m_ui.message({"Error!",
                      "Error retrieving configuration information code " + paddedName(name) +
                          " - " + storeErrorText(),
                      Icon::Exclamation, ButtonOk, ButtonOk});
    }
    return {};
}

long SettingsStore::readNumber(const std::string& name) {
    return settingNumber(read(name));
}

bool SettingsStore::write(const std::string& value, const std::string& name) {
    if (!m_table.isOpen() && m_ensureOpen)
        m_ensureOpen();
    RecordBuffer row(m_table.descriptionPtr());
    row.setText(kNameField, name);
    int code = m_table.get(kNameKey, row);
    // The lookup chooses between adding and updating; any other lookup code skips both and is
    // reported below.
    if (code == kRecordNotFound) {
        // Clearing drops the name set for the lookup, so today's initial values go in first and
        // the name and value are set over them.
        row.clear();
        configurationTable().initialValues(row, m_clock.today());
        row.setText(kNameField, name);
        row.setText(kValueField, value);
        code = m_table.add(row);
    } else if (code == kOk) {
        row.setText(kValueField, value);
        code = m_table.put(row);
    }
    if (code == kOk)
        return true;
    m_ui.message({"Error!",
                  "Error writing configuration information.  Code " + paddedName(name) + " - " +
                      storeErrorText(),
                  Icon::Exclamation, ButtonOk, ButtonOk});
    return false;
}

bool SettingsStore::writeNumber(long value, const std::string& name) {
    return write(std::to_string(value), name);
}

// A failed count also answers false, so a table that cannot be counted is never filled with
// defaults.
bool SettingsStore::isEmpty() {
    std::int64_t count = 0;
    return m_table.recordCount(count) == kOk && count == 0;
}

SettingsValues SettingsStore::readAll() {
    SettingsValues v;
    v.version = read(setting::kVersion);
    v.skipCopyPaste = readNumber(setting::kSkip) != 0;
    v.clearClipboardSeconds = readNumber(setting::kClearClipboard);
    v.idleMinutes = readNumber(setting::kIdleMinutes);
    v.trayMode = readNumber(setting::kTray);
    v.hideClipboard = readNumber(setting::kHideClipboard) != 0;
    v.dateFormat = read(setting::kDateFormat);
    v.fontColour = read(setting::kFontColour);
    v.fontStyle = read(setting::kFontStyle);
    v.fontSize = read(setting::kFontSize);
    v.fontType = read(setting::kFontType);
    v.sendInterval = readNumber(setting::kSendInterval);
    // Kept in one byte, as the cipher type always was.
    v.encType = static_cast<int>(readNumber(setting::kEncType) & 0xFF);
    v.groupSize = readNumber(setting::kGroupSize);
    v.monitorAtStart = readNumber(setting::kMonitorActive) != 0;
    return v;
}

SettingsValues SettingsStore::loadAtStartup() {
    // A table opened read-only (no write access to the data folder) gets the same load-time
    // rules in memory, without a failed write reported for each.
    const bool writable = !m_table.isReadOnly();
    RecordTable* tables[] = {&m_table};
    // The writes form one transaction only when the table is writable and the driver begins one;
    // otherwise each write stands alone.
    const bool batch = writable && m_driver.beginTransaction(tables, kBatchTimeoutSeconds) == kOk;

    if (writable && isEmpty()) {
        // A new database: the settings start from their defaults (nothing is carried over from
        // an older installation's store).
        write("1", setting::kSkip);
        for (const char* name : {setting::kClearClipboard, setting::kIdleMinutes, setting::kTray,
                                 setting::kHideClipboard, setting::kSendInterval,
                                 setting::kGroupSize, setting::kMonitorActive})
            write("0", name);
    }
    // Rewritten on every writable start, so the row always holds this program's version.
    if (writable)
        write(kProgramVersion, setting::kVersion);
    // The cipher in force is stored from the first start on (a missing row reads as 0, and 0 is
    // what such a database holds), so that every program reads it from the table.
    if (writable && trim(read(setting::kEncType)).empty())
        write("0", setting::kEncType);

    // Read after the writes above, so a new table yields a send interval of 0 and a group size of
    // 0, which the rules below raise.
    SettingsValues v = readAll();
    bool monitorRaised = false;
    // A stored 10 becomes 25 in memory and, when writable, in the table.
    if (v.sendInterval < kStartupMinimumInterval) {
        v.sendInterval = kStartupMinimumInterval;
        if (writable)
            writeNumber(v.sendInterval, setting::kSendInterval);
    }
    if (lowByteIsZero(v.groupSize)) {
        v.groupSize = kDefaultGroupSize;
        monitorRaised = true;
        if (writable) {
            writeNumber(v.groupSize, setting::kGroupSize);
            writeNumber(1, setting::kMonitorActive);
        }
    }
    // When writable the flag is read back, so it is set only if a write stored 1. Read-only, a
    // replaced group size also counts as monitoring on.
    v.monitorAtStart = (monitorRaised && !writable) || readNumber(setting::kMonitorActive) != 0;

    // A failed commit is rolled back; the values returned are the in-memory ones either way.
    if (batch && m_driver.commit() != kOk)
        m_driver.rollback();
    return v;
}

// Applies the floor of 20 and nothing is written. Also reads the three flags only the monitor
// program uses.
SettingsValues SettingsStore::reload() {
    SettingsValues v = readAll();
    if (v.sendInterval < kMinimumInterval)
        v.sendInterval = kMinimumInterval;
    if (lowByteIsZero(v.groupSize))
        v.groupSize = kDefaultGroupSize;
    v.stayOnTop = readNumber(setting::kStayOnTop) != 0;
    v.askOnRestore = readNumber(setting::kAskOnRestore) != 0;
    v.askBeforeMinimise = readNumber(setting::kAskBeforeMinimise) != 0;
    return v;
}

} // namespace vn

/*
 * Imports accounts from a delimited file into the passwords table for one user, driven by start,
 * repeated step calls and finish (which the destructor also runs). When no transaction is open,
 * step opens one with beginBatch and then runs importLine for each line. It commits after the
 * commit interval, at the end of the file or on a stop. importLine fills a blank record through
 * fillRecord and completes the service, user and confirm fields. It then enciphers a typed
 * password and adds the record through addRecord, which takes ids from a counter reread in each
 * transaction. Lines that fail are collected for failureReport.
 */
#include "data/exchange/PasswordImport.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "data/TableInfo.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/ExchangeValues.h"
#include "data/exchange/StoredPasswordText.h"
#include "framework/files/FileManager.h"
#include "framework/files/FileMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <algorithm>
#include <cstdio>

namespace vn {
namespace {

// The number of seconds beginTransaction may wait for the table.
constexpr int kTransactionTimeoutSeconds = 10;
// Ids tried in a row before the person is asked whether to go on.
constexpr int kNumberingAttempts = 3;
constexpr std::size_t kReportedFailures = 20;

std::string errorLine(int code) {
    const ErrorSnapshot errors = currentErrors();
    std::string text = fileErrorText(code);
    if (code == file_code::kDriverError && !errors.fileText.empty())
        text += " (" + errors.fileText + ")";
    return "Error #" + std::to_string(code) + " - " + text;
}

std::string serviceNumber(std::int64_t count) {
    char digits[32];
    // Zero-padded to six digits: a count of 42 gives "Service #000042", and larger counts just get
    // more digits.
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(count));
    return std::string("Service #") + digits;
}

} // namespace

PasswordImport::PasswordImport(Services services, std::string user, ImportPlan plan)
    : m_services(services), m_user(std::move(user)), m_plan(std::move(plan)) {}

PasswordImport::~PasswordImport() {
    finish();
}

bool PasswordImport::start() {
    FileManager& passwords = m_services.passwords;
    if (passwords.open() != FileLevel::Ok)
        return false;
    // Set before use(), so that finish closes the table even when it cannot be used.
    m_opened = true;
    if (passwords.use() != FileLevel::Ok || passwords.readOnly()) {
        if (passwords.readOnly())
            passwords.report(file_message::kAccessDenied);
        // finish also closes the import file, so a failed start leaves nothing open.
        finish();
        return false;
    }
    m_table = &passwords.table();
    DelimitedFile& file = m_services.file;
    file.rewind();
    m_more = file.readLine();
    if (m_more && m_plan.stripHeader)
        m_more = file.readLine();
    return true;
}

int PasswordImport::percent() const {
    const std::int64_t size = m_services.file.fileSize();
    // An empty or unknown size counts as done.
    if (size <= 0)
        return 100;
    // For example, 512 bytes read out of 2048 gives 25; min keeps the result at 100 or below.
    return static_cast<int>(std::min<std::int64_t>(100, m_services.file.bytesRead() * 100 / size));
}

bool PasswordImport::beginBatch() {
    RecordTable* tables[] = {m_table};
    RecordFileDriver& driver = m_services.passwords.driver();
    // On failure the problem is reported here, and step then stops the import.
    if (driver.beginTransaction(tables, kTransactionTimeoutSeconds) != file_code::kOk) {
        m_services.passwords.report(file_message::kTransactionCancelled);
        return false;
    }
    m_inTransaction = true;
    m_batchStart = std::chrono::steady_clock::now();
    // Remembered so that a failed commit can name the lines it lost.
    m_batchFirstLine = m_services.file.lineNumber();
    m_batchAdded = 0;
    // No other writer can add while the transaction lasts: numbers and the count are kept here.
    RecordBuffer probe(m_table->descriptionPtr());
    const int idKey = m_table->description().keyIndex("P_:KEYID");
    m_nextId = 1;
    // Starts from the highest id on the id key plus one; an empty table starts at 1.
    if (m_table->setPosition({idKey, nullptr}) == file_code::kOk &&
        m_table->previous(probe) == file_code::kOk)
        m_nextId = probe.integer(probe.field("P_:ID")) + 1;
    // The count feeds serviceNumber for lines without a service. It is reset before the table
    // fills it in.
    m_count = 0;
    m_table->recordCount(m_count);
    return true;
}

bool PasswordImport::commitBatch() {
    if (!m_inTransaction)
        return true;
    // Cleared before committing, so a later finish neither commits nor rolls back this transaction
    // again.
    m_inTransaction = false;
    RecordFileDriver& driver = m_services.passwords.driver();
    const int code = driver.commit();
    if (code == file_code::kOk)
        return true;
    const std::string reason = errorLine(code);
    driver.rollback();
    // Lines from the rolled-back transaction no longer count as added. One failure entry covers
    // them all, and the import stops.
    m_added -= m_batchAdded;
    m_failures.push_back({m_batchFirstLine, "Lines from here to line " +
                                                std::to_string(m_services.file.lineNumber()) +
                                                " were not added: " + reason});
    m_stopped = true;
    return false;
}

bool PasswordImport::step(int lines) {
    if (!m_more || m_stopped || m_table == nullptr)
        return false;
    // If no transaction can be opened, nothing is read and the import stops.
    if (!m_inTransaction && !beginBatch()) {
        m_stopped = true;
        return false;
    }
    for (int i = 0; i < lines && m_more; ++i) {
        if (importLine() == Added::Stop) {
            m_stopped = true;
            break;
        }
        // The next line is read whatever importLine returned, so a skipped or failed line does not
        // end the import.
        m_more = m_services.file.readLine();
    }
    // With the default 250 ms, one transaction spans as many steps as fit in that time; an
    // interval of zero commits after every step.
    const bool due = std::chrono::steady_clock::now() - m_batchStart >= m_commitEvery;
    if (!m_more || m_stopped || due)
        commitBatch();
    return m_more && !m_stopped;
}

void PasswordImport::finish() {
    // finish may run more than once: commitBatch returns at once outside a transaction, and the
    // table is closed only while m_opened is set.
    commitBatch();
    m_services.file.close();
    m_table = nullptr;
    if (m_opened) {
        m_opened = false;
        m_services.passwords.close();
    }
}

void PasswordImport::fail(std::string text) {
    m_failures.push_back({m_services.file.lineNumber(), std::move(text)});
}

bool PasswordImport::fillRecord(RecordBuffer& record, bool& enciphered, std::string& problem) {
    DelimitedFile& file = m_services.file;
    const auto& fields = exchangeFields();
    // Every planned column is read in turn, assigned or not, so the file's fields stay lined up
    // with the columns. One column may feed several fields.
    for (std::size_t column = 0; column < m_plan.pictures.size(); ++column) {
        file.nextField();
        for (std::size_t target = 0; target < kExchangeFieldCount; ++target) {
            if (m_plan.targetColumn[target] != static_cast<int>(column))
                continue;
            const std::string& value = file.takeField(m_plan.pictures[column]);
            const int field = record.field(fields[target].recordField);
            if (target == kExchangePasswordField) {
                const std::size_t width =
                    record.description().fields()[static_cast<std::size_t>(field)].width;
                // A hex-marked text of exactly the field's width is stored as the enciphered bytes
                // themselves.
                if (auto bytes = storedPasswordBytes(value, width)) {
                    record.setBytes(field, *bytes);
                    enciphered = true;
                } else {
                    const std::string_view text = cutUtf8(value, width);
                    record.setBytes(field, text);
                    // Filling the whole field: taken as enciphered already.
                    enciphered = text.size() >= width;
                }
            } else if (!storeExchangeValue(record, field, value)) {
                problem = "The value of " + std::string(fields[target].name) + " is out of range";
                return false;
            }
        }
    }
    return true;
}

PasswordImport::Added PasswordImport::importLine() {
    RecordBuffer record(m_table->descriptionPtr());
    record.clear();
    bool enciphered = false;
    std::string problem;
    if (!fillRecord(record, enciphered, problem)) {
        fail(problem);
        return Added::Failed;
    }
    const int service = record.field("P_:SERVICE");
    const int name = record.field("P_:NAME");
    const int url = record.field("P_:URL");
    // Lines with neither a service nor a name are counted as skipped, not as failures.
    if (record.text(service).empty() && record.text(name).empty()) {
        ++m_skipped;
        return Added::Skipped;
    }
    if (record.text(service).empty()) {
        // Without a service, the URL is used, or else a number from the table's count, such as
        // "Service #000017".
        const std::string fallback =
            record.text(url).empty() ? serviceNumber(m_count) : std::string(record.text(url));
        record.setText(service, fallback);
    }
    record.setText(record.field("P_:USER"), m_user);
    const int password = record.field("P_:PASSWORD");
    // The confirm field gets the password's bytes before any enciphering.
    record.setBytes(record.field("P_:CONFIRMPASSWORD"), record.bytes(password));
    // Passwords taken as already enciphered are stored as read; the rest are enciphered with the
    // owner's key and the database cipher.
    if (!enciphered) {
        int libraryError = 0;
        if (encryptPassword(passwordFieldsOf(record), m_services.ownerKey.str(), m_services.encType,
                            &libraryError) != FieldCipher::kOk) {
            record.clear();
            fail("The password could not be enciphered (cipher error " +
                 std::to_string(libraryError) + ")");
            return Added::Failed;
        }
    }
    // The range check runs on the finished record, enciphered password included.
    if (const auto check = failedRangeCheck(passwordsTable(), record)) {
        fail("The value of " + check->fieldText + " must be between " + check->rangeText + ".");
        return Added::Failed;
    }
    const Added added = addRecord(record, problem);
    if (added == Added::Failed)
        fail(problem);
    record.clear();
    return added;
}

PasswordImport::Added PasswordImport::addRecord(RecordBuffer& record, std::string& problem) {
    const int id = record.field("P_:ID");
    const int idKey = m_table->description().keyIndex("P_:KEYID");
    for (;;) {
        for (int attempt = 0; attempt < kNumberingAttempts; ++attempt) {
            // Each try starts with an empty identity and the current next id.
            record.setIdentity({});
            record.setInteger(id, m_nextId);
            const int code = m_table->add(record);
            if (code == file_code::kOk) {
                // The counters move only on success; m_batchAdded lets a failed commit take its
                // additions back.
                ++m_nextId;
                ++m_count;
                ++m_added;
                ++m_batchAdded;
                return Added::Yes;
            }
            // Any error other than a duplicate key shows a message and stops the whole import.
            if (code != file_code::kDuplicateKey) {
                m_services.ui.message(
                    {"Cannot ADD to Passwords!", errorLine(code), Icon::Hand, ButtonOk, ButtonOk});
                return Added::Stop;
            }
            int key = -1;
            m_table->findDuplicateKey(record, key);
            // A duplicate on another key is the line's own problem. The line fails, naming that
            // key's description when the index is known, and the import goes on.
            if (key != idKey) {
                const auto& descriptions = passwordsTable().keyDescriptions;
                problem = errorLine(code);
                if (key >= 0 && static_cast<std::size_t>(key) < descriptions.size())
                    problem += " (" + descriptions[static_cast<std::size_t>(key)] + ")";
                return Added::Failed;
            }
            // The number is taken after all: the highest number again.
            RecordBuffer probe(m_table->descriptionPtr());
            // If the row cannot be read, m_nextId stays as it was and the next try uses the same
            // id.
            if (m_table->setPosition({idKey, nullptr}) == file_code::kOk &&
                m_table->previous(probe) == file_code::kOk)
                m_nextId = probe.integer(id) + 1;
        }
        // After three ids in a row are found taken, the person is asked. Going on allows three
        // more tries, and any other answer stops the import.
        if (m_services.passwords.report(file_message::kAutoIncrementError) != ResultGoOn)
            return Added::Stop;
    }
}

std::string PasswordImport::failureReport() const {
    std::string text;
    // Only the first 20 failures are listed: 23 failures give 20 lines followed by "... and 3 more
    // lines".
    for (std::size_t i = 0; i < m_failures.size() && i < kReportedFailures; ++i) {
        if (!text.empty())
            text += '\n';
        text += "Line " + std::to_string(m_failures[i].line) + ": " + m_failures[i].text;
    }
    if (m_failures.size() > kReportedFailures)
        text +=
            "\n... and " + std::to_string(m_failures.size() - kReportedFailures) + " more lines";
    return text;
}

} // namespace vn

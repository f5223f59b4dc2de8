#pragma once

#include "data/exchange/ImportMapping.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/RecordBuffer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vn {

class DelimitedFile;
class FileManager;
class RecordTable;
class UserInterface;

// A line of the file that could not be added, and why.
struct ImportFailure {
    std::int64_t line = 0;
    std::string text; // "Error #<code> - <text>"
};

// Adds one account per line of an open file for one user, a few lines at a time so that a
// window can stay responsive between them. Each line starts from a blank record. The lines go
// into the table in transactions (one per commitEvery of work, not one per line); a line that
// cannot be added is kept in failures() with its line number and the others go on.
class PasswordImport {
public:
    struct Services {
        DelimitedFile& file;
        FileManager& passwords;
        UserInterface& ui;
        const SecretText& ownerKey;
        int encType = 0;
    };

    static constexpr int kLinesPerStep = 25;

    PasswordImport(Services services, std::string user, ImportPlan plan);
    ~PasswordImport();
    PasswordImport(const PasswordImport&) = delete;
    PasswordImport& operator=(const PasswordImport&) = delete;

    // How long the lines of one transaction may take before it is committed; zero commits
    // after every step.
    void setCommitEvery(std::chrono::milliseconds interval) { m_commitEvery = interval; }

    // Opens the table, rewinds the file, skips the header line when asked and reads the first
    // line. False when the table cannot be used (reported).
    bool start();
    // Handles up to lines lines. False when nothing is left to do (the end of the file, or an
    // error that stops the import).
    bool step(int lines = kLinesPerStep);
    // Commits what was added, closes the table and the file. Called by the destructor too.
    void finish();

    // Of the file read so far, as a whole percentage (at most 100).
    int percent() const;
    long added() const { return m_added; }
    long skipped() const { return m_skipped; }
    bool stopped() const { return m_stopped; }
    const std::vector<ImportFailure>& failures() const { return m_failures; }
    // The failures as one text for the person (the first ones, and how many more).
    std::string failureReport() const;

private:
    enum class Added { Yes, Skipped, Failed, Stop };
    bool beginBatch();
    bool commitBatch();
    Added importLine();
    bool fillRecord(RecordBuffer& record, bool& enciphered, std::string& problem);
    Added addRecord(RecordBuffer& record, std::string& problem);
    void fail(std::string text);

    Services m_services;
    std::string m_user;
    ImportPlan m_plan;
    RecordTable* m_table = nullptr;
    bool m_opened = false;
    bool m_more = false;
    bool m_stopped = false;
    bool m_inTransaction = false;
    std::chrono::steady_clock::time_point m_batchStart;
    std::chrono::milliseconds m_commitEvery{250};
    std::int64_t m_nextId = 1;
    std::int64_t m_count = 0;
    std::int64_t m_batchFirstLine = 0;
    long m_batchAdded = 0;
    long m_added = 0;
    long m_skipped = 0;
    std::vector<ImportFailure> m_failures;
};

} // namespace vn

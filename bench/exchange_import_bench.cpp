// Importing a comma-separated file of accounts the way "Importing Records" does (lines read and
// split, records numbered, passwords enciphered, batches of 25 lines in transactions) against
// adding the same records straight through the storage layer in one transaction.
// Arguments: lines in the file. A line of output per run; compare the two times.
#include "crypto/AccountPasswordFields.h"
#include "crypto/CipherIds.h"
#include "crypto/PasswordFields.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/PasswordImport.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/SqlCipherDriver.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace vn;

// Both benchmarks encipher with this one cipher id, so their times differ only in the path the
// records take.
constexpr int kCipher = kCipherBlowfish;

std::string serviceOf(int line) {
    return "Service " + std::to_string(line);
}

// A data folder of its own with a fresh vault, removed afterwards.
class Vault {
public:
    // Each Vault gets its own folder from the process id and a run counter, so the second Vault in
    // process 4242 uses vn_import_bench_4242_1. Any leftover folder of that name is removed first.
    Vault() {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("vn_import_bench_" + std::to_string(::getpid()) + "_" + std::to_string(s_runs++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_previous = std::filesystem::current_path();
        // Relative names used later (words.txt, in.csv and the data folder made by
        // prepareDataFolder) resolve inside the new folder because the working directory is
        // switched here. The destructor switches it back.
        std::filesystem::current_path(m_folder);
        std::ofstream("words.txt") << "apple\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
        messages.add(standardMessages());
        db = std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, '4')), SecretText("benchwords")}, clock);
        db->prepareDataFolder();
    }
    // The database is released before the working directory changes back and the folder is
    // deleted, so nothing of the vault is still open when its files are removed.
    ~Vault() {
        db.reset();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    ScriptedUserInterface ui;
    RecordingHalt halt;
    // Declared after ui and halt, which it is built from; the member order is what makes them
    // exist first.
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), 100};
    SqlCipherDriver driver;
    std::unique_ptr<VaultDatabase> db;

private:
    static inline int s_runs = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

// A browser-style export: name,url,username,password,note.
void writeFile(const std::string& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    out << "name,url,username,password,note\r\n";
    for (int i = 0; i < lines; ++i) {
        out << serviceOf(i) << ",https://site" << i << ".example/,user" << i % 97 << ",\"pw," << i
            << "\",\"a note, with a comma\"\r\n";
    }
}

void BM_ImportThroughTheImportWindowsPath(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Creating the vault, writing the file and working out the column plan are all left out of
        // the timing.
        state.PauseTiming();
        Vault vault;
        writeFile("in.csv", lines);
        DelimitedFile file(vault.ui);
        file.openForReading("in.csv");
        std::vector<ImportColumn> columns = readImportColumns(file);
        ImportPlan plan;
        // autoAssign fills the plan from the columns read, and its result decides whether the
        // first line, the header, is skipped.
        plan.stripHeader = autoAssign(columns, plan);
        for (const ImportColumn& column : columns)
            plan.pictures.push_back(column.picture);
        state.ResumeTiming();
        // Timing covers constructing the import, start, every step until step returns false, and
        // finish.
        PasswordImport import(
            {file, vault.db->passwords(), vault.ui, vault.db->ownerKey(), kCipher}, "anne", plan);
        import.start();
        while (import.step()) {
        }
        import.finish();
        state.PauseTiming();
        // Checked with timing paused. A count other than the number of data lines marks the run as
        // failed rather than reporting a time for partial work.
        if (import.added() != lines)
            state.SkipWithError("not every line was added");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_AddStraightThroughStorage(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Vault vault;
        FileManager& passwords = vault.db->passwords();
        passwords.open();
        passwords.use();
        RecordTable& table = passwords.table();
        state.ResumeTiming();
        RecordTable* tables[] = {&table};
        // All records go into one transaction that is committed once after the loop.
        vault.driver.beginTransaction(tables, 10);
        RecordBuffer record(table.descriptionPtr());
        for (int i = 0; i < lines; ++i) {
            record.clear();
            // Ids start at 1, and the other fields carry the same values writeFile puts on each
            // line, so both benchmarks store the same records.
            record.setInteger(record.field("P_:ID"), i + 1);
            record.setText(record.field("P_:USER"), "anne");
            record.setText(record.field("P_:SERVICE"), serviceOf(i));
            record.setText(record.field("P_:URL"),
                           "https://site" + std::to_string(i) + ".example/");
            record.setText(record.field("P_:NAME"), "user" + std::to_string(i % 97));
            record.setBytes(record.field("P_:PASSWORD"), "pw," + std::to_string(i));
            record.setBytes(record.field("P_:CONFIRMPASSWORD"), "pw," + std::to_string(i));
            record.setText(record.field("P_:NOTES"), "a note, with a comma");
            // Enciphers the record's password pair in place with the owner key before the record
            // is added.
            if (encryptPassword(passwordFieldsOf(record), vault.db->ownerKey().str(), kCipher) != 0)
                state.SkipWithError("cipher failed");
            if (table.add(record) != 0)
                state.SkipWithError("add failed");
        }
        vault.driver.commit();
        state.PauseTiming();
        passwords.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

BENCHMARK(BM_ImportThroughTheImportWindowsPath)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AddStraightThroughStorage)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

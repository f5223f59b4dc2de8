// Record-file driver against raw SQLCipher doing the same work on the same file.
#include "framework/storage/CaseInsensitiveCollation.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/SqlCipherDriver.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <random>
#include <sodium.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vn;

// Ten users with 10,000 entries each give the 100,000 records of the shared file.
constexpr int kUsers = 10;
constexpr int kPerUser = 10000;

// One key, derived on first use, serves every table and raw connection in the process.
const FileKey& benchKey() {
    static const FileKey key = FileKey::fromOwnerPassword(std::string(64, 'k'));
    return key;
}

// A table shaped like the password entries: three user-led keys, a ciphertext field, a memo.
TableDescriptionPtr entries() {
    // Built once and shared. Field order matters because fill and the raw benchmarks address
    // fields by index 0 to 8, where 5 is P:PASSWORD. Key 0 is P:KEYID, used by get, and key 1 is
    // the user, service and name key, used by setPosition.
    static const TableDescriptionPtr description = std::make_shared<const TableDescription>(
        "Pwd",
        std::vector<FieldDescription>{
            longField("P:ID"), textField("P:USER", 128), textField("P:SERVICE", 128),
            textField("P:URL", 255), textField("P:NAME", 128), binaryField("P:PASSWORD", 128),
            dateField("P:CHANGED"), longField("P:LEVEL"), memoField("P:NOTES", 10000)},
        std::vector<KeyDescription>{
            {"P:KEYID", {{"P:ID"}}, true, true},
            {"P:KEYSERVICE", {{"P:USER"}, {"P:SERVICE"}, {"P:NAME"}}, true, true},
            {"P:KEYURL", {{"P:USER"}, {"P:URL"}, {"P:NAME"}}, false, false},
            {"P:KEYCHANGED", {{"P:USER"}, {"P:CHANGED", true}, {"P:SERVICE"}}, false, true}});
    return description;
}

std::string userName(int u) {
    return "user" + std::to_string(u);
}

// Values depend only on id. Id 23 gets user3, "service 23", login23 and 128 bytes of 23. Id 300
// gets 128 bytes of 300 & 0xFF = 44 and a P:CHANGED of 80000 + 300 % 365 = 80300.
void fill(RecordBuffer& record, int id) {
    record.clear();
    record.setInteger(0, id);
    record.setText(1, userName(id % kUsers));
    record.setText(2, "service " + std::to_string(id));
    record.setText(3, "https://example.org/" + std::to_string(id));
    record.setText(4, "login" + std::to_string(id % 97));
    record.setBytes(5, std::string(128, static_cast<char>(id & 0xFF)));
    record.setInteger(6, 80000 + id % 365);
    record.setInteger(7, 10000);
    record.setText(8, "some notes");
}

std::string folder() {
    // The folder is made once per process and named by process id, so separate benchmark processes
    // do not share files.
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("vn_storage_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return path;
}

// The shared 100,000-record file, built once through the driver.
const std::string& populatedFile() {
    // The lambda runs on the first call only; later calls return the name without touching the
    // file. Raw benchmarks call this first so that the file exists before they open it.
    static const std::string name = [] {
        const std::string physical = folder() + "/FULL\\!Pwd";
        SqlCipherDriver driver;
        auto table = driver.table(entries(), physical, benchKey());
        table->create();
        table->open(0x42);
        std::vector<RecordTable*> tables{table.get()};
        // All 100,000 adds share one transaction with a single commit.
        driver.beginTransaction(tables, 10);
        RecordBuffer record(entries());
        for (int id = 1; id <= kUsers * kPerUser; ++id) {
            fill(record, id);
            table->add(record);
        }
        driver.commit();
        return physical;
    }();
    return name;
}

// Raw SQLCipher on the same file: the same key handling, collation and statements a careful
// hand-written data layer would use.
sqlite3* openRaw(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Holds two hex digits per key byte plus the terminating NUL that sodium_bin2hex writes.
    char hex[2 * kFileKeyBytes + 1];
    sodium_bin2hex(hex, sizeof hex, benchKey().bytes(), kFileKeyBytes);
    // The x'...' form hands SQLCipher the key bytes directly, without SQLCipher deriving a key
    // from a passphrase.
    const std::string key = "x'" + std::string(hex) + "'";
    sqlite3_key_v2(db, "main", key.data(), static_cast<int>(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA synchronous = FULL;", nullptr, nullptr,
                 nullptr);
    // The statements below compare and sort with COLLATE VN_NOCASE. SQLite needs a collation
    // registered on the connection before a statement naming it can be prepared.
    sqlite3_create_collation_v2(
        db, kCaseInsensitiveCollationName, SQLITE_UTF8, nullptr,
        [](void*, int ln, const void* l, int rn, const void* r) {
            return compareCaseInsensitive(
                std::string_view(static_cast<const char*>(l), static_cast<std::size_t>(ln)),
                std::string_view(static_cast<const char*>(r), static_cast<std::size_t>(rn)));
        },
        nullptr);
    return db;
}

void BM_OpenTable_Driver(benchmark::State& state) {
    const std::string& file = populatedFile();
    for (auto _ : state) {
        SqlCipherDriver driver; // a new driver: no pooled connection to reuse
        auto table = driver.table(entries(), file, benchKey());
        // After SkipWithError the loop has to be left, hence the break.
        if (table->open(0x42) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        table->close();
    }
}
BENCHMARK(BM_OpenTable_Driver)->Unit(benchmark::kMicrosecond);

void BM_OpenTable_Raw(benchmark::State& state) {
    // The raw side opens FULL.TPS, the file it treats as the one behind the driver's physical name
    // FULL\!Pwd.
    const std::string file = folder() + "/FULL.TPS";
    populatedFile();
    for (auto _ : state) {
        sqlite3* db = openRaw(file);
        // sqlite3_key alone does not read the file. This first query makes SQLCipher read and
        // decipher a page, so the timed open includes checking the key.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_OpenTable_Raw)->Unit(benchmark::kMicrosecond);

void BM_InsertInOneTransaction_Driver(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // round gives each iteration a fresh file, so ids 1 to n never collide with an earlier
        // iteration's rows. Creating and opening the file are not timed.
        const std::string physical = folder() + "/INS" + std::to_string(round++) + "\\!Pwd";
        SqlCipherDriver driver;
        auto table = driver.table(entries(), physical, benchKey());
        table->create();
        table->open(0x42);
        RecordBuffer record(entries());
        state.ResumeTiming();
        std::vector<RecordTable*> tables{table.get()};
        // Only the transaction, the n adds and the commit are timed.
        driver.beginTransaction(tables, 10);
        for (int id = 1; id <= n; ++id) {
            fill(record, id);
            table->add(record);
        }
        driver.commit();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertInOneTransaction_Driver)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InsertInOneTransaction_Raw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // the same schema, made by the driver, filled by hand
        const std::string physical = folder() + "/RAW" + std::to_string(round) + "\\!Pwd";
        {
            // The driver is scoped so that it is destroyed before the raw connection opens the
            // file.
            SqlCipherDriver driver;
            driver.table(entries(), physical, benchKey())->create();
        }
        sqlite3* db = openRaw(folder() + "/RAW" + std::to_string(round++) + ".TPS");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"Pwd\" (\"P:ID\", \"P:USER\", \"P:SERVICE\", \"P:URL\", "
                           "\"P:NAME\", \"P:PASSWORD\", \"P:CHANGED\", \"P:LEVEL\", \"P:NOTES\") "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           -1, &insert, nullptr);
        RecordBuffer record(entries());
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at once. The single COMMIT after the loop mirrors
        // the driver's one transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int id = 1; id <= n; ++id) {
            fill(record, id);
            sqlite3_bind_int64(insert, 1, record.integer(0));
            // Record fields 1 to 4 (user, service, url, name) bind to parameters 2 to 5.
            // SQLITE_STATIC tells SQLite not to copy, so the bound bytes must stay unchanged until
            // sqlite3_step runs.
            for (int f = 1; f <= 4; ++f) {
                const auto text = record.text(f);
                sqlite3_bind_text(insert, f + 1, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
            const auto bytes = record.bytes(5);
            sqlite3_bind_blob(insert, 6, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(insert, 7, record.integer(6));
            sqlite3_bind_int64(insert, 8, record.integer(7));
            const auto notes = record.text(8);
            sqlite3_bind_text(insert, 9, notes.data(), static_cast<int>(notes.size()),
                              SQLITE_STATIC);
            sqlite3_step(insert);
            // reset readies the prepared statement for the next row, and the next binds overwrite
            // the old values.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertInOneTransaction_Raw)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadUserRangeInKeyOrder_Driver(benchmark::State& state) {
    SqlCipherDriver driver;
    auto table = driver.table(entries(), populatedFile(), benchKey());
    table->open(0x42);
    // The benchmark argument picks the option: 1 turns QUICKSCAN on and 0 turns it off.
    table->sendOption(state.range(0) != 0 ? "QUICKSCAN=on" : "QUICKSCAN=off");
    RecordBuffer start(entries());
    // Only the user is set in the start record, matching the single fixed component given to
    // setPosition.
    start.setText(1, userName(3));
    RecordBuffer record(entries());
    std::int64_t read = 0;
    for (auto _ : state) {
        // Positioning is redone each iteration, so every pass reads the whole range again.
        table->setPosition({1, &start, 1, true});
        while (table->next(record) == 0) {
            ++read;
        }
    }
    // Ids with id % 10 == 3 are 3, 13, ..., 99993, which is 10,000 records per pass. Any other
    // total marks the run as failed.
    if (read != state.iterations() * kPerUser) {
        state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_ReadUserRangeInKeyOrder_Driver)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadUserRangeInKeyOrder_Raw(benchmark::State& state) {
    populatedFile();
    sqlite3* db = openRaw(folder() + "/FULL.TPS");
    sqlite3_stmt* select = nullptr;
    // The two bookkeeping columns come first, so record field f is read from column f + 2; for
    // example, P:USER is column 3. The ORDER BY follows the service key and ends on _vn_row, so
    // equal keys keep a fixed order.
    sqlite3_prepare_v2(db,
                       "SELECT \"_vn_row\", \"_vn_version\", \"P:ID\", \"P:USER\", \"P:SERVICE\", "
                       "\"P:URL\", \"P:NAME\", \"P:PASSWORD\", \"P:CHANGED\", \"P:LEVEL\", "
                       "\"P:NOTES\" FROM \"Pwd\" WHERE \"P:USER\" COLLATE VN_NOCASE = ?1 ORDER BY "
                       "\"P:USER\" COLLATE VN_NOCASE, \"P:SERVICE\" COLLATE VN_NOCASE, "
                       "\"P:NAME\" COLLATE VN_NOCASE, \"_vn_row\"",
                       -1, &select, nullptr);
    const std::string user = userName(3);
    RecordBuffer record(entries());
    std::int64_t read = 0;
    for (auto _ : state) {
        // Binding again after each reset restarts the query for the same user.
        sqlite3_bind_text(select, 1, user.data(), static_cast<int>(user.size()), SQLITE_STATIC);
        while (sqlite3_step(select) == SQLITE_ROW) {
            // the same copying into a record buffer the driver does
            record.clear();
            record.setInteger(0, sqlite3_column_int64(select, 2));
            for (int f = 1; f <= 4; ++f) {
                record.setText(f,
                               reinterpret_cast<const char*>(sqlite3_column_text(select, f + 2)));
            }
            record.setBytes(
                5, std::string_view(static_cast<const char*>(sqlite3_column_blob(select, 7)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, 7))));
            record.setInteger(6, sqlite3_column_int64(select, 8));
            record.setInteger(7, sqlite3_column_int64(select, 9));
            record.setText(8, reinterpret_cast<const char*>(sqlite3_column_text(select, 10)));
            ++read;
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_ReadUserRangeInKeyOrder_Raw)->Unit(benchmark::kMillisecond);

void BM_GetByKey_Driver(benchmark::State& state) {
    SqlCipherDriver driver;
    auto table = driver.table(entries(), populatedFile(), benchKey());
    table->open(0x42);
    RecordBuffer record(entries());
    // Both get benchmarks seed with 42, so they look up the same sequence of ids.
    std::mt19937 random(42);
    for (auto _ : state) {
        // random() % 100000 + 1 yields ids from 1 to 100000, all of which exist in the shared
        // file.
        const int id = static_cast<int>(random() % (kUsers * kPerUser)) + 1;
        record.setInteger(0, id);
        // Key 0, P:KEYID, is looked up by the id just set in field 0 of the record.
        if (table->get(0, record) != 0) {
            state.SkipWithError("not found");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetByKey_Driver)->Unit(benchmark::kMicrosecond);

void BM_GetByKey_Raw(benchmark::State& state) {
    populatedFile();
    sqlite3* db = openRaw(folder() + "/FULL.TPS");
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"_vn_row\", \"_vn_version\", \"P:ID\", \"P:USER\", \"P:SERVICE\", "
                       "\"P:URL\", \"P:NAME\", \"P:PASSWORD\", \"P:CHANGED\", \"P:LEVEL\", "
                       "\"P:NOTES\" FROM \"Pwd\" WHERE \"P:ID\" = ?1",
                       -1, &select, nullptr);
    RecordBuffer record(entries());
    std::mt19937 random(42);
    for (auto _ : state) {
        const int id = static_cast<int>(random() % (kUsers * kPerUser)) + 1;
        // Raw lookups select on P:ID, the same column that key 0 covers.
        sqlite3_bind_int64(select, 1, id);
        if (sqlite3_step(select) != SQLITE_ROW) {
            state.SkipWithError("not found");
            break;
        }
        record.clear();
        for (int f = 1; f <= 4; ++f) {
            record.setText(f, reinterpret_cast<const char*>(sqlite3_column_text(select, f + 2)));
        }
        record.setText(8, reinterpret_cast<const char*>(sqlite3_column_text(select, 10)));
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetByKey_Raw)->Unit(benchmark::kMicrosecond);

void BM_DeriveKeyOncePerProcess(benchmark::State& state) {
    // The first call stretches (Argon2id); every later one is a cache hit.
    int n = 0;
    for (auto _ : state) {
        // n++ % 1 is 0 for every n, so every iteration asks for the key of the same text, "bench
        // owner key 0".
        FileKey key = FileKey::fromOwnerPassword("bench owner key " + std::to_string(n++ % 1));
        benchmark::DoNotOptimize(key.bytes());
    }
}
BENCHMARK(BM_DeriveKeyOncePerProcess)->Unit(benchmark::kMicrosecond);

void BM_DeriveKeyFirstTime(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        // Every iteration uses a new text ("fresh password 0", "fresh password 1" and so on), so
        // none is a cache hit. Three iterations keep the run short.
        FileKey key = FileKey::fromOwnerPassword("fresh password " + std::to_string(n++));
        benchmark::DoNotOptimize(key.bytes());
    }
}
BENCHMARK(BM_DeriveKeyFirstTime)->Iterations(3)->Unit(benchmark::kMillisecond);

// Leaves no files behind.
struct Cleanup {
    Cleanup() { folder(); } // built first, so it is still there when this ends
    ~Cleanup() {
        // The error_code overload keeps a failing removal from throwing out of a destructor at
        // program exit.
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }
} cleanup;

} // namespace

// The password list with a large vault: time until the list has its first rows, against
// reading every row of the user straight from the table as a list that loads everything would.
// The heap_held_kb counter is the growth of the resident memory while the rows are held.
#include "data/TableInfo.h"
#include "framework/files/FileManagerSetup.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/SqlCipherDriver.h"
#include "vault/passwords/PasswordRowReader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vn;

constexpr int kEntries = 100000;
constexpr const char* kUser = "Anne";

// Heap bytes in use, in KiB: what the rows held at the moment cost.
long heapKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// A data folder with one user's 100,000 entries, made once for the whole program.
struct Vault {
    Vault() {
        folder = std::filesystem::temp_directory_path() /
                 ("vn-list-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        const TableInfo& info = passwordsTable();
        setup.description = info.description;
        setup.physicalName = info.physicalName;
        setup.key = FileKey::fromOwnerPassword(std::string(64, 'k'));
        auto table = driver.table(setup.description, setup.physicalName, setup.key);
        table->create();
        table->open(kModeReadWriteShared);
        RecordTable* tables[] = {table.get()};
        driver.beginTransaction(tables, 10);
        RecordBuffer record(setup.description);
        for (int i = 1; i <= kEntries; ++i) {
            record.clear();
            record.setInteger(record.field("P_:ID"), i);
            record.setText(record.field("P_:USER"), kUser);
            record.setText(record.field("P_:SERVICE"), "service " + std::to_string(i));
            record.setText(record.field("P_:NAME"), "login" + std::to_string(i % 97));
            record.setText(record.field("P_:URL"), "https://example.org/" + std::to_string(i));
            record.setBytes(record.field("P_:PASSWORD"), std::string(128, 'x'));
            record.setText(record.field("P_:NOTES"), "notes of entry " + std::to_string(i));
            record.setInteger(record.field("P_:LASTCHANGEDATE"), 80000 + i % 365);
            table->add(record);
        }
        driver.commit();
        table->close();
    }
    ~Vault() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    SqlCipherDriver driver;
    FileManagerSetup setup;
};

Vault& vault() {
    static Vault instance;
    return instance;
}

// What the list does when it opens: its own table, the first batch in the chosen order.
void BM_ListFirstRows(benchmark::State& state) {
    Vault& v = vault();
    long grown = 0;
    for (auto _ : state) {
        const long before = heapKb();
        PasswordRowReader reader(v.driver, v.setup);
        reader.open();
        reader.start(kUser, static_cast<PasswordListTab>(state.range(0)), 80400);
        std::vector<PasswordRow> rows = reader.read(200);
        benchmark::DoNotOptimize(rows.data());
        grown = heapKb() - before;
    }
    state.counters["heap_held_kb"] = static_cast<double>(grown);
}
BENCHMARK(BM_ListFirstRows)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Every row of the user read into memory, straight from the table in the same order.
void BM_ReadEveryRow(benchmark::State& state) {
    Vault& v = vault();
    long grown = 0;
    for (auto _ : state) {
        const long before = heapKb();
        auto table = v.driver.table(v.setup.description, v.setup.physicalName, v.setup.key);
        table->open(kModeReadOnlyShared);
        table->sendOption("QUICKSCAN=on");
        RecordBuffer from(v.setup.description);
        from.setText(from.field("P_:USER"), kUser);
        KeyPosition position;
        position.key = v.setup.description->keyIndex(keyNameOf(PasswordListTab::Service));
        position.start = &from;
        position.fixedComponents = 1;
        table->setPosition(position);
        std::vector<RecordBuffer> rows;
        RecordBuffer record(v.setup.description);
        while (table->next(record) == 0) {
            rows.push_back(record);
        }
        benchmark::DoNotOptimize(rows.data());
        grown = heapKb() - before;
        table->close();
    }
    state.counters["heap_held_kb"] = static_cast<double>(grown);
}
BENCHMARK(BM_ReadEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

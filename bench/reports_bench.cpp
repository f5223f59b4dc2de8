// Reports of 10,000 entries written to PDF without a window: time, pages, and the peak resident
// memory of the run (peak_rss_mb, the high-water mark reset before each run) against the
// resident memory before it (rss_before_mb). The pages are laid out one at a time and never
// kept, so the peak stays near the start whatever the page count.
#include "crypto/AccountPasswordFields.h"
#include "crypto/PasswordFields.h"
#include "data/TableInfo.h"
#include "framework/files/FileManagerSetup.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/SqlCipherDriver.h"
#include "reports/ReportDocument.h"
#include "reports/ReportOutput.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace vn;

constexpr int kEntries = 10000;
constexpr const char* kUser = "Anne";
// The same encipherment type stores the passwords in the vault and is handed to ReportDocument to
// read them back, so the two uses must agree.
constexpr int kEncType = 1;

// A value of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMb(const std::string& name) {
    // Lines in this file look like "VmHWM:   204800 kB". A name that is not found gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 is a prefix test, so "VmRSS" matches only a line starting with
        // "VmRSS:".
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1)) / 1024.0;
    }
    return 0;
}

void resetPeak() {
    // On Linux, writing 5 here resets the VmHWM high-water mark to the current resident size, so
    // the later VmHWM reading covers only this run.
    std::ofstream("/proc/self/clear_refs") << "5";
}

QGuiApplication& application() {
    // QGuiApplication keeps referring to argc and argv, so they are static and outlive it.
    static int argc = 1;
    static char name[] = "reports_bench";
    static char* argv[] = {name, nullptr};
    // The offscreen platform is chosen only when none is set already, and it has to be set before
    // the application is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// A data folder with one user's 10,000 entries, their passwords enciphered, made once.
struct Vault {
    Vault() : ownerKey(std::string(64, '7')) {
        // The vault is made on the first call of either benchmark, so this ensures the Qt
        // application exists before any report is built.
        application();
        folder = std::filesystem::temp_directory_path() /
                 ("vn-reports-bench-" + std::to_string(::getpid()));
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
            record.setText(record.field("P_:NOTES"),
                           "notes of entry " + std::to_string(i) + "\nand a second line");
            record.setText(record.field("P_:PASTE"), "[Name][Tab][Password][Enter]");
            record.setInteger(record.field("P_:LASTCHANGEDATE"), 80000 + i % 365);
            // Gives each entry its own password. Entry 2 gets 2 * 7919 = 15838, which modulo 10007
            // is 5831, giving "pw-5831".
            const std::string password = "pw-" + std::to_string(i * 7919 % 10007);
            record.setBytes(record.field("P_:PASSWORD"), password);
            record.setBytes(record.field("P_:CONFIRMPASSWORD"), password);
            // The constructor has no benchmark state to report to, so a failed encipherment throws
            // instead.
            if (encryptPassword(passwordFieldsOf(record), ownerKey.str(), kEncType) != 0)
                throw std::runtime_error("cannot encipher");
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

    // Declared first and set in the initialiser list, so it holds the key before the constructor
    // body enciphers with it.
    SecretText ownerKey;
    std::filesystem::path folder;
    SqlCipherDriver driver;
    FileManagerSetup setup;
};

Vault& vault() {
    static Vault instance;
    return instance;
}

// Reads, lays out and writes the whole report to PDF, as "Save as PDF" after a preview does.
void BM_ReportToPdf(benchmark::State& state) {
    Vault& v = vault();
    ReportSpec spec;
    // The benchmark argument is the report kind cast to int, as registered below.
    spec.kind = static_cast<ReportKind>(state.range(0));
    spec.user = kUser;
    if (spec.kind == ReportKind::Custom) {
        spec.custom.sortName = "Password";
        spec.custom.filter = {"P_:SERVICE", FilterComparison::BeginsWith, "service"};
    }
    double before = 0;
    double peak = 0;
    int pages = 0;
    for (auto _ : state) {
        // The resident size is read just before the peak is reset, so both counters describe the
        // same run.
        before = statusMb("VmRSS");
        resetPeak();
        ReportDocument document(v.driver, v.setup, v.ownerKey, kEncType, spec);
        document.open();
        // build works in slices of 40 ms and returns true once layout is complete. The empty loop
        // keeps calling it until then.
        while (!document.build(std::chrono::milliseconds(40))) {
        }
        if (!writeReportPdf(document, QStringLiteral("bench.pdf")))
            state.SkipWithError("the PDF could not be written");
        // The page count is taken after the PDF is written, from the finished document.
        pages = document.pageCount();
        peak = statusMb("VmHWM");
    }
    // With Iterations(1), these counters describe the single run.
    state.counters["pages"] = pages;
    state.counters["entries"] = kEntries;
    state.counters["rss_before_mb"] = before;
    state.counters["peak_rss_mb"] = peak;
    state.SetLabel(spec.kind == ReportKind::Master   ? "master"
                   : spec.kind == ReportKind::Custom ? "custom, by password, filtered"
                                                     : "by service");
}
BENCHMARK(BM_ReportToPdf)
    ->Arg(static_cast<int>(ReportKind::ByService))
    ->Arg(static_cast<int>(ReportKind::Master))
    ->Arg(static_cast<int>(ReportKind::Custom))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Reading and laying out only: the time until a preview can show its first page.
void BM_ReportLayoutOnly(benchmark::State& state) {
    Vault& v = vault();
    ReportSpec spec;
    spec.kind = ReportKind::ByService;
    spec.user = kUser;
    for (auto _ : state) {
        ReportDocument document(v.driver, v.setup, v.ownerKey, kEncType, spec);
        document.open();
        // This is the same build loop without writing the PDF. Compared with the by-service run of
        // BM_ReportToPdf, the difference is the cost of writing.
        while (!document.build(std::chrono::milliseconds(40))) {
        }
        benchmark::DoNotOptimize(document.pageCount());
    }
}
BENCHMARK(BM_ReportLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

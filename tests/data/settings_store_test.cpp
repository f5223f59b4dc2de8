/*
 * Tests SettingsStore against a real configuration table. The fixture creates and opens the table
 * in a fresh data folder, and stored() reads a row directly by name to see what was written. The
 * tests cover the defaults written at start-up and the EncType row. They also cover the floors on
 * the send interval and group size, a row's creation date, how settingNumber parses text, and the
 * messages shown when the table cannot be read or written or has to be reopened.
 */
#include "DataFolder.h"
#include "data/TableInfo.h"
#include "data/settings/SettingsStore.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace file_code;

class SettingsStoreTest : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        table = driver.table(configurationTable().description, configurationTable().physicalName,
                             test::testKey());
        // Each test starts from a newly created table opened shared for reading and writing.
        ASSERT_EQ(table->create(), kOk);
        ASSERT_EQ(table->open(kModeReadWriteShared), kOk);
    }

    // The raw row, as another program would see it.
    std::string stored(const std::string& name) {
        // Field 0 holds the setting name used as key 0, and field 1 holds its value text; a failed
        // get gives "<missing>".
        RecordBuffer row(table->descriptionPtr());
        row.setText(0, name);
        return table->get(0, row) == kOk ? std::string(row.text(1)) : "<missing>";
    }

    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> table;
    ScriptedUserInterface ui;
    // The clock's date starts at 80000, the creation date the rows below expect.
    FakeClock clock{80000, 100};
};

TEST_F(SettingsStoreTest, ABrandNewDatabaseEndsStartUpWithTheDefaults) {
    SettingsStore store(driver, *table, ui, clock);
    const SettingsValues v = store.loadAtStartup();
    EXPECT_TRUE(v.skipCopyPaste);
    EXPECT_EQ(v.clearClipboardSeconds, 0);
    EXPECT_EQ(v.idleMinutes, 0);
    EXPECT_FALSE(v.hideClipboard);
    EXPECT_EQ(v.sendInterval, 25);
    EXPECT_EQ(v.groupSize, 7);
    EXPECT_TRUE(v.monitorAtStart);
    EXPECT_EQ(v.encType, 0);
    EXPECT_EQ(v.version, "3.0");
    // loadAtStartup writes each default as a row, with numbers stored as text.
    const std::pair<const char*, const char*> rows[] = {
        {"VN_Skip", "1"}, {"VN_CI", "0"},  {"VN_IT", "0"}, {"VN_HC", "0"},
        {"VN_GD", "25"},  {"VN_BS", "7"},  {"VN_MA", "1"}, {"VN_Version", "3.0"},
        {"VN_Tray", "0"}, {"EncType", "0"}};
    for (const auto& [name, value] : rows)
        EXPECT_EQ(stored(name), value) << name;
    EXPECT_TRUE(ui.shown().empty());
}

// A database made before the cipher was stored at start-up has no row: it reads as cipher 0
// and the next start stores that; a stored cipher is never touched.
TEST_F(SettingsStoreTest, AMissingCipherReadsAsNormalAndIsStoredAtStartUp) {
    SettingsStore store(driver, *table, ui, clock);
    store.loadAtStartup();
    RecordBuffer row(table->descriptionPtr());
    row.setText(0, "EncType");
    ASSERT_EQ(table->get(0, row), kOk);
    // Removing the row makes the table look like one with no stored cipher.
    ASSERT_EQ(table->remove(row), kOk);
    EXPECT_EQ(store.reload().encType, 0);
    // reload does not write the missing row; loadAtStartup does.
    EXPECT_EQ(stored("EncType"), "<missing>");
    EXPECT_EQ(store.loadAtStartup().encType, 0);
    EXPECT_EQ(stored("EncType"), "0");

    // A stored cipher of 3 is read back and left as it is.
    ASSERT_TRUE(store.write("3", "EncType"));
    EXPECT_EQ(store.loadAtStartup().encType, 3);
    EXPECT_EQ(stored("EncType"), "3");
}

TEST_F(SettingsStoreTest, ASendIntervalOf22StaysUntilTheNextStartRaisesItTo25) {
    SettingsStore store(driver, *table, ui, clock);
    store.loadAtStartup();
    ASSERT_TRUE(store.writeNumber(22, "VN_GD")); // saved from the Options window
    EXPECT_EQ(store.reload().sendInterval, 22);
    // Start-up raises 22 to 25 and writes 25 back, where reload had kept 22.
    EXPECT_EQ(store.loadAtStartup().sendInterval, 25);
    EXPECT_EQ(stored("VN_GD"), "25");
    // Below 20 a re-read raises it in memory only.
    ASSERT_TRUE(store.writeNumber(15, "VN_GD"));
    EXPECT_EQ(store.reload().sendInterval, 20);
    EXPECT_EQ(stored("VN_GD"), "15");
}

TEST_F(SettingsStoreTest, AGroupSizeWhoseLowByteIsZeroBecomesSevenAndTurnsTheMonitorOn) {
    SettingsStore store(driver, *table, ui, clock);
    store.loadAtStartup();
    // 256 has a low byte of zero, so reload gives 7 while the row still holds 256.
    store.writeNumber(256, "VN_BS");
    store.writeNumber(0, "VN_MA");
    EXPECT_EQ(store.reload().groupSize, 7); // in memory
    EXPECT_EQ(stored("VN_BS"), "256");
    // Start-up writes 7 back and also sets VN_MA to 1, turning the monitor on.
    const SettingsValues v = store.loadAtStartup();
    EXPECT_EQ(v.groupSize, 7);
    EXPECT_TRUE(v.monitorAtStart);
    EXPECT_EQ(stored("VN_BS"), "7");
    EXPECT_EQ(stored("VN_MA"), "1");
    // A size with a non-zero low byte is kept, and so is the monitor switch.
    store.writeNumber(12, "VN_BS");
    store.writeNumber(0, "VN_MA");
    const SettingsValues kept = store.loadAtStartup();
    EXPECT_EQ(kept.groupSize, 12);
    EXPECT_FALSE(kept.monitorAtStart);
}

TEST_F(SettingsStoreTest, NewRowsCarryTheirCreationDateAndValuesReadBackAsText) {
    SettingsStore store(driver, *table, ui, clock);
    ASSERT_TRUE(store.write("d18", "DateFormat"));
    // The clock moves to 80005 before the second write, which changes the value but not the stored
    // date.
    clock.set(80005, 0);
    ASSERT_TRUE(store.write("d4", "DateFormat"));
    EXPECT_EQ(store.read("DateFormat"), "d4");
    RecordBuffer row(table->descriptionPtr());
    row.setText(0, "DateFormat");
    ASSERT_EQ(table->get(0, row), kOk);
    EXPECT_EQ(row.integer(2), 80000); // the date it was first created
    // A setting with no row reads as empty text, with no message.
    EXPECT_EQ(store.read("NoSuchSetting"), "");
    EXPECT_TRUE(ui.shown().empty());
}

struct NumberCase {
    const char* text;
    long value;
};

class SettingNumbers : public ::testing::TestWithParam<NumberCase> {};

// Surrounding blanks and a sign are allowed; any other character, a lone sign or a value too large
// for long gives 0.
TEST_P(SettingNumbers, ReadNonNumbersAsZero) {
    EXPECT_EQ(settingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingNumbers,
                         ::testing::Values(NumberCase{"25", 25}, NumberCase{" 7 ", 7},
                                           NumberCase{"-3", -3}, NumberCase{"", 0},
                                           NumberCase{"abc", 0}, NumberCase{"12abc", 0},
                                           NumberCase{"-", 0},
                                           NumberCase{"99999999999999999999999", 0}));

TEST_F(SettingsStoreTest, ReadAndWriteErrorsAreReportedAndDoNotStopTheCaller) {
    // The last argument is called to reopen a closed table; returning false keeps the table
    // closed, so every access fails.
    SettingsStore store(driver, *table, ui, clock, [] { return false; });
    table->close();
    EXPECT_EQ(store.read("VN_CI"), "");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Error!");
    // In the message the setting name is padded with blanks to 40 characters, 5 plus 35.
    const std::string padded = "VN_CI" + std::string(35, ' ');
    EXPECT_EQ(ui.last().text.rfind(
                  "Error retrieving configuration information code " + padded + " - ", 0),
              0u)
        << ui.last().text;
    // A failed write returns false and shows its own message, and the caller goes on.
    EXPECT_FALSE(store.write("5", "VN_CI"));
    EXPECT_EQ(
        ui.last().text.rfind("Error writing configuration information.  Code " + padded + " - ", 0),
        0u)
        << ui.last().text;
}

TEST_F(SettingsStoreTest, AClosedTableIsOpenedAgainBeforeReading) {
    {
        // This first store writes 30 while the table is open and is destroyed at the end of the
        // block.
        SettingsStore store(driver, *table, ui, clock);
        store.write("30", "VN_CI");
    }
    table->close();
    // This reopen function opens the table again, so readNumber succeeds with no message.
    SettingsStore store(driver, *table, ui, clock,
                        [this] { return table->open(kModeReadWriteShared) == kOk; });
    EXPECT_EQ(store.readNumber("VN_CI"), 30);
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace vn

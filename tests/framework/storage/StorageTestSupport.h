/*
 * Shared fixtures for the storage tests: one owner key per process, a sample table description
 * with every field kind and several key shapes, enums naming its field and key positions, a helper
 * that fills a sample record, and a gtest fixture giving each test its own empty folder. Tests
 * combine them as openSample does. They take the description, bind it to a path in the folder with
 * the test key through a driver, then create and open it.
 */
#pragma once

#include "framework/storage/FileKey.h"
#include "framework/storage/RecordBuffer.h"
#include "framework/storage/SqlCipherDriver.h"
#include "framework/storage/TableDescription.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace vn::test {

// The owner key of the test files; derived once per test process like the program does.
inline const FileKey& testKey() {
    // Function-local static, so the derivation from the password runs only on the first call and
    // every later call returns the same key.
    static const FileKey key = FileKey::fromOwnerPassword(
        "7$QmZ2k!pR8vX4tL0wN6yB3hC9jF5dG1sA7eU2iO8rT4qW6zK0xM3nV5bH9cJ1lP");
    return key;
}

// A table with one field of every kind and keys of every shape the data layer uses.
inline TableDescriptionPtr sampleTable() {
    // The order of fields and keys here is what SampleField and SampleKey index, so the enums must
    // change whenever this list changes. S:KEYDAY marks its S:DAY component with true while its
    // other components leave that flag out.
    static const TableDescriptionPtr description = std::make_shared<const TableDescription>(
        "Sample",
        std::vector<FieldDescription>{
            textField("S:USER", 16), textField("S:NAME", 10), longField("S:NUMBER"),
            byteField("S:FLAG"), dateField("S:DAY"), timeField("S:TIME"),
            binaryField("S:SECRET", 128), memoField("S:NOTES", 100), blobField("S:FILE")},
        std::vector<KeyDescription>{
            {"S:KEYNAME", {{"S:USER"}, {"S:NAME"}}, true, true},
            {"S:KEYNUMBER", {{"S:NUMBER"}}, false, false},
            {"S:KEYDAY", {{"S:USER"}, {"S:DAY", true}, {"S:NAME"}}, false, true},
            {"S:KEYEXACT", {{"S:NAME"}}, false, false},
        });
    return description;
}

// Positions of the fields in sampleTable's field list, used as the index argument of setText and
// setInteger.
enum SampleField { kUser, kName, kNumber, kFlag, kDay, kTime, kSecret, kNotes, kFile };
// Positions of the keys in sampleTable's key list, used by get and setPosition.
enum SampleKey { kKeyName, kKeyNumber, kKeyDay, kKeyExact };

// Only user, name, number and day are set; the other fields keep what a fresh RecordBuffer holds.
// A lookup by kKeyName needs only user and name, which is why tests pass number 0 for records they
// read back.
inline RecordBuffer sampleRecord(std::string_view user, std::string_view name, std::int64_t number,
                                 std::int64_t day = 0) {
    RecordBuffer record(sampleTable());
    record.setText(kUser, user);
    record.setText(kName, name);
    record.setInteger(kNumber, number);
    record.setInteger(kDay, day);
    return record;
}

// A fresh folder per test, removed afterwards; tests work in it through relative names.
class StorageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name plus the process id keep folders of parallel runs apart. The '/'
        // that parameterised test names contain is replaced so the name stays a single path
        // element.
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        folder_ = std::filesystem::temp_directory_path() /
                  ("vn_storage_" + std::to_string(::getpid()) + "_" + name);
        // Clears anything left from an earlier run with the same pid and name before the folder is
        // created.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner permissions are added back first so remove_all can descend even if a test removed
        // them. Errors are ignored so teardown cannot throw.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    // Names such as DATA\\!Sample contain a backslash, which POSIX treats as an ordinary filename
    // character, so the result is one file directly inside the folder.
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // A created and opened sample table in file "name" of this folder.
    std::unique_ptr<RecordTable> openSample(SqlCipherDriver& driver,
                                            const std::string& name = "DATA\\!Sample",
                                            std::uint8_t mode = 0x42) {
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning
        // a value. A failure is reported and the table is still returned.
        auto table = driver.table(sampleTable(), path(name), testKey());
        EXPECT_EQ(table->create(), 0) << table->lastDriverText();
        EXPECT_EQ(table->open(mode), 0) << table->lastDriverText();
        return table;
    }

    std::filesystem::path folder_;
};

} // namespace vn::test

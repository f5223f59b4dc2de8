#pragma once

// A vault database in a fresh folder (the current directory during the test), with helpers to
// make files of known bytes and to look into or alter a stored container.
#include "data/DataFolder.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace vn::test {

// Bytes that differ from block to block, so a misplaced block shows.
inline std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131U + i / 251U) & 0xFFU);
    }
    return bytes;
}
inline bool exists(const std::string& file) {
    return std::filesystem::exists(file);
}

class ContainerFolder : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        messages.add(standardMessages());
        db = openDatabase('4');
    }
    void TearDown() override {
        db.reset();
        DataFolder::TearDown();
    }

    // A database whose owner key is built from a constant of 64 times fill.
    std::unique_ptr<VaultDatabase> openDatabase(char fill) {
        return std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, fill)), SecretText("testwordlist")}, clock);
    }

    // Names in the folder other than the database files: what a transfer left behind.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Opens record 1 of a container with the test database's key, lets change alter it and
    // writes it back.
    void alterContainer(const std::string& container,
                        const std::function<void(RecordBuffer&)>& change) {
        const TableInfo& info = seefTable();
        auto table = driver.table(info.description, container + "\\!Records", db->ownerFileKey());
        ASSERT_EQ(table->open(kModeReadWriteShared), 0) << table->lastDriverText();
        RecordBuffer record(info.description);
        record.setInteger(record.field("EF:ID"), 1);
        ASSERT_EQ(table->get(info.description->keyIndex("EF:K_ID"), record), 0);
        change(record);
        ASSERT_EQ(table->put(record), 0) << table->lastDriverText();
        table->close();
    }

    // Record 1 of a container, read with the test database's key.
    RecordBuffer storedRecord(const std::string& container) {
        const TableInfo& info = seefTable();
        auto table = driver.table(info.description, container + "\\!Records", db->ownerFileKey());
        RecordBuffer record(info.description);
        EXPECT_EQ(table->open(kModeReadOnlyShared), 0) << table->lastDriverText();
        record.setInteger(record.field("EF:ID"), 1);
        EXPECT_EQ(table->get(info.description->keyIndex("EF:K_ID"), record), 0);
        table->close();
        return record;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), joinTime(10, 30)};
    std::unique_ptr<VaultDatabase> db;
};

} // namespace vn::test

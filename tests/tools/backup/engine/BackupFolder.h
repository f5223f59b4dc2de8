#pragma once

// A vault data folder made by the vault's own start-up code, with the keys the utility derives
// for it, and helpers that read its record files directly.
#include "ChildProcess.h"
#include "StorageTestSupport.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/SqlCipherConnection.h"
#include "tools/backup/engine/FolderKeys.h"
#include "tools/backup/engine/Sha256.h"
#include "tools/backup/engine/Snapshot.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vn::test {

inline DatabaseSecrets backupTestSecrets() {
    return {SecretText(std::string(64, '4')), SecretText("testwordlist")};
}

class BackupFolder : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        data = path("data");
        std::filesystem::create_directories(data);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(data);
        std::ofstream("words.txt") << "apple\nbanana\ncherry\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
        {
            // Made and then let go, as the vault leaves the files when it ends.
            SqlCipherDriver driver;
            ScriptedUserInterface ui;
            RecordingHalt halt;
            MessageManager messages{ui, halt};
            messages.add(standardMessages());
            FakeClock clock{dayNumber(2026, 12, 13), 100};
            VaultDatabase db(driver, messages, backupTestSecrets(), clock);
            ASSERT_TRUE(db.prepareDataFolder().empty());
        }
        std::filesystem::remove("words.txt");
        std::ofstream(joinData("POSITION.INI")) << "[Main]\nXPos=10\n";
        keys = backup::folderKeys(backupTestSecrets());
        // A table of our own in the main file, written in pairs: a copy that is one committed
        // state has as many rows in each.
        execOn("VN_DATA.TPS", "CREATE TABLE ProbeA(n INTEGER); CREATE TABLE ProbeB(n INTEGER);");
    }
    void TearDown() override {
        ::unsetenv("VARNOLT_WORDS");
        std::filesystem::current_path(m_previous);
        StorageFolder::TearDown();
    }

    std::string joinData(const std::string& name) const { return data + "/" + name; }

    std::shared_ptr<SqlCipherConnection> openData(const std::string& file) const {
        std::shared_ptr<SqlCipherConnection> connection;
        const FileStatus status = backup::openRecordFile(file, keys, connection);
        EXPECT_EQ(status.code, 0) << file << ": " << status.driverText;
        return connection;
    }

    void execOn(const std::string& name, const std::string& sql) const {
        auto connection = openData(joinData(name));
        ASSERT_TRUE(connection);
        ASSERT_EQ(connection->exec(sql.c_str()).code, 0) << sql;
    }

    // The single number a query answers; -1 when it fails.
    static long long numberOf(SqlCipherConnection& connection, const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(connection.db(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

    // The library's integrity check of a database: "ok" when it is sound.
    static std::string integrityOf(SqlCipherConnection& connection) {
        sqlite3_stmt* stmt = nullptr;
        std::string answer = "no answer";
        if (sqlite3_prepare_v2(connection.db(), "PRAGMA integrity_check", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return answer;
    }

    // Name → SHA-256 of every file directly in the data folder (journals, which come and go
    // with other processes' transactions, left out).
    std::map<std::string, std::string> folderState() const {
        std::map<std::string, std::string> state;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            unsigned long long size = 0;
            const std::string name = entry.path().filename().string();
            if (name.size() > 8 && name.substr(name.size() - 8) == "-journal")
                continue;
            state[name] = entry.is_regular_file()
                              ? backup::sha256OfFile(entry.path().string(), size)
                              : std::string("folder");
        }
        return state;
    }

    std::string data;
    std::vector<FileKey> keys;

private:
    std::filesystem::path m_previous;
};

} // namespace vn::test

/*
 * Gives the import and export tests a prepared vault in a data folder, plus helpers that write and
 * read password records the way the program's form does. SetUp creates a word list, makes the
 * database with a fixed 64-character constant, and requires prepareDataFolder to report no
 * problems. addAccount stores a record enciphered with the owner key; accountsOf and plainPassword
 * read records back and undo the cipher. exportTo, importWithAuto and runImport run the exchange
 * code against this database's password file and the scripted interface.
 */
#pragma once

// A vault database in a fresh data folder for the import and export tests, with helpers to add
// accounts as the password form stores them and to read them back.
#include "ExchangeTestSupport.h"
#include "crypto/AccountPasswordFields.h"
#include "crypto/PasswordFields.h"
#include "data/DataFolder.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/ExchangeFields.h"
#include "data/exchange/PasswordExport.h"
#include "data/exchange/PasswordImport.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/SqlCipherDriver.h"

#include <map>
#include <memory>

namespace vn::test {

class ExchangeDatabase : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        std::ofstream("words.txt") << "apple\nbanana\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
        // Messages must be registered before the database is built, because the database is given
        // the message manager.
        messages.add(standardMessages());
        // A constant of 64 fours rewrites to a field key of 64 sevens.
        db = std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, '4')), SecretText("testwordlist")}, clock);
        // Every test relies on a prepared folder, so any reported problem stops the test here.
        ASSERT_TRUE(db->prepareDataFolder().empty());
    }
    void TearDown() override {
        // The database is reset before the data folder is torn down, so its tables are gone before
        // the folder under them is removed.
        db.reset();
        ::unsetenv("VARNOLT_WORDS");
        DataFolder::TearDown();
    }

public:
    using Values = std::map<std::string, std::string>; // record field -> value

protected:
    // Adds an account as the form saves it: the password enciphered with the cipher.
    void addAccount(const std::string& user, const Values& values, const std::string& password,
                    int encType) {
        FileManager& p = db->passwords();
        ASSERT_EQ(p.open(), FileLevel::Ok);
        ASSERT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), user);
        // Each value is stored by its field's kind: text and memo fields take the string as it is,
        // and every other field takes it through std::stoll, so a value that is not numeric
        // throws.
        for (const auto& [field, value] : values) {
            const int index = r.field(field);
            const FieldKind kind = r.description().fields()[static_cast<std::size_t>(index)].kind;
            if (kind == FieldKind::Text || kind == FieldKind::Memo)
                r.setText(index, value);
            else
                r.setInteger(index, std::stoll(value));
        }
        // The password and its confirmation both start as plain text; encryptPassword enciphers
        // them in the record before insert stores it.
        r.setBytes(r.field("P_:PASSWORD"), password);
        r.setBytes(r.field("P_:CONFIRMPASSWORD"), password);
        // A nonzero return from encryptPassword fails the test before anything is inserted.
        ASSERT_EQ(encryptPassword(passwordFieldsOf(r), db->ownerKey().str(), encType), 0);
        ASSERT_EQ(p.insert(), FileLevel::Ok);
        p.close();
    }

    // Every account of the user in service order, as stored.
    std::vector<RecordBuffer> accountsOf(const std::string& user) {
        FileManager& p = db->passwords();
        p.open();
        p.use();
        RecordTable& table = p.table();
        RecordBuffer start(passwordsTable().description);
        start.setText(start.field("P_:USER"), user);
        std::vector<RecordBuffer> found;
        // The scan starts on the KEYSERVICE key, from a record that holds only the user, so
        // records come out in service order.
        table.setPosition(
            {passwordsTable().description->keyIndex("P_:KEYSERVICE"), &start, 1, true});
        RecordBuffer record(passwordsTable().description);
        // Reading stops at the first nonzero return from next; each record is copied into the
        // result.
        while (table.next(record) == 0)
            found.push_back(record);
        p.close();
        return found;
    }

    // The record is taken by value, so deciphering it leaves the caller's copy enciphered.
    std::string plainPassword(RecordBuffer record, int encType) {
        decryptPassword(passwordFieldsOf(record), db->ownerKey().str(), encType);
        return std::string(withoutTrailing(record.bytes(record.field("P_:PASSWORD"))));
    }

    // Trims trailing spaces only: "abc  " gives "abc", and an empty or all-space text gives an
    // empty view.
    static std::string_view withoutTrailing(std::string_view text) {
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    }

    // Every exchange field, the default pictures.
    static std::vector<ExportColumn> allColumns() {
        std::vector<ExportColumn> columns;
        // Column i uses exchange field i with that field's default picture, so the export covers
        // every field in table order.
        for (std::size_t i = 0; i < kExchangeFieldCount; ++i)
            columns.push_back({i, exchangeFields()[i].picture});
        return columns;
    }

    ExportOutcome exportTo(const std::string& path, const std::string& user, int encType,
                           bool header = true, std::vector<ExportColumn> columns = allColumns(),
                           bool guard = false) {
        DelimitedFile file(ui);
        EXPECT_TRUE(file.openForWriting(path));
        // The options are passed in the order user, columns, header, guard and cipher type.
        return exportPasswords(file, db->passwords(), ui,
                               {user, std::move(columns), header, guard, encType});
    }

    // Opens the file, assigns its columns with "A&uto" and imports it for the user.
    std::unique_ptr<PasswordImport> importWithAuto(DelimitedFile& file, const std::string& path,
                                                   const std::string& user, int encType) {
        EXPECT_GT(file.openForReading(path), 0);
        std::vector<ImportColumn> columns = readImportColumns(file);
        ImportPlan plan;
        // autoAssign fills in the plan and returns whether the first line is a header to strip;
        // the pictures are then copied in column order.
        plan.stripHeader = autoAssign(columns, plan);
        for (const ImportColumn& column : columns)
            plan.pictures.push_back(column.picture);
        return runImport(file, user, encType, plan);
    }

    std::unique_ptr<PasswordImport> runImport(DelimitedFile& file, const std::string& user,
                                              int encType, ImportPlan plan) {
        auto import = std::make_unique<PasswordImport>(
            PasswordImport::Services{file, db->passwords(), ui, db->ownerKey(), encType}, user,
            std::move(plan));
        import->setCommitEvery(std::chrono::milliseconds(0));
        EXPECT_TRUE(import->start());
        // step is called until it returns false, capped at 100000 calls, and finish is called in
        // either case.
        for (int guard = 0; guard < 100000 && import->step(); ++guard) {
        }
        import->finish();
        return import;
    }

    // Members are built in declaration order, so ui and halt exist before the messages that refer
    // to them; db comes last, so it is destroyed before the driver and messages it uses.
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), 100};
    SqlCipherDriver driver;
    std::unique_ptr<VaultDatabase> db;
};

} // namespace vn::test

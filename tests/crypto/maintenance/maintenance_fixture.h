#pragma once

// A vault data folder with accounts of two users, enciphered under a chosen cipher, and the
// helpers to look at what is stored: for the cipher change and the validation.
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "crypto/maintenance/CipherChange.h"
#include "crypto/maintenance/StoredCipher.h"
#include "data/DataFolder.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/SqlCipherDriver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vn::test {

// What a test account holds; the password is plain text.
struct Account {
    std::int64_t id;
    std::string user, service, url, name, password;
};

// The two stored password fields of a record, raw.
struct StoredFields {
    std::string password, confirm;
    std::int64_t changeDate = 0, changeTime = 0;
    bool operator==(const StoredFields&) const = default;
};

class MaintenanceFolder : public DataFolder {
protected:
    static constexpr long kToday = 80123;

    void SetUp() override {
        DataFolder::SetUp();
        ::setenv("VARNOLT_WORDS", "none.txt", 1);
        messages.add(standardMessages());
        db = std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, '4')), SecretText("testwordlist")}, clock);
        ASSERT_TRUE(db->prepareDataFolder().empty());
        settings = table(configurationTable());
        ASSERT_EQ(settings->open(kModeReadWriteShared), 0);
        SettingsStore(driver, *settings, ui, clock).loadAtStartup();
        passwords = table(passwordsTable());
        ASSERT_EQ(passwords->open(kModeReadWriteShared), 0);
    }
    void TearDown() override {
        passwords.reset();
        settings.reset();
        db.reset();
        DataFolder::TearDown();
    }

    // Another process must not inherit open connections of this one: the tables close before
    // a fork and open again afterwards.
    void closeTables() {
        passwords->close();
        settings->close();
    }
    void reopenTables() {
        ASSERT_EQ(settings->open(kModeReadWriteShared), 0);
        ASSERT_EQ(passwords->open(kModeReadWriteShared), 0);
    }

    std::unique_ptr<RecordTable> table(const TableInfo& info) {
        return driver.table(info.description, info.physicalName, db->ownerFileKey());
    }
    const std::string& ownerKey() const { return db->ownerKey().str(); }

    // Stores the accounts enciphered under cipher, in one transaction, and names the cipher in
    // the settings.
    void addAccounts(const std::vector<Account>& accounts, int cipher) {
        RecordTable* both[] = {passwords.get(), settings.get()};
        ASSERT_EQ(driver.beginTransaction(both, 5), 0);
        for (const Account& a : accounts) {
            RecordBuffer r(passwords->descriptionPtr());
            r.setInteger(r.field("P_:ID"), a.id);
            r.setText(r.field("P_:USER"), a.user);
            r.setText(r.field("P_:SERVICE"), a.service);
            r.setText(r.field("P_:URL"), a.url);
            r.setText(r.field("P_:NAME"), a.name);
            r.setBytes(r.field("P_:PASSWORD"), a.password);
            r.setBytes(r.field("P_:CONFIRMPASSWORD"), a.password);
            r.setInteger(r.field("P_:LASTCHANGEDATE"), 70000 + a.id % 1000);
            r.setInteger(r.field("P_:LASTCHANGETIME"), 100 + a.id);
            ASSERT_EQ(encryptPassword(r, ownerKey(), cipher), FieldCipher::kOk);
            ASSERT_EQ(passwords->add(r), 0) << a.id;
        }
        ASSERT_EQ(storeCipher(*settings, cipher, kToday), 0);
        ASSERT_EQ(driver.commit(), 0);
        for (const Account& a : accounts)
            plain[a.id] = a.password;
    }

    int storedCipher() {
        int cipher = -1;
        EXPECT_EQ(readStoredCipher(*settings, cipher), 0);
        return cipher;
    }

    std::map<std::int64_t, StoredFields> stored() {
        std::map<std::int64_t, StoredFields> fields;
        RecordBuffer r(passwords->descriptionPtr());
        EXPECT_EQ(passwords->setPosition({-1}), 0);
        while (passwords->next(r) == 0) {
            fields[r.integer(r.field("P_:ID"))] = {
                std::string(r.bytes(r.field("P_:PASSWORD"))),
                std::string(r.bytes(r.field("P_:CONFIRMPASSWORD"))),
                r.integer(r.field("P_:LASTCHANGEDATE")), r.integer(r.field("P_:LASTCHANGETIME"))};
        }
        return fields;
    }

    // Every stored record deciphers under cipher to the password it was given. The first
    // record that does not, or "" when all do.
    std::string firstNotUnder(int cipher) {
        for (auto& [id, fields] : stored()) {
            std::string password = fields.password, confirm = fields.confirm;
            if (decryptPassword(PasswordFields{password, confirm}, ownerKey(), cipher) !=
                FieldCipher::kOk)
                return "record " + std::to_string(id) + " fails to decipher";
            std::string expected = plain[id];
            expected.resize(128, ' ');
            if (password != expected || confirm != expected)
                return "record " + std::to_string(id) + " deciphers to something else";
        }
        return {};
    }

    CipherChangeRequest request(int from, int to) const {
        CipherChangeRequest r;
        r.oldCipher = from;
        r.newCipher = to;
        r.ownerKey = db->ownerKey().str();
        r.fileKey = db->ownerFileKey();
        r.today = kToday;
        r.lockWaitSeconds = 2;
        return r;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{kToday, 100};
    std::unique_ptr<VaultDatabase> db;
    std::unique_ptr<RecordTable> settings, passwords;
    std::map<std::int64_t, std::string> plain;
};

// Accounts of two users with passwords of every shape: blank, short, full width, UTF-8.
inline std::vector<Account> sampleAccounts() {
    return {
        {1, "anne", "Mail", "https://mail.example", "anne@example", "s3cret P@ss"},
        {2, "anne", "Bank", "", "a.smith", ""},
        {3, "bob", "Mail", "", "bob", std::string(128, 'x')},
        {4, "bob", "Shop", "shop.example", "bobby", "pässwörd ✓"},
        {5, "bob", "Blanks", "", "b2", "trailing   "},
    };
}

} // namespace vn::test

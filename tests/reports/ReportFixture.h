/*
 * Prepares a vault in a fresh data folder for report tests and writes test accounts for any user
 * straight through the record driver. ReportFolder::SetUp adds the standard messages and prepares
 * the folder, and storeAccount and storeAccounts write the records. spec, document, buildAll and
 * reportText then describe, open and build a report, write it to a PDF and return the text
 * pdftotext reads from it. The driver, clock, owner key and encType are shared by storing and
 * reporting, so the report can read back what a test wrote.
 */
#pragma once

// A vault database in a fresh data folder with accounts of several users, and the means to
// turn a report into a PDF file and read its text back (pdftotext, poppler-utils).
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "data/DataFolder.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "reports/ReportDocument.h"
#include "reports/ReportOutput.h"

#include <QProcess>
#include <QString>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vn::test {

// The tests brace-initialise this by position, so the member order is part of their meaning:
// service, name, password, url, change date and time, notes, level, expiry date.
struct TestAccount {
    std::string service;
    std::string name;
    std::string password;
    std::string url = {};
    long changeDate = 0;
    long changeTime = 0;
    std::string notes = {};
    long level = 0;
    long expiryDate = 0;
    std::string sendText = {};
    std::string windowTitle = {};
    bool monitor = false;
};

// Stores accounts as the form leaves them (passwords enciphered), all in one transaction of a
// table object of their own so that a test can make hundreds quickly. Numbers follow the
// records already stored.
inline void storeTestAccounts(VaultDatabase& vault, RecordFileDriver& driver,
                              const std::string& user, const std::vector<TestAccount>& accounts,
                              int encType) {
    // A table object of its own, opened on the passwords file's setup, so the transaction covers
    // only these writes.
    const FileManagerSetup& setup = vault.passwords().setup();
    auto table = driver.table(setup.description, setup.physicalName, setup.key);
    ASSERT_EQ(table->open(kModeReadWriteShared), 0);
    // The existing record count seeds the IDs: with three records already stored, the next account
    // gets ID 4.
    std::int64_t count = 0;
    ASSERT_EQ(table->recordCount(count), 0);
    RecordTable* tables[] = {table.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 10), 0);
    RecordBuffer r(table->descriptionPtr());
    for (const TestAccount& a : accounts) {
        // Clearing the buffer between accounts keeps fields from carrying over from the previous
        // record.
        r.clear();
        r.setInteger(r.field("P_:ID"), ++count);
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), a.service);
        r.setText(r.field("P_:NAME"), a.name);
        r.setText(r.field("P_:URL"), a.url);
        r.setText(r.field("P_:NOTES"), a.notes);
        r.setText(r.field("P_:PASTE"), a.sendText);
        r.setText(r.field("P_:WINDOWTITLETOLOCATE"), a.windowTitle);
        r.setInteger(r.field("P_:MONITOR"), a.monitor ? 1 : 0);
        r.setInteger(r.field("P_:LASTCHANGEDATE"), a.changeDate);
        r.setInteger(r.field("P_:LASTCHANGETIME"), a.changeTime);
        r.setInteger(r.field("P_:EXPIRYDATE"), a.expiryDate);
        // A level of 0 in TestAccount is stored as 10000.
        r.setInteger(r.field("P_:LEVEL"), a.level == 0 ? 10000 : a.level);
        // The password goes into both fields in clear text; encryptPassword then enciphers them in
        // the buffer with the owner key and encType before the record is added.
        r.setBytes(r.field("P_:PASSWORD"), a.password);
        r.setBytes(r.field("P_:CONFIRMPASSWORD"), a.password);
        ASSERT_EQ(encryptPassword(passwordFieldsOf(r), vault.ownerKey().str(), encType),
                  FieldCipher::kOk);
        ASSERT_EQ(table->add(r), 0);
    }
    // One commit for all accounts, so hundreds of records cost a single transaction.
    ASSERT_EQ(driver.commit(), 0);
    table->close();
}

inline void storeTestAccount(VaultDatabase& vault, RecordFileDriver& driver,
                             const std::string& user, const TestAccount& account, int encType) {
    storeTestAccounts(vault, driver, user, {account}, encType);
}

inline std::string pdfText(const std::string& file) {
    QProcess process;
    // -layout keeps the text in its columns, and "-" sends it to standard output.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(file), QStringLiteral("-")});
    // Waits up to 30 seconds; on timeout the process is killed and an empty text is returned along
    // with a failure.
    if (!process.waitForFinished(30000)) {
        process.kill();
        ADD_FAILURE() << "pdftotext did not answer (is poppler-utils installed?)";
        return {};
    }
    // A non-zero exit is reported with pdftotext's error output, but the text that was read is
    // still returned.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

class ReportFolder : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        // The messages are added before the vault is built, since the vault is handed the manager.
        messages.add(standardMessages());
        db = std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, '4')), SecretText("testwordlist")}, clock);
        ASSERT_TRUE(db->prepareDataFolder().empty());
    }
    void TearDown() override {
        // The vault is destroyed before the folder's own teardown runs.
        db.reset();
        DataFolder::TearDown();
    }

    void storeAccount(const std::string& user, const TestAccount& a) {
        storeTestAccount(*db, driver, user, a, encType);
    }
    void storeAccounts(const std::string& user, const std::vector<TestAccount>& accounts) {
        storeTestAccounts(*db, driver, user, accounts, encType);
    }

    // The start day and time match the fake clock's.
    ReportSpec spec(ReportKind kind, const std::string& user) const {
        ReportSpec s;
        s.kind = kind;
        s.user = user;
        s.startedDay = dayNumber(2026, 12, 13);
        s.startedTime = joinTime(10, 30);
        return s;
    }

    std::unique_ptr<ReportDocument> document(const ReportSpec& s) {
        auto doc = std::make_unique<ReportDocument>(driver, db->passwords().setup(), db->ownerKey(),
                                                    encType, s);
        EXPECT_EQ(doc->open(), 0);
        return doc;
    }

    void buildAll(ReportDocument& doc) {
        // Builds in slices of 50 ms until build reports the document finished.
        while (!doc.build(std::chrono::milliseconds(50))) {
        }
    }

    // The report's text as pdftotext reads it from the PDF the engine wrote.
    std::string reportText(const ReportSpec& s, const std::string& file = "report.pdf") {
        auto doc = document(s);
        buildAll(*doc);
        QString error;
        EXPECT_TRUE(writeReportPdf(*doc, QString::fromStdString(file), &error))
            << error.toStdString();
        return pdfText(file);
    }

    // Where each text first shows in the report, to check the order; npos when missing.
    static std::vector<std::size_t> positions(const std::string& text,
                                              const std::vector<std::string>& parts) {
        std::vector<std::size_t> out;
        // find gives the first position, or npos when the part is missing.
        for (const std::string& part : parts)
            out.push_back(text.find(part));
        return out;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), joinTime(10, 30)};
    std::unique_ptr<VaultDatabase> db;
    // The encipherment type used both for storing accounts and for opening reports.
    int encType = 1;
};

} // namespace vn::test

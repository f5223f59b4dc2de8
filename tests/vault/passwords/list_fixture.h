/*
 * Sets up a password list over the data folder that FrameFolder provides. SetUp builds a
 * VaultState from the folder's tables and the fixture's ui, clock, clipboard and recording shell,
 * then a MainFrame, then PasswordServices that use the frame's monitor. storeAccount writes an
 * account through the shared passwords file manager, enciphering its password with the owner key
 * and the configured type before the insert, and clears the buffer afterwards. openList keeps the
 * window in the fixture, so TearDown destroys it before the services it was built from.
 * shownServices fetches every remaining batch before it reads the model's rows.
 */
#pragma once

// A password list on a real data folder: accounts with enciphered passwords, the main window
// for the monitor, and a shell that records what it was asked to start.
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame_fixture.h"
#include "vault/passwords/PasswordListModel.h"
#include "vault/passwords/PasswordListWindow.h"
#include "vault/passwords/PasswordServices.h"

#include <memory>
#include <string>
#include <vector>

namespace vn::test {

// Records each command line and each document it is asked to start, and answers with the outcome
// the test set in programStarts and documentOpens.
class RecordingShell : public Shell {
public:
    ProgramResult run(const std::string& commandLine, bool) override {
        programs.push_back(commandLine);
        // When programStarts is false, the result carries the text "not found".
        return {programStarts, 0, programStarts ? "" : "not found"};
    }
    bool openDocument(const std::string& urlOrPath) override {
        documents.push_back(urlOrPath);
        return documentOpens;
    }
    // As the plain form (the file must be there); keeps what to call if the opener fails.
    bool openFile(const std::string& path, std::function<void()> failed) override {
        // Kept so that a test can call it later, which acts as the opener failing after openFile
        // has returned.
        openerFailed = std::move(failed);
        // The base gets an empty callback, so only the test can start the late failure path.
        return Shell::openFile(path, {});
    }
    std::vector<std::string> programs;
    std::vector<std::string> documents;
    std::function<void()> openerFailed;
    // Both flags default to success; tests set them to false to drive the error paths.
    bool programStarts = true;
    bool documentOpens = true;
};

// Describes one account for storeAccount. Every field except service and name defaults to empty or
// 0, the dates are day numbers such as clock.today() returns, and 0 means no date.
struct Account {
    Account(std::string service_, std::string name_, std::string password_ = {}, long expiry_ = 0,
            long changeDate_ = 0, std::string url_ = {}, std::string program_ = {},
            std::string sendText_ = {})
        : service(std::move(service_)), name(std::move(name_)), password(std::move(password_)),
          expiry(expiry_), changeDate(changeDate_), url(std::move(url_)),
          program(std::move(program_)), sendText(std::move(sendText_)) {}
    std::string service;
    std::string name;
    std::string password;
    long expiry = 0;
    long changeDate = 0;
    std::string url;
    std::string program;
    std::string sendText;
};

class ListFolder : public FrameFolder {
protected:
    // The state is built first, then the frame, then the services, because the services take the
    // frame's monitor and a callback to its last foreground window.
    void SetUp() override {
        FrameFolder::SetUp();
        state = std::make_unique<VaultState>(ui, clock, clipboard, recordingShell, messages, halt,
                                             driver, *db, *settingsTable, *store, store->reload());
        frame = std::make_unique<MainFrame>(*state, desktop);
        // The lambda captures this, so it reads frame when it is called, not when it is built.
        services = std::make_unique<PasswordServices>(
            PasswordServices{*state, desktop, frame->monitor(),
                             [this] { return frame->lastForegroundWindow(); }, nullptr});
    }
    void TearDown() override {
        // The list goes first because it was built from *services, and both go before FrameFolder
        // tears down the folder.
        list.reset();
        services.reset();
        FrameFolder::TearDown();
    }

    // Stores an account with its password enciphered as the forms store it.
    std::int64_t storeAccount(const std::string& user, const Account& account) {
        FileManager& p = db->passwords();
        EXPECT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), account.service);
        r.setText(r.field("P_:NAME"), account.name);
        r.setText(r.field("P_:URL"), account.url);
        r.setText(r.field("P_:FILENAME"), account.program);
        r.setText(r.field("P_:PASTE"), account.sendText);
        // The password and its confirmation get the same clear bytes, and encryptPassword below
        // enciphers the record's password fields the way the forms do.
        r.setBytes(r.field("P_:PASSWORD"), account.password);
        r.setBytes(r.field("P_:CONFIRMPASSWORD"), account.password);
        r.setInteger(r.field("P_:EXPIRYDATE"), account.expiry);
        r.setInteger(r.field("P_:LASTCHANGEDATE"), account.changeDate);
        EXPECT_EQ(
            encryptPassword(passwordFieldsOf(r), db->ownerKey().str(), state->settings.encType),
            FieldCipher::kOk);
        EXPECT_EQ(p.insert(), FileLevel::Ok);
        // Read after the insert so that it is the id the insert assigned; clear then leaves the
        // shared buffer empty for the next user.
        const std::int64_t id = r.integer(r.field("P_:ID"));
        r.clear();
        return id;
    }

    PasswordListWindow& openList(const std::string& user) {
        // Assigning a new window destroys the one opened before, so each test holds one list at a
        // time.
        list = std::make_unique<PasswordListWindow>(*services, user);
        EXPECT_TRUE(list->start());
        return *list;
    }

    std::vector<std::string> shownServices() {
        std::vector<std::string> out;
        auto* model = list->model();
        // The model reads rows in batches, so fetching until canFetchMore is false makes rowCount
        // cover every stored entry.
        while (model->canFetchMore({})) {
            model->fetchMore({});
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            out.push_back(model->row(row)->service);
        }
        return out;
    }

    RecordingShell recordingShell;
    std::unique_ptr<PasswordServices> services;
    std::unique_ptr<PasswordListWindow> list;
};

} // namespace vn::test

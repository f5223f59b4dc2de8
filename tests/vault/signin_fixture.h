/*
 * Builds a vault database in a fresh data folder for each test, with helpers that write users and
 * accounts through the tables' shared record buffers. SetUp writes a three-word list and points
 * VARNOLT_WORDS at it. It then opens the database with fixed secrets and a fake clock, and
 * requires the folder to be prepared without errors; TearDown undoes these steps in reverse.
 * ScriptedPrompt stands in for the password window and answers from a queue. The user and account
 * helpers close their table before returning when their steps succeed.
 */
#pragma once

// A vault database in a fresh data folder, with helpers to add users and accounts, and a
// password prompt answered from a script.
#include "data/DataFolder.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/runtime/IniFile.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "vault/signin/PasswordPrompt.h"
#include "vault/signin/UserPasswords.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vn::test {

// Each askPassword takes the next queued answer. An empty queue and a queued nullopt both act as a
// cancelled prompt, and asked() counts every call either way.
class ScriptedPrompt : public PasswordPrompt {
public:
    void answer(std::optional<std::string> typed) { m_answers.push_back(std::move(typed)); }
    int asked() const { return m_asked; }

    std::optional<SecretText> askPassword() override {
        ++m_asked;
        if (m_answers.empty()) {
            return std::nullopt;
        }
        auto typed = m_answers.front();
        m_answers.pop_front();
        if (!typed) {
            return std::nullopt;
        }
        return SecretText(*typed);
    }

private:
    std::deque<std::optional<std::string>> m_answers;
    int m_asked = 0;
};

class VaultFolder : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        // The list file is named relatively, so it is read from the current folder.
        std::ofstream("words.txt") << "apple\nbanana\ncherry\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
        messages.add(standardMessages());
        // Fixed database secrets and the fake clock give each run the same keys and the same day
        // and time.
        db = std::make_unique<VaultDatabase>(
            driver, messages,
            DatabaseSecrets{SecretText(std::string(64, '4')), SecretText("testwordlist")}, clock);
        // An empty result from prepareDataFolder means no errors.
        ASSERT_TRUE(db->prepareDataFolder().empty());
    }
    void TearDown() override {
        // The database is dropped before the variable and the folder are taken away.
        db.reset();
        ::unsetenv("VARNOLT_WORDS");
        DataFolder::TearDown();
    }

    FileManager& users() { return db->users(); }

    // A failing ASSERT here returns from the helper only, so the calling test goes on. The record
    // is cleared after the insert so tests can check that the Users buffer is blank.
    void addUser(const std::string& name, const std::string& password = std::string(kNoPassword)) {
        FileManager& u = users();
        ASSERT_EQ(u.open(), FileLevel::Ok);
        ASSERT_EQ(u.prime(), FileLevel::Ok);
        u.record().setText(u.record().field("U_:NAME"), name);
        ASSERT_TRUE(storePassword(u.record(), password));
        ASSERT_EQ(u.insert(), FileLevel::Ok);
        u.record().clear();
        u.close();
    }

    // Only the user and the service are set; the account's other fields are left as prime() gave
    // them.
    void addAccount(const std::string& user, const std::string& service) {
        FileManager& p = db->passwords();
        ASSERT_EQ(p.open(), FileLevel::Ok);
        ASSERT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), service);
        ASSERT_EQ(p.insert(), FileLevel::Ok);
        p.close();
    }

    // Walks the service key range from a start record holding this user, collecting the service
    // name of each record the cursor yields while next() is Ok.
    std::vector<std::string> servicesOf(const std::string& user) {
        FileManager& p = db->passwords();
        p.open();
        RecordBuffer start(passwordsTable().description);
        start.setText(start.field("P_:USER"), user);
        std::vector<std::string> services;
        p.setRange(passwordsTable().description->keyIndex("P_:KEYSERVICE"), &start, 1);
        while (p.next() == FileLevel::Ok) {
            services.emplace_back(p.record().text(p.record().field("P_:SERVICE")));
        }
        p.close();
        return services;
    }

    // The stored record of a user, read into a buffer of its own.
    std::optional<RecordBuffer> storedUser(const std::string& name) {
        // The current Users buffer is copied and restored after the fetch, so a lookup does not
        // disturb what a test left there.
        FileManager& u = users();
        u.open();
        const RecordBuffer kept = u.record();
        u.record().clear();
        u.record().setText(u.record().field("U_:NAME"), name);
        std::optional<RecordBuffer> found;
        // fetch looks the name up through the name key; on any result but Ok, found stays empty.
        if (u.fetch(usersTable().description->keyIndex("U_:KEYNAME")) == FileLevel::Ok) {
            found.emplace(u.record());
        }
        u.record() = kept;
        u.close();
        return found;
    }

    // Reads the shared Users buffer as the last operation left it.
    std::string usersField(const char* field) {
        return std::string(users().record().text(users().record().field(field)));
    }

    // Turning each message into "title: text" lets a test check all messages with one vector
    // comparison.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& shown : ui.shown()) {
            out.push_back(shown.title + ": " + shown.text);
        }
        return out;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    // messages is built from ui and halt, which are declared above it and so are constructed
    // first.
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), joinTime(10, 30)};
    std::unique_ptr<VaultDatabase> db;
    ScriptedPrompt prompt;
    // POSITION.INI holds window places and remembered report layouts for the dialogs under test.
    IniFile places{"POSITION.INI"};
};

} // namespace vn::test

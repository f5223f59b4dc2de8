#pragma once

// A vault database with a settings store, a signed-in user, a record clipboard and draws that a
// test can decide, for the password generator's tests.
#include "../frame_fixture.h"
#include "data/settings/SettingsStore.h"
#include "framework/seams/Clipboard.h"
#include "framework/storage/AccessMode.h"
#include "vault/generator/GeneratePassword.h"
#include "vault/generator/PasswordGeneration.h"
#include "vault/signin/UserDirectory.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vn::test {

class RecordingClipboard : public Clipboard {
public:
    std::string text() const override { return contents; }
    void setText(const std::string& text, bool secret) override {
        contents = text;
        lastWasSecret = secret;
        ++writes;
    }
    std::string contents = "what was there";
    bool lastWasSecret = false;
    int writes = 0;
};

// Answers queued draws first, then the lower bound; every draw is counted.
struct ScriptedDraws {
    std::deque<long long> queued;
    int count = 0;
    RandomDraw source() {
        return [this](long long low, long long high) {
            ++count;
            if (queued.empty()) {
                return low;
            }
            const long long value = queued.front();
            queued.pop_front();
            EXPECT_GE(value, low);
            EXPECT_LE(value, high);
            return value;
        };
    }
};

class GeneratorFolder : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        addUser("Ann");
        ASSERT_EQ(users().open(), FileLevel::Ok);
        ASSERT_TRUE(user_directory::load(users(), "Ann"));
        passwordRecord().clear();
    }
    void TearDown() override {
        users().close();
        SettingsFolder::TearDown();
    }

    GeneratorServices services() {
        return {users(), db->passwords(), db->words(), *store, clipboard, ui};
    }

    RecordBuffer& passwordRecord() { return db->passwords().record(); }
    // A password field without the blanks that pad it.
    std::string passwordField(const char* field) {
        std::string value(passwordRecord().bytes(passwordRecord().field(field)));
        value.erase(value.find_last_not_of(' ') + 1);
        return value;
    }

    // Changes the stored user defaults and reads the user again, as a sign-in would.
    void setUserDefaults(long size, const std::string& type, const std::string& concatenation) {
        ASSERT_TRUE(user_directory::load(users(), "Ann", true));
        RecordBuffer& user = users().record();
        user.setInteger(user.field("U_:PASSWORDSIZE"), size);
        user.setText(user.field("U_:PASSWORDTYPE"), type);
        user.setText(user.field("U_:CONCATENATIONTYPE"), concatenation);
        ASSERT_EQ(users().update(), FileLevel::Ok);
        ASSERT_TRUE(user_directory::load(users(), "Ann"));
    }

    // Replaces the word list with the given words.
    void setWords(const std::vector<std::string>& words) {
        FileManager& list = db->words();
        ASSERT_EQ(list.open(), FileLevel::Ok);
        std::vector<std::string> stored = readWordList(list);
        for (const std::string& word : stored) {
            list.record().clear();
            list.record().setText(list.record().field("W_:WORD"), word);
            ASSERT_EQ(list.fetch(0), FileLevel::Ok);
            ASSERT_EQ(list.remove(), FileLevel::Ok);
        }
        for (const std::string& word : words) {
            ASSERT_EQ(list.prime(), FileLevel::Ok);
            list.record().setText(list.record().field("W_:WORD"), word);
            ASSERT_EQ(list.insert(), FileLevel::Ok);
        }
        list.close();
    }

    RecordingClipboard clipboard;
};

} // namespace vn::test

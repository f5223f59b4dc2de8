/*
 * A vault in a folder of its own for synchronisation tests: the constructor creates the folder and
 * builds a VaultDatabase there from its own driver, message manager, halt and fake clock, then
 * prepares the data folder. Each table call goes through in(), which switches the current
 * directory to the folder with CurrentFolder and switches back when the call returns. addUser and
 * addEntry write through the database's FileManagers, entries and entryCount read the passwords
 * table straight through a driver, and send and receive hand the same database, driver and
 * interface to the sync engine. CountingProgress records what the engine reports and can cancel
 * after a given count.
 */
#pragma once

// A vault in a data folder of its own, with its own record-file driver, for synchronisation
// tests that carry entries between two databases. Every call works inside the folder (as the
// programs do, the tables are named relative to it) and goes back to where it was.
#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/sync/SyncEngine.h"
#include "framework/files/FileManager.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/SqlCipherDriver.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vn::test {

// The owner-key constant of the test vaults; the program under test gets it through the
// environment.
inline const std::string& syncTestConstant() {
    // Built once on first use and then shared by every vault, so two vaults get the same owner-key
    // constant.
    static const std::string constant(64, '4');
    return constant;
}

struct EntrySpec {
    std::string service;
    std::string name;
    long date = 0;
    long time = 0;
    std::string notes;
    std::string attachment;
};

struct StoredEntry {
    long id = 0;
    std::string user, service, name, url, notes, moreNotes, fileName;
    long date = 0, time = 0, level = 0;
    std::string password; // the stored (enciphered) bytes
    std::string attachment;
};

class CurrentFolder {
public:
    // Saves the current directory before switching, so the destructor can return to it.
    explicit CurrentFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Runs even when an ASSERT returns early from the lambda given to in(), so a failing test does
    // not leave the process in the vault's folder.
    ~CurrentFolder() { std::filesystem::current_path(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

class SyncVault {
public:
    SyncVault(std::filesystem::path folder, UserInterface& ui)
        : m_folder(std::move(folder)), m_ui(ui), m_messages(ui, m_halt) {
        std::filesystem::create_directories(m_folder);
        // Messages are added before the database is built, so messages raised while preparing the
        // folder can be shown.
        m_messages.add(standardMessages());
        CurrentFolder here(m_folder);
        m_db = std::make_unique<VaultDatabase>(
            m_driver, m_messages,
            DatabaseSecrets{SecretText(syncTestConstant()), SecretText("testwordlist")}, m_clock);
        // An empty result means prepareDataFolder reported nothing.
        EXPECT_TRUE(m_db->prepareDataFolder().empty());
    }

    const std::filesystem::path& folder() const { return m_folder; }
    VaultDatabase& db() { return *m_db; }
    SqlCipherDriver& driver() { return m_driver; }
    RecordingHalt& halt() { return m_halt; }
    MessageManager& messages() { return m_messages; }
    FakeClock& clock() { return m_clock; }

    // How many entries the vault holds, read the way another process would: on a connection
    // of its own that is closed again at once, so a writer is never kept waiting.
    std::int64_t entryCount() {
        CurrentFolder here(m_folder);
        SqlCipherDriver driver;
        {
            auto table = driver.table(passwordsTable().description, passwordsTable().physicalName,
                                      m_db->ownerFileKey());
            std::int64_t count = -1;
            if (table->open(0x40) == 0)
                table->recordCount(count);
            // Closed whether or not the open succeeded.
            table->close();
            return count;
        }
    }

    // Returns whatever f returns; the folder switch lasts until f has returned.
    template <class F> auto in(F&& f) {
        CurrentFolder here(m_folder);
        return f();
    }

    // Adds a user record; fill sets its password fields.
    void addUser(const std::string& name, const std::function<void(RecordBuffer&)>& fill) {
        in([&] {
            FileManager& u = m_db->users();
            ASSERT_EQ(u.open(), FileLevel::Ok);
            ASSERT_EQ(u.prime(), FileLevel::Ok);
            u.record().setText(u.record().field("U_:NAME"), name);
            fill(u.record());
            ASSERT_EQ(u.insert(), FileLevel::Ok);
            // The shared record buffer is cleared so the next writer starts from blank fields.
            u.record().clear();
            u.close();
        });
    }

    void addEntry(const std::string& user, const EntrySpec& spec) {
        in([&] {
            FileManager& p = m_db->passwords();
            ASSERT_EQ(p.open(), FileLevel::Ok);
            ASSERT_EQ(p.prime(), FileLevel::Ok);
            RecordBuffer& r = p.record();
            r.setText(r.field("P_:USER"), user);
            r.setText(r.field("P_:SERVICE"), spec.service);
            r.setText(r.field("P_:NAME"), spec.name);
            r.setText(r.field("P_:NOTES"), spec.notes);
            r.setText(r.field("P_:MORENOTES"), "more " + spec.notes);
            // The password bytes are written as given, without enciphering, so entries() can
            // compare them as stored.
            r.setBytes(r.field("P_:PASSWORD"), "cipher of " + spec.service);
            r.setInteger(r.field("P_:LASTCHANGEDATE"), spec.date);
            r.setInteger(r.field("P_:LASTCHANGETIME"), spec.time);
            if (!spec.attachment.empty())
                r.setText(r.field("P_:ENCRYPTEDFILENAME"), spec.service + ".bin");
            ASSERT_EQ(p.insert(), FileLevel::Ok);
            // The attachment goes into a blob only after the insert, on the record that was just
            // inserted.
            if (!spec.attachment.empty()) {
                ASSERT_EQ(p.use(), FileLevel::Ok);
                ASSERT_EQ(p.table().writeBlob(r, r.field("P_:ENCRYPTEDFILE"), spec.attachment), 0);
            }
            r.clear();
            p.close();
        });
    }

    // Every entry of the user in service order, or of every user when user is empty.
    std::vector<StoredEntry> entries(const std::string& user = {}) {
        return in([&] {
            std::vector<StoredEntry> out;
            auto table = m_driver.table(passwordsTable().description, passwordsTable().physicalName,
                                        m_db->ownerFileKey());
            EXPECT_EQ(table->open(0x40), 0);
            RecordBuffer start(passwordsTable().description);
            start.setText(start.field("P_:USER"), user);
            const int key = passwordsTable().description->keyIndex("P_:KEYSERVICE");
            // With an empty user no start record is given, so reading begins at the start of the
            // service key and covers every user.
            table->setPosition({key, user.empty() ? nullptr : &start, user.empty() ? 0 : 1, true});
            RecordBuffer r(passwordsTable().description);
            while (table->next(r) == 0) {
                StoredEntry e;
                e.id = static_cast<long>(r.integer(r.field("P_:ID")));
                e.user = r.text(r.field("P_:USER"));
                e.service = r.text(r.field("P_:SERVICE"));
                e.name = r.text(r.field("P_:NAME"));
                e.url = r.text(r.field("P_:URL"));
                e.notes = r.text(r.field("P_:NOTES"));
                e.moreNotes = r.text(r.field("P_:MORENOTES"));
                e.fileName = r.text(r.field("P_:ENCRYPTEDFILENAME"));
                e.date = static_cast<long>(r.integer(r.field("P_:LASTCHANGEDATE")));
                e.time = static_cast<long>(r.integer(r.field("P_:LASTCHANGETIME")));
                e.level = static_cast<long>(r.integer(r.field("P_:LEVEL")));
                e.password = r.bytes(r.field("P_:PASSWORD"));
                std::int64_t size = 0;
                const int blob = r.field("P_:ENCRYPTEDFILE");
                // The attachment is read only when the blob size is reported and is above zero;
                // otherwise it stays empty.
                if (table->blobSize(r, blob, size) == 0 && size > 0)
                    table->readBlob(r, blob, 0, static_cast<std::size_t>(size), e.attachment);
                out.push_back(e);
            }
            table->close();
            return out;
        });
    }

    sync::Outcome send(const std::string& user, const std::string& password,
                       const std::string& file, sync::Progress& progress) {
        return in([&] {
            sync::Services services{*m_db, m_driver, m_ui};
            return sync::sendEntries(services, file, {user, SecretText(password)}, progress);
        });
    }
    sync::Outcome receive(const std::string& user, const std::string& password,
                          const std::string& file, sync::Progress& progress) {
        return in([&] {
            sync::Services services{*m_db, m_driver, m_ui};
            return sync::receiveEntries(services, file, {user, SecretText(password)}, progress);
        });
    }

private:
    std::filesystem::path m_folder;
    UserInterface& m_ui;
    RecordingHalt m_halt;
    // Declared after m_halt, and members are built in declaration order, so the halt already
    // exists when the message manager takes it in the constructor.
    MessageManager m_messages;
    FakeClock m_clock{80000, 100};
    SqlCipherDriver m_driver;
    // Declared last, so the database is destroyed before the driver, the clock and the messages it
    // was built with.
    std::unique_ptr<VaultDatabase> m_db;
};

// A progress window stand-in: counts what it was told and cancels after a number of entries.
class CountingProgress : public sync::Progress {
public:
    // The default of -1 never cancels.
    explicit CountingProgress(std::int64_t cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void start(std::int64_t entries, const std::string& shown) override {
        total = entries;
        text = shown;
        started = true;
    }
    bool advance(std::int64_t done) override {
        last = done;
        // Cancels once done reaches the limit: with cancelAfter 3, advance(2) returns true and
        // advance(3) returns false.
        return m_cancelAfter < 0 || done < m_cancelAfter;
    }
    bool started = false;
    std::int64_t total = -1;
    std::int64_t last = 0;
    std::string text;

private:
    std::int64_t m_cancelAfter;
};

} // namespace vn::test

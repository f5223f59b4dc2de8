/*
 * Sends entries from one vault into a carry file and receives them into a second vault, then
 * checks counts, shown messages, progress reports, file permissions and what each vault stores.
 * The SyncEngineTest fixture builds a "home" and an "office" SyncVault in the test folder, each
 * with its own scripted user interface. Its send() and receive() helpers use matching default
 * passwords, so a plain pair of calls succeeds, and said() reduces the last shown message to one
 * string. A parameterised suite walks through the date and time cases of the merge rule. A last
 * plain test covers the extension helper for carry-file names.
 */
#include "data/SyncVault.h"
#include "data/sync/SyncFileFormat.h"
#include "data/sync/SyncSecrets.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/StorageTestSupport.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vn::test {
namespace {

// Compared whole against the last shown message, after the "Password mismatch: " title, so any
// change to the wording fails the test.
constexpr const char* kMismatchText = "The user receiving the synchronization file must have the "
                                      "same password as the user that created the file.";

// Two vaults, "home" and "office", and the file that carries entries between them.
class SyncEngineTest : public StorageFolder {
protected:
    // The base set-up runs before folder_ is used. file is only a path at this point, and nothing
    // is written to it until a send.
    void SetUp() override {
        StorageFolder::SetUp();
        home = std::make_unique<SyncVault>(folder_ / "home", homeUi);
        office = std::make_unique<SyncVault>(folder_ / "office", officeUi);
        file = path("carry.SYN");
    }
    // Both vaults are released before the base tear-down runs.
    void TearDown() override {
        home.reset();
        office.reset();
        StorageFolder::TearDown();
    }

    // Always sends from home as "anne", with a new progress counter on each call. Its default
    // password equals receive's default.
    sync::Outcome send(const std::string& password = "s3cret") {
        CountingProgress progress;
        return home->send("anne", password, file, progress);
    }
    // Receives into office as "bob" by default, a different name from the sender, so the tests can
    // show that entries are filed under the receiving user.
    sync::Outcome receive(const std::string& password = "s3cret", const std::string& user = "bob") {
        CountingProgress progress;
        return office->receive(user, password, file, progress);
    }
    // Yields "title: text" of the last message, or an empty string when nothing was shown. An
    // exact comparison with a full expected message therefore also proves that a message appeared.
    static std::string said(const ScriptedUserInterface& ui) {
        return ui.shown().empty() ? std::string() : ui.last().title + ": " + ui.last().text;
    }

    ScriptedUserInterface homeUi, officeUi;
    std::unique_ptr<SyncVault> home, office;
    // A per-test path that a test may replace before its first send.
    std::string file;
};

TEST_F(SyncEngineTest, ReceiveAddsEverySentEntryWithNotesPasswordsAndAttachedFile) {
    // The explicit length of 17 keeps the embedded NUL and the trailing 'x', which a bare literal
    // would cut off. This checks that binary attachments survive the trip.
    home->addEntry(
        "anne", {"Bank", "anne.b", 80010, 500, "pin 1234", std::string("statement bytes\0x", 17)});
    home->addEntry("anne", {"Mail", "anne", 80011, 600, "imap", ""});
    // A 70000-byte attachment checks that large attached files are carried whole.
    home->addEntry("anne", {"Shop", "a@x", 80012, 700, "", std::string(70000, 'z')});
    // zoe's entry stays behind, because a send takes only the named user's entries: 3 are added,
    // not 4.
    home->addEntry("zoe", {"Other", "zoe", 80012, 700, "not anne's", ""});

    CountingProgress sending;
    const sync::Outcome sent = home->send("anne", "s3cret", file, sending);
    EXPECT_EQ(sent.status, sync::Outcome::Status::Completed);
    EXPECT_EQ(sent.added, 3);
    // Matched character for character against the shown summary, spacing included.
    EXPECT_EQ(said(homeUi), "Done: Records added to the synchonization file:  3");
    EXPECT_EQ(sending.text, "Sending");
    EXPECT_EQ(sending.total, 3);
    EXPECT_EQ(sending.last, 3);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The carry file is left readable and writable by its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    CountingProgress receiving;
    const sync::Outcome got = office->receive("bob", "s3cret", file, receiving);
    EXPECT_EQ(got.status, sync::Outcome::Status::Completed);
    EXPECT_EQ(got.added, 3);
    EXPECT_EQ(got.updated, 0);
    EXPECT_EQ(said(officeUi), "Done: Records added:  3\n\nRecords updated:  0");
    // The receiving progress shows no text, but its total still counts the three entries.
    EXPECT_EQ(receiving.text, "");
    EXPECT_EQ(receiving.total, 3);

    const auto sentEntries = home->entries("anne");
    const auto received = office->entries("bob");
    ASSERT_EQ(received.size(), 3u);
    // Entries are compared by index, so both vaults must list them in the same order.
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].user, "bob");
        EXPECT_EQ(received[i].service, sentEntries[i].service);
        EXPECT_EQ(received[i].name, sentEntries[i].name);
        EXPECT_EQ(received[i].notes, sentEntries[i].notes);
        EXPECT_EQ(received[i].moreNotes, sentEntries[i].moreNotes);
        EXPECT_EQ(received[i].password, sentEntries[i].password) << "carried as stored";
        EXPECT_EQ(received[i].date, sentEntries[i].date);
        EXPECT_EQ(received[i].time, sentEntries[i].time);
        EXPECT_EQ(received[i].fileName, sentEntries[i].fileName);
        EXPECT_EQ(received[i].attachment, sentEntries[i].attachment);
        // Each received entry is expected to carry level 10000.
        EXPECT_EQ(received[i].level, 10000);
    }
    EXPECT_EQ(received[0].attachment, std::string("statement bytes\0x", 17));
    EXPECT_EQ(received[2].attachment.size(), 70000u);
}

// The merge rule: matched by login name and service within the receiving user, the newer entry
// (later date, or the same date and a later time) wins; a tie or an older one changes nothing.
struct MergeCase {
    // Label printed with every failed expectation, to tell the cases apart.
    const char* what;
    long incomingDate, incomingTime, existingDate, existingTime;
    // Whether the incoming entry should overwrite the existing one.
    bool replaced;
};

class SyncMergeRule : public SyncEngineTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SyncMergeRule, TheNewerEntryWins) {
    const MergeCase& c = GetParam();
    home->addEntry("anne",
                   {"Bank", "anne", c.incomingDate, c.incomingTime, "incoming", "new file"});
    // Uses up identifier 1 in office, so the matching entry there gets a different identifier from
    // the sender's.
    office->addEntry("bob", {"Unrelated", "x", 1, 1, "first", ""}); // takes identifier 1
    // The service and login differ from the incoming entry only in letter case, so the match must
    // ignore case.
    office->addEntry("bob", {"bank", "ANNE", c.existingDate, c.existingTime, "existing", "old"});
    // In the list order the bank entry comes first, as the check on entries[1] below confirms.
    const long existingId = office->entries("bob")[0].id;
    send();
    const sync::Outcome got = receive();
    EXPECT_EQ(got.status, sync::Outcome::Status::Completed) << c.what;
    EXPECT_EQ(got.added, 0) << c.what;
    // The existing entry always matches, so added stays 0 and only updated changes.
    EXPECT_EQ(got.updated, c.replaced ? 1 : 0) << c.what;
    const auto entries = office->entries("bob");
    ASSERT_EQ(entries.size(), 2u) << c.what;
    const StoredEntry& bank = entries[0];
    EXPECT_EQ(bank.notes, c.replaced ? "incoming" : "existing") << c.what;
    // The attachment is replaced together with the notes, or kept together with them.
    EXPECT_EQ(bank.attachment, c.replaced ? "new file" : "old") << c.what;
    EXPECT_EQ(bank.date, c.replaced ? c.incomingDate : c.existingDate) << c.what;
    EXPECT_EQ(bank.time, c.replaced ? c.incomingTime : c.existingTime) << c.what;
    // The sender's identifier (1) belongs to another entry here: the entry keeps its own.
    EXPECT_EQ(bank.id, existingId) << c.what;
    EXPECT_EQ(entries[1].notes, "first") << c.what;
    // A receive that changes nothing shows no summary at all, not even one with zero counts.
    if (!c.replaced) {
        EXPECT_TRUE(officeUi.shown().empty()) << c.what << ": " << said(officeUi);
    }
}

// The date is compared first. In "later date", 80020 beats 80019 even though its time, 100, is
// below 900000. In "earlier date, later time" the same ordering makes the incoming entry lose. The
// tie, 80020/500 against 80020/500, keeps the existing entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncMergeRule,
    ::testing::Values(MergeCase{"later date", 80020, 100, 80019, 900000, true},
                      MergeCase{"same date, later time", 80020, 501, 80020, 500, true},
                      MergeCase{"tie", 80020, 500, 80020, 500, false},
                      MergeCase{"same date, earlier time", 80020, 499, 80020, 500, false},
                      MergeCase{"earlier date, later time", 80019, 900000, 80020, 100, false}));

// Matching looks only within the receiving user. carol's entry with the same service and login
// does not count, so bob gets a new entry and carol's is untouched.
TEST_F(SyncEngineTest, AnEntryThatOnlyAnotherUserHasIsAdded) {
    home->addEntry("anne", {"Mail", "anne", 80010, 100, "anne's mail", ""});
    office->addEntry("carol", {"Mail", "anne", 80090, 100, "carol's", ""});
    send();
    const sync::Outcome got = receive();
    EXPECT_EQ(got.added, 1);
    EXPECT_EQ(got.updated, 0);
    ASSERT_EQ(office->entries("bob").size(), 1u);
    EXPECT_EQ(office->entries("bob")[0].notes, "anne's mail");
    ASSERT_EQ(office->entries("carol").size(), 1u);
    EXPECT_EQ(office->entries("carol")[0].notes, "carol's");
}

// On the second receive every incoming entry ties with the stored copy on date and time, so
// nothing is replaced and the identifiers stay as they were.
TEST_F(SyncEngineTest, ASecondReceiveChangesNothing) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "n", "file"});
    home->addEntry("anne", {"Mail", "anne", 80010, 200, "m", ""});
    send();
    EXPECT_EQ(receive().added, 2);
    // Cleared so the empty check further down covers only the second receive.
    officeUi.clearShown();
    const auto before = office->entries();
    const sync::Outcome again = receive();
    EXPECT_EQ(again.status, sync::Outcome::Status::Completed);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 0);
    EXPECT_TRUE(officeUi.shown().empty()) << "no summary without changes: " << said(officeUi);
    const auto after = office->entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].notes, before[i].notes);
    }
}

TEST_F(SyncEngineTest, AWrongPasswordIsAMismatchAndWritesNothing) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "n", "file"});
    office->addEntry("bob", {"Bank", "anne", 1, 1, "old", ""});
    send();
    // The raw bytes of office's database file, used to prove that the failed receives wrote
    // nothing.
    const std::string before = readBytes(office->folder() / "VN_DATA.TPS");
    // Each attempt is rejected: a change of letter case, a trailing space and an unrelated text
    // alike.
    for (const char* wrong : {"S3CRET", "s3cret ", "other", "Jjh Tuathvwq"}) {
        officeUi.clearShown();
        const sync::Outcome got = receive(wrong);
        EXPECT_EQ(got.status, sync::Outcome::Status::PasswordMismatch) << wrong;
        EXPECT_EQ(got.added + got.updated, 0) << wrong;
        // Exactly one message is shown per failed attempt.
        ASSERT_EQ(officeUi.shown().size(), 1u) << wrong;
        EXPECT_EQ(said(officeUi), std::string("Password mismatch: ") + kMismatchText) << wrong;
    }
    EXPECT_EQ(readBytes(office->folder() / "VN_DATA.TPS"), before);
    EXPECT_EQ(office->entries("bob")[0].notes, "old");
}

TEST_F(SyncEngineTest, TheFileHoldsAVerifierNotThePasswordAndNeedsThePasswordToOpen) {
    home->addEntry("anne", {"VisibleService", "anne", 80010, 100, "VisibleNotes", "VisibleFile"});
    send("correct horse");
    // The file bytes contain neither the password, nor any plain field text, nor the SQLite header
    // text.
    const std::string bytes = readBytes(file);
    for (const char* secret :
         {"correct horse", "VisibleService", "VisibleNotes", "VisibleFile", "SQLite format"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;

    // With the owner key (what any copy of the program has), the header gives a verifier only,
    // and the entries stay sealed.
    home->in([&] {
        const FileKey key = home->db().syncFile().setup().key;
        // A table inside the carry file is addressed by appending "\\!" and the table name to the
        // file path.
        auto header = home->driver().table(sync::headerDescription(), file + "\\!Header", key);
        ASSERT_EQ(header->open(kModeReadOnlyShared), 0);
        RecordBuffer h(sync::headerDescription());
        // Positions the table so that the following next() reads its first record.
        ASSERT_EQ(header->setPosition({0, nullptr, 0, false}), 0);
        ASSERT_EQ(header->next(h), 0);
        const std::string verifier(h.text(h.field("SH_:USER")));
        // The user field holds an Argon2id-encoded verifier. verifierMatches checks a password
        // against it without the password being stored.
        EXPECT_TRUE(verifier.starts_with("$argon2id$")) << verifier;
        EXPECT_EQ(verifier.find("correct horse"), std::string::npos);
        EXPECT_TRUE(sync::verifierMatches(verifier, "correct horse"));
        header->close();
        auto sealed = home->driver().table(sync::sealedDescription(), file + "\\!Sealed", key);
        ASSERT_EQ(sealed->open(kModeReadOnlyShared), 0);
        RecordBuffer s(sync::sealedDescription());
        ASSERT_EQ(sealed->setPosition({0, nullptr, 0, false}), 0);
        ASSERT_EQ(sealed->next(s), 0);
        std::int64_t size = 0;
        // The size is read first so that readBlob can fetch the whole sealed box in one call.
        ASSERT_EQ(sealed->blobSize(s, s.field("SE_:BOX"), size), 0);
        std::string box;
        ASSERT_EQ(sealed->readBlob(s, s.field("SE_:BOX"), 0, static_cast<std::size_t>(size), box),
                  0);
        EXPECT_EQ(box.find("VisibleService"), std::string::npos);
        EXPECT_EQ(box.find("VisibleFile"), std::string::npos);
        sealed->close();
    });
}

TEST_F(SyncEngineTest, AnotherOwnerKeyCannotReadTheFile) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "n", ""});
    send();
    ScriptedUserInterface strangerUi;
    // A copy of the program with an owner-key constant of its own.
    SyncVault stranger(folder_ / "stranger", strangerUi);
    stranger.in([&] {
        // Other secrets than home's. The database and services are built by hand so that
        // receiveEntries runs with them.
        DatabaseSecrets other{SecretText(std::string(64, '7')), SecretText("testwordlist")};
        RecordingHalt halt;
        MessageManager messages(strangerUi, halt);
        FakeClock clock(80000, 0);
        VaultDatabase db(stranger.driver(), messages, other, clock);
        sync::Services services{db, stranger.driver(), strangerUi};
        CountingProgress progress;
        const sync::Outcome got =
            sync::receiveEntries(services, file, {"bob", SecretText("s3cret")}, progress);
        // A file sealed under another owner key fails outright and shows an error. It is not
        // reported as a password mismatch.
        EXPECT_EQ(got.status, sync::Outcome::Status::Failed);
        EXPECT_EQ(strangerUi.last().title, "Error");
        EXPECT_NE(strangerUi.last().text.find("is not a synchronization file of this copy"),
                  std::string::npos)
            << strangerUi.last().text;
    });
    EXPECT_TRUE(stranger.entries().empty());
}

TEST_F(SyncEngineTest, ACancelledReceiveKeepsWhatWasMergedAndCountsIt) {
    for (const char* service : {"A", "B", "C", "D"})
        home->addEntry("anne",
                       {service, "anne", 80010, 100, service, "file of " + std::string(service)});
    send();
    // Built to stop the receive after two entries, as the Cancelled status and the count of 2
    // show.
    CountingProgress cancelAfterTwo(2);
    const sync::Outcome got = office->receive("bob", "s3cret", file, cancelAfterTwo);
    EXPECT_EQ(got.status, sync::Outcome::Status::Cancelled);
    EXPECT_EQ(got.added, 2);
    EXPECT_EQ(said(officeUi), "Done: Records added:  2\n\nRecords updated:  0");
    const auto entries = office->entries("bob");
    ASSERT_EQ(entries.size(), 2u);
    // Each kept entry arrives complete with its own attachment, never half-written.
    for (const StoredEntry& e : entries)
        EXPECT_EQ(e.attachment, "file of " + e.service) << "each entry whole";
    // The first two now tie with what is stored, so only the remaining two are added.
    EXPECT_EQ(receive().added, 2) << "the rest comes with the next receive";
}

TEST_F(SyncEngineTest, ASendReplacesTheWholeFileOnlyWhenComplete) {
    home->addEntry("anne", {"Old", "anne", 80010, 100, "n", ""});
    send();
    const std::string firstFile = readBytes(file);
    home->addEntry("anne", {"New", "anne", 80011, 100, "n", ""});

    // While the new file is being written, the earlier one is still there as it was; the new
    // one grows beside it, the owner's alone.
    class Watch : public CountingProgress {
    public:
        std::function<void()> check;
        // Runs the check before each step is counted, while the send is still in progress.
        bool advance(std::int64_t done) override {
            check();
            return CountingProgress::advance(done);
        }
    } watch;
    int checks = 0;
    watch.check = [&] {
        ++checks;
        // The earlier file stays byte-identical until the new one is complete.
        EXPECT_EQ(readBytes(file), firstFile);
        int beside = 0;
        for (const auto& item : std::filesystem::directory_iterator(folder_)) {
            const std::string name = item.path().filename().string();
            // The file being written sits beside the target under a ".carry.SYN." prefix, with
            // owner-only permissions.
            if (name.starts_with(".carry.SYN.")) {
                ++beside;
                struct stat status {};
                ::stat(item.path().c_str(), &status);
                EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
            }
        }
        EXPECT_GE(beside, 1);
    };
    EXPECT_EQ(home->send("anne", "s3cret", file, watch).added, 2);
    // One check for each of the two entries sent.
    EXPECT_EQ(checks, 2);
    EXPECT_NE(readBytes(file), firstFile);
    // Once the send completes, no temporary file is left behind.
    for (const auto& item : std::filesystem::directory_iterator(folder_))
        EXPECT_FALSE(item.path().filename().string().starts_with(".carry")) << item.path();
    EXPECT_EQ(receive().added, 2);
}

TEST_F(SyncEngineTest, ASendIntoAFolderThatIsMissingFailsAndWritesNothing) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "n", ""});
    file = path("missing/carry.SYN");
    const sync::Outcome sent = send();
    EXPECT_EQ(sent.status, sync::Outcome::Status::Failed);
    EXPECT_EQ(homeUi.last().title, "Error");
    // The send does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

// With no entries the send still completes and creates the file, but no summary appears on either
// side.
TEST_F(SyncEngineTest, AnEmptySendMakesAnEmptyFileWithoutSummary) {
    const sync::Outcome sent = send();
    EXPECT_EQ(sent.status, sync::Outcome::Status::Completed);
    EXPECT_EQ(sent.added, 0);
    EXPECT_TRUE(homeUi.shown().empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(receive().added, 0);
    EXPECT_TRUE(officeUi.shown().empty());
}

TEST_F(SyncEngineTest, ANameWithoutExtensionGetsSyn) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "n", ""});
    file = path("carry");
    send();
    // The ".SYN" extension is added to a name that has none.
    EXPECT_TRUE(std::filesystem::exists(path("carry.SYN")));
    EXPECT_EQ(receive().added, 1);
}

// The newer entry has no attachment, so the update clears the stored attachment and its file name.
TEST_F(SyncEngineTest, AnUpdateTakesAwayAnAttachedFileTheNewerEntryNoLongerHas) {
    home->addEntry("anne", {"Bank", "anne", 80020, 100, "newer", ""});
    office->addEntry("bob", {"Bank", "anne", 80010, 100, "older", "old attachment"});
    send();
    EXPECT_EQ(receive().updated, 1);
    EXPECT_EQ(office->entries("bob")[0].attachment, "");
    EXPECT_EQ(office->entries("bob")[0].fileName, "");
}

TEST(SyncFilePathTest, AddsTheUsualExtensionOnlyWhenThereIsNone) {
    // Trailing spaces are trimmed, and an existing extension is kept in any letter case. A dot in
    // a folder name does not count as an extension, so "a.b/c" gains ".SYN". An empty path stays
    // empty.
    EXPECT_EQ(sync::syncFilePath("/media/stick/home"), "/media/stick/home.SYN");
    EXPECT_EQ(sync::syncFilePath("/media/stick/home.syn  "), "/media/stick/home.syn");
    EXPECT_EQ(sync::syncFilePath("a.b/c"), "a.b/c.SYN");
    EXPECT_EQ(sync::syncFilePath(""), "");
}

} // namespace
} // namespace vn::test

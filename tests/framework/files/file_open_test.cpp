/*
 * Tests how a FileManager opens and closes its file and how it reports failures to open. Open
 * calls are counted. A lazy open touches the disk only at first use, and the last close releases
 * the file. Each failure shows a fixed message through the scripted UI and either continues or
 * halts with a known text. Checks on file permissions run in a child that gives up superuser
 * rights, since root ignores them. Further tests cover rebuilding keys that no longer match the
 * description, open state kept per thread or shared, and renaming the physical file.
 */
#include "FilesTestSupport.h"
#include "framework/storage/ChildProcess.h"

#include <filesystem>
#include <functional>
#include <thread>

namespace vn::test {
namespace {

namespace fs = std::filesystem;

class FileOpening : public FilesFolder {};

// open() only counts openers here, so the file stays closed until an operation such as insert
// needs it.
TEST_F(FileOpening, LazyOpenTouchesTheFileOnlyAtFirstUseAndCountsOpens) {
    FileManager owners(ownersSetup(), driver, messages);
    EXPECT_EQ(owners.open(), FileLevel::Ok);
    EXPECT_EQ(owners.open(), FileLevel::Ok);
    EXPECT_EQ(owners.openCount(), 2);
    EXPECT_FALSE(owners.physicallyOpen());
    EXPECT_FALSE(fs::exists("DATA.TPS")) << "a lazy open must not create the file";

    setOwner(owners.record(), "ann", 1);
    EXPECT_EQ(owners.insert(), FileLevel::Ok);
    EXPECT_TRUE(owners.physicallyOpen());
    EXPECT_TRUE(fs::exists("DATA.TPS")) << "the missing file is created at first use";

    EXPECT_EQ(owners.close(), FileLevel::Ok);
    EXPECT_TRUE(owners.physicallyOpen()) << "one opener is left";
    EXPECT_EQ(owners.close(), FileLevel::Ok);
    EXPECT_EQ(owners.openCount(), 0);
    EXPECT_FALSE(owners.physicallyOpen());
    // With the count already at 0, close still answers Ok and the count stays at 0.
    EXPECT_EQ(owners.close(), FileLevel::Ok) << "an extra close never goes below zero";
    EXPECT_EQ(owners.openCount(), 0);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(FileOpening, EagerOpenOpensAtOnce) {
    FileManagerSetup setup = ownersSetup();
    setup.lazyOpen = false;
    FileManager owners(setup, driver, messages);
    EXPECT_EQ(owners.open(), FileLevel::Ok);
    EXPECT_TRUE(owners.physicallyOpen());
    EXPECT_TRUE(fs::exists("DATA.TPS"));
}

TEST_F(FileOpening, UseWithoutOpenIsAFileUsageError) {
    FileManager owners(ownersSetup(), driver, messages);
    // fetch on a manager never opened halts the program, and the message names the table's display
    // name.
    EXPECT_EQ(haltTextOf([&] { owners.fetch(kOwnerKeyName); }), "File Usage Error");
    EXPECT_EQ(ui.last().text, "Attempt to use file (Owners [Owners]) before it was opened  Press "
                              "OK to end this application");
    EXPECT_FALSE(fs::exists("DATA.TPS"));
}

TEST_F(FileOpening, MissingFileThatMayNotBeCreatedIsAFileAccessError) {
    FileManagerSetup setup = ownersSetup();
    setup.createIfMissing = false;
    FileManager owners(setup, driver, messages);
    owners.open();
    // Because the open itself is lazy, the absent file is only found, and refused, at use().
    EXPECT_EQ(haltTextOf([&] { owners.use(); }), "File Access Error");
    EXPECT_EQ(ui.last().text, "File (Owners [Owners]) could not be opened.  Error: File Not Found "
                              "(2).  Press OK to end this application");
    EXPECT_FALSE(fs::exists("DATA.TPS"));
}

// Permissions only bind a process without superuser rights: the checks run in a child that
// gives them up. The child answers 0 when every check held, otherwise the number of the first
// check that failed.
int runWithoutRights(const std::function<int(ScriptedUserInterface&, MessageManager&)>& body) {
    ChildProcess child([&](int) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 100;
        }
        ScriptedUserInterface childUi;
        RecordingHalt childHalt;
        MessageManager childMessages(childUi, childHalt);
        childMessages.add(standardMessages());
        try {
            return body(childUi, childMessages);
        } catch (const HaltRequested& halted) {
            return halted.haltText == "File Creation Error" ? 50 : 101;
        }
    });
    return child.wait();
}

TEST_F(FileOpening, FileThatCannotBeCreatedIsAFileCreationError) {
    // Only the owner may write to the folder and others may just enter it, so the child, running
    // as another user, cannot create DATA.TPS.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const int result = runWithoutRights([](ScriptedUserInterface& childUi, MessageManager& m) {
        SqlCipherDriver childDriver;
        FileManager owners(ownersSetup(), childDriver, m);
        owners.open();
        // Reaching the return means use() did not halt, and the test then sees 1 instead of 50.
        owners.use(); // halts
        (void)childUi;
        return 1;
    });
    EXPECT_EQ(result, 50) << "the open must end with File Creation Error";
    EXPECT_FALSE(fs::exists("DATA.TPS"));
}

TEST_F(FileOpening, WrongOwnerKeyIsAFileAccessErrorAndTheFileIsKept) {
    {
        FileManager owners(ownersSetup(), driver, messages);
        owners.open();
        setOwner(owners.record(), "ann", 1);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
        owners.close();
    }
    SqlCipherDriver other;
    FileManagerSetup setup = ownersSetup();
    // A key derived from another password. The manager must refuse the file without recreating it
    // over the stored records.
    setup.key = FileKey::fromOwnerPassword("another owner password entirely");
    FileManager stranger(setup, other, messages);
    stranger.open();
    EXPECT_EQ(haltTextOf([&] { stranger.use(); }), "File Access Error");
    EXPECT_NE(ui.last().text.find("protected with another key (26)"), std::string::npos)
        << ui.last().text;

    FileManager owners(ownersSetup(), driver, messages);
    owners.open();
    owners.record().setText(kOwnerName, "ann");
    // A manager with the right key still finds ann, so the refused open left the file unchanged.
    EXPECT_EQ(owners.fetch(kOwnerKeyName), FileLevel::Ok) << "nothing stored was lost";
}

TEST_F(FileOpening, WriteProtectedFileFallsBackToReadOnlyWithAMessage) {
    {
        FileManager owners(ownersSetup(), driver, messages);
        owners.open();
        setOwner(owners.record(), "ann", 1);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
        owners.close();
    }
    // Read-only for everyone. Only a process without superuser rights is actually stopped from
    // writing, hence the child.
    fs::permissions("DATA.TPS",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int result = runWithoutRights([](ScriptedUserInterface& childUi, MessageManager& m) {
        SqlCipherDriver childDriver;
        FileManager owners(ownersSetup(), childDriver, m);
        owners.open();
        owners.record().setText(kOwnerName, "ann");
        if (owners.fetch(kOwnerKeyName) != FileLevel::Ok) {
            return 1;
        }
        if (!owners.readOnly()) {
            return 2;
        }
        // Exactly one message is expected: the fallback notice. The read itself shows nothing.
        if (childUi.shown().size() != 1 || childUi.last().title != "Access Denied" ||
            childUi.last().text !=
                "Could not get write access to Owners [Owners] so trying read-only.") {
            return 3;
        }
        setOwner(owners.record(), "ben", 1);
        // Writing through the read-only fallback fails with Access Denied (5), shown as a Record
        // Insert Error, and does not halt.
        if (owners.insert() != FileLevel::Failed || childUi.last().title != "Record Insert Error" ||
            childUi.last().text != "An error was experienced during the creation of a record. "
                                   "Error: Access Denied (5).") {
            return 4;
        }
        return 0;
    });
    EXPECT_EQ(result, 0);
}

// A description whose key set differs from the stored one, to damage the keys on purpose.
TableDescriptionPtr ownersWithUniqueGroup() {
    static const TableDescriptionPtr d = std::make_shared<const TableDescription>(
        "Owners", ownersTable()->fields(),
        std::vector<KeyDescription>{{"O:KEYNAME", {{"O:NAME"}}, true, true},
                                    {"O:KEYGROUP", {{"O:GROUP"}, {"O:NAME"}}, false, true},
                                    {"O:KEYNOTE", {{"O:GROUP"}, {"O:NOTE"}}, true, true},
                                    {"O:KEYONLYGROUP", {{"O:GROUP"}}, true, false}});
    return d;
}

TEST_F(FileOpening, DamagedKeysAreRebuiltAfterTellingTheUser) {
    {
        FileManager owners(ownersSetup(), driver, messages);
        owners.open();
        setOwner(owners.record(), "ann", 1);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
        owners.close();
    }
    FileManagerSetup setup = ownersSetup();
    setup.description = ownersWithUniqueGroup();
    FileManager owners(setup, driver, messages);
    owners.open();
    // With one owner the new unique key can be built, so use() answers Ok after the Invalid Key
    // notice.
    EXPECT_EQ(owners.use(), FileLevel::Ok);
    EXPECT_EQ(titles(), std::vector<std::string>{"Invalid Key"});
    EXPECT_EQ(ui.last().text, "Owners [Owners] key file is invalid. Key must be rebuilt.");
    owners.record().setText(kOwnerName, "ann");
    EXPECT_EQ(owners.fetch(kOwnerKeyName), FileLevel::Ok);
}

TEST_F(FileOpening, KeysThatCannotBeRebuiltEndTheProgram) {
    {
        FileManager owners(ownersSetup(), driver, messages);
        owners.open();
        setOwner(owners.record(), "ann", 1);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
        setOwner(owners.record(), "ben", 1);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
        owners.close();
    }
    FileManagerSetup setup = ownersSetup();
    // Two owners in group 1 break the uniqueness of O:KEYONLYGROUP, so the rebuild fails and the
    // program halts.
    setup.description = ownersWithUniqueGroup(); // two owners share group 1
    FileManager owners(setup, driver, messages);
    owners.open();
    EXPECT_EQ(haltTextOf([&] { owners.use(); }), "Key was not built");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Invalid Key", "Key was not built"}));
    EXPECT_EQ(ui.last().text, "Error: (Creates Duplicate Key (40)) repairing key for Owners "
                              "[Owners].  Press OK to end this application");
}

TEST_F(FileOpening, PerThreadTablesKeepTheirOpenStateForEachThread) {
    FileManagerSetup setup = ownersSetup();
    setup.perThread = true;
    FileManager owners(setup, driver, messages);
    owners.open();
    setOwner(owners.record(), "ann", 1);
    ASSERT_EQ(owners.insert(), FileLevel::Ok);

    int otherCount = -1;
    std::string otherHalt;
    // The second thread starts with a count of 0 and must halt on use(). The main thread keeps its
    // count of 1 and its open file.
    std::thread other([&] {
        otherCount = owners.openCount();
        ScriptedUserInterface otherUi;
        otherHalt = haltTextOf([&] { owners.use(); });
    });
    other.join();
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(otherHalt, "File Usage Error");
    EXPECT_EQ(owners.openCount(), 1) << "this thread's state is untouched";
    EXPECT_TRUE(owners.physicallyOpen());
}

TEST_F(FileOpening, SharedTablesKeepOneOpenStateForAllThreads) {
    FileManager owners(ownersSetup(), driver, messages);
    owners.open();
    int otherCount = -1;
    // Without perThread the count is shared, so the other thread sees the 1 opened here.
    std::thread other([&] { otherCount = owners.openCount(); });
    other.join();
    EXPECT_EQ(otherCount, 1);
}

TEST_F(FileOpening, PhysicalNameChangesOnlyWhileClosed) {
    FileManager owners(ownersSetup(), driver, messages);
    owners.open();
    // Renaming is refused while the file is open and accepted once the count is back to 0. The
    // next insert then creates OTHER.TPS instead of DATA.TPS.
    EXPECT_FALSE(owners.setPhysicalName("OTHER\\!Owners"));
    owners.close();
    EXPECT_TRUE(owners.setPhysicalName("OTHER\\!Owners"));
    owners.open();
    setOwner(owners.record(), "ann", 1);
    ASSERT_EQ(owners.insert(), FileLevel::Ok);
    EXPECT_TRUE(fs::exists("OTHER.TPS"));
    EXPECT_FALSE(fs::exists("DATA.TPS"));
}

} // namespace
} // namespace vn::test

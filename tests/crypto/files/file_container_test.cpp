/*
 * Tests file containers: encrypt turns a source file into a "<source>.ENC" container through the
 * seef file manager, and decrypt restores it. Each helper call builds a fresh FileContainer over
 * db->seef() and the fake clock. The results are checked through ContainerOutcome's status, title
 * and text, and through what is left in the folder. The container's record 1 holds a marker, a
 * dated description and the source path; the marker and the key decide whether decryption is
 * allowed. A chooser callback is used only when the stored path is blank.
 */
#include "container_fixture.h"
#include "crypto/files/FileContainer.h"
#include "framework/runtime/Picture.h"
#include "support/FileModes.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vn::test {
namespace {

using Status = ContainerOutcome::Status;

class FileContainerTest : public ContainerFolder {
protected:
    ContainerOutcome encrypt(const std::string& source, bool deleteSource = true,
                             bool replace = false) {
        // The request fields are source, deleteSource and replace, in that order.
        return FileContainer(db->seef(), clock).encrypt({source, deleteSource, replace});
    }
    // Decrypts; a container without a source path is answered with chosen.
    ContainerOutcome decrypt(const std::string& container, bool deleteContainer = true,
                             std::optional<std::string> chosen = std::nullopt) {
        // The chooser records every proposed path and returns chosen. Returning nullopt cancels
        // the decrypt, as CancelledChoiceWritesNothing shows.
        return FileContainer(db->seef(), clock)
            .decrypt({container, deleteContainer}, [&](const std::string& proposed) {
                proposals.push_back(proposed);
                return chosen;
            });
    }

    std::vector<std::string> proposals;
};

class RoundTripBySize : public FileContainerTest,
                        public ::testing::WithParamInterface<std::size_t> {};

// Runs for each size in the Sizes list. The source is deleted on encrypt and the container on
// decrypt, so the folder ends up holding only the restored file.
TEST_P(RoundTripBySize, EncryptsAndRestoresEveryByte) {
    const std::string source = path("B.TXT");
    const std::string bytes = patterned(GetParam());
    writeBytes(source, bytes);

    const ContainerOutcome encrypted = encrypt(source);
    ASSERT_EQ(encrypted.status, Status::Done) << encrypted.text;
    EXPECT_EQ(encrypted.title, "Encryption Complete");
    EXPECT_EQ(encrypted.text, "The file has been encrypted, and stored as " + source + ".ENC.");
    EXPECT_TRUE(encrypted.warning.empty());
    EXPECT_FALSE(exists(source));
    // Only files of 64 bytes or more are searched. With a shorter file, a short prefix could turn
    // up in the container by chance.
    if (bytes.size() >= 64) {
        EXPECT_EQ(readBytes(source + ".ENC").find(bytes.substr(0, 64)), std::string::npos)
            << "the container must not hold the file in the clear";
    }

    const ContainerOutcome decrypted = decrypt(source + ".ENC");
    ASSERT_EQ(decrypted.status, Status::Done) << decrypted.text;
    EXPECT_EQ(decrypted.title, "Decryption Complete");
    EXPECT_EQ(decrypted.text, "The file has been decrypted as " + source + ".");
    EXPECT_EQ(readBytes(source), bytes);
    EXPECT_FALSE(exists(source + ".ENC"));
    // The container stores the source path, so the chooser is never called.
    EXPECT_TRUE(proposals.empty()) << "a stored source path is used without asking";
    // No temporary or container file remains next to the restored file.
    EXPECT_EQ(leftovers(), std::vector<std::string>{"B.TXT"});
    // After encrypt and decrypt, the seef setup's physical name is still "SEEF".
    EXPECT_EQ(db->seef().setup().physicalName, "SEEF");
}

// The sizes cover empty, a single byte, both sides of 65536 bytes, and a large size that is not a
// round multiple.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripBySize,
                         ::testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{65535},
                                           std::size_t{65536}, std::size_t{5 * 1024 * 1024 + 7}));

// The container and the file decrypted from it are the owner's alone, whatever the umask.
TEST_F(FileContainerTest, ContainerAndDecryptedFileAreOwnerOnly) {
    // 0600 means read and write for the owner only. Both the container and the restored file are
    // checked.
    UsualUmask umask;
    const std::string source = path("secret.txt");
    writeBytes(source, patterned(70000));
    ASSERT_EQ(encrypt(source).status, Status::Done);
    EXPECT_EQ(modeOf(source + ".ENC"), 0600U);
    ASSERT_EQ(decrypt(source + ".ENC", false).status, Status::Done);
    EXPECT_EQ(modeOf(source), 0600U);
}

// With deleteSource and deleteContainer false, both files stay. Decrypting does not change the
// container's bytes.
TEST_F(FileContainerTest, ClearedBoxesKeepSourceAndContainer) {
    const std::string source = path("B.TXT");
    const std::string bytes = patterned(4000);
    writeBytes(source, bytes);

    ASSERT_EQ(encrypt(source, false).status, Status::Done);
    EXPECT_EQ(readBytes(source), bytes);
    const std::string container = readBytes(source + ".ENC");

    ASSERT_EQ(decrypt(source + ".ENC", false).status, Status::Done);
    EXPECT_EQ(readBytes(source), bytes);
    EXPECT_EQ(readBytes(source + ".ENC"), container);
}

// The long name makes the description longer than 80 characters, so the cut is tested.
TEST_F(FileContainerTest, RecordCarriesMarkerDescriptionAndSourcePath) {
    const std::string source = path("a-rather-long-file-name-so-that-the-description-is-cut.txt");
    writeBytes(source, "abc");
    ASSERT_EQ(encrypt(source, false).status, Status::Done);

    const RecordBuffer record = storedRecord(source + ".ENC");
    EXPECT_EQ(record.integer(record.field("EF:ID")), 1);
    // The password field holds the marker padded with spaces to 128 characters.
    EXPECT_EQ(record.paddedText(record.field("EF:PASSWORD")),
              std::string(kContainerMarker) +
                  std::string(128 - std::string(kContainerMarker).size(), ' '));
    // The description is "date time path" built from the fake clock and cut to 80 characters. The
    // original file name keeps the full path.
    const std::string description = formatDate("@d17", clock.today()) + " " +
                                    formatTime("@t7", clock.timeOfDay()) + " " + source;
    EXPECT_EQ(record.text(record.field("EF:DESCRIPTION")), description.substr(0, 80));
    EXPECT_EQ(record.text(record.field("EF:ORIGINALFILENAME")), source);
}

struct MarkerCase {
    const char* name;
    const char* marker;
    Status expected;
};

class MarkerCheck : public FileContainerTest, public ::testing::WithParamInterface<MarkerCase> {};

// The marker in record 1 is overwritten before decrypting. Only the exact own marker or a blank
// field opens the container; any other text, including the OwnWithTail row, is denied, and both
// files are left as they were.
TEST_P(MarkerCheck, BlankOrOwnMarkerOpensForeignIsDenied) {
    const std::string source = path("B.TXT");
    writeBytes(source, "secret");
    ASSERT_EQ(encrypt(source).status, Status::Done);
    alterContainer(source + ".ENC",
                   [](RecordBuffer& r) { r.setText(r.field("EF:PASSWORD"), GetParam().marker); });

    const ContainerOutcome outcome = decrypt(source + ".ENC");
    EXPECT_EQ(outcome.status, GetParam().expected) << outcome.text;
    if (GetParam().expected == Status::AccessDenied) {
        EXPECT_EQ(outcome.title, "Access Denied");
        EXPECT_EQ(outcome.text, "This file was not encrypted using this copy of Varnolt.");
        EXPECT_FALSE(exists(source));
        EXPECT_TRUE(exists(source + ".ENC"));
    } else {
        EXPECT_EQ(readBytes(source), "secret");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerCheck,
    ::testing::Values(MarkerCase{"Own", kContainerMarker, Status::Done},
                      MarkerCase{"Blank", "", Status::Done},
                      MarkerCase{"Foreign", "Some other program's container", Status::AccessDenied},
                      MarkerCase{"OwnWithTail", "Varnolt encrypted file container!",
                                 Status::AccessDenied}),
    [](const auto& row) { return std::string(row.param.name); });

// A container whose stored source path has been cleared, so decrypt has to ask where to write.
class BlankSourcePath : public FileContainerTest {
protected:
    void SetUp() override {
        FileContainerTest::SetUp();
        writeBytes(path("B.TXT"), "from nowhere");
        ASSERT_EQ(encrypt(path("B.TXT")).status, Status::Done);
        container = path("B.TXT.ENC");
        alterContainer(container,
                       [](RecordBuffer& r) { r.setText(r.field("EF:ORIGINALFILENAME"), ""); });
    }
    std::string container;
};

// The proposal is the container path without ".ENC". The path the chooser returns is used instead
// of it.
TEST_F(BlankSourcePath, OffersContainerNameLessExtension) {
    const ContainerOutcome outcome = decrypt(container, true, path("C.TXT"));
    ASSERT_EQ(outcome.status, Status::Done) << outcome.text;
    EXPECT_EQ(proposals, std::vector<std::string>{path("B.TXT")});
    EXPECT_EQ(outcome.text, "The file has been decrypted as " + path("C.TXT") + ".");
    EXPECT_EQ(readBytes(path("C.TXT")), "from nowhere");
    EXPECT_FALSE(exists(container));
}

// Cancelling writes no file and keeps the container, even though deleteContainer is true.
TEST_F(BlankSourcePath, CancelledChoiceWritesNothing) {
    const ContainerOutcome outcome = decrypt(container, true, std::nullopt);
    EXPECT_EQ(outcome.status, Status::Cancelled);
    EXPECT_FALSE(exists(path("B.TXT")));
    EXPECT_TRUE(exists(container));
}

// Choosing the container's own path fails, and the container's bytes stay unchanged.
TEST_F(BlankSourcePath, RefusesToWriteOverTheContainerItself) {
    const std::string before = readBytes(container);
    const ContainerOutcome outcome = decrypt(container, true, container);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(readBytes(container), before);
}

TEST_F(FileContainerTest, AnotherOwnerKeyIsDeniedWithoutWritingAnything) {
    const std::string source = path("B.TXT");
    writeBytes(source, "mine");
    ASSERT_EQ(encrypt(source).status, Status::Done);
    const std::string container = readBytes(source + ".ENC");

    // A database whose owner key comes from a different constant.
    auto other = openDatabase('5');
    const ContainerOutcome outcome =
        FileContainer(other->seef(), clock).decrypt({source + ".ENC", true}, nullptr);
    EXPECT_EQ(outcome.status, Status::AccessDenied);
    EXPECT_FALSE(exists(source));
    EXPECT_EQ(readBytes(source + ".ENC"), container);
    // The denial comes back only in the outcome; nothing is shown through the UI.
    EXPECT_TRUE(ui.shown().empty()) << ui.last().title << ": " << ui.last().text;
}

// A container made when the digits alone of the constant keyed the files (the test database's
// constant is 64 times '4', which became 64 times '7') still decrypts, and keeps its key: a copy
// of an earlier version may be the one it is meant for.
TEST_F(FileContainerTest, AContainerUnderTheEarlierKeyDecryptsAndKeepsItsKey) {
    const std::string source = path("B.TXT");
    writeBytes(source, "kept under the earlier key");
    // Builds a second seef manager from a copy of the setup, with only the key replaced.
    FileManagerSetup earlierSetup = db->seef().setup();
    earlierSetup.key = FileKey::fromOwnerPassword(std::string(64, '7'));
    FileManager earlierSeef(earlierSetup, driver, messages);
    ASSERT_EQ(FileContainer(earlierSeef, clock).encrypt({source, true, false}).status,
              Status::Done);
    const std::string container = readBytes(source + ".ENC");

    // deleteContainer is false, so the check below can show the container keeps its bytes and key.
    const ContainerOutcome outcome = decrypt(source + ".ENC", false);
    ASSERT_EQ(outcome.status, Status::Done) << outcome.text;
    EXPECT_EQ(readBytes(source), "kept under the earlier key");
    EXPECT_EQ(readBytes(source + ".ENC"), container);
}

TEST_F(FileContainerTest, ContainerWithoutRecordOneIsDenied) {
    const std::string source = path("B.TXT");
    writeBytes(source, "gone missing");
    ASSERT_EQ(encrypt(source).status, Status::Done);
    const TableInfo& info = seefTable();
    // The table name is the container path followed by "\\!Records", as the fixture's helpers use
    // it.
    auto table = driver.table(info.description, source + ".ENC\\!Records", db->ownerFileKey());
    ASSERT_EQ(table->open(kModeReadWriteShared), 0);
    RecordBuffer record(info.description);
    record.setInteger(record.field("EF:ID"), 1);
    // Reads record 1 through key index 0 and removes it. A container without that record is denied
    // like a foreign one.
    ASSERT_EQ(table->get(0, record), 0);
    ASSERT_EQ(table->remove(record), 0);
    table->close();

    const ContainerOutcome outcome = decrypt(source + ".ENC");
    EXPECT_EQ(outcome.status, Status::AccessDenied);
    EXPECT_FALSE(exists(source));
    EXPECT_TRUE(exists(source + ".ENC"));
}

// A plain text file with the .ENC suffix is denied. It is left unchanged, and no file with the
// suffix removed is created.
TEST_F(FileContainerTest, FileThatIsNoContainerIsDenied) {
    writeBytes(path("NOTES.ENC"), "just some text, not a container");
    const ContainerOutcome outcome = decrypt(path("NOTES.ENC"));
    EXPECT_EQ(outcome.status, Status::AccessDenied);
    EXPECT_EQ(readBytes(path("NOTES.ENC")), "just some text, not a container");
    EXPECT_FALSE(exists(path("NOTES")));
}

struct UnreadableCase {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
};

class UnreadableSource : public FileContainerTest,
                         public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSource, ReportsAndKeepsEverything) {
    const std::string source = path("B.TXT");
    GetParam().make(source);
    const auto before = leftovers();

    const ContainerOutcome outcome = encrypt(source);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.title, "Error");
    // The text must start with the fixed prefix, which has two spaces after the full stop,
    // followed by the reason.
    EXPECT_EQ(outcome.text.rfind("Unable to read file.  ", 0), 0U) << outcome.text;
    EXPECT_NE(outcome.text.find(GetParam().reason), std::string::npos) << outcome.text;
    // The folder listing is the same as before, so nothing was deleted and no container was made.
    EXPECT_EQ(leftovers(), before) << "nothing deleted, no container made";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UnreadableSource,
    ::testing::Values(
        UnreadableCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                       "is a folder"},
        UnreadableCase{"Missing", [](const std::string&) {}, "does not exist"},
        UnreadableCase{"TooLarge",
                       [](const std::string& p) {
                           writeBytes(p, "x");
                           // Grows the file to one byte over the 256 MiB the message names.
                           std::filesystem::resize_file(p, 256U * 1024U * 1024U + 1U);
                       },
                       "larger than 256 MiB"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileContainerTest, SourceWithoutReadPermissionIsKept) {
    // Running as root would read the file anyway, so the test would not exercise the failure.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop the superuser from reading";
    }
    const std::string source = path("B.TXT");
    writeBytes(source, "locked away");
    std::filesystem::permissions(source, std::filesystem::perms::none);
    const ContainerOutcome outcome = encrypt(source);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_TRUE(exists(source));
    EXPECT_FALSE(exists(source + ".ENC"));
}

// The source's folder is removed after encrypting, so the stored path can no longer be written on
// decrypt.
TEST_F(FileContainerTest, FailedWriteBackKeepsContainer) {
    std::filesystem::create_directory(path("gone"));
    const std::string source = path("gone/B.TXT");
    writeBytes(source, "homeless");
    ASSERT_EQ(encrypt(source).status, Status::Done);
    std::filesystem::rename(source + ".ENC", path("B.TXT.ENC"));
    std::filesystem::remove_all(path("gone"));
    const std::string container = readBytes(path("B.TXT.ENC"));

    const ContainerOutcome outcome = decrypt(path("B.TXT.ENC"));
    // The failed write keeps the container even though deleteContainer is true, and leaves no
    // partial file behind.
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.text.rfind("Unable to write file.  ", 0), 0U) << outcome.text;
    EXPECT_EQ(readBytes(path("B.TXT.ENC")), container);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"B.TXT.ENC"});
}

// Without replace, an existing container gives ContainerExists. The source is kept even though
// deleteSource is true, and the old container is unchanged.
TEST_F(FileContainerTest, ExistingContainerIsReplacedOnlyWhenAsked) {
    const std::string source = path("B.TXT");
    writeBytes(source, "first");
    ASSERT_EQ(encrypt(source, false).status, Status::Done);
    writeBytes(source, "second");

    const ContainerOutcome asked = encrypt(source);
    EXPECT_EQ(asked.status, Status::ContainerExists);
    EXPECT_NE(asked.text.find(source + ".ENC already exists"), std::string::npos);
    EXPECT_EQ(readBytes(source), "second") << "the source stays when nothing was stored";
    ASSERT_EQ(decrypt(source + ".ENC", false).status, Status::Done);
    EXPECT_EQ(readBytes(source), "first") << "the old container was left as it was";

    writeBytes(source, "second");
    // With replace set, the new container takes the old one's place and the source is deleted as
    // usual.
    const ContainerOutcome replaced = encrypt(source, true, true);
    ASSERT_EQ(replaced.status, Status::Done) << replaced.text;
    EXPECT_FALSE(exists(source));
    ASSERT_EQ(decrypt(source + ".ENC").status, Status::Done);
    EXPECT_EQ(readBytes(source), "second");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"B.TXT"});
}

TEST_F(FileContainerTest, ContainerTableInUseIsReportedAndChangesNothing) {
    const std::string source = path("B.TXT");
    writeBytes(source, "busy");
    // The test holds the seef table open itself, so encrypt reports the table as busy. It is
    // closed again before the checks run.
    ASSERT_EQ(db->seef().open(), FileLevel::Ok);
    const ContainerOutcome outcome = encrypt(source);
    db->seef().close();
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_NE(outcome.text.find("Another file is being encrypted"), std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"B.TXT"});
}

TEST_F(FileContainerTest, BlankEntriesAskForAFile) {
    // A path of spaces only counts as blank, the same as an empty path does for decrypt.
    EXPECT_EQ(encrypt("   ").text, "Please choose the file to encrypt.");
    EXPECT_EQ(decrypt("").text, "Please choose the file to decrypt.");
}

} // namespace
} // namespace vn::test

/*
 * Exercises opening and creating record tables through SqlCipherDriver in a scratch folder,
 * checking the returned code and, where the driver records one, currentErrors. The tests cover
 * missing files and folders, tables sharing one file, calls refused on closed or read-only tables,
 * wrong keys, damaged files, encryption on disk, changed layouts and keys, and driver options.
 * Tests that need a fresh view of a file make a second driver, and the permission check runs in a
 * child process so it can drop superuser rights.
 */
#include "ChildProcess.h"
#include "StorageTestSupport.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/storage/FileErrorCodes.h"

#include <fstream>
#include <sys/stat.h>

namespace vn::test {
namespace {

using namespace file_code;

// Sizes the buffer from file_size before reading, so the file must exist or file_size throws.
std::string readFile(const std::string& file) {
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Truncates first, so the written bytes replace the whole table file; the damage cases rely on
// this.
void writeFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class TableOpen : public StorageFolder {
protected:
    // Each test gets its own driver, and tests that need another view of the same file make a
    // second SqlCipherDriver.
    SqlCipherDriver driver;
};

TEST_F(TableOpen, MissingFileOrFolderGivesItsCodeAndCreateMakesIt) {
    auto table = driver.table(sampleTable(), path("DATA\\!Sample"), testKey());
    // The open result is also recorded in currentErrors together with its text.
    EXPECT_EQ(table->open(0x42), kFileNotFound);
    EXPECT_EQ(currentErrors().code, kFileNotFound);
    EXPECT_EQ(currentErrors().text, "File Not Found");
    EXPECT_FALSE(std::filesystem::exists(path("DATA.TPS"))); // opening creates nothing

    // A missing folder is told apart from a missing file, and create does not make the folder.
    auto nowhere = driver.table(sampleTable(), path("no/such/folder/DATA"), testKey());
    EXPECT_EQ(nowhere->open(0x42), kPathNotFound);
    EXPECT_EQ(nowhere->create(), kPathNotFound);

    ASSERT_EQ(table->create(), kOk);
    EXPECT_TRUE(std::filesystem::exists(path("DATA.TPS")));
    // create leaves the table closed, so open must follow before any record call.
    EXPECT_FALSE(table->isOpen());
    ASSERT_EQ(table->open(0x42), kOk);
    EXPECT_EQ(currentErrors().code, kOk);
    std::int64_t count = -1;
    EXPECT_EQ(table->recordCount(count), kOk);
    EXPECT_EQ(count, 0);
}

TEST_F(TableOpen, SeveralTablesLiveInOneFile) {
    auto sample = openSample(driver, "VN_DATA\\!Users");
    const auto other = std::make_shared<const TableDescription>(
        "Other", std::vector<FieldDescription>{textField("O:KEY", 8)},
        std::vector<KeyDescription>{{"O:K", {{"O:KEY"}}, true, false}});
    // Settings names the same VN_DATA file as Users, so only the table inside it is new.
    auto second = driver.table(other, path("VN_DATA\\!Settings"), testKey());
    // the file exists, the table inside it does not yet
    EXPECT_EQ(second->open(0x42), kFileNotFound);
    ASSERT_EQ(second->create(), kOk);
    ASSERT_EQ(second->open(0x42), kOk);

    RecordBuffer record = sampleRecord("alice", "web", 1);
    ASSERT_EQ(sample->add(record), kOk);
    RecordBuffer setting(other);
    setting.setText(0, "VN_CI");
    ASSERT_EQ(second->add(setting), kOk);

    std::int64_t count = 0;
    EXPECT_EQ(sample->recordCount(count), kOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(second->recordCount(count), kOk);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(std::filesystem::exists(path("VN_DATA.TPS")));
    // A single entry in the folder shows that both tables share VN_DATA.TPS.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(TableOpen, OpenTwiceAndCallsOnAClosedTableAreRefused) {
    auto table = openSample(driver);
    // A second open or create on an open table is refused without closing it.
    EXPECT_EQ(table->open(0x42), kFileAlreadyOpen);
    EXPECT_EQ(table->create(), kFileAlreadyOpen);
    EXPECT_TRUE(table->isOpen()); // still usable
    EXPECT_EQ(table->close(), kOk);
    RecordBuffer record = sampleRecord("a", "b", 1);
    // After close, every record call returns kFileNotOpen.
    EXPECT_EQ(table->add(record), kFileNotOpen);
    EXPECT_EQ(table->next(record), kFileNotOpen);
    EXPECT_EQ(table->setPosition({}), kFileNotOpen);
    std::int64_t count = 0;
    EXPECT_EQ(table->recordCount(count), kFileNotOpen);
}

TEST_F(TableOpen, ReadOnlyModeReadsButRefusesEveryWrite) {
    {
        auto writer = openSample(driver);
        RecordBuffer record = sampleRecord("alice", "web", 1);
        ASSERT_EQ(writer->add(record), kOk);
    }
    // The writer's scope has already closed the file, so this separate driver opens it fresh.
    SqlCipherDriver other;
    auto reader = other.table(sampleTable(), path("DATA\\!Sample"), testKey());
    // With 0x40 the table opens read-only, as isReadOnly confirms: reads work, while every write,
    // the key rebuild and a transaction over it return kAccessDenied.
    ASSERT_EQ(reader->open(0x40), kOk);
    EXPECT_TRUE(reader->isReadOnly());
    RecordBuffer record(sampleTable());
    ASSERT_EQ(reader->setPosition({kKeyName}), kOk);
    ASSERT_EQ(reader->next(record), kOk);
    EXPECT_EQ(record.text(kUser), "alice");
    RecordBuffer fresh = sampleRecord("bob", "x", 2);
    EXPECT_EQ(reader->add(fresh), kAccessDenied);
    record.setInteger(kNumber, 9);
    EXPECT_EQ(reader->put(record), kAccessDenied);
    EXPECT_EQ(reader->remove(record), kAccessDenied);
    EXPECT_EQ(reader->writeBlob(record, kFile, "x"), kAccessDenied);
    EXPECT_EQ(reader->rebuildKeys(), kAccessDenied);
    std::vector<RecordTable*> tables{reader.get()};
    EXPECT_EQ(other.beginTransaction(tables, 1), kAccessDenied);
    // reread fetches the stored record again, so the 9 set locally is replaced by the stored 1.
    EXPECT_EQ(reader->reread(record), kOk);
    EXPECT_EQ(record.integer(kNumber), 1);
}

TEST_F(TableOpen, InvalidAccessModeIsRefused) {
    auto table = driver.table(sampleTable(), path("DATA\\!Sample"), testKey());
    ASSERT_EQ(table->create(), kOk);
    // These modes are refused with kDriverError and leave the table closed.
    EXPECT_EQ(table->open(0x43), kDriverError);
    EXPECT_EQ(table->open(0x52), kDriverError);
    EXPECT_FALSE(table->isOpen());
}

TEST_F(TableOpen, WriteProtectedFileGivesAccessDeniedForWritingOnly) {
    auto table = driver.table(sampleTable(), path("DATA\\!Sample"), testKey());
    ASSERT_EQ(table->create(), kOk);
    // With write permission removed, the write open must fail while the read-only open still
    // succeeds.
    ASSERT_EQ(chmod(path("DATA.TPS").c_str(), 0444), 0);
    const std::string physical = path("DATA\\!Sample");
    // The superuser ignores permissions: the check then runs as an unprivileged user.
    ChildProcess child([&](int) {
        // The switch only happens under root. The exit codes 20, 21 and 22 tell whether dropping
        // rights, the write open or the read open went wrong.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 20;
        }
        SqlCipherDriver own;
        auto protectedTable = own.table(sampleTable(), physical, testKey());
        if (protectedTable->open(0x42) != kAccessDenied) {
            return 21;
        }
        return protectedTable->open(0x40) == kOk ? 0 : 22;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(TableOpen, WrongKeyGivesTheDriverCodeNotACrash) {
    { openSample(driver); }
    SqlCipherDriver other;
    auto wrong = other.table(sampleTable(), path("DATA\\!Sample"),
                             FileKey::fromOwnerPassword("another owner key entirely"));
    // Another owner key cannot read the file: open returns kDriverError and the driver code is
    // kNotADatabase.
    EXPECT_EQ(wrong->open(0x42), kDriverError);
    EXPECT_EQ(wrong->lastDriverCode(), driver_code::kNotADatabase);
    const ErrorSnapshot errors = currentErrors();
    // currentErrors carries the general file-driver code, the driver's own code as text, and a
    // message that mentions another key.
    EXPECT_EQ(errors.code, kFileDriverErrorCode);
    EXPECT_EQ(errors.fileCode, "26");
    EXPECT_NE(errors.fileText.find("another key"), std::string::npos) << errors.fileText;
    EXPECT_EQ(wrong->create(), kDriverError); // never overwrites a file it cannot read

    // Opening with no key treats the file as unencrypted and fails in the same way.
    auto unencrypted = other.table(sampleTable(), path("DATA\\!Sample"), FileKey::none());
    EXPECT_EQ(unencrypted->open(0x42), kDriverError);
    EXPECT_EQ(unencrypted->lastDriverCode(), driver_code::kNotADatabase);

    // and the right key still opens it afterwards
    auto right = other.table(sampleTable(), path("DATA\\!Sample"), testKey());
    EXPECT_EQ(right->open(0x42), kOk);
}

struct DamageCase {
    const char* label;
    // Maps the table file's original bytes to the damaged bytes that are written back in its
    // place.
    std::string (*damage)(const std::string& original);
};

class DamagedFile : public TableOpen, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, GivesAnErrorCodeNeverACrash) {
    {
        auto table = openSample(driver);
        // Two hundred records with 90-character notes push the file well past 2000 bytes, which
        // the last_page case needs.
        for (int i = 0; i < 200; ++i) {
            RecordBuffer record = sampleRecord("user", "n" + std::to_string(i), i);
            record.setText(kNotes, std::string(90, 'n'));
            ASSERT_EQ(table->add(record), kOk);
        }
    }
    const std::string file = path("DATA.TPS");
    writeFile(file, GetParam().damage(readFile(file)));

    SqlCipherDriver fresh;
    auto table = fresh.table(sampleTable(), path("DATA\\!Sample"), testKey());
    int code = table->open(0x42);
    if (code == kOk) {
        // The damage may sit in a page the open does not read: reading everything finds it.
        RecordBuffer record(sampleTable());
        // Scans by key -1 through 3. The inner loop ends at the first result other than kOk, and
        // the scan moves to the next key only when that result is kRecordNotAvailable, the normal
        // end of a scan.
        for (int key = -1; key < 4 && (code == kOk || code == kRecordNotAvailable); ++key) {
            // The result is ignored here; a failure surfaces in the next call.
            table->setPosition({key});
            while ((code = table->next(record)) == kOk) {
            }
        }
        // If every scan ended normally, the code is still kRecordNotAvailable and the damage went
        // undetected.
        EXPECT_NE(code, kRecordNotAvailable) << "damage went unnoticed";
    }
    // Whether the open or the scan hit the damage, the code must be kDriverError with a driver
    // code of not-a-database or damaged.
    EXPECT_EQ(code, kDriverError);
    EXPECT_TRUE(table->lastDriverCode() == driver_code::kNotADatabase ||
                table->lastDriverCode() == driver_code::kDamaged)
        << table->lastDriverCode() << " " << table->lastDriverText();
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile,
                         ::testing::Values(DamageCase{"garbage",
                                                      [](const std::string&) {
                                                          return std::string(8192, 'G');
                                                      }},
                                           DamageCase{"text",
                                                      [](const std::string&) {
                                                          return std::string("not a database\n");
                                                      }},
                                           DamageCase{"first_page",
                                                      [](const std::string& s) {
                                                          std::string d = s;
                                                          // Flips some bits of byte 100, inside the file's
                                                          // first bytes.
                                                          d[100] = static_cast<char>(d[100] ^ 0x55);
                                                          return d;
                                                      }},
                                           DamageCase{"last_page",
                                                      [](const std::string& s) {
                                                          std::string d = s;
                                                          // XORs the 100 bytes lying between 2000 and 1900
                                                          // bytes before the end of the file.
                                                          for (std::size_t i = d.size() - 2000;
                                                               i < d.size() - 1900; ++i) {
                                                              d[i] = static_cast<char>(d[i] ^ 0xA5);
                                                          }
                                                          return d;
                                                      }},
                                           DamageCase{"truncated",
                                                      [](const std::string& s) {
                                                          // Keeps just over half the file; the extra 17 bytes
                                                          // keep the cut off the exact midpoint.
                                                          return s.substr(0, s.size() / 2 + 17);
                                                      }}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(TableOpen, FilesOnDiskAreEncrypted) {
    {
        auto table = openSample(driver);
        RecordBuffer record = sampleRecord("PlainUserMarker", "PlainName", 1);
        record.setText(kNotes, "PLAINTEXT-NOTES-MARKER");
        ASSERT_EQ(table->add(record), kOk);
    }
    const std::string bytes = readFile(path("DATA.TPS"));
    ASSERT_FALSE(bytes.empty());
    // Without this header text, which every unencrypted SQLite file starts with, the first page is
    // shown to be encrypted.
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes.find("PLAINTEXT-NOTES-MARKER"), std::string::npos);
    EXPECT_EQ(bytes.find("PlainUserMarker"), std::string::npos);
    EXPECT_EQ(bytes.find("S:USER"), std::string::npos); // not even the layout shows
}

TEST_F(TableOpen, UnencryptedFileWhenAskedForNoKey) {
    // VNOLT_S has neither \\! nor an extension, so the file is VNOLT_S.TPS with the table Records.
    auto table = driver.table(sampleTable(), path("VNOLT_S"), FileKey::none());
    ASSERT_EQ(table->create(), kOk);
    ASSERT_EQ(table->open(0x42), kOk);
    // With FileKey::none, the file starts with the plain SQLite header.
    EXPECT_EQ(readFile(path("VNOLT_S.TPS")).rfind("SQLite format 3", 0), 0U);
}

TEST_F(TableOpen, ChangedLayoutIsAnInvalidDeclaration) {
    { openSample(driver); }
    auto fields = sampleTable()->fields();
    // Widening one text field no longer matches the stored layout, so open and create both refuse
    // it.
    fields[kName].width = 20;
    const auto wider =
        std::make_shared<const TableDescription>("Sample", fields, sampleTable()->keys());
    auto table = driver.table(wider, path("DATA\\!Sample"), testKey());
    EXPECT_EQ(table->open(0x42), kInvalidRecordDeclaration);
    EXPECT_EQ(table->create(), kInvalidRecordDeclaration);

    const auto broken = std::make_shared<const TableDescription>(
        "Broken", std::vector<FieldDescription>{longField("A"), longField("A")},
        std::vector<KeyDescription>{});
    auto invalid = driver.table(broken, path("DATA\\!Broken"), testKey());
    // A description that fails validate is refused by create with the same code.
    EXPECT_EQ(invalid->create(), kInvalidRecordDeclaration);
}

TEST_F(TableOpen, ChangedKeysNeedRebuildingAndRebuildWorksOnAClosedTable) {
    {
        auto table = openSample(driver);
        int n = 0;
        // Users b, a, b: two records share b, which makes the unique rebuild below fail.
        for (const char* user : {"b", "a", "b"}) {
            RecordBuffer record = sampleRecord(user, "n" + std::to_string(++n), 1);
            ASSERT_EQ(table->add(record), kOk);
        }
    }
    auto keys = sampleTable()->keys();
    keys.push_back({"S:KEYUSER", {{"S:USER"}}, false, false});
    const auto moreKeys =
        std::make_shared<const TableDescription>("Sample", sampleTable()->fields(), keys);
    auto table = driver.table(moreKeys, path("DATA\\!Sample"), testKey());
    // The added key makes the stored keys stale, so open refuses and the table stays closed;
    // rebuildKeys then works without an open table.
    EXPECT_EQ(table->open(0x42), kKeysNeedRebuilding);
    EXPECT_FALSE(table->isOpen());
    ASSERT_EQ(table->rebuildKeys(), kOk);
    ASSERT_EQ(table->open(0x42), kOk);
    RecordBuffer record(moreKeys);
    ASSERT_EQ(table->setPosition({4}), kOk);
    EXPECT_EQ(table->next(record), kOk);
    // Scanning by key 4 starts at user a, the lowest of b, a, b.
    EXPECT_EQ(record.text(kUser), "a");
    table->close();

    // making the user key unique while two records share a user fails and changes nothing
    keys.back().unique = true;
    const auto uniqueUser =
        std::make_shared<const TableDescription>("Sample", sampleTable()->fields(), keys);
    auto strict = driver.table(uniqueUser, path("DATA\\!Sample"), testKey());
    EXPECT_EQ(strict->open(0x42), kKeysNeedRebuilding);
    // The two records with user b make the unique rebuild fail with kDuplicateKey.
    EXPECT_EQ(strict->rebuildKeys(), kDuplicateKey);
    EXPECT_EQ(table->open(0x42), kOk); // the earlier keys are still in place
}

TEST_F(TableOpen, CreateKeepsStoredRecords) {
    {
        auto table = openSample(driver);
        RecordBuffer record = sampleRecord("alice", "web", 1);
        ASSERT_EQ(table->add(record), kOk);
    }
    auto table = driver.table(sampleTable(), path("DATA\\!Sample"), testKey());
    // create on an existing file with a matching layout keeps the stored records instead of
    // starting empty.
    ASSERT_EQ(table->create(), kOk);
    ASSERT_EQ(table->open(0x42), kOk);
    std::int64_t count = 0;
    EXPECT_EQ(table->recordCount(count), kOk);
    EXPECT_EQ(count, 1);
}

TEST_F(TableOpen, DriverOptionsAreAcceptedOrRefused) {
    auto table = openSample(driver);
    // Options are name=value text. QUICKSCAN and a numeric Recover are accepted, while a
    // non-numeric Recover and FASTWRITE are refused as kDriverError, which is also recorded in
    // currentErrors.
    EXPECT_EQ(table->sendOption("QUICKSCAN=on"), kOk);
    EXPECT_EQ(table->sendOption("QUICKSCAN=off"), kOk);
    EXPECT_EQ(table->sendOption("Recover=10"), kOk);
    EXPECT_EQ(table->sendOption("Recover=ten"), kDriverError);
    EXPECT_EQ(currentErrors().code, kFileDriverErrorCode);
    EXPECT_EQ(table->sendOption("FASTWRITE=on"), kDriverError);
}

} // namespace
} // namespace vn::test

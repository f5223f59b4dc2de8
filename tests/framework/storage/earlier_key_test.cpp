// Files encrypted under a key's earlier key: they open, and are re-encrypted under the key when
// the key says so and the file is opened for writing; a process that dies while re-encrypting
// leaves a file that opens.
#include "ChildProcess.h"
#include "StorageTestSupport.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "support/FileModes.h"

#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <sstream>

namespace vn::test {
namespace {

using namespace file_code;
namespace fs = std::filesystem;

// The earlier password. currentKey's withEarlierPassword takes it, and earlierKeyAlone builds a
// key from it alone, so both refer to the same earlier key.
constexpr const char* kEarlierPassword =
    "3131333133313331333133313331333133313331333133313331333133313331";

// A function-local static, so every test shares one key built on first use. It is the key a file
// should end up under once re-encrypted.
const FileKey& currentKey() {
    static const FileKey key = FileKey::fromOwnerPassword("the owner password in its new form");
    return key;
}

// The earlier key with no later key around it. It opens only files still under the earlier key, so
// the tests use it to tell which key a file holds.
const FileKey& earlierKeyAlone() {
    static const FileKey key = FileKey::fromOwnerPassword(kEarlierPassword);
    return key;
}

// use decides whether an open that needs the earlier key also re-encrypts (Reencrypt) or only
// opens (OpenOnly); the open cases below check both.
FileKey withEarlier(EarlierKeyUse use) {
    return currentKey().withEarlierPassword(kEarlierPassword, use);
}

// Reads the whole file as raw bytes, so a test can compare the file before and after an open byte
// for byte.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The crash test needs the file to exceed twelve 4096-byte pages, and expectAllRecords samples
// every 37th record.
constexpr int kRecords = 150; // enough for a file of many pages

// table() is the name handed to the driver. file() is the file on disk the tests expect that table
// to live in, which they read, copy and stat directly.
class EarlierKey : public StorageFolder {
protected:
    std::string table() const { return path("VN_DATA\\!Users"); }
    std::string file() const { return path("VN_DATA.TPS"); }

    // The file as an earlier version made it: encrypted under the earlier key.
    void makeFile(const FileKey& key) {
        // Creates the file under key and adds all records in one transaction that ends in a single
        // commit.
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), key);
        ASSERT_EQ(t->create(), kOk) << t->lastDriverText();
        ASSERT_EQ(t->open(kModeReadWriteShared), kOk) << t->lastDriverText();
        std::vector<RecordTable*> tables{t.get()};
        ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
        for (int i = 0; i < kRecords; ++i) {
            RecordBuffer record = sampleRecord("user", "n" + std::to_string(i), i);
            // The 90-byte notes grow the file to many pages. Their letter cycles with i, so each
            // record's text can be checked from its index: i = 40 gives 'a' + 14.
            record.setText(kNotes, std::string(90, static_cast<char>('a' + i % 26)));
            ASSERT_EQ(t->add(record), kOk) << t->lastDriverText();
        }
        ASSERT_EQ(driver.commit(), kOk);
    }

    // Every record the file was made with is there, read through t.
    static void expectAllRecords(RecordTable& t) {
        // At least kRecords, not exactly: a read-write open case adds one record before the last
        // check.
        std::int64_t count = 0;
        ASSERT_EQ(t.recordCount(count), kOk) << t.lastDriverText();
        EXPECT_GE(count, kRecords);
        // Looks up i = 0, 37, 74, 111 and 148 by name. The probe's number is 0, so a matching
        // kNumber shows the values came from the file.
        for (int i = 0; i < kRecords; i += 37) {
            RecordBuffer record = sampleRecord("user", "n" + std::to_string(i), 0);
            ASSERT_EQ(t.get(kKeyName, record), kOk) << i;
            EXPECT_EQ(record.integer(kNumber), i);
            EXPECT_EQ(record.text(kNotes), std::string(90, static_cast<char>('a' + i % 26)));
        }
    }

    // Whether every record of the file named by tableName reads under that key alone.
    static bool readsEverything(const std::string& tableName, const FileKey& key) {
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), tableName, key);
        // Any failure, whether the open is refused or the position cannot be set, counts as not
        // reading everything. read must reach exactly kRecords.
        if (t->open(kModeReadOnlyShared) != kOk) {
            return false;
        }
        RecordBuffer record(sampleTable());
        // With no start value, the scan covers the whole key from its first entry.
        if (t->setPosition({kKeyName, nullptr}) != kOk) {
            return false;
        }
        int read = 0;
        while (t->next(record) == kOk) {
            ++read;
        }
        return read == kRecords;
    }

    // How a read-only open of the file goes under that key alone.
    int opensWith(const FileKey& key) const {
        // Returns the open's code instead of asserting, so tests can expect kDriverError under a
        // key the file is not under. The driver and table go when the method returns.
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), key);
        return t->open(kModeReadOnlyShared);
    }
};

struct OpenCase {
    const char* name;
    std::uint8_t mode;
    EarlierKeyUse use;
    // The expected result: the file is under currentKey afterwards rather than the earlier key.
    bool reencrypted;
};

class EarlierKeyOpen : public EarlierKey, public ::testing::WithParamInterface<OpenCase> {};

// Asserts first that the current key alone fails on the new file, so any later success under
// currentKey comes from re-encryption. Only the read-write open with Reencrypt is expected to
// change the key.
TEST_P(EarlierKeyOpen, TheFileOpensAndIsReencryptedOnlyWhenWrittenAndAskedTo) {
    const OpenCase& c = GetParam();
    makeFile(earlierKeyAlone());
    ASSERT_EQ(opensWith(currentKey()), kDriverError);
    {
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), withEarlier(c.use));
        ASSERT_EQ(t->open(c.mode), kOk) << t->lastDriverText();
        expectAllRecords(*t);
        // The added record must survive whichever key the file ends up under.
        if (c.mode == kModeReadWriteShared) {
            RecordBuffer added = sampleRecord("user", "added", 7);
            ASSERT_EQ(t->add(added), kOk) << t->lastDriverText();
        }
    }
    EXPECT_EQ(opensWith(currentKey()), c.reencrypted ? kOk : kDriverError);
    EXPECT_EQ(opensWith(earlierKeyAlone()), c.reencrypted ? kDriverError : kOk);
    // Whatever key it has, the file is whole and holds what was written.
    SqlCipherDriver driver;
    auto t = driver.table(sampleTable(), table(), c.reencrypted ? currentKey() : earlierKeyAlone());
    ASSERT_EQ(t->open(kModeReadOnlyShared), kOk);
    expectAllRecords(*t);
    RecordBuffer added = sampleRecord("user", "added", 0);
    // The added record is there only after a read-write open, whatever the key; after a read-only
    // open it is kRecordNotFound.
    EXPECT_EQ(t->get(kKeyName, added), c.mode == kModeReadWriteShared ? kOk : kRecordNotFound);
    EXPECT_EQ(modeOf(file()), 0600U);
    EXPECT_FALSE(fs::exists(file() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlierKeyOpen,
                         ::testing::Values(OpenCase{"WrittenAndReencrypt", kModeReadWriteShared,
                                                    EarlierKeyUse::Reencrypt, true},
                                           OpenCase{"ReadOnly", kModeReadOnlyShared,
                                                    EarlierKeyUse::Reencrypt, false},
                                           OpenCase{"WrittenButOpenOnly", kModeReadWriteShared,
                                                    EarlierKeyUse::OpenOnly, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EarlierKey, ASecondOpenNeedsNoEarlierKeyAndRewritesNothing) {
    makeFile(earlierKeyAlone());
    {
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), withEarlier(EarlierKeyUse::Reencrypt));
        ASSERT_EQ(t->open(kModeReadWriteShared), kOk) << t->lastDriverText();
    }
    // A snapshot after the first open re-encrypted the file. The second open then finds the file
    // already under the current key.
    const std::string reencrypted = bytesOf(file());
    {
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), withEarlier(EarlierKeyUse::Reencrypt));
        ASSERT_EQ(t->open(kModeReadWriteShared), kOk) << t->lastDriverText();
        expectAllRecords(*t);
    }
    // Re-encryption writes every page anew; an open under the key itself writes nothing.
    EXPECT_EQ(bytesOf(file()), reencrypted);
}

// A database under a third key and 8192 bytes of 'x' must both fail with the not-a-database code
// and its message. The file's bytes must also stay unchanged after the failed open.
TEST_F(EarlierKey, AFileUnderNeitherKeyFailsAsBeforeAndIsLeftAsItWas) {
    for (const bool database : {true, false}) {
        SCOPED_TRACE(database ? "a file under a third key" : "no database at all");
        // Removes the previous iteration's file, so each case starts from nothing.
        fs::remove(file());
        if (database) {
            makeFile(FileKey::fromOwnerPassword("a third owner password"));
        } else {
            std::ofstream(file(), std::ios::binary) << std::string(8192, 'x');
        }
        const std::string before = bytesOf(file());
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), withEarlier(EarlierKeyUse::Reencrypt));
        EXPECT_EQ(t->open(kModeReadWriteShared), kDriverError);
        EXPECT_EQ(t->lastDriverCode(), driver_code::kNotADatabase);
        EXPECT_NE(t->lastDriverText().find("protected with another key"), std::string::npos)
            << t->lastDriverText();
        EXPECT_EQ(bytesOf(file()), before);
    }
}

// A file kept under the earlier key takes part in a transaction over two files.
TEST_F(EarlierKey, AFileKeptUnderTheEarlierKeyCommitsWithAnotherFile) {
    makeFile(earlierKeyAlone());
    SqlCipherDriver driver;
    // OpenOnly keeps the file under the earlier key even while it is written in the shared
    // transaction.
    auto kept = driver.table(sampleTable(), table(), withEarlier(EarlierKeyUse::OpenOnly));
    ASSERT_EQ(kept->open(kModeReadWriteShared), kOk) << kept->lastDriverText();
    auto other = openSample(driver, "VNLVDATA\\!Levels");
    std::vector<RecordTable*> tables{kept.get(), other.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    RecordBuffer first = sampleRecord("both", "one", 1);
    ASSERT_EQ(kept->add(first), kOk) << kept->lastDriverText();
    RecordBuffer second = sampleRecord("both", "two", 2);
    ASSERT_EQ(other->add(second), kOk) << other->lastDriverText();
    ASSERT_EQ(driver.commit(), kOk);
    kept->close();

    SqlCipherDriver reader;
    // Reading under earlierKeyAlone shows the committed add did not re-encrypt the file.
    auto t = reader.table(sampleTable(), table(), earlierKeyAlone());
    ASSERT_EQ(t->open(kModeReadOnlyShared), kOk);
    RecordBuffer found = sampleRecord("both", "one", 0);
    EXPECT_EQ(t->get(kKeyName, found), kOk);
}

// A file system layer, installed in the dying child only, that kills the process at its n-th
// write to a database file (not a journal): in the middle of writing re-encrypted pages.
sqlite3_vfs* g_base = nullptr;
// A copy of the default VFS with only xOpen replaced. Registering it as the default sends the
// process's later opens through it.
sqlite3_vfs g_crashing{};
// The methods of the last main database file opened. crashingWrite forwards to them, so every
// wrapped file shares this one pointer.
const sqlite3_io_methods* g_baseMethods = nullptr;
// A copy of those methods with xWrite swapped. Open files point at it, so it must outlive them,
// which a global does.
sqlite3_io_methods g_crashingMethods{};
// Counts down from killAtWrite. With 6, writes 1 to 5 go through and the sixth raises SIGKILL
// before reaching the file.
int g_writesLeft = 0;

// The predecrement makes the kill come at the n-th write, which itself never happens.
int crashingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (--g_writesLeft == 0) {
        ::raise(SIGKILL);
    }
    return g_baseMethods->xWrite(file, data, amount, offset);
}

// Opens through the base VFS first. Only a main database file that opened with methods gets
// wrapped, so journal writes are not counted.
int crashingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_base->xOpen(g_base, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) != 0 && file->pMethods != nullptr) {
        // The base file's own methods, with writes counted first.
        g_baseMethods = file->pMethods;
        g_crashingMethods = *file->pMethods;
        g_crashingMethods.xWrite = crashingWrite;
        file->pMethods = &g_crashingMethods;
    }
    return rc;
}

// Run only in the child process: it replaces the process's default VFS and sets globals that later
// opens in the parent would otherwise hit.
void installCrashingFileSystem(int killAtWrite) {
    g_base = sqlite3_vfs_find(nullptr);
    g_crashing = *g_base;
    g_crashing.zName = "vn-crashing-writes";
    g_crashing.xOpen = crashingOpen;
    g_writesLeft = killAtWrite;
    sqlite3_vfs_register(&g_crashing, 1);
}

struct CrashCase {
    const char* name;
    int killAtWrite;
    // When true, a plain open under the earlier key plays back the journal before the Reencrypt
    // open.
    bool earlierKeyOpensFirst; // else the program opens it straight away
};

class EarlierKeyCrash : public EarlierKey, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(EarlierKeyCrash, AProcessKilledWhileReencryptingLeavesAFileThatOpens) {
    const CrashCase& c = GetParam();
    makeFile(earlierKeyAlone());
    // The kill point of 6 must fall among the re-encrypted pages rather than after the last one.
    ASSERT_GT(fs::file_size(file()), 12U * 4096U) << "too few pages to die halfway";
    const std::string name = table();
    // The child opens with Reencrypt through the crashing VFS. It returns 10 or 11 only if it was
    // not killed, so any wait result other than -SIGKILL means the kill point was never reached.
    ChildProcess reencrypting([&](int) {
        installCrashingFileSystem(c.killAtWrite);
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), name, withEarlier(EarlierKeyUse::Reencrypt));
        return t->open(kModeReadWriteShared) == kOk ? 10 : 11; // only when not killed
    });
    ASSERT_TRUE(reencrypting.started());
    ASSERT_EQ(reencrypting.wait(), -SIGKILL) << "the re-encryption ran to its end";
    ASSERT_TRUE(fs::exists(file() + "-journal")) << "killed before the re-encryption wrote";
    if (c.killAtWrite > 1) {
        // Without its journal the file is half one key, half the other: the kill came midway.
        fs::copy_file(file(), path("HALF.TPS"));
        EXPECT_FALSE(readsEverything(path("HALF\\!Users"), currentKey()));
        EXPECT_FALSE(readsEverything(path("HALF\\!Users"), earlierKeyAlone()));
    }

    // With a plain earlier-key open, the journal is played back under that key, and the Reencrypt
    // open below starts from a whole earlier-key file. Otherwise the Reencrypt open meets the
    // journal itself.
    if (c.earlierKeyOpensFirst) {
        // The file is whole under the earlier key once the journal is played back.
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), earlierKeyAlone());
        ASSERT_EQ(t->open(kModeReadWriteShared), kOk) << t->lastDriverText();
        expectAllRecords(*t);
    }
    {
        SqlCipherDriver driver;
        auto t = driver.table(sampleTable(), table(), withEarlier(EarlierKeyUse::Reencrypt));
        ASSERT_EQ(t->open(kModeReadWriteShared), kOk) << t->lastDriverText();
        expectAllRecords(*t);
    }
    // Afterwards every record reads under the current key alone, the earlier key no longer opens
    // the file, no journal remains and the file is still owner-only.
    EXPECT_TRUE(readsEverything(table(), currentKey()));
    EXPECT_EQ(opensWith(earlierKeyAlone()), kDriverError);
    EXPECT_FALSE(fs::exists(file() + "-journal"));
    EXPECT_EQ(modeOf(file()), 0600U);
}

// Kill at write 1 comes before any page is rewritten; kill at write 6 comes partway. Each halfway
// case recovers by a different route.
INSTANTIATE_TEST_SUITE_P(Points, EarlierKeyCrash,
                         ::testing::Values(CrashCase{"BeforeTheFirstPage", 1, false},
                                           CrashCase{"HalfwayThenTheProgram", 6, false},
                                           CrashCase{"HalfwayThenTheEarlierKey", 6, true}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vn::test

// A process dies in the middle of committing a transaction over two files. Afterwards both files
// hold the same side of it, and once they are opened again no journal of the commit is left.
#include "ChildProcess.h"
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/SuperJournals.h"
#include "support/FileModes.h"

#include <cstring>
#include <fstream>
#include <sqlite3.h>

namespace vn::test {
namespace {

using namespace file_code;
namespace fs = std::filesystem;

#ifdef SQLITE_OPEN_SUPER_JOURNAL
constexpr int kSuperJournalFlag = SQLITE_OPEN_SUPER_JOURNAL;
#else
constexpr int kSuperJournalFlag = SQLITE_OPEN_MASTER_JOURNAL;
#endif

// Where the dying process stops: just after the super-journal is made (the files' journals do
// not name it yet), or just before it is deleted (every file written, each journal names it).
enum class CrashPoint { SuperJournalMade, SuperJournalAboutToGo };

// A file system layer that kills the process at the crash point, installed as the default in
// the child only.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_crashing{};
CrashPoint g_point = CrashPoint::SuperJournalMade;

int crashingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_base->xOpen(g_base, name, file, flags, outFlags);
    if (g_point == CrashPoint::SuperJournalMade && (flags & kSuperJournalFlag) != 0) {
        ::raise(SIGKILL);
    }
    return rc;
}

int crashingDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    if (g_point == CrashPoint::SuperJournalAboutToGo && std::strstr(name, "-mj") != nullptr) {
        ::raise(SIGKILL);
    }
    return g_base->xDelete(g_base, name, syncFolder);
}

void installCrashingFileSystem(CrashPoint point) {
    g_base = sqlite3_vfs_find(nullptr);
    g_crashing = *g_base;
    g_crashing.zName = "vn-crashing";
    g_crashing.xOpen = crashingOpen;
    g_crashing.xDelete = crashingDelete;
    g_point = point;
    sqlite3_vfs_register(&g_crashing, 1);
}

std::vector<std::string> namesContaining(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

class SuperJournalCrash : public StorageFolder, public ::testing::WithParamInterface<CrashPoint> {
protected:
    // Renames the user in one file and counts a level in the other, in one transaction.
    static int changeBoth(SqlCipherDriver& driver, RecordTable& users, RecordTable& levels) {
        std::vector<RecordTable*> tables{&users, &levels};
        if (driver.beginTransaction(tables, 2) != kOk) {
            return 2;
        }
        RecordBuffer user = sampleRecord("alice", "user", 0);
        if (users.get(kKeyName, user) != kOk) {
            return 3;
        }
        user.setInteger(kNumber, 2);
        RecordBuffer level = sampleRecord("level", "4000", 0);
        if (users.put(user) != kOk || levels.get(kKeyName, level) != kOk) {
            return 4;
        }
        level.setInteger(kNumber, 2);
        if (levels.put(level) != kOk) {
            return 5;
        }
        return driver.commit() == kOk ? 0 : 6;
    }
};

TEST_P(SuperJournalCrash, BothFilesAgreeAndNoJournalOfTheCommitStays) {
    UsualUmask umask;
    {
        SqlCipherDriver driver;
        auto users = openSample(driver, "VN_DATA\\!Users");
        auto levels = openSample(driver, "VNLVDATA\\!Levels");
        RecordBuffer user = sampleRecord("alice", "user", 1);
        ASSERT_EQ(users->add(user), kOk);
        RecordBuffer level = sampleRecord("level", "4000", 1);
        ASSERT_EQ(levels->add(level), kOk);
    }
    const CrashPoint point = GetParam();
    const std::string users = path("VN_DATA\\!Users");
    const std::string levels = path("VNLVDATA\\!Levels");
    ChildProcess writer([&](int) {
        installCrashingFileSystem(point);
        SqlCipherDriver driver;
        auto u = driver.table(sampleTable(), users, testKey());
        auto l = driver.table(sampleTable(), levels, testKey());
        if (u->open(0x42) != kOk || l->open(0x42) != kOk) {
            return 1;
        }
        return 10 + changeBoth(driver, *u, *l); // only reached when the commit was not cut short
    });
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.wait(), -SIGKILL) << "the commit ran to its end";

    // The crash left the commit's super-journal, and it carries the owner-only mode.
    const std::vector<std::string> left = namesContaining(folder_, "-mj");
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(modeOf(path(left.front())), 0600U);

    SqlCipherDriver reader;
    auto u = reader.table(sampleTable(), users, testKey());
    auto l = reader.table(sampleTable(), levels, testKey());
    ASSERT_EQ(u->open(0x42), kOk);
    ASSERT_EQ(l->open(0x42), kOk);
    RecordBuffer user = sampleRecord("alice", "user", 0);
    ASSERT_EQ(u->get(kKeyName, user), kOk);
    RecordBuffer level = sampleRecord("level", "4000", 0);
    ASSERT_EQ(l->get(kKeyName, level), kOk);
    EXPECT_EQ(user.integer(kNumber), level.integer(kNumber)) << "half a commit";
    EXPECT_EQ(user.integer(kNumber), 1) << "a commit cut short is undone";
    EXPECT_TRUE(namesContaining(folder_, "-mj").empty());

    // Both files are written as usual afterwards. (A journal whose header was never completed
    // is no hot journal: the library ignores it and replaces it at the next write.)
    EXPECT_EQ(changeBoth(reader, *u, *l), 0);
    EXPECT_TRUE(namesContaining(folder_, "-mj").empty());
    EXPECT_TRUE(namesContaining(folder_, "-journal").empty());
}

INSTANTIATE_TEST_SUITE_P(Points, SuperJournalCrash,
                         ::testing::Values(CrashPoint::SuperJournalMade,
                                           CrashPoint::SuperJournalAboutToGo));

// The journal reader finds the super-journal a journal names, and nothing in anything else.
class JournalNames : public StorageFolder {
protected:
    // A journal ending as the library ends one: the name, its length, a checksum, the magic.
    void writeJournal(const std::string& name, const std::string& superJournal, bool magic) {
        std::string bytes(512, 'p');
        bytes += std::string(4, '\0') + superJournal;
        const auto length = static_cast<std::uint32_t>(superJournal.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((length >> static_cast<unsigned>(shift)) & 0xFFU);
        }
        bytes += std::string(4, '\x01');
        const unsigned char tail[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
        bytes.append(reinterpret_cast<const char*>(tail), magic ? 8 : 7);
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
};

TEST_F(JournalNames, MatchesOnlyTheNamedSuperJournal) {
    writeJournal("A-journal", "/some/where/A.TPS-mj0A1B2C9D3", true);
    EXPECT_TRUE(journalNamesSuperJournal(path("A-journal"), "A.TPS-mj0A1B2C9D3"));
    EXPECT_FALSE(journalNamesSuperJournal(path("A-journal"), "A.TPS-mj0A1B2C9D4"));
    writeJournal("B-journal", "/some/where/A.TPS-mj0A1B2C9D3", false);
    EXPECT_FALSE(journalNamesSuperJournal(path("B-journal"), "A.TPS-mj0A1B2C9D3"));
    EXPECT_FALSE(journalNamesSuperJournal(path("missing-journal"), "A.TPS-mj0A1B2C9D3"));
    std::ofstream(path("short-journal")) << "tiny";
    EXPECT_FALSE(journalNamesSuperJournal(path("short-journal"), "A.TPS-mj0A1B2C9D3"));
}

} // namespace
} // namespace vn::test

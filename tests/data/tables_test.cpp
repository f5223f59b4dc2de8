/*
 * Checks the static description of each vault table: its physical and display names, its record
 * size, the count of fields kept outside the record, its structure version, protection and monitor
 * flag. fixedRecordBytes adds up the space of in-record fields by kind, and outsideFields counts
 * memo and BLOB fields. Both results are compared with the expected rows of one parameterised
 * suite. Further tests cover the order and flags of the password table's keys, the range checks
 * and the texts they report, and the initial values.
 */
#include "data/TableInfo.h"

#include <gtest/gtest.h>
#include <set>

namespace vn {
namespace {

// Byte fields count 1, Long, Date and Time fields 4, Text and Binary fields their width. For
// example, a Long plus a Text of width 20 gives 24.
std::size_t fixedRecordBytes(const TableDescription& d) {
    std::size_t bytes = 0;
    for (const FieldDescription& f : d.fields()) {
        switch (f.kind) {
        case FieldKind::Byte:
            bytes += 1;
            break;
        case FieldKind::Long:
        case FieldKind::Date:
        case FieldKind::Time:
            bytes += 4;
            break;
        case FieldKind::Text:
        case FieldKind::Binary:
            bytes += f.width;
            break;
        default:
            break; // memos and BLOBs live outside the record
        }
    }
    return bytes;
}

std::size_t outsideFields(const TableDescription& d) {
    std::size_t count = 0;
    for (const FieldDescription& f : d.fields())
        count += (f.kind == FieldKind::Memo || f.kind == FieldKind::Blob) ? 1 : 0;
    return count;
}

struct TableCase {
    // The table is given by its accessor function rather than by a reference, so each case calls
    // it at run time.
    const TableInfo& (*table)();
    const char* physicalName;
    const char* displayName;
    std::size_t recordBytes;
    std::size_t memoAndBlobFields;
    int version;
    Protection protection;
    bool inMonitor;
};

class TableTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableTable, LayoutNamesAndProtection) {
    const TableCase c = GetParam();
    const TableInfo& t = c.table();
    EXPECT_EQ(t.physicalName, c.physicalName);
    EXPECT_EQ(t.displayName, c.displayName);
    EXPECT_EQ(fixedRecordBytes(*t.description), c.recordBytes) << t.dictionaryName;
    EXPECT_EQ(outsideFields(*t.description), c.memoAndBlobFields);
    EXPECT_EQ(t.structureVersion, c.version);
    EXPECT_EQ(t.protection, c.protection);
    EXPECT_EQ(t.inMonitorProgram, c.inMonitor);
    // Each key has exactly one display description.
    EXPECT_EQ(t.keyDescriptions.size(), t.description->keys().size());
    EXPECT_TRUE(t.description->validate().empty());
    // Every field name begins with the table prefix and a colon. rfind at position 0 returns 0
    // only when that is so.
    for (const FieldDescription& f : t.description->fields())
        EXPECT_EQ(f.name.rfind(t.prefix + ":", 0), 0u) << f.name;
}

// Some physical names carry an extension and some do not. The synchronization and SEEF tables are
// the only ones left out of the monitor program.
INSTANTIATE_TEST_SUITE_P(
    AllTables, TableTable,
    ::testing::Values(TableCase{usersTable, "VN_DATA\\!Users", "User [Users]", 2549, 0, 10,
                                Protection::OwnerKey, true},
                      TableCase{passwordsTable, "VN_DATA\\!Pwd", "Passwords [Passwords]", 1851, 3,
                                10, Protection::OwnerKey, true},
                      TableCase{configurationTable, "VN_DATA\\!Settings",
                                "Settings [Configuration]", 299, 0, 10, Protection::OwnerKey, true},
                      TableCase{levelsTable, "VNLVDATA\\!Levels", "&Levels [Levels]", 44, 0, 0,
                                Protection::OwnerKey, true},
                      TableCase{wordsTable, "vnolt_w.tps", "Password Generation Database [Words]",
                                20, 0, 0, Protection::WordListPassword, true},
                      TableCase{scriptPasteTable, "VNOLT_S", "Send Setting Favorites [ScriptPaste]",
                                512, 0, 2, Protection::None, true},
                      TableCase{syncFileTable, "varnolt.syn", "Synchronization File [SyncFile]",
                                1851, 3, 11, Protection::OwnerKey, false},
                      TableCase{seefTable, "SEEF", "Secure Encrypted File [SEEF]", 464, 1, 3,
                                Protection::OwnerKey, false}));

// There are nine keys in a fixed order. Only ID, Service and Name are unique, every key except URL
// ignores letter case, and only Service and Name leave out blank values.
TEST(PasswordsTableTest, KeysInOrderWithTheirDescriptionsAndCaseRules) {
    const TableInfo& t = passwordsTable();
    const std::vector<std::string> names = {
        "P_:KEYID",      "P_:KEYSERVICE",     "P_:KEYNAME",       "P_:KEYURL",  "P_:KEYPASSWORD",
        "P_:KEYMONITOR", "P_:KEYDATECHANGED", "P_:KEYEXPIRYDATE", "P_:KEYLEVEL"};
    const std::vector<std::string> shown = {"Unique ID",    "Service",     "Name",
                                            "URL",          "Password",    "Monitor",
                                            "Last Changed", "Expiry Date", "Level"};
    const std::set<std::string> unique = {"P_:KEYID", "P_:KEYSERVICE", "P_:KEYNAME"};
    ASSERT_EQ(t.description->keys().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const KeyDescription& key = t.description->keys()[i];
        EXPECT_EQ(key.name, names[i]);
        EXPECT_EQ(t.keyDescriptions[i], shown[i]);
        EXPECT_EQ(key.unique, unique.count(key.name) == 1) << key.name;
        // Only the URL order keeps letter case apart.
        EXPECT_EQ(key.caseInsensitive, key.name != "P_:KEYURL") << key.name;
        EXPECT_EQ(key.excludeBlank, key.name == "P_:KEYSERVICE" || key.name == "P_:KEYNAME")
            << key.name;
    }
    // Auto-numbering runs on key 0, the ID key.
    EXPECT_EQ(t.autoNumberKey, 0);
    const auto& monitorKey = t.description->keyFields(t.description->keyIndex("P_:KEYMONITOR"));
    // The second field of the monitor key is the monitor flag itself.
    EXPECT_EQ(t.description->fields()[static_cast<std::size_t>(monitorKey[1])].name, "P_:MONITOR");
}

struct RangeCase {
    const TableInfo& (*table)();
    const char* field;
    long value;
    bool accepted;
};

class RangeChecks : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeChecks, RefuseValuesOutsideTheirBounds) {
    const RangeCase c = GetParam();
    const TableInfo& t = c.table();
    // Only the tested field is set, and every other field keeps its default.
    RecordBuffer record(t.description);
    record.setInteger(record.field(c.field), c.value);
    const auto failed = failedRangeCheck(t, record);
    EXPECT_EQ(!failed.has_value(), c.accepted) << c.field << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RangeChecks,
    ::testing::Values(RangeCase{passwordsTable, "P_:SECONDSTOWAIT", 0, true},
                      RangeCase{passwordsTable, "P_:SECONDSTOWAIT", 199, true},
                      RangeCase{passwordsTable, "P_:SECONDSTOWAIT", 200, false},
                      RangeCase{syncFileTable, "SF_:SECONDSTOWAIT", 200, false},
                      RangeCase{levelsTable, "LEV:LEVEL", 0, false},
                      RangeCase{levelsTable, "LEV:LEVEL", 1, true},
                      RangeCase{levelsTable, "LEV:LEVEL", 10000, true},
                      RangeCase{levelsTable, "LEV:LEVEL", 10001, false}));

TEST(RangeCheckTexts, NameTheFieldAndTheBounds) {
    RecordBuffer record(passwordsTable().description);
    record.setInteger(record.field("P_:SECONDSTOWAIT"), 250);
    const auto failed = failedRangeCheck(passwordsTable(), record);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->fieldText, "Seconds before start of automatic send to");
    EXPECT_EQ(failed->rangeText, "0 and 199");
    RecordBuffer level(levelsTable().description);
    // The level is left at its default of 0, which lies below the lower bound of 1.
    const auto levelFailed = failedRangeCheck(levelsTable(), level);
    ASSERT_TRUE(levelFailed.has_value());
    EXPECT_EQ(levelFailed->fieldText, "Level");
    EXPECT_EQ(levelFailed->rangeText, "1 and 10000");
}

TEST(RecordRules, InitialValuesAndTheLevelOfEveryWrittenAccount) {
    RecordBuffer account(passwordsTable().description);
    // The second argument is a date. It shows up in the configuration's date-added field below.
    passwordsTable().initialValues(account, 80000);
    EXPECT_EQ(account.integer(account.field("P_:LEVEL")), 4000);
    account.setInteger(account.field("P_:LEVEL"), 17);
    // The range check accepts a level of 17 but rewrites it to 10000, so every written account
    // ends up at that level.
    EXPECT_FALSE(failedRangeCheck(passwordsTable(), account).has_value());
    EXPECT_EQ(account.integer(account.field("P_:LEVEL")), 10000);

    RecordBuffer user(usersTable().description);
    usersTable().initialValues(user, 80000);
    EXPECT_EQ(user.integer(user.field("U_:LEVEL")), 4000);
    RecordBuffer setting(configurationTable().description);
    configurationTable().initialValues(setting, 80000);
    EXPECT_EQ(setting.integer(setting.field("CF:DATEADDED")), 80000);
    RecordBuffer sync(syncFileTable().description);
    syncFileTable().initialValues(sync, 80000);
    EXPECT_EQ(sync.integer(sync.field("SF_:LEVEL")), 4000);
}

} // namespace
} // namespace vn

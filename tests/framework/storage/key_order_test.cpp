/*
 * Checks the order a RecordTable returns records in under each key of the sample table, and checks
 * lookups by key value. KeyOrder fills a table with the eight kRows. Each of its tests positions
 * with setPosition, then reads with next or previous through readAll until kRecordNotAvailable,
 * and every test runs with QUICKSCAN both on and off. KeyLookup adds the same rows without that
 * option, for the get, add, put and findDuplicateKey checks. Its last tests round-trip field
 * values and a binary key through the file.
 */
#include "StorageTestSupport.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/storage/FileErrorCodes.h"

#include <tuple>
#include <vector>

namespace vn::test {
namespace {

using namespace file_code;

// One record to add: user and name are text, number and day are integers, and all four go to
// sampleRecord.
struct Row {
    const char* user;
    const char* name;
    int number;
    int day;
};

// Insertion order matters: duplicates of a non-unique key come back in it.
const std::vector<Row> kRows = {
    {"bob", "mail", 5, 100},   {"alice", "web", 3, 200}, {"Carol", "bank", 5, 50},
    {"ALICE", "Bank", 1, 300}, {"bob", "ftp", 5, 100},   {"alice", "mail", 9, 200},
    {"carol", "web", 7, 400},  {"bob", "Apps", 2, 150},
};

// Each case runs with read-ahead on and off, so that both a block query and the step-by-step
// continuation after every single record are exercised.
class KeyOrder : public StorageFolder, public ::testing::WithParamInterface<bool> {
protected:
    // The option is sent before the rows are added, and each add must succeed, so every test
    // starts from all eight records.
    void SetUp() override {
        StorageFolder::SetUp();
        table = openSample(driver);
        ASSERT_EQ(table->sendOption(GetParam() ? "QUICKSCAN=on" : "QUICKSCAN=off"), kOk);
        for (const Row& row : kRows) {
            RecordBuffer record = sampleRecord(row.user, row.name, row.number, row.day);
            ASSERT_EQ(table->add(record), kOk) << row.user << " " << row.name;
        }
    }

    // "user/name" of every record read with step (next or previous) until the end.
    std::vector<std::string> readAll(int (RecordTable::*step)(RecordBuffer&)) {
        std::vector<std::string> seen;
        RecordBuffer record(sampleTable());
        int code = kOk;
        // step is a member pointer, so one loop serves both directions. The loop stops at the
        // first code other than kOk and expects it to be kRecordNotAvailable, so any other error
        // fails the test instead of quietly ending the list.
        while ((code = ((*table).*step)(record)) == kOk) {
            seen.push_back(std::string(record.text(kUser)) + "/" + std::string(record.text(kName)));
        }
        EXPECT_EQ(code, kRecordNotAvailable);
        return seen;
    }

    // Declared before table: members are destroyed in reverse order, so table goes before the
    // driver that made it.
    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> table;
};

using Names = std::vector<std::string>;

// By number: ALICE (1), bob/Apps (2), alice/web (3), then the three 5s in the order they were
// added (bob/mail, Carol/bank, bob/ftp), then 7 and 9. previous must give exactly the reverse,
// duplicates included.
TEST_P(KeyOrder, DuplicatesKeepInsertionOrderBothWays) {
    ASSERT_EQ(table->setPosition({kKeyNumber}), kOk);
    const Names forward = readAll(&RecordTable::next);
    EXPECT_EQ(forward, (Names{"ALICE/Bank", "bob/Apps", "alice/web", "bob/mail", "Carol/bank",
                              "bob/ftp", "carol/web", "alice/mail"}));
    ASSERT_EQ(table->setPosition({kKeyNumber}), kOk);
    const Names backward = readAll(&RecordTable::previous);
    EXPECT_EQ(backward, Names(forward.rbegin(), forward.rend()));
}

TEST_P(KeyOrder, CaseInsensitiveKeyWithADescendingComponent) {
    // S:KEYDAY: user (any case), day descending, name
    ASSERT_EQ(table->setPosition({kKeyDay}), kOk);
    // ALICE/Bank (day 300) comes before alice/mail and alice/web, both day 200 and then ordered by
    // name. carol/web (day 400) comes before Carol/bank (day 50).
    EXPECT_EQ(readAll(&RecordTable::next),
              (Names{"ALICE/Bank", "alice/mail", "alice/web", "bob/Apps", "bob/ftp", "bob/mail",
                     "carol/web", "Carol/bank"}));
}

// Capitals sort before small letters, so Apps and Bank come before bank. The equal names mail and
// web keep insertion order: bob/mail before alice/mail, alice/web before carol/web.
TEST_P(KeyOrder, CaseSensitiveKeyOrdersByBytes) {
    ASSERT_EQ(table->setPosition({kKeyExact}), kOk);
    EXPECT_EQ(readAll(&RecordTable::next),
              (Names{"bob/Apps", "ALICE/Bank", "Carol/bank", "bob/ftp", "bob/mail", "alice/mail",
                     "alice/web", "carol/web"}));
}

// Going forward, a start of 5 begins at the first record with number 5. Going backward, it begins
// at the last 5 (bob/ftp) and runs down. A start of 4 falls between 3 and 5, so previous begins at
// alice/web, the 3.
TEST_P(KeyOrder, StartAtAValueReadsFromThereInEitherDirection) {
    RecordBuffer start = sampleRecord("", "", 5);
    ASSERT_EQ(table->setPosition({kKeyNumber, &start}), kOk);
    EXPECT_EQ(readAll(&RecordTable::next),
              (Names{"bob/mail", "Carol/bank", "bob/ftp", "carol/web", "alice/mail"}));
    ASSERT_EQ(table->setPosition({kKeyNumber, &start}), kOk);
    EXPECT_EQ(readAll(&RecordTable::previous),
              (Names{"bob/ftp", "Carol/bank", "bob/mail", "alice/web", "bob/Apps", "ALICE/Bank"}));
    RecordBuffer between = sampleRecord("", "", 4);
    ASSERT_EQ(table->setPosition({kKeyNumber, &between}), kOk);
    EXPECT_EQ(readAll(&RecordTable::previous), (Names{"alice/web", "bob/Apps", "ALICE/Bank"}));
}

TEST_P(KeyOrder, RangeOfOneUserEndsAtTheUsersLastRecord) {
    // S:KEYDAY runs the day downwards, so day 0 sits at the end of bob's records
    RecordBuffer end = sampleRecord("BOB", "", 0, 0);
    // The 1 limits the scan to records whose first component equals the start's with case folded,
    // so BOB matches bob. Day 0 sits past bob's last record: next finds nothing, and previous
    // reads all three back.
    ASSERT_EQ(table->setPosition({kKeyDay, &end, 1}), kOk);
    EXPECT_TRUE(readAll(&RecordTable::next).empty());
    ASSERT_EQ(table->setPosition({kKeyDay, &end, 1}), kOk);
    EXPECT_EQ(readAll(&RecordTable::previous), (Names{"bob/mail", "bob/ftp", "bob/Apps"}));
    // The top int day sorts before any of bob's days under the descending component, so forward
    // reads all of bob's records.
    RecordBuffer top = sampleRecord("BOB", "", 0, 2147483647);
    ASSERT_EQ(table->setPosition({kKeyDay, &top, 1}), kOk);
    EXPECT_EQ(readAll(&RecordTable::next), (Names{"bob/Apps", "bob/ftp", "bob/mail"}));
    // the whole range whatever the rest of the start value holds
    ASSERT_EQ(table->setPosition({kKeyDay, &end, 1, true}), kOk);
    EXPECT_EQ(readAll(&RecordTable::next), (Names{"bob/Apps", "bob/ftp", "bob/mail"}));
    ASSERT_EQ(table->setPosition({kKeyDay, &top, 1, true}), kOk);
    EXPECT_EQ(readAll(&RecordTable::previous), (Names{"bob/mail", "bob/ftp", "bob/Apps"}));
    // a range inside the range: bob's records of day 100
    RecordBuffer day = sampleRecord("bob", "", 0, 100);
    // Two components, user bob and day 100, match ftp and mail, which come in name order.
    ASSERT_EQ(table->setPosition({kKeyDay, &day, 2}), kOk);
    EXPECT_EQ(readAll(&RecordTable::next), (Names{"bob/ftp", "bob/mail"}));
    RecordBuffer nobody = sampleRecord("dave", "", 0);
    // A user with no records gives an empty range rather than an error.
    ASSERT_EQ(table->setPosition({kKeyDay, &nobody, 1, true}), kOk);
    EXPECT_TRUE(readAll(&RecordTable::next).empty());
    // a range needs its start value
    EXPECT_EQ(table->setPosition({kKeyDay, nullptr, 1}), kDriverError);
    // A component count of 4 is refused as well; S:KEYDAY has three components.
    EXPECT_EQ(table->setPosition({kKeyDay, &day, 4}), kDriverError);
}

// Three nexts land on alice/web (number 3). previous then gives bob/Apps, the record before it,
// not alice/web again, and next returns to alice/web.
TEST_P(KeyOrder, TurningAroundReadsTheRecordBefore) {
    RecordBuffer record(sampleTable());
    ASSERT_EQ(table->setPosition({kKeyNumber}), kOk);
    ASSERT_EQ(table->next(record), kOk);
    ASSERT_EQ(table->next(record), kOk);
    ASSERT_EQ(table->next(record), kOk);
    EXPECT_EQ(record.text(kName), "web");
    ASSERT_EQ(table->previous(record), kOk);
    EXPECT_EQ(record.text(kName), "Apps");
    ASSERT_EQ(table->next(record), kOk);
    EXPECT_EQ(record.text(kName), "web");
}

// Removing bob/Apps sets the buffer's row id to 0, so a second remove finds nothing. next still
// continues to alice/web, the record after the removed one, and the count drops to seven.
TEST_P(KeyOrder, DeletingTheCurrentRecordKeepsThePlace) {
    RecordBuffer record(sampleTable());
    ASSERT_EQ(table->setPosition({kKeyNumber}), kOk);
    ASSERT_EQ(table->next(record), kOk);
    ASSERT_EQ(table->next(record), kOk); // bob/Apps
    ASSERT_EQ(table->remove(record), kOk);
    EXPECT_EQ(record.identity().rowId, 0);
    EXPECT_EQ(table->remove(record), kRecordNotAvailable);
    ASSERT_EQ(table->next(record), kOk);
    EXPECT_EQ(record.text(kName), "web");
    std::int64_t count = 0;
    ASSERT_EQ(table->recordCount(count), kOk);
    EXPECT_EQ(count, static_cast<std::int64_t>(kRows.size()) - 1);
}

TEST_P(KeyOrder, RecordOrderWithoutAKey) {
    // Key -1 reads with no key; the first and last records returned are the first and last added.
    // Key 7 is rejected with kEntryNotFound.
    ASSERT_EQ(table->setPosition({-1}), kOk);
    const Names all = readAll(&RecordTable::next);
    ASSERT_EQ(all.size(), kRows.size());
    EXPECT_EQ(all.front(), "bob/mail");
    EXPECT_EQ(all.back(), "bob/Apps");
    EXPECT_EQ(table->setPosition({7}), kEntryNotFound);
}

INSTANTIATE_TEST_SUITE_P(ReadAhead, KeyOrder, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "QuickScan" : "Fresh"; });

class KeyLookup : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        table = openSample(driver);
        for (const Row& row : kRows) {
            RecordBuffer record = sampleRecord(row.user, row.name, row.number, row.day);
            ASSERT_EQ(table->add(record), kOk);
        }
    }
    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> table;
};

// kKeyName folds case, so ALICE/WEB finds alice/web and get fills the buffer with the stored
// values. kKeyExact does not fold case: WEB misses, and the miss is also recorded in
// currentErrors.
TEST_F(KeyLookup, GetByKeyValueHonoursTheKeysCaseRule) {
    RecordBuffer wanted = sampleRecord("ALICE", "WEB", 0);
    ASSERT_EQ(table->get(kKeyName, wanted), kOk);
    EXPECT_EQ(wanted.text(kUser), "alice");
    EXPECT_EQ(wanted.text(kName), "web");
    EXPECT_EQ(wanted.integer(kNumber), 3);

    RecordBuffer exact = sampleRecord("", "WEB", 0);
    EXPECT_EQ(table->get(kKeyExact, exact), kRecordNotFound);
    EXPECT_EQ(currentErrors().code, kRecordNotFound);
    EXPECT_EQ(exact.text(kName), "WEB"); // a failed get leaves the buffer alone
    exact.setText(kName, "web");
    ASSERT_EQ(table->get(kKeyExact, exact), kOk);
    EXPECT_EQ(exact.text(kUser), "alice"); // first of the duplicates: alice/web before carol/web

    RecordBuffer trailing = sampleRecord("bob   ", "mail    ", 0);
    EXPECT_EQ(table->get(kKeyName, trailing), kOk); // trailing blanks never count
    // Key number 9 is rejected with kEntryNotFound.
    EXPECT_EQ(table->get(9, trailing), kEntryNotFound);
}

// Bob/MAIL equals bob/mail under the case-folded unique key. findDuplicateKey reports the number
// of the key that collides, or -1 when no key collides.
TEST_F(KeyLookup, UniqueKeyRefusesDuplicatesInAnyLetterCase) {
    RecordBuffer duplicate = sampleRecord("Bob", "MAIL", 99);
    EXPECT_EQ(table->add(duplicate), kDuplicateKey);
    EXPECT_EQ(currentErrors().code, kDuplicateKey);
    EXPECT_EQ(currentErrors().text, "Creates Duplicate Key");
    EXPECT_EQ(duplicate.identity().rowId, 0);
    int key = -2;
    ASSERT_EQ(table->findDuplicateKey(duplicate, key), kOk);
    EXPECT_EQ(key, kKeyName);

    RecordBuffer other = sampleRecord("Bob", "other", 99);
    ASSERT_EQ(table->findDuplicateKey(other, key), kOk);
    EXPECT_EQ(key, -1);
    ASSERT_EQ(table->add(other), kOk);

    // a put that would collide is refused and leaves the stored record as it was
    other.setText(kName, "Mail");
    EXPECT_EQ(table->put(other), kDuplicateKey);
    ASSERT_EQ(table->findDuplicateKey(other, key), kOk);
    EXPECT_EQ(key, kKeyName);
    // reread loads the stored record over the buffer's changed name, which shows that the refused
    // put wrote nothing.
    ASSERT_EQ(table->reread(other), kOk);
    EXPECT_EQ(other.text(kName), "other");
    // a record is no duplicate of itself
    ASSERT_EQ(table->findDuplicateKey(other, key), kOk);
    EXPECT_EQ(key, -1);
}

// Multi-byte UTF-8 text, a negative number, the flag at 255 and 128 bytes cycling 0x00, 0xFF and
// blank must all come back unchanged. The lookup passes user and name in another letter case, so
// it goes through the folding key.
TEST_F(KeyLookup, FieldsRoundTripThroughTheFile) {
    RecordBuffer record = sampleRecord("\xC3\x89milie", "\xE2\x82\xAC-key", -7, 75000);
    record.setInteger(kFlag, 255);
    record.setInteger(kTime, 8639999);
    std::string secret(128, '\0');
    for (std::size_t i = 0; i < secret.size(); ++i) {
        secret[i] = static_cast<char>(i % 3 == 0 ? 0x00 : (i % 3 == 1 ? 0xFF : 0x20));
    }
    record.setBytes(kSecret, secret);
    // The explicit length of 21 keeps the embedded NUL and the trailing blanks, which notes store
    // as given.
    record.setText(kNotes, std::string("two\nlines\0with NUL  ", 21));
    ASSERT_EQ(table->add(record), kOk);

    RecordBuffer back = sampleRecord("\xC3\xA9MILIE", "\xE2\x82\xAC-KEY", 0);
    ASSERT_EQ(table->get(kKeyName, back), kOk);
    EXPECT_TRUE(back.sameValues(record));
    EXPECT_EQ(back.bytes(kSecret), secret);
    EXPECT_EQ(back.text(kNotes), std::string("two\nlines\0with NUL  ", 21));
    EXPECT_EQ(back.integer(kNumber), -7);
    EXPECT_EQ(back.integer(kFlag), 255);
}

TEST_F(KeyLookup, TextCutToWidthIsStoredAndFoundCut) {
    // S:USER is 16 bytes: 15 ASCII and a two-byte letter do not fit whole
    RecordBuffer record = sampleRecord("abcdefghijklmno\xC3\xA9", "n", 1);
    EXPECT_EQ(record.text(kUser), "abcdefghijklmno");
    ASSERT_EQ(table->add(record), kOk);
    // The probe is cut at the same width, so characters past the width still find the stored
    // record.
    RecordBuffer back = sampleRecord("abcdefghijklmno\xC3\xA9zzz", "n", 0);
    ASSERT_EQ(table->get(kKeyName, back), kOk);
    EXPECT_EQ(back.text(kUser), "abcdefghijklmno");
}

TEST_F(KeyLookup, BinaryKeyOrdersByRawBytes) {
    const auto description = std::make_shared<const TableDescription>(
        "Cipher", std::vector<FieldDescription>{binaryField("C:PASSWORD", 128)},
        std::vector<KeyDescription>{{"C:KEYPASSWORD", {{"C:PASSWORD"}}, false, true}});
    // A one-field table with one key over a 128-byte binary field, stored in its own file.
    auto cipher = driver.table(description, path("DATA\\!Cipher"), testKey());
    ASSERT_EQ(cipher->create(), kOk);
    ASSERT_EQ(cipher->open(0x42), kOk);
    for (const std::string& lead :
         {std::string("\xFF", 1), std::string("\0", 1), std::string("a"), std::string("A")}) {
        RecordBuffer record(description);
        record.setBytes(0, lead + std::string(127, '\0'));
        ASSERT_EQ(cipher->add(record), kOk);
    }
    RecordBuffer record(description);
    // Key 0 is the table's only key.
    ASSERT_EQ(cipher->setPosition({0}), kOk);
    std::string leads;
    while (cipher->next(record) == kOk) {
        ASSERT_EQ(record.bytes(0).size(), 128U);
        leads += record.bytes(0)[0];
    }
    // raw bytes, no case folding: a binary field is no text
    EXPECT_EQ(leads, std::string("\0Aa\xFF", 4));
}

} // namespace
} // namespace vn::test

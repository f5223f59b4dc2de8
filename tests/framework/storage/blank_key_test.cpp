/*
 * Checks D:KEYTITLE, a key declared with a third flag set. Records whose key fields are all blank
 * or zero stay out of this key: they never clash, are skipped when reading in key order, and are
 * not found by get. Records with any filled part do clash, comparing text case-insensitively. The
 * test also confirms that the key keeps this behaviour after close, reopen and rebuildKeys.
 */
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"

#include <vector>

namespace vn::test {
namespace {

using namespace file_code;

TableDescriptionPtr draftsTable() {
    // Key 0 is D:KEYID over the id alone. Key 1 is D:KEYTITLE over owner, title and number, with a
    // third flag D:KEYID lacks.
    static const TableDescriptionPtr description = std::make_shared<const TableDescription>(
        "Drafts",
        std::vector<FieldDescription>{longField("D:ID"), textField("D:OWNER", 20),
                                      textField("D:TITLE", 20), longField("D:NUMBER")},
        std::vector<KeyDescription>{
            {"D:KEYID", {{"D:ID"}}, true, false},
            {"D:KEYTITLE", {{"D:OWNER"}, {"D:TITLE"}, {"D:NUMBER"}}, true, true, true},
        });
    return description;
}

class BlankKeys : public StorageFolder {};

TEST_F(BlankKeys, RecordsWithAnAllBlankKeyNeverClashButFilledOnesDo) {
    SqlCipherDriver driver;
    auto table = driver.table(draftsTable(), path("DRAFTS"), testKey());
    ASSERT_EQ(table->create(), kOk);
    ASSERT_EQ(table->open(0x42), kOk);
    auto record = [](long id, const char* owner, const char* title, long number) {
        RecordBuffer r(draftsTable());
        r.setInteger(0, id);
        r.setText(1, owner);
        r.setText(2, title);
        r.setInteger(3, number);
        return r;
    };
    RecordBuffer first = record(1, "", "", 0);
    // Both leave owner, title and number empty or zero, so a unique key over those fields would
    // clash if blank values were indexed.
    RecordBuffer second = record(2, "", "", 0); // two reservations side by side
    EXPECT_EQ(table->add(first), kOk);
    EXPECT_EQ(table->add(second), kOk);
    int key = -1;
    // kOk with key left at -1 means no key of the table clashes for this record.
    ASSERT_EQ(table->findDuplicateKey(second, key), kOk);
    EXPECT_EQ(key, -1);

    RecordBuffer filled = record(3, "anne", "Bank", 0);
    // Differs from filled only in letter case, so the refusal shows key 1 compares text
    // case-insensitively, and findDuplicateKey then names key 1.
    RecordBuffer clash = record(4, "ANNE", "bank", 0);
    // Owner and title are blank but number is 7. One non-blank part is enough to put the record in
    // the key, so the next record with 7 clashes.
    RecordBuffer numberOnly = record(5, "", "", 7);
    RecordBuffer numberClash = record(6, "", "", 7);
    EXPECT_EQ(table->add(filled), kOk);
    EXPECT_EQ(table->add(clash), kDuplicateKey);
    ASSERT_EQ(table->findDuplicateKey(clash, key), kOk);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(table->add(numberOnly), kOk);
    EXPECT_EQ(table->add(numberClash), kDuplicateKey);
    // The index survives a reopen and a key rebuild as it was declared.
    ASSERT_EQ(table->close(), kOk);
    ASSERT_EQ(table->open(0x42), kOk);
    EXPECT_EQ(table->rebuildKeys(), kOk);

    // Reading in that key's order passes over the blank ones, and looking up a blank value
    // finds nothing: they are not in the key.
    std::vector<long> ids;
    // Walks key 1 from its start. Only records 5 and 3 are in it, and the empty owner of 5 sorts
    // before "anne".
    ASSERT_EQ(table->setPosition({1}), kOk);
    RecordBuffer read(draftsTable());
    while (table->next(read) == kOk) {
        ids.push_back(static_cast<long>(read.integer(0)));
    }
    EXPECT_EQ(ids, (std::vector<long>{5, 3}));
    RecordBuffer blank = record(0, "", "", 0);
    // Finds nothing even though records 1 and 2 hold exactly these values, because all-blank
    // records are not in the key.
    EXPECT_EQ(table->get(1, blank), kRecordNotFound);
    RecordBuffer anne = record(0, "Anne", "BANK", 0);
    EXPECT_EQ(table->get(1, anne), kOk);
    EXPECT_EQ(anne.integer(0), 3);
}

} // namespace
} // namespace vn::test

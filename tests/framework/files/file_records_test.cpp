/*
 * Tests record work on the Items table: numbering by prime or insert, cancelling an insert, range
 * checks, duplicate keys, reads over a key range, deletes with confirmation and retry, and saves
 * that conflict with another station. FileRecords attaches the item rules and opens Items before
 * each test. addItem primes, fills and inserts one item, and stored() counts the rows on disk. A
 * second FileManager on its own driver, or a child process, stands in for another station.
 * Expected results check the return level, the messages shown and the values left in the record
 * buffer.
 */
#include "FilesTestSupport.h"
#include "framework/storage/ChildProcess.h"

namespace vn::test {
namespace {

// `rules` is declared before `items`, so it is built first and destroyed last. The pointer given
// to setRules therefore stays valid for the manager's whole life.
class FileRecords : public FilesFolder {
protected:
    void SetUp() override {
        FilesFolder::SetUp();
        items.setRules(&rules);
        items.open();
    }

    // use() makes sure the file is physically open before counting. The -1 remains only if
    // recordCount fails.
    std::int64_t stored() {
        std::int64_t n = -1;
        EXPECT_EQ(items.use(), FileLevel::Ok);
        EXPECT_EQ(items.table().recordCount(n), 0);
        return n;
    }

    // Primes, fills and inserts one item; answers its number.
    std::int64_t addItem(std::string_view owner, std::string_view title, std::int64_t wait = 7) {
        EXPECT_EQ(items.prime(), FileLevel::Ok);
        items.record().setText(kItemOwner, owner);
        items.record().setText(kItemTitle, title);
        items.record().setInteger(kItemWait, wait);
        EXPECT_EQ(items.insert(), FileLevel::Ok);
        return items.record().integer(kItemId);
    }

    FieldRules rules = itemRules();
    FileManager items{itemsSetup(), driver, messages};
};

// prime stores a record carrying the next number at once. So with items 1 and 2 inserted, the
// draft holds 3 and a second station priming now gets 4.
TEST_F(FileRecords, PrimeAppliesInitialValuesAndReservesTheNextNumberAtOnce) {
    EXPECT_EQ(addItem("ann", "mail"), 1);
    EXPECT_EQ(addItem("ann", "bank"), 2);

    ASSERT_EQ(items.prime(), FileLevel::Ok);
    EXPECT_EQ(items.record().integer(kItemId), 3);
    EXPECT_EQ(items.record().integer(kItemWait), 7) << "initial value";
    EXPECT_TRUE(items.autoNumberDone());
    EXPECT_EQ(stored(), 3) << "the number is held by a stored record before the insert";

    // Another station priming meanwhile gets the number after it. (Its draft title differs:
    // two blank drafts of one owner would share a unique key.)
    SqlCipherDriver otherDriver;
    FileManager other(itemsSetup(), otherDriver, messages);
    FieldRules otherRules = itemRules();
    otherRules.initial = [](RecordBuffer& r) {
        r.setText(kItemTitle, "draft");
    };
    other.setRules(&otherRules);
    other.open();
    ASSERT_EQ(other.prime(), FileLevel::Ok);
    EXPECT_EQ(other.record().integer(kItemId), 4);

    items.record().setText(kItemOwner, "ann");
    items.record().setText(kItemTitle, "shop");
    ASSERT_EQ(items.insert(), FileLevel::Ok);
    EXPECT_FALSE(items.autoNumberDone());
    // Two inserted items plus the other station's reserved record 4 make 4. The insert rewrote
    // record 3 in place.
    EXPECT_EQ(stored(), 4) << "the insert wrote the reserved record, it added none";
    items.record().clear();
    items.record().setInteger(kItemId, 3);
    ASSERT_EQ(items.fetch(kItemKeyId), FileLevel::Ok);
    EXPECT_EQ(items.record().text(kItemTitle), "shop");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(FileRecords, NumbersFollowTheHighestInUse) {
    addItem("ann", "a");
    const std::int64_t second = addItem("ann", "b");
    addItem("ann", "c");
    items.record().setInteger(kItemId, second);
    ASSERT_EQ(items.fetch(kItemKeyId), FileLevel::Ok);
    ASSERT_EQ(items.remove(), FileLevel::Ok);
    // The numbers in use are 1 and 3 after deleting 2, so the next is 3 + 1 = 4.
    EXPECT_EQ(addItem("ann", "d"), 4) << "a gap is not reused";
}

TEST_F(FileRecords, CancellingAnInsertLeavesNoRecordBehind) {
    addItem("ann", "mail");
    ASSERT_EQ(items.prime(), FileLevel::Ok);
    EXPECT_EQ(stored(), 2);
    ASSERT_EQ(items.cancelInsert(), FileLevel::Ok);
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(items.autoNumberDone());
    // After cancelling, nothing is reserved, so a second cancel answers Ok and changes nothing.
    EXPECT_EQ(items.cancelInsert(), FileLevel::Ok) << "nothing reserved: nothing to do";
    EXPECT_EQ(stored(), 1);
    // Only 1 is in use again, so the next number is 1 + 1 = 2.
    EXPECT_EQ(addItem("ann", "bank"), 2) << "the cancelled number is free again";
}

// A buffer cleared rather than primed still gets the next number on insert: 2 after item 1.
TEST_F(FileRecords, InsertWithoutPrimeStillNumbers) {
    addItem("ann", "mail");
    items.record().clear();
    items.record().setText(kItemOwner, "ann");
    items.record().setText(kItemTitle, "bank");
    ASSERT_EQ(items.insert(), FileLevel::Ok);
    EXPECT_EQ(items.record().integer(kItemId), 2);
    EXPECT_EQ(stored(), 2);
}

TEST_F(FileRecords, DuplicateKeyNamesTheKeysDescriptionAndKeepsTheInput) {
    addItem("ann", "mail");
    ASSERT_EQ(items.prime(), FileLevel::Ok);
    items.record().setText(kItemOwner, "ANN"); // the key ignores letter case
    items.record().setText(kItemTitle, "mail");
    EXPECT_EQ(items.insert(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Duplicate Key Error");
    // The message names the key by its description from the setup, here "Title".
    EXPECT_EQ(ui.last().text, "Adding this record creates a duplicate entry for the key: Title");
    EXPECT_EQ(items.record().text(kItemOwner), "ANN");
    EXPECT_TRUE(items.autoNumberDone()) << "the reservation stays for a corrected insert";
    items.record().setText(kItemTitle, "mail 2");
    EXPECT_EQ(items.insert(), FileLevel::Ok);
    // The rows are item 1 and the reserved record now holding "mail 2", so 2 and not 3.
    EXPECT_EQ(stored(), 2);
}

TEST_F(FileRecords, DuplicateOnAnotherKeyWhileNumberingIsReportedNotRetried) {
    addItem("ann", "mail");
    // With no rules and no prime, numbering happens inside insert. The duplicate on the owner key
    // shows one message and is not retried under another number.
    FileManager plain(itemsSetup(), driver, messages); // no rules, numbered on insert
    plain.open();
    plain.record().setText(kItemOwner, "ann");
    plain.record().setText(kItemTitle, "mail");
    EXPECT_EQ(plain.insert(), FileLevel::Failed);
    EXPECT_EQ(titles(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_EQ(stored(), 1);
}

struct RangeCase {
    std::int64_t wait;
    bool accepted;
};

class FileRanges : public FileRecords, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FileRanges, ValidationRunsBeforeInsertAndUpdate) {
    const RangeCase c = GetParam();
    const std::int64_t id = addItem("ann", "mail");
    ASSERT_EQ(items.prime(), FileLevel::Ok);
    items.record().setText(kItemOwner, "ann");
    items.record().setText(kItemTitle, "bank");
    items.record().setInteger(kItemWait, c.wait);
    // prime reserved a record, and the refused insert leaves the wait out of range in the buffer.
    // Only the range check decides the result.
    EXPECT_EQ(items.insert(), c.accepted ? FileLevel::Ok : FileLevel::Failed);

    items.record().setInteger(kItemId, id);
    // The stored item is read again for change, so the update below runs against the stored wait
    // of 7.
    ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);
    items.record().setInteger(kItemWait, c.wait);
    EXPECT_EQ(items.update(), c.accepted ? FileLevel::Ok : FileLevel::Failed);
    if (c.accepted) {
        EXPECT_TRUE(ui.shown().empty());
        return;
    }
    EXPECT_EQ(titles(), (std::vector<std::string>{"Range Error", "Range Error"}));
    EXPECT_EQ(ui.last().text, "The value of Seconds before start of automatic send to must be "
                              "between 0 and 199.");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId), FileLevel::Ok);
    EXPECT_EQ(items.record().integer(kItemWait), 7) << "the refused update wrote nothing";
}

// 0 and 199 are the bounds and accepted. 200 is just past the top, and 255 is the largest byte.
INSTANTIATE_TEST_SUITE_P(Waits, FileRanges,
                         ::testing::Values(RangeCase{0, true}, RangeCase{199, true},
                                           RangeCase{200, false}, RangeCase{255, false}));

TEST_F(FileRecords, NumberingThatKeepsFailingAsksAndRetriesOnYes) {
    // A one-byte number runs out after 255: every reservation then fails.
    static const TableDescriptionPtr tiny = std::make_shared<const TableDescription>(
        "Tiny", std::vector<FieldDescription>{byteField("T:ID")},
        std::vector<KeyDescription>{{"T:KEYID", {{"T:ID"}}, true, false}});
    FileManagerSetup setup;
    setup.description = tiny;
    setup.physicalName = "TINY";
    setup.key = testKey();
    setup.displayName = "Tiny [Tiny]";
    // Index 0 is T:KEYID, the only key of Tiny.
    setup.autoNumberKey = 0;
    FileManager table(setup, driver, messages);
    table.open();
    ASSERT_EQ(table.use(), FileLevel::Ok);
    RecordBuffer last(tiny);
    last.setInteger(0, 255);
    ASSERT_EQ(table.table().add(last), 0);

    // The answers are used in order. Yes to the first failure retries, that retry fails too, and
    // No to the second prompt gives up, so two messages are shown.
    ui.answerMessage(ButtonYes);
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(table.prime(), FileLevel::Failed);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Auto Increment Error", "Auto Increment Error"}));
    EXPECT_EQ(ui.last().text, "Attempts to automatically number this record have failed.  Error: "
                              "Every number of the key is in use (1000). Try Again?");
    EXPECT_FALSE(table.autoNumberDone());
    std::int64_t count = 0;
    table.table().recordCount(count);
    // The retries never wrapped the number around to store a second record.
    EXPECT_EQ(count, 1) << "no record with a wrapped-around number";
}

TEST_F(FileRecords, SequentialReadsFollowTheKeyWithinTheRange) {
    addItem("bob", "zeta");
    addItem("ann", "mail");
    addItem("ann", "Bank");
    addItem("ann", "shop");
    addItem("carl", "alpha");
    RecordBuffer start(itemsTable());
    start.setText(kItemOwner, "ann");
    // Only the owner part of `start` bounds the range, so the read covers ann's items alone. The
    // titles come in key order regardless of case: "Bank" before "mail".
    ASSERT_EQ(items.setRange(kItemKeyOwner, &start, 1), FileLevel::Ok);
    std::vector<std::string> read;
    while (items.next() == FileLevel::Ok) {
        read.emplace_back(items.record().text(kItemTitle));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"Bank", "mail", "shop"}));
    EXPECT_TRUE(items.endOfFile());
    EXPECT_TRUE(ui.shown().empty()) << "the end of a range is no error";

    ASSERT_EQ(items.setRange(kItemKeyId), FileLevel::Ok);
    // An unbounded range on the ID key read backwards starts at the highest number, 5.
    ASSERT_EQ(items.previous(), FileLevel::Ok);
    EXPECT_EQ(items.record().integer(kItemId), 5);
}

TEST_F(FileRecords, FetchOfAMissingKeyFailsWithoutAMessage) {
    addItem("ann", "mail");
    items.record().clear();
    items.record().setInteger(kItemId, 99);
    // A key that is not found fails quietly and does not count as the end of the file.
    EXPECT_EQ(items.fetch(kItemKeyId), FileLevel::Failed);
    EXPECT_FALSE(items.endOfFile());
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(FileRecords, DeleteAsksForConfirmationWhenTold) {
    const std::int64_t id = addItem("ann", "mail");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId), FileLevel::Ok);
    ui.answerMessage(ButtonNo);
    // The first flag asks before deleting. No keeps the record and answers Failed.
    EXPECT_EQ(items.remove({true, false}), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Confirm Delete");
    EXPECT_EQ(stored(), 1) << "declined: the record stays";
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(items.remove({true, false}), FileLevel::Ok);
    EXPECT_EQ(stored(), 0);
}

TEST_F(FileRecords, FailedDeleteIsReportedAndRetriedWhileTheUserSaysYes) {
    const std::int64_t id = addItem("ann", "mail");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId), FileLevel::Ok);
    RecordBuffer copy = items.record();
    ASSERT_EQ(items.remove(), FileLevel::Ok);
    // Putting back the copy of the deleted record makes the next remove fail with Record Not
    // Available (33).
    items.record() = copy; // the same record again: it is gone now

    EXPECT_EQ(items.remove(), FileLevel::Failed);
    EXPECT_EQ(titles(), std::vector<std::string>{"Record was not deleted"});
    EXPECT_EQ(ui.last().text, "An error (Record Not Available (33)) was experienced when "
                              "deleting a record from the Items [Items] file.");

    ui.clearShown();
    // The answers go in order: Ok to the error, Yes to retry, Ok to the second error, then No to
    // stop. So the titles alternate between the error and the retry prompt.
    for (const Button answer : {ButtonOk, ButtonYes, ButtonOk, ButtonNo}) {
        ui.answerMessage(answer);
    }
    EXPECT_EQ(items.remove({false, true}), FileLevel::Failed);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Record was not deleted", "Record Delete Error",
                                        "Record was not deleted", "Record Delete Error"}));
}

// Two stations read the same record for change; the one that saves second is told.
struct ConflictCase {
    UpdateNotice notice;
    const char* text;
};

class FileConflicts : public FileRecords, public ::testing::WithParamInterface<ConflictCase> {};

// Both stations read the record for change and the other saves first. The refused save loads the
// other station's values into the buffer and starts watching the record again. That is why a
// second save of "mine" goes through.
TEST_P(FileConflicts, SecondSaveIsRefusedAndShowsTheOtherStationsValues) {
    const ConflictCase c = GetParam();
    const std::int64_t id = addItem("ann", "mail");
    SqlCipherDriver otherDriver;
    FileManager other(itemsSetup(), otherDriver, messages);
    other.open();

    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);
    other.record().setInteger(kItemId, id);
    ASSERT_EQ(other.fetch(kItemKeyId, true), FileLevel::Ok);
    other.record().setText(kItemTitle, "theirs");
    ASSERT_EQ(other.update(), FileLevel::Ok);

    items.record().setText(kItemTitle, "mine");
    EXPECT_EQ(items.update(c.notice), FileLevel::Failed);
    EXPECT_EQ(titles(), std::vector<std::string>{"Record Was Not Updated"});
    // The notice chooses the text. The Form notice adds how to recall the user's own changes.
    EXPECT_EQ(ui.last().text, c.text);
    EXPECT_EQ(items.record().text(kItemTitle), "theirs") << "the other station's values";

    // Read again and watched again: a second save now goes through.
    items.record().setText(kItemTitle, "mine");
    EXPECT_EQ(items.update(c.notice), FileLevel::Ok);
    other.record().setInteger(kItemId, id);
    ASSERT_EQ(other.fetch(kItemKeyId), FileLevel::Ok);
    EXPECT_EQ(other.record().text(kItemTitle), "mine");
}

INSTANTIATE_TEST_SUITE_P(
    Notices, FileConflicts,
    ::testing::Values(
        ConflictCase{UpdateNotice::Plain, "This record was changed by another station."},
        ConflictCase{UpdateNotice::Form,
                     "This record was changed by another station. Those changes will now be "
                     "displayed. Use the Ditto Button or Ctrl+' to recall your changes."}));

// The change is made by a separate process, so detection cannot rest on state inside this one.
TEST_F(FileRecords, ChangeByAnotherProcessIsNoLostUpdate) {
    const std::int64_t id = addItem("ann", "mail");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);

    ChildProcess child([id](int) {
        ScriptedUserInterface childUi;
        RecordingHalt childHalt;
        MessageManager childMessages(childUi, childHalt);
        childMessages.add(standardMessages());
        SqlCipherDriver childDriver;
        FileManager theirs(itemsSetup(), childDriver, childMessages);
        theirs.open();
        theirs.record().setInteger(kItemId, id);
        if (theirs.fetch(kItemKeyId, true) != FileLevel::Ok) {
            return 1;
        }
        theirs.record().setInteger(kItemWait, 42);
        return theirs.update() == FileLevel::Ok ? 0 : 2;
    });
    ASSERT_EQ(child.wait(), 0);

    items.record().setInteger(kItemWait, 9);
    EXPECT_EQ(items.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Record Was Not Updated");
    EXPECT_EQ(items.record().integer(kItemWait), 42);
}

TEST_F(FileRecords, UpdateOfARecordDeletedMeanwhileIsRefused) {
    const std::int64_t id = addItem("ann", "mail");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);
    SqlCipherDriver otherDriver;
    FileManager other(itemsSetup(), otherDriver, messages);
    other.open();
    other.record().setInteger(kItemId, id);
    ASSERT_EQ(other.fetch(kItemKeyId), FileLevel::Ok);
    ASSERT_EQ(other.remove(), FileLevel::Ok);

    items.record().setText(kItemTitle, "mine");
    EXPECT_EQ(items.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Record Was Not Updated");
    // With the record gone there are no other values to load, so the buffer keeps this station's
    // input. The refused save does not store the record again.
    EXPECT_EQ(items.record().text(kItemTitle), "mine") << "nothing to show instead";
    EXPECT_EQ(stored(), 0) << "the deleted record is not brought back";
}

TEST_F(FileRecords, UpdateToATakenKeyNamesTheKey) {
    addItem("ann", "mail");
    const std::int64_t id = addItem("ann", "bank");
    items.record().setInteger(kItemId, id);
    ASSERT_EQ(items.fetch(kItemKeyId, true), FileLevel::Ok);
    // Keys ignore case, so "MAIL" for ann collides with the existing "mail".
    items.record().setText(kItemTitle, "MAIL");
    EXPECT_EQ(items.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().text, "Adding this record creates a duplicate entry for the key: Title");
}

} // namespace
} // namespace vn::test

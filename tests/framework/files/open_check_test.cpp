/*
 * Parameterised tests run openCheck against a table file prepared in one of six states: missing,
 * good, missing its unique key with or without duplicate notes, a different layout, or a different
 * encryption key. Each case queues button answers on ui before the check, so the check's prompts
 * take them in order. The test then compares the message titles shown, the halt text and whether
 * the table ends open. prepare writes the file through a driver of its own before the fixture's
 * driver opens it. The fixed tests check the message wording, the fallback to the physical name,
 * and a repeated check on an open table.
 */
#include "FilesTestSupport.h"
#include "framework/files/OpenCheck.h"
#include "framework/messages/LegacyMessages.h"

#include <filesystem>

namespace vn::test {
namespace {

namespace fs = std::filesystem;

// What is on disk before the check.
enum class Disk { Missing, Good, DamagedKeys, UnrepairableKeys, OtherLayout, OtherKey };

// One case: name becomes the test's suffix, answers are queued in order, shown lists the expected
// message titles in order, and halt is the expected halt text.
struct CheckCase {
    const char* name;
    Disk disk;
    bool mayCreate;
    std::vector<Button> answers;
    std::vector<std::string> shown; // titles
    std::string halt;               // "" when the check returns with the table open
};

class OpenChecks : public FilesFolder, public ::testing::WithParamInterface<CheckCase> {
protected:
    // Writes owners under a description, then the check opens them with ownersTable().
    void prepare(Disk disk) {
        // Missing leaves no file at all, so the check's behaviour depends only on mayCreate.
        if (disk == Disk::Missing) {
            return;
        }
        // Good and OtherKey write exactly the description the check expects, so for OtherKey only
        // the encryption key differs.
        TableDescriptionPtr written = ownersTable();
        if (disk == Disk::DamagedKeys || disk == Disk::UnrepairableKeys) {
            // Without the unique note key: the check finds it missing.
            written = std::make_shared<const TableDescription>(
                "Owners", ownersTable()->fields(),
                std::vector<KeyDescription>{ownersTable()->keys()[0], ownersTable()->keys()[1]});
        } else if (disk == Disk::OtherLayout) {
            // A one-field layout under the same table name, so the stored fields do not match
            // ownersTable() and the check reports an invalid file.
            written = std::make_shared<const TableDescription>(
                "Owners", std::vector<FieldDescription>{textField("O:NAME", 20)},
                std::vector<KeyDescription>{{"O:KEYNAME", {{"O:NAME"}}, true, true}});
        }
        // OtherKey encrypts with a key derived from another password, which testKey() cannot read;
        // the check reports this as a disk error.
        const FileKey key =
            disk == Disk::OtherKey ? FileKey::fromOwnerPassword("some other owner") : testKey();
        // The file is written through a separate driver, not the fixture's driver that the check
        // later uses.
        SqlCipherDriver writer;
        auto table = writer.table(written, "DATA\\!Owners", key);
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(0x42), 0);
        RecordBuffer r(written);
        for (const char* name : {"ann", "bob"}) {
            r.clear();
            r.setText(0, name);
            // Only the full layout has group and note columns; the one-field OtherLayout record
            // stores just its name.
            if (written->fields().size() > 1) {
                r.setInteger(kOwnerGroup, 1);
                // Unrepairable: both share one note, which the missing unique key forbids.
                r.setText(kOwnerNote, disk == Disk::UnrepairableKeys ? "same" : name);
            }
            // A failing ASSERT here returns only from prepare, so the test body still runs
            // afterwards.
            ASSERT_EQ(table->add(r), 0);
        }
    }
};

// Answers are queued before the check runs, because its questions take them from ui in order; an
// unused answer is harmless.
TEST_P(OpenChecks, OpensOrEndsTheProgramAsTheFileDemands) {
    const CheckCase& c = GetParam();
    prepare(c.disk);
    for (const Button b : c.answers) {
        ui.answerMessage(b);
    }
    LegacyMessages legacy(ui, halt);
    auto table = driver.table(ownersTable(), "DATA\\!Owners", testKey());
    // haltTextOf yields the text the check halted with, or an empty string when the check returned
    // normally.
    const std::string halted = haltTextOf([&] {
        openCheck(*table, {0x42, c.mayCreate, "Owners"}, legacy, halt);
    });
    EXPECT_EQ(halted, c.halt);
    EXPECT_EQ(titles(), c.shown);
    // The table must be open exactly when no halt happened.
    EXPECT_EQ(table->isOpen(), c.halt.empty());
    if (c.halt.empty()) {
        // A successful add after the check shows that the table was opened with write access, not
        // just opened.
        RecordBuffer r(ownersTable());
        r.setText(kOwnerName, "probe");
        r.setInteger(kOwnerGroup, 9);
        EXPECT_EQ(table->add(r), 0) << "open for writing";
    }
}

// UnrepairableKeys answers yes to the rebuild question, but the duplicate notes make the rebuild
// fail, which adds a second title and a different halt text.
INSTANTIATE_TEST_SUITE_P(
    Branches, OpenChecks,
    ::testing::Values(
        CheckCase{"Good", Disk::Good, true, {}, {}, ""},
        CheckCase{"MissingIsCreated", Disk::Missing, true, {}, {}, ""},
        CheckCase{"MissingMayNotBeCreated",
                  Disk::Missing,
                  false,
                  {},
                  {"File Creation Error"},
                  "File Creation Error!"},
        CheckCase{"DamagedKeysRebuiltAfterYes",
                  Disk::DamagedKeys,
                  true,
                  {ButtonYes},
                  {"Invalid Key"},
                  ""},
        CheckCase{"DamagedKeysNotRebuiltAfterNo",
                  Disk::DamagedKeys,
                  true,
                  {ButtonNo},
                  {"Invalid Key"},
                  "Invalid Key!"},
        CheckCase{"KeysThatCannotBeRebuilt",
                  Disk::UnrepairableKeys,
                  true,
                  {ButtonYes},
                  {"Invalid Key", "Key Rebuild Error"},
                  "Error Rebuilding Key!"},
        CheckCase{"OtherLayoutIsAnInvalidFile",
                  Disk::OtherLayout,
                  true,
                  {},
                  {"Invalid File"},
                  "Invalid File!"},
        CheckCase{
            "WrongKeyIsADiskError", Disk::OtherKey, true, {}, {"File Access Error"}, "Disk Error"}),
    [](const auto& param) { return std::string(param.param.name); });

// The trailing spaces in the name are gone from the message, which says "creating Owners."; with
// mayCreate false and no file, no DATA.TPS is left on disk.
TEST_F(OpenChecks, MessagesNameTheFileAndTheError) {
    LegacyMessages legacy(ui, halt);
    auto table = driver.table(ownersTable(), "DATA\\!Owners", testKey());
    EXPECT_EQ(haltTextOf([&] {
                  openCheck(*table, {0x42, false, "Owners  "}, legacy, halt);
              }),
              "File Creation Error!");
    EXPECT_EQ(ui.last().text, "Error: (File Not Found (2)) creating Owners.  Press OK to end this "
                              "application.");
    EXPECT_FALSE(fs::exists("DATA.TPS"));
}

// Empty options carry no name, so the message falls back to the table's physical path as given to
// the driver.
TEST_F(OpenChecks, WithoutANameTheMessagesUseThePhysicalName) {
    prepare(Disk::OtherKey);
    LegacyMessages legacy(ui, halt);
    auto table = driver.table(ownersTable(), "DATA\\!Owners", testKey());
    EXPECT_EQ(haltTextOf([&] { openCheck(*table, {}, legacy, halt); }), "Disk Error");
    EXPECT_EQ(ui.last().text, "File (DATA\\!Owners) could not be opened.  Error: The file is not a "
                              "record file, or it is protected with another key (26).");
}

// A check on a table that is already open leaves it open and shows no message.
TEST_F(OpenChecks, AnOpenTableCountsAsOpen) {
    LegacyMessages legacy(ui, halt);
    auto table = driver.table(ownersTable(), "DATA\\!Owners", testKey());
    openCheck(*table, {}, legacy, halt);
    openCheck(*table, {}, legacy, halt);
    EXPECT_TRUE(table->isOpen());
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace vn::test

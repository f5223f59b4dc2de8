// "Validate database": empty records of every user go, the rest stay; a damaged file is named.
#include "FailingPutDriver.h"
#include "crypto/CipherIds.h"
#include "crypto/maintenance/DatabaseValidation.h"
#include "crypto/maintenance/MaintenanceTexts.h"
#include "framework/storage/RecordFileName.h"
#include "maintenance_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vn::test {
namespace {

// Adds to the shared maintenance folder the validation request and the calls that run validation
// against it.
class ValidationFixture : public MaintenanceFolder {
protected:
    // Builds the request from the fixture's open database, so validation reads the same files,
    // under the same keys, that addAccounts wrote.
    ValidationRequest validationRequest() const {
        ValidationRequest r;
        r.ownerKey = db->ownerKey().str();
        r.fileKey = db->ownerFileKey();
        r.lockWaitSeconds = 2;
        // Splits each table's physical name with parseRecordFileName and pairs its file part and
        // full name with the key and the flag that says whether the file holds password records.
        const auto file = [](const TableInfo& t, const FileKey& key, bool holdsPasswords) {
            RecordFileName name;
            parseRecordFileName(t.physicalName, name);
            return RecordFileToCheck{name.file, t.physicalName, key, holdsPasswords};
        };
        // Four files are listed, each with the key it is stored under; the script-paste table is
        // checked with FileKey::none(). Only the passwords table carries the flag that makes a
        // damaged file stop the run with PasswordsFileDamaged.
        r.files = {file(passwordsTable(), db->ownerFileKey(), true),
                   file(levelsTable(), db->ownerFileKey(), false),
                   file(wordsTable(), db->wordListFileKey(), false),
                   file(scriptPasteTable(), FileKey::none(), false)};
        return r;
    }
    ValidationResult validate() {
        // A fresh driver per call, so validation works on a connection of its own rather than
        // through the fixture's database.
        SqlCipherDriver worker;
        return validateDatabase(worker, validationRequest());
    }
    std::vector<std::int64_t> storedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, fields] : stored())
            ids.push_back(id);
        return ids;
    }
};

class Validation : public ValidationFixture, public ::testing::WithParamInterface<int> {};

// Kept while any of service, URL, name and password holds something and the ID is not 0.
TEST_P(Validation, RemovesTheEmptyRecordsOfEveryUser) {
    // The parameter is the cipher id the accounts are written under, one of the three in the
    // instantiation below.
    const int cipher = GetParam();
    addAccounts(
        {
            {1, "anne", "", "", "", ""},          // empty
            {2, "anne", "Mail", "", "", ""},      // a service
            {3, "bob", "", "x.example", "", ""},  // a URL
            {4, "bob", "", "", "bob", ""},        // a name
            {5, "erin", "", "", "", "only a pw"}, // a password alone
            {6, "fay", "   ", "", "  ", "   "},   // blanks only count as empty
            {0, "carl", "Kept?", "u", "n", "pw"}, // ID 0 goes even with content
            {8, "carl", "", "", "", ""},          // empty, a third user
            {9, "dave", "", "", "", std::string(128, ' ')},
        },
        cipher);
    // Five of the nine records go: 1, 8 and 9 are empty (a password of 128 spaces counts as
    // empty), 6 holds only blanks, and 0 goes for its ID alone. That leaves 2, 3, 4 and 5.
    const ValidationResult result = validate();
    ASSERT_TRUE(result.completed()) << validationStoppedText(result);
    EXPECT_TRUE(result.damaged.empty());
    EXPECT_EQ(result.examined, 9);
    EXPECT_EQ(result.removed, 5);
    EXPECT_EQ(result.undecipherable, 0);
    EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{2, 3, 4, 5}));
    // Passing the cipher checks that the kept records are all still stored under it, so removing
    // neighbours did not rewrite them.
    EXPECT_EQ(firstNotUnder(cipher), "") << "the records kept are untouched";
    EXPECT_EQ(validationSummary(result.removed),
              "Validation complete.  5 empty record(s) removed.");

    // A second run over the cleaned folder finds nothing to remove, and the summary reports zero
    // rather than leaving the count out.
    const ValidationResult again = validate();
    ASSERT_TRUE(again.completed());
    EXPECT_EQ(again.removed, 0);
    EXPECT_EQ(validationSummary(again.removed), "Validation complete.  0 empty record(s) removed.");
}

INSTANTIATE_TEST_SUITE_P(Ciphers, Validation,
                         ::testing::Values(kCipherNormal, kCipherBlowfish, kCipherRc4));

class ValidationFiles : public ValidationFixture {};

TEST_F(ValidationFiles, ARemovalFailingHalfWayRemovesNothing) {
    addAccounts(
        {{1, "anne", "", "", "", ""}, {2, "bob", "", "", "", ""}, {3, "b", "s", "", "", ""}},
        kCipherNormal);
    // This driver fails a put on the passwords table partway through. Records 1 and 2 are both
    // empty, so the run has more than one removal to make when the failure comes.
    FailingPutDriver worker(passwordsTable().physicalName, 2);
    const ValidationResult result = validateDatabase(worker, validationRequest());
    EXPECT_EQ(result.stop, ValidationStop::RemoveFailed);
    EXPECT_EQ(result.removed, 0);
    // All three records are still stored, so removals are all or nothing; even the first empty
    // record survives.
    EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_NE(validationStoppedText(result).find("No record was removed."), std::string::npos);
}

// Copies the data folder, damages one page in the middle of a file of the copy and validates
// the copy: the file is named, and a damaged password file loses no record.
struct DamageCase {
    const char* file;
    bool passwordsFile;
};

class ValidationDamage : public ValidationFixture,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ValidationDamage, NamesTheDamagedFile) {
    const DamageCase& c = GetParam();
    std::vector<Account> accounts;
    for (int i = 1; i <= 400; ++i)
        accounts.push_back({i, "user " + std::to_string(i),
                            i % 10 ? "svc " + std::to_string(i) : "", "", "", i % 10 ? "pw" : ""});
    addAccounts(accounts, kCipherBlowfish);
    // The tables are closed before the copy is taken, so no connection of the fixture holds the
    // files while they are copied.
    closeTables();
    namespace fs = std::filesystem;
    const fs::path copy = folder_ / "copy";
    fs::create_directory(copy);
    for (const auto& entry : fs::directory_iterator(folder_))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), copy / entry.path().filename());
    const fs::path damaged = copy / c.file;
    const auto size = fs::file_size(damaged);
    // At least three 4096-byte pages are needed for there to be a page in the middle to damage.
    ASSERT_GE(size, 3u * 4096u) << c.file;
    {
        // A run of bytes in the middle of the last page but one.
        std::fstream bytes(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // The offset lands 2000 bytes into the last page but one. With a size of 12288, for
        // example, the offset is 6192, which lies in the page covering bytes 4096 to 8191.
        bytes.seekp(static_cast<std::streamoff>(size - 4096 - 2000));
        bytes.write("DAMAGED-DAMAGED-DAMAGED-DAMAGED", 30);
    }
    const auto damagedBytes = fs::file_size(damaged);
    // Tables are named relative to the current directory, so switching to the copy makes
    // validation read the damaged files.
    fs::current_path(copy);

    const ValidationResult result = validate();
    ASSERT_EQ(result.damaged.size(), 1u);
    EXPECT_EQ(result.damaged[0].shownName, c.file);
    EXPECT_FALSE(result.damaged[0].finding.empty());
    const std::string text = damagedFilesText(result);
    EXPECT_NE(text.find(std::string(c.file) + ": "), std::string::npos) << text;
    EXPECT_NE(text.find("restore the file from a backup"), std::string::npos) << text;
    if (c.passwordsFile) {
        EXPECT_EQ(result.stop, ValidationStop::PasswordsFileDamaged);
        EXPECT_EQ(result.removed, 0);
        EXPECT_NE(text.find("No record was removed"), std::string::npos) << text;
        // The damaged password file keeps its size, showing that validation wrote nothing to it.
        EXPECT_EQ(fs::file_size(damaged), damagedBytes);
    } else {
        EXPECT_TRUE(result.completed());
        // Every tenth account (i % 10 == 0) was written with an empty service and an empty
        // password, so 40 of the 400 records are empty.
        EXPECT_EQ(result.removed, 40);
    }
    // The directory is switched back before the tables are reopened, so the count that follows
    // reads the original folder.
    fs::current_path(folder_);
    reopenTables();
    EXPECT_EQ(stored().size(), 400u) << "the original folder is untouched";
}

INSTANTIATE_TEST_SUITE_P(Files, ValidationDamage,
                         ::testing::Values(DamageCase{"VN_DATA.TPS", true}));

} // namespace
} // namespace vn::test

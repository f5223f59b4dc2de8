/*
 * Checks the owner-key rewrite and the database secrets: digits are rewritten position by
 * position, and secrets are loaded from built-in defaults, then the configuration file, then the
 * environment. It also checks that the file key the vault opens its record files with depends on
 * the whole constant, not only its digits. SecretsTest points VARNOLT_CONFIG at a file in a folder
 * named after the process and clears the two secret variables, so each test starts from the
 * defaults. vaultFileKey builds a full VaultDatabase only to read its ownerFileKey.
 */
#include "data/DatabaseSecrets.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/SqlCipherDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

namespace vn {
namespace {

namespace fs = std::filesystem;

struct KeyCase {
    const char* constant;
    const char* key;
};

class OwnerKeyRewrite : public ::testing::TestWithParam<KeyCase> {};

// Each character maps to the first digit of its digit value plus three, counting anything that is
// not a digit as 0: '2' gives 5, '7' gives 10 and so 1, and 'x' gives 3.
TEST_P(OwnerKeyRewrite, EachPositionBecomesTheFirstDigitOfItsValuePlusThree) {
    EXPECT_EQ(buildOwnerKey(GetParam().constant).str(), GetParam().key);
}

// The cases cover every digit (0 to 6 become 3 to 9, while 7 to 9 become 1), non-digits that all
// become 3, an empty constant that gives an empty key, and a mix such as "7x9", which gives "131".
INSTANTIATE_TEST_SUITE_P(Cases, OwnerKeyRewrite,
                         ::testing::Values(KeyCase{"0123456789", "3456789111"},
                                           KeyCase{"aZ!# ", "33333"}, KeyCase{"", ""},
                                           KeyCase{"7x9", "131"}));

// Runs each test with a clean environment and a configuration file of its own.
class SecretsTest : public ::testing::Test {
protected:
    // The folder name carries the process id, so test runs in separate processes do not share a
    // configuration file.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vn_secrets_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        config = (folder / "varnolt.ini").string();
        ::setenv("VARNOLT_CONFIG", config.c_str(), 1);
        ::unsetenv("VARNOLT_OWNER_KEY_CONSTANT");
        ::unsetenv("VARNOLT_WORDLIST_PASSWORD");
    }
    void TearDown() override {
        ::unsetenv("VARNOLT_CONFIG");
        ::unsetenv("VARNOLT_OWNER_KEY_CONSTANT");
        ::unsetenv("VARNOLT_WORDLIST_PASSWORD");
        fs::remove_all(folder);
    }
    void writeConfig(const std::string& text) { std::ofstream(config) << text; }

    fs::path folder;
    std::string config;
};

// With no file and no variables set, loadDatabaseSecrets falls back to its built-in constant and
// word-list password.
TEST_F(SecretsTest, BuiltInDefaultsGiveASixtyFourDigitKey) {
    const SecretsResult result = loadDatabaseSecrets();
    ASSERT_TRUE(result.secrets.has_value()) << result.error;
    EXPECT_EQ(result.secrets->ownerKeyConstant.str().size(), kOwnerKeyLength);
    EXPECT_EQ(result.secrets->wordListPassword.str().size(), 29u);
    const SecretText key = buildOwnerKey(result.secrets->ownerKeyConstant.str());
    ASSERT_EQ(key.str().size(), kOwnerKeyLength);
    // The rewrite can only yield 3 to 9 (from 0 to 6) or 1 (from 7 to 9), so any other character,
    // 0 and 2 included, would mean the rewrite was skipped.
    EXPECT_EQ(key.str().find_first_not_of("13456789"), std::string::npos);
}

// The file is written first and read once, then the variables are set and the secrets are read
// again, so the second read shows that the environment beats the file.
TEST_F(SecretsTest, TheConfigurationFileAndThenTheEnvironmentOverrideTheDefaults) {
    const std::string fromFile(64, 'f');
    writeConfig("[Database]\nOwnerKeyConstant=" + fromFile + "\nWordListPassword=fromfile\n");
    SecretsResult result = loadDatabaseSecrets();
    ASSERT_TRUE(result.secrets.has_value());
    EXPECT_EQ(result.secrets->ownerKeyConstant.str(), fromFile);
    EXPECT_EQ(result.secrets->wordListPassword.str(), "fromfile");

    const std::string fromEnvironment(64, '5');
    ::setenv("VARNOLT_OWNER_KEY_CONSTANT", fromEnvironment.c_str(), 1);
    ::setenv("VARNOLT_WORDLIST_PASSWORD", "fromenv", 1);
    result = loadDatabaseSecrets();
    ASSERT_TRUE(result.secrets.has_value());
    EXPECT_EQ(result.secrets->ownerKeyConstant.str(), fromEnvironment);
    EXPECT_EQ(result.secrets->wordListPassword.str(), "fromenv");
    // Every '5' becomes 5+3 = 8, so the 64 fives give 64 eights.
    EXPECT_EQ(buildOwnerKey(fromEnvironment).str(), std::string(64, '8'));
}

// "short" fails the length rule, so no secrets come back and the error text names the required
// length.
TEST_F(SecretsTest, AConstantOfTheWrongLengthIsRefused) {
    ::setenv("VARNOLT_OWNER_KEY_CONSTANT", "short", 1);
    const SecretsResult result = loadDatabaseSecrets();
    EXPECT_FALSE(result.secrets.has_value());
    EXPECT_NE(result.error.find("exactly 64 characters"), std::string::npos);
}

// sodium_bin2hex writes a terminating NUL, so the buffer holds one byte more than the two hex
// characters per key byte, and pop_back drops that NUL.
std::string hexOf(const FileKey& key) {
    std::string hex(2 * kFileKeyBytes + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.bytes(), kFileKeyBytes);
    hex.pop_back();
    return hex;
}

// The key the vault's record files are opened with for that owner-key constant.
FileKey vaultFileKey(const std::string& constant) {
    // The driver, messages and database exist only for this call; the FileKey is returned by
    // value, so it outlives them.
    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages(ui, halt);
    FakeClock clock{dayNumber(2026, 12, 13), 100};
    const DatabaseSecrets secrets{SecretText(constant), SecretText("words")};
    VaultDatabase database(driver, messages, secrets, clock);
    return database.ownerFileKey();
}

// The field key counts only digits, so these constants share one field key; their files must
// not share a key.
struct SameFieldKeyCase {
    std::string first;
    std::string second;
};

class FileKeyCountsTheWholeConstant : public ::testing::TestWithParam<SameFieldKeyCase> {};

TEST_P(FileKeyCountsTheWholeConstant, ConstantsWithOneFieldKeyGetDifferentFileKeys) {
    const SameFieldKeyCase& c = GetParam();
    // The assertion first proves that the pair really shares one field key, so the later
    // inequality can only come from the rest of the constant.
    ASSERT_EQ(buildOwnerKey(c.first).str(), buildOwnerKey(c.second).str());
    const FileKey first = vaultFileKey(c.first);
    const FileKey second = vaultFileKey(c.second);
    ASSERT_TRUE(first.encrypted());
    ASSERT_TRUE(second.encrypted());
    EXPECT_FALSE(first.sameAs(second));
}

// All-'a' and all-'b' both rewrite to 64 threes; a final 'Y' and a final 'x' both count as 0; '#'
// and 'q' after a leading 7 both give "1" followed by threes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileKeyCountsTheWholeConstant,
    ::testing::Values(SameFieldKeyCase{std::string(64, 'a'), std::string(64, 'b')},
                      SameFieldKeyCase{std::string(63, 'x') + "Y", std::string(64, 'x')},
                      SameFieldKeyCase{"7" + std::string(63, 'q'), "7" + std::string(63, '#')}));

// Every vault made with the built-in constant is keyed with this value (what the program
// derived before the files were keyed by the whole constant); it must never change.
TEST_F(SecretsTest, TheBuiltInConstantKeepsTheFileKeyOfExistingVaults) {
    const SecretsResult result = loadDatabaseSecrets();
    ASSERT_TRUE(result.secrets.has_value()) << result.error;
    const std::string builtIn = result.secrets->ownerKeyConstant.str();
    // The expected hex value is fixed, so any change to how the built-in constant becomes a file
    // key fails here.
    EXPECT_EQ(hexOf(vaultFileKey(builtIn)),
              "00e68139fa208bbbd4d0da475e5c788fec18201d004b42e58f4ac5a4c81ab7c4");
    // One letter changed: the same field key, another file key.
    std::string near = builtIn;
    // Replacing the first character with 'A', or with 'B' if it already is 'A', always changes it;
    // the assertion that follows confirms the field key stays the same.
    near[0] = near[0] == 'A' ? 'B' : 'A';
    ASSERT_EQ(buildOwnerKey(near).str(), buildOwnerKey(builtIn).str());
    EXPECT_FALSE(vaultFileKey(near).sameAs(vaultFileKey(builtIn)));
}

// HOME is saved first because the test overwrites it, and it is set back at the end.
TEST(ConfigPath, FollowsTheUsualPlaces) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::unsetenv("VARNOLT_CONFIG");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // With VARNOLT_CONFIG unset, the path is taken from XDG_CONFIG_HOME plus varnolt/varnolt.ini.
    EXPECT_EQ(databaseConfigPath(), "/cfg/varnolt/varnolt.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/anne", 1);
    // Once XDG_CONFIG_HOME is unset, the path falls back to HOME plus .config/varnolt/varnolt.ini.
    EXPECT_EQ(databaseConfigPath(), "/home/anne/.config/varnolt/varnolt.ini");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace vn

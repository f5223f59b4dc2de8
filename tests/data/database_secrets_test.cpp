#include "data/DatabaseSecrets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vn {
namespace {

namespace fs = std::filesystem;

struct KeyCase {
    const char* constant;
    const char* key;
};

class OwnerKeyRewrite : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OwnerKeyRewrite, EachPositionBecomesTheFirstDigitOfItsValuePlusThree) {
    EXPECT_EQ(buildOwnerKey(GetParam().constant).str(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerKeyRewrite,
                         ::testing::Values(KeyCase{"0123456789", "3456789111"},
                                           KeyCase{"aZ!# ", "33333"}, KeyCase{"", ""},
                                           KeyCase{"7x9", "131"}));

// Runs each test with a clean environment and a configuration file of its own.
class SecretsTest : public ::testing::Test {
protected:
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

TEST_F(SecretsTest, BuiltInDefaultsGiveASixtyFourDigitKey) {
    const SecretsResult result = loadDatabaseSecrets();
    ASSERT_TRUE(result.secrets.has_value()) << result.error;
    EXPECT_EQ(result.secrets->ownerKeyConstant.str().size(), kOwnerKeyLength);
    EXPECT_EQ(result.secrets->wordListPassword.str().size(), 29u);
    const SecretText key = buildOwnerKey(result.secrets->ownerKeyConstant.str());
    ASSERT_EQ(key.str().size(), kOwnerKeyLength);
    EXPECT_EQ(key.str().find_first_not_of("13456789"), std::string::npos);
}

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
    EXPECT_EQ(buildOwnerKey(fromEnvironment).str(), std::string(64, '8'));
}

TEST_F(SecretsTest, AConstantOfTheWrongLengthIsRefused) {
    ::setenv("VARNOLT_OWNER_KEY_CONSTANT", "short", 1);
    const SecretsResult result = loadDatabaseSecrets();
    EXPECT_FALSE(result.secrets.has_value());
    EXPECT_NE(result.error.find("exactly 64 characters"), std::string::npos);
}

TEST(ConfigPath, FollowsTheUsualPlaces) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::unsetenv("VARNOLT_CONFIG");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(databaseConfigPath(), "/cfg/varnolt/varnolt.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/anne", 1);
    EXPECT_EQ(databaseConfigPath(), "/home/anne/.config/varnolt/varnolt.ini");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace vn

// Generating on the vault's tables: opening defaults, the password fields and the clipboard,
// the word list's troubles, and the defaults kept in the settings and the user record.
#include "generator_fixture.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::ScriptedDraws;

// setSavedChoices writes the three settings keys that the generator reads as saved choices.
// putOldPassword fills both password fields, so a test can see whether they are replaced or
// cleared.
class PasswordGenerationTest : public test::GeneratorFolder {
protected:
    void setSavedChoices(long size, const std::string& type, const std::string& concatenation) {
        ASSERT_TRUE(store->writeNumber(size, "SaveSize"));
        ASSERT_TRUE(store->write(type, "SaveType"));
        ASSERT_TRUE(store->write(concatenation, "SaveConc"));
    }
    void putOldPassword() {
        passwordRecord().setBytes(passwordRecord().field("P_:PASSWORD"), "old secret");
        passwordRecord().setBytes(passwordRecord().field("P_:CONFIRMPASSWORD"), "old secret");
    }
};

// Size and type are taken from the user record when set, then from the settings. With neither, the
// size is drawn from 6 to 12 and the type is Alphanumeric. Both spellings of the concatenated type
// are accepted. A size above 128 is cut to 128, and a negative one counts as unset, so the saved 4
// wins. An unknown type gives no type but keeps its size.
TEST_F(PasswordGenerationTest, OpeningTakesUserThenSettingsThenRandom) {
    struct Case {
        const char* name;
        long userSize;
        std::string userType, userConcatenation;
        long savedSize;
        std::string savedType, savedConcatenation;
        GeneratorChoices expected;
    };
    const std::vector<Case> cases{
        {"user first",
         10,
         "Word",
         "Hyphen",
         20,
         "Alphabet Only",
         "Plus Sign",
         {10, PasswordType::Word, "Hyphen"}},
        {"settings next",
         0,
         "",
         "",
         20,
         "Alphabet Only",
         "Plus Sign",
         {20, PasswordType::AlphabetOnly, "Plus Sign"}},
        {"nothing stored", 0, "", "", 0, "", "", {9, PasswordType::Alphanumeric, ""}},
        {"user form's spelling",
         0,
         "Concatenated Word",
         "Number",
         0,
         "",
         "",
         {9, PasswordType::ConcatenatedWords, "Number"}},
        {"settings' spelling",
         0,
         "",
         "",
         0,
         "Concatenated Words",
         "",
         {9, PasswordType::ConcatenatedWords, ""}},
        {"sizes kept to the spin",
         999,
         "All Characters",
         "",
         0,
         "",
         "",
         {128, PasswordType::AllCharacters, ""}},
        {"negative size is none", -5, "", "", 4, "", "", {4, PasswordType::Alphanumeric, ""}},
        {"unknown type chooses none", 8, "Pictures", "", 0, "", "", {8, std::nullopt, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUserDefaults(c.userSize, c.userType, c.userConcatenation);
        setSavedChoices(c.savedSize, c.savedType, c.savedConcatenation);
        std::vector<std::pair<long long, long long>> bounds;
        // The draw records its bounds and always answers 9, which is why unset sizes come out as
        // 9.
        PasswordGeneration generation(services(), [&](long long low, long long high) {
            bounds.emplace_back(low, high);
            return 9LL;
        });
        EXPECT_EQ(generation.openingChoices(), c.expected);
        using Bounds = std::vector<std::pair<long long, long long>>;
        // The draw is made only when neither the user nor the settings hold a positive size.
        const Bounds expectedBounds =
            c.userSize <= 0 && c.savedSize <= 0 ? Bounds{{6, 12}} : Bounds{};
        EXPECT_EQ(bounds, expectedBounds);
    }
}

// Both fields get the same new 10 characters in place of the old ones, the clipboard write is
// marked secret and no message is shown.
TEST_F(PasswordGenerationTest, PasswordGoesIntoBothFieldsAndSecretlyOnTheClipboard) {
    putOldPassword();
    PasswordGeneration generation(services());
    ASSERT_TRUE(generation.generate({10, PasswordType::Alphanumeric, ""}));
    const std::string password = passwordField("P_:PASSWORD");
    EXPECT_EQ(password.size(), 10u);
    EXPECT_NE(password, "old secret");
    EXPECT_EQ(passwordField("P_:CONFIRMPASSWORD"), password);
    EXPECT_EQ(clipboard.contents, password);
    EXPECT_TRUE(clipboard.lastWasSecret);
    EXPECT_TRUE(ui.shown().empty());
}

// A failure clears both fields, leaving neither the old password nor a new one, and shows exactly
// one message. The clipboard is not written. In the third case no word has 4 to 7 characters: "ab"
// and "xyz" are too short and "muchtoolong" too long.
TEST_F(PasswordGenerationTest, WordListTroublesAreReportedAndLeaveNoPassword) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        GeneratorChoices choices;
        std::string message;
    };
    const std::vector<Case> cases{
        {"empty list, Word",
         {},
         {5, PasswordType::Word, ""},
         "Warning: There are no words in the database - no password has been made."},
        {"empty list, Concatenated Words",
         {},
         {5, PasswordType::ConcatenatedWords, "Hyphen"},
         ": Don't delete things!"},
        {"no word of 4 to 7 characters",
         {"ab", "xyz", "muchtoolong"},
         {5, PasswordType::ConcatenatedWords, "Plus Sign"},
         "Warning: There are no words of 4 to 7 characters in the database - no password has "
         "been made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWords(c.words);
        putOldPassword();
        ui.clearShown();
        PasswordGeneration generation(services());
        EXPECT_FALSE(generation.generate(c.choices));
        EXPECT_EQ(titles(), std::vector<std::string>{c.message});
        EXPECT_EQ(passwordField("P_:PASSWORD"), "");
        EXPECT_EQ(passwordField("P_:CONFIRMPASSWORD"), "");
        EXPECT_EQ(clipboard.writes, 0);
        EXPECT_EQ(clipboard.contents, "what was there");
    }
}

TEST_F(PasswordGenerationTest, WordOfTheSizeOrARandomWordWithAWarning) {
    setWords({"apple", "kiwi", "banana"});
    ScriptedDraws draws;
    draws.queued = {1, 3};
    PasswordGeneration generation(services(), draws.source());
    // The word list is read once when the generation is built, and the table is not left open
    // afterwards.
    EXPECT_EQ(generation.words(), (std::vector<std::string>{"apple", "kiwi", "banana"}));
    EXPECT_EQ(db->words().openCount(), 0);

    ASSERT_TRUE(generation.generate({6, PasswordType::Word, ""}));
    // Banana is the only six-letter word, so it is the one taken.
    EXPECT_EQ(passwordField("P_:PASSWORD"), "banana");
    EXPECT_TRUE(ui.shown().empty());

    // No word has three letters, so a random word is drawn with a warning. The fallback draw
    // answers its lower bound, index 1 in this 1-based list.
    draws.queued = {2}; // then 1 ("apple") for every other draw
    ASSERT_TRUE(generation.generate({3, PasswordType::Word, ""}));
    EXPECT_EQ(passwordField("P_:PASSWORD"), "apple");
    EXPECT_EQ(passwordField("P_:CONFIRMPASSWORD"), "apple");
    EXPECT_EQ(clipboard.contents, "apple");
    EXPECT_EQ(titles(), std::vector<std::string>{
                            "Warning: There are no words that size in the database - a random "
                            "word has been picked."});
}

TEST_F(PasswordGenerationTest, ConcatenatedWordsFromTheStoredList) {
    setWords({"apple", "kiwi", "pear"});
    ScriptedDraws draws;
    draws.queued = {1, 2};
    PasswordGeneration generation(services(), draws.source());
    // The two queued draws pick the words joined with a hyphen, giving "pear-kiwi".
    ASSERT_TRUE(generation.generate({3, PasswordType::ConcatenatedWords, "Hyphen"}));
    EXPECT_EQ(passwordField("P_:PASSWORD"), "pear-kiwi");
    EXPECT_EQ(clipboard.contents, "pear-kiwi");
}

TEST_F(PasswordGenerationTest, FastChoicesAreAlphanumericOfSixToTwelve) {
    std::pair<long long, long long> bounds;
    PasswordGeneration generation(services(), [&](long long low, long long high) {
        bounds = {low, high};
        return 11LL;
    });
    // Fast choices keep the concatenation, force Alphanumeric and replace the size with a draw
    // from 6 to 12.
    EXPECT_EQ(generation.fastChoices({40, PasswordType::Word, "Hyphen"}),
              (GeneratorChoices{11, PasswordType::Alphanumeric, "Hyphen"}));
    EXPECT_EQ(bounds, (std::pair<long long, long long>{6, 12}));
}

TEST_F(PasswordGenerationTest, DefaultsGoToSettingsAndTheFreshUserRecord) {
    // Another station changes the user after this one read it.
    ASSERT_TRUE(user_directory::load(users(), "Ann", true));
    // Saving and restoring the buffer leaves a stale copy in memory while the table holds a newer
    // LASTNAMEUSED.
    const RecordBuffer before = users().record();
    users().record().setText(users().record().field("U_:LASTNAMEUSED"), "elsewhere");
    ASSERT_EQ(users().update(), FileLevel::Ok);
    users().record() = before;

    PasswordGeneration generation(services());
    // The defaults are written to a freshly read user record. The change made elsewhere therefore
    // survives, and the in-memory record is updated too.
    generation.storeDefaults({7, PasswordType::ConcatenatedWords, "Hyphen"});

    EXPECT_EQ(store->readNumber("SaveSize"), 7);
    EXPECT_EQ(store->read("SaveType"), "Concatenated Words");
    EXPECT_EQ(store->read("SaveConc"), "Hyphen");
    const auto stored = storedUser("Ann");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->integer(stored->field("U_:PASSWORDSIZE")), 7);
    // The user form lists "Concatenated Word"; the record keeps its spelling.
    EXPECT_EQ(stored->text(stored->field("U_:PASSWORDTYPE")), "Concatenated Word");
    EXPECT_EQ(stored->text(stored->field("U_:CONCATENATIONTYPE")), "Hyphen");
    EXPECT_EQ(stored->text(stored->field("U_:LASTNAMEUSED")), "elsewhere");
    EXPECT_EQ(usersField("U_:PASSWORDTYPE"), "Concatenated Word");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PasswordGenerationTest, DefaultsOfAVanishedUserGoToTheSettingsOnly) {
    // Renaming the buffer points it at a user who does not exist. The settings are still written,
    // the record is not, and the buffer keeps the name "Nobody".
    users().record().setText(users().record().field("U_:NAME"), "Nobody");
    PasswordGeneration generation(services());
    generation.storeDefaults({9, PasswordType::Word, ""});
    EXPECT_EQ(store->read("SaveType"), "Word");
    EXPECT_EQ(usersField("U_:NAME"), "Nobody");
    EXPECT_EQ(titles(), std::vector<std::string>{"Warning: The user \"Nobody\" no longer "
                                                 "exists - the password defaults have not "
                                                 "been saved."});
}

} // namespace
} // namespace vn

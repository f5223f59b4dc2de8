#include "DataFolder.h"
#include "data/TableInfo.h"
#include "data/WordListSeed.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vn {
namespace {

using namespace file_code;

class WordListSeedTest : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        words = driver.table(wordsTable().description, wordsTable().physicalName,
                             FileKey::fromOwnerPassword("word list password"));
        ASSERT_EQ(words->create(), kOk);
        ASSERT_EQ(words->open(kModeReadWriteShared), kOk);
    }

    std::vector<std::string> stored() {
        std::vector<std::string> result;
        words->setPosition({0});
        RecordBuffer r(words->descriptionPtr());
        while (words->next(r) == kOk)
            result.emplace_back(r.text(0));
        return result;
    }

    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> words;
};

TEST_F(WordListSeedTest, StoresEachFittingWordOnceInLowerCase) {
    std::istringstream list("apple\n  Banana \n\ncherry\nAPPLE\nabcdefghijklmnopqrstuvwxyz\n"
                            "exactlytwentyletters\n");
    const SeedResult result = seedWordList(driver, *words, list);
    EXPECT_EQ(result.code, kOk);
    EXPECT_EQ(result.added, 4u);
    EXPECT_EQ(stored(),
              (std::vector<std::string>{"apple", "banana", "cherry", "exactlytwentyletters"}));
}

TEST(DeliveredWordList, TheBuildDeliversARealListBesideThePrograms) {
    ::unsetenv("VARNOLT_WORDS");
    // The test program sits in build/tests/data; the list in build/share/varnolt. Point at it
    // the way an installation would.
    const auto list = std::filesystem::path(VN_TEST_BINARY_DIR) / "share/varnolt/words.txt";
    ASSERT_TRUE(std::filesystem::exists(list)) << list;
    ::setenv("VARNOLT_WORDS", list.c_str(), 1);
    EXPECT_EQ(deliveredWordListPath(), list.string());
    std::ifstream in(list);
    std::size_t count = 0, fourToSeven = 0;
    for (std::string word; std::getline(in, word); ++count)
        fourToSeven += (word.size() >= 4 && word.size() <= 7) ? 1 : 0;
    EXPECT_GT(count, 10000u);
    EXPECT_GT(fourToSeven, 5000u); // enough for concatenated words
    ::setenv("VARNOLT_WORDS", "/no/such/list", 1);
    EXPECT_EQ(deliveredWordListPath(), "");
    ::unsetenv("VARNOLT_WORDS");
}

} // namespace
} // namespace vn

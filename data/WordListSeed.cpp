/*
 * Loads a plain word list into the word-list table inside one driver transaction, and finds where
 * the delivered list lies on disk. The load is kept or dropped as a whole, and the count returned
 * is zero whenever it is dropped.
 */
#include "data/WordListSeed.h"

#include "framework/runtime/Utf8.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace vn {
namespace {

using namespace file_code;

constexpr std::size_t kWordWidth = 20;
constexpr int kTransactionTimeoutSeconds = 10;

// Lowers ASCII letters only; the bytes of other UTF-8 characters pass unchanged.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

SeedResult seedWordList(RecordFileDriver& driver, RecordTable& words, std::istream& list) {
    SeedResult result;
    RecordTable* tables[] = {&words};
    result.code = driver.beginTransaction(tables, kTransactionTimeoutSeconds);
    if (result.code != kOk)
        return result;
    RecordBuffer record(words.descriptionPtr());
    std::string line;
    while (std::getline(list, line)) {
        const std::string word = lowerAscii(trim(line));
        // Length is counted in bytes after trimming, so a 21-byte word does not fit kWordWidth and
        // is skipped.
        if (word.empty() || word.size() > kWordWidth)
            continue;
        record.clear();
        record.setText(0, word);
        const int code = words.add(record);
        // A word already stored is skipped and not counted; any other failure drops every word
        // added so far.
        if (code == kDuplicateKey)
            continue;
        if (code != kOk) {
            result.code = code;
            driver.rollback();
            result.added = 0;
            return result;
        }
        ++result.added;
    }
    result.code = driver.commit();
    if (result.code != kOk) {
        driver.rollback();
        result.added = 0;
    }
    return result;
}

std::string deliveredWordListPath() {
    namespace fs = std::filesystem;
    // A set variable decides alone: if its path does not exist the answer is blank, and the other
    // places are not tried.
    if (const char* configured = std::getenv("VARNOLT_WORDS"); configured != nullptr)
        return fs::exists(configured) ? std::string(configured) : std::string();
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two levels up from the program file, so a program at /opt/app/bin/tool looks under
        // /opt/app/share.
        const fs::path beside = program.parent_path().parent_path() / "share/varnolt/words.txt";
        if (fs::exists(beside, error))
            return beside.string();
    }
    const fs::path system = "/usr/share/varnolt/words.txt";
    return fs::exists(system, error) ? system.string() : std::string();
}

} // namespace vn

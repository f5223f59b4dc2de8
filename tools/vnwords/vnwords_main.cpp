// vnwords: fills the password generator's word-list file from a text list, one word per line.
//   vnwords <list.txt> [data folder]
// The file is encrypted with the configured word-list password (see DatabaseSecrets.h).
#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/WordListSeed.h"
#include "framework/runtime/CoreDumpGuard.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/SqlCipherDriver.h"

#include <filesystem>
#include <fstream>
#include <iostream>

// The word list is opened before any change of directory, so a relative list path is taken from
// where the tool was started and only the table lives in the data folder.
int main(int argc, char** argv) {
    using namespace vn;
    disableCoreDumps();
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vnwords <list.txt> [data folder]\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "vnwords: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::error_code error;
    // The error code is only set by a failed change of directory; without a data folder it stays
    // clear and the check below never fires.
    if (argc == 3)
        std::filesystem::current_path(argv[2], error);
    if (error) {
        std::cerr << "vnwords: cannot enter " << argv[2] << ": " << error.message() << '\n';
        return 1;
    }
    // An empty secrets member means loading failed, and the error text then says why.
    const SecretsResult secrets = loadDatabaseSecrets();
    if (!secrets.secrets) {
        std::cerr << "vnwords: " << secrets.error << '\n';
        return 1;
    }
    SqlCipherDriver driver;
    const TableInfo& info = wordsTable();
    auto words = driver.table(info.description, info.physicalName,
                              FileKey::fromOwnerPassword(secrets.secrets->wordListPassword.str()));
    // The table is created first, and it is opened only when creating it returns kOk; a failing
    // code from either step is reported with the driver's last text and ends the run.
    int code = words->create();
    if (code == file_code::kOk)
        code = words->open(kModeReadWriteShared);
    if (code != file_code::kOk) {
        std::cerr << "vnwords: cannot open " << info.physicalName << ": " << words->lastDriverText()
                  << " (" << code << ")\n";
        return 1;
    }
    // seedWordList reads the list that was opened above. Its added count is printed only when its
    // code is kOk.
    const SeedResult result = seedWordList(driver, *words, list);
    if (result.code != file_code::kOk) {
        std::cerr << "vnwords: writing the words failed: " << words->lastDriverText() << " ("
                  << result.code << ")\n";
        return 1;
    }
    std::cout << result.added << " words added to " << info.physicalName << '\n';
    return 0;
}

#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace vn {

class RecordFileDriver;
class RecordTable;

struct SeedResult {
    int code = 0;          // the driver's code of the first failure, 0 when all went in
    std::size_t added = 0; // words stored
};

// Fills the open word-list table from a text list, one word per line, in one transaction: words
// are trimmed and stored in lower case; blank lines, words longer than the field and words
// already present are skipped.
SeedResult seedWordList(RecordFileDriver& driver, RecordTable& words, std::istream& list);

// The word list delivered with the programs: $VARNOLT_WORDS, else share/varnolt/words.txt next
// to the program's folder, else /usr/share/varnolt/words.txt. Blank when none exists.
std::string deliveredWordListPath();

} // namespace vn

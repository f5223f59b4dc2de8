#pragma once

#include "framework/storage/AccessMode.h"
#include "framework/storage/RecordTable.h"

#include <cstdint>
#include <string>

namespace vn {

class Halt;
class LegacyMessages;

struct OpenCheckRequest {
    std::uint8_t mode = kModeReadWriteShared;
    bool mayCreate = true;
    // The name shown in the messages; the table's physical name when empty.
    std::string fileName;
};

// Opens a table that the file managers do not open (reports, import, the settings start-up),
// creating a missing file and rebuilding damaged keys, with the older open messages. Returns
// only when the table is open; every failure it cannot mend ends the program.
void openCheck(RecordTable& table, const OpenCheckRequest& request, LegacyMessages& messages,
               Halt& halt);

} // namespace vn

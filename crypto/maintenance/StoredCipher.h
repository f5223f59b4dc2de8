#pragma once

namespace vn {

class RecordTable;

// The database cipher as the settings table holds it (row "EncType"), read and written without
// asking anyone, for work that runs inside a transaction of its own. A missing or blank row is
// cipher 0, as every reader of the setting takes it.
int readStoredCipher(RecordTable& settings, int& cipher);
// Adds the row when it is missing (dated today). Answers the driver's code.
int storeCipher(RecordTable& settings, int cipher, long today);

} // namespace vn
